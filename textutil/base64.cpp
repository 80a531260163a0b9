#include "textutil/base64.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace harvanta {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Value of each byte in the alphabet, or -1.
constexpr std::array<int8_t, 256> MakeValues() {
  std::array<int8_t, 256> values{};
  for (auto& v : values) v = -1;
  for (int i = 0; i < 64; ++i)
    values[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
  return values;
}
constexpr std::array<int8_t, 256> kValues = MakeValues();

// Step 1 of decoding: drop every space, then every CR LF pair.
std::string WithoutBlanks(std::string_view text) {
  std::string no_spaces;
  no_spaces.reserve(text.size());
  for (char c : text) {
    if (c != ' ') no_spaces.push_back(c);
  }
  std::string out;
  out.reserve(no_spaces.size());
  for (size_t i = 0; i < no_spaces.size(); ++i) {
    if (no_spaces[i] == '\r' && i + 1 < no_spaces.size() && no_spaces[i + 1] == '\n') {
      ++i;
      continue;
    }
    out.push_back(no_spaces[i]);
  }
  return out;
}

}  // namespace

std::string Base64Encode(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  const size_t r = bytes.size() % 3;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    // Missing bytes of the last group count as zero.
    auto at = [&](size_t k) -> uint32_t {
      return k < bytes.size() ? static_cast<unsigned char>(bytes[k]) : 0;
    };
    uint32_t b0 = at(i), b1 = at(i + 1), b2 = at(i + 2);
    out.push_back(kAlphabet[b0 >> 2]);
    out.push_back(kAlphabet[((b0 & 3) << 4) | (b1 >> 4)]);
    out.push_back(kAlphabet[((b1 & 15) << 2) | (b2 >> 6)]);
    out.push_back(kAlphabet[b2 & 63]);
  }
  if (r == 1) out.replace(out.size() - 2, 2, "==");
  if (r == 2) out.back() = '=';
  return out;
}

std::string Base64Decode(std::string_view text, const EventPump& pump) {
  const std::string clean = WithoutBlanks(text);
  const size_t groups = clean.size() / 4 + (clean.size() % 4 ? 1 : 0);
  std::string out;
  out.reserve(groups * 3);
  // The slots keep their values across groups: a group that stops early
  // leaves the earlier group's sextets in the slots it did not reach.
  uint32_t slot[4] = {0, 0, 0, 0};
  size_t ended_at = 0;  // 1-based position where the last group's reading ended; 0: read whole
  for (size_t g = 0; g < groups; ++g) {
    const size_t start = g * 4;
    const size_t length = std::min<size_t>(4, clean.size() - start);
    ended_at = 0;
    for (size_t k = 0; k < length; ++k) {
      int value = kValues[static_cast<unsigned char>(clean[start + k])];
      if (value < 0) {
        ended_at = k + 1;
        break;
      }
      slot[k] = static_cast<uint32_t>(value);
    }
    // A group cut short by the end of the text ends where its next character would be.
    if (ended_at == 0 && length < 4) ended_at = length + 1;
    out.push_back(static_cast<char>((slot[0] * 4) | (slot[1] / 16)));
    out.push_back(static_cast<char>((slot[1] * 16) | (slot[2] / 4)));
    out.push_back(static_cast<char>((slot[2] * 64) | slot[3]));
    if (pump) pump();
  }
  if (ended_at > 0) out.resize(out.size() - std::min(out.size(), 5 - ended_at));
  return out;
}

}  // namespace harvanta
