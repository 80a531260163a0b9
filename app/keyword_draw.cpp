#include "app/keyword_draw.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <random>

namespace harvanta {

RandomSource SystemRandomSource() {
  auto engine = std::make_shared<std::mt19937>(std::random_device{}());
  return [engine](int upper) {
    return std::uniform_int_distribution<int>(1, std::max(upper, 1))(*engine);
  };
}

int ReadCount(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = std::min<long long>(value * 10 + (text[i] - '0'), INT_MAX);
  }
  return static_cast<int>(negative ? -value : value);
}

std::vector<std::string> SplitAtBlanks(std::string_view text) {
  std::vector<std::string> tokens;
  size_t start = 0;
  for (size_t blank = text.find(' '); blank != std::string_view::npos;
       blank = text.find(' ', start)) {
    tokens.emplace_back(text.substr(start, blank - start));
    start = blank + 1;
  }
  tokens.emplace_back(text.substr(start));
  return tokens;
}

std::string DrawKeywords(std::string_view resultText, int picks, int count,
                         const RandomSource& random) {
  const std::vector<std::string> tokens = SplitAtBlanks(resultText);
  // A count larger than the list would point past its end: the list's size bounds it.
  const int upper = std::min(count, static_cast<int>(tokens.size()));
  std::string output;
  if (upper < 1) return output;
  picks = std::min(picks, kMaxDraws);
  for (int i = 0; i < picks; ++i) {
    const int k = std::clamp(random(upper), 1, upper);
    output += tokens[static_cast<size_t>(k - 1)];
    output += ',';
  }
  if (!output.empty()) output.pop_back();
  return output;
}

}  // namespace harvanta
