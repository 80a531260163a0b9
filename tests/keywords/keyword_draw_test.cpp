// The keyword tool's draw: tokens, counts as the user types them, and the
// drawn selection with a scripted and with the system's random source.
#include "app/keyword_draw.h"

#include <gtest/gtest.h>

#include <climits>
#include <deque>
#include <set>
#include <string>
#include <vector>

namespace harvanta {
namespace {

using Tokens = std::vector<std::string>;

// The result box after a lookup of five keywords.
const std::string kFive = "seo \r\nseo tools \r\nseo guide \r\nsite \r\nweb \r\n";

// Hands out the scripted numbers in order and notes every upper bound it was asked for.
struct ScriptedRandom {
  explicit ScriptedRandom(std::deque<int> scripted = {}) : numbers(std::move(scripted)) {}
  std::deque<int> numbers;
  std::vector<int> uppers;
  RandomSource Source() {
    return [this](int upper) {
      uppers.push_back(upper);
      const int n = numbers.front();
      numbers.pop_front();
      return n;
    };
  }
};

TEST(SplitAtBlanks, EveryBlankEndsAToken) {
  EXPECT_EQ(SplitAtBlanks(kFive),
            (Tokens{"seo", "\r\nseo", "tools", "\r\nseo", "guide", "\r\nsite", "\r\nweb", "\r\n"}));
  EXPECT_EQ(SplitAtBlanks("a \r\nb \r\n"), (Tokens{"a", "\r\nb", "\r\n"}));
  EXPECT_EQ(SplitAtBlanks("a  b"), (Tokens{"a", "", "b"}));
  EXPECT_EQ(SplitAtBlanks(""), Tokens{""});
}

TEST(ReadCount, DecimalNumbersAsTheUserTypesThem) {
  const struct {
    std::string text;
    int expected;
  } cases[] = {
      {"", 0},
      {"abc", 0},
      {"3", 3},
      {"  12", 12},
      {"7个", 7},
      {"+5", 5},
      {"-2", -2},
      {"4.9", 4},
      {"0x10", 0},
      {"个3", 0},
      {"99999999999999", INT_MAX},
      {"2147483647", INT_MAX},
      {" - 3", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadCount(c.text), c.expected) << c.text;
}

TEST(DrawKeywords, ThreeFromFiveJoinedByCommasWithDuplicates) {
  ScriptedRandom random{{2, 5, 2}};
  // Five keywords give six lines; the count box holds 6.
  const std::string text = "k1 \r\nk2 \r\nk3 \r\nk4 \r\nk5 \r\n";
  EXPECT_EQ(DrawKeywords(text, 3, 6, random.Source()), "\r\nk2,\r\nk5,\r\nk2");
  EXPECT_EQ(random.uppers, (std::vector<int>{6, 6, 6}));
}

TEST(DrawKeywords, FirstAndLastToken) {
  const std::string text = "k1 \r\nk2 \r\nk3 \r\nk4 \r\nk5 \r\n";
  ScriptedRandom first{{1}};
  EXPECT_EQ(DrawKeywords(text, 1, 6, first.Source()), "k1");
  // The final line break alone: the drawn "empty line".
  ScriptedRandom last{{6, 1}};
  EXPECT_EQ(DrawKeywords(text, 2, 6, last.Source()), "\r\n,k1");
}

TEST(DrawKeywords, WithTheSystemSourceEveryEntryIsAToken) {
  const std::string text = "k1 \r\nk2 \r\nk3 \r\nk4 \r\nk5 \r\n";
  const Tokens tokens = SplitAtBlanks(text);
  const std::set<std::string> known(tokens.begin(), tokens.end());
  const RandomSource random = SystemRandomSource();
  bool sawDuplicate = false;
  for (int round = 0; round < 200; ++round) {
    const std::string drawn = DrawKeywords(text, 3, 6, random);
    const Tokens entries = [&] {
      Tokens parts;
      size_t start = 0;
      for (size_t comma; (comma = drawn.find(',', start)) != std::string::npos; start = comma + 1)
        parts.push_back(drawn.substr(start, comma - start));
      parts.push_back(drawn.substr(start));
      return parts;
    }();
    ASSERT_EQ(entries.size(), 3u) << drawn;
    for (const std::string& entry : entries) EXPECT_TRUE(known.count(entry)) << entry;
    sawDuplicate |=
        entries[0] == entries[1] || entries[1] == entries[2] || entries[0] == entries[2];
  }
  // Three draws from six come out with a repeat in nearly half the rounds.
  EXPECT_TRUE(sawDuplicate);
}

TEST(DrawKeywords, NothingToDrawGivesAnEmptyOutput) {
  const struct {
    const char* what;
    std::string text;
    int picks;
    int count;
  } cases[] = {
      {"empty or non-numeric pick box", kFive, ReadCount(""), 9},
      {"a word in the pick box", kFive, ReadCount("three"), 9},
      {"negative pick count", kFive, -3, 9},
      {"empty count box", kFive, 3, ReadCount("")},
      {"negative count", kFive, 3, -1},
  };
  for (const auto& c : cases) {
    ScriptedRandom random;
    EXPECT_EQ(DrawKeywords(c.text, c.picks, c.count, random.Source()), "") << c.what;
    EXPECT_TRUE(random.uppers.empty()) << c.what;
  }
}

TEST(DrawKeywords, ACountLargerThanTheListDrawsFromTheListOnly) {
  const std::string text = "k1 \r\nk2 \r\n";  // three tokens
  ScriptedRandom random{{3, 3}};
  EXPECT_EQ(DrawKeywords(text, 2, 1000, random.Source()), "\r\n,\r\n");
  EXPECT_EQ(random.uppers, (std::vector<int>{3, 3}));
  // A source that answers out of range cannot point past the list either.
  EXPECT_EQ(DrawKeywords(text, 1, 1000, [](int) { return 99; }), "\r\n");
  EXPECT_EQ(DrawKeywords(text, 1, 1000, [](int) { return -5; }), "k1");
}

TEST(DrawKeywords, AnEmptyResultBoxHasOneEmptyToken) {
  ScriptedRandom random{{1, 1}};
  EXPECT_EQ(DrawKeywords("", 2, 1, random.Source()), ",");
}

TEST(DrawKeywords, AHugePickCountIsCapped) {
  const std::string drawn = DrawKeywords("k1 \r\n", INT_MAX, 1, [](int) { return 1; });
  EXPECT_EQ(drawn.size(), static_cast<size_t>(kMaxDraws) * 3 - 1);
}

TEST(SystemRandomSource, StaysWithinOneToUpperAndReachesBothEnds) {
  const RandomSource random = SystemRandomSource();
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int n = random(5);
    ASSERT_GE(n, 1);
    ASSERT_LE(n, 5);
    seen.insert(n);
  }
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(random(1), 1);
}

}  // namespace
}  // namespace harvanta
