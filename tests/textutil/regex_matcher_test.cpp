#include "textutil/regex_matcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace harvanta {
namespace {

constexpr char kCookiePattern[] = "Set-Cookie: ?(.*?)=(.*?);";

// A bound that a linear Execute keeps easily and a quadratic one (tens of
// seconds for 200 000 matches) misses by far.
#ifdef HARVANTA_SANITIZED_BUILD
constexpr auto kLinearBound = std::chrono::seconds(3);
#else
constexpr auto kLinearBound = std::chrono::seconds(1);
#endif

TEST(RegexMatcher, PicksCookiesOutOfAHeaderBlock) {
  RegexMatcher matcher;
  ASSERT_TRUE(matcher.Compile(kCookiePattern));
  EXPECT_EQ(matcher.MatchCount(), 0);
  EXPECT_EQ(matcher.Execute("HTTP/1.1 200 OK\r\nSet-Cookie: a=1; path=/\r\nset-cookie:b=2;\r\n"),
            2);
  EXPECT_EQ(matcher.MatchCount(), 2);
  EXPECT_EQ(matcher.SubMatch(1, 1), "a");
  EXPECT_EQ(matcher.SubMatch(1, 2), "1");
  EXPECT_EQ(matcher.SubMatch(2, 1), "b");
  EXPECT_EQ(matcher.SubMatch(2, 2), "2");
}

TEST(RegexMatcher, DotStopsAtALineFeed) {
  RegexMatcher matcher;
  ASSERT_TRUE(matcher.Compile(kCookiePattern));
  EXPECT_EQ(matcher.Execute("Set-Cookie: c=3\r\nX: y;\r\n"), 0);
  EXPECT_EQ(matcher.Execute("Set-Cookie: c=3"), 0);
  // A second Execute without matches clears the first one's.
  EXPECT_EQ(matcher.Execute("Set-Cookie: a=1;"), 1);
  EXPECT_EQ(matcher.Execute("nothing here"), 0);
  EXPECT_EQ(matcher.MatchCount(), 0);
  EXPECT_EQ(matcher.SubMatch(1, 1), "");
}

TEST(RegexMatcher, FlagsChangeCaseAndLineAnchors) {
  RegexMatcher matcher;
  ASSERT_TRUE(matcher.Compile(kCookiePattern, /*ignoreCase=*/false));
  EXPECT_EQ(matcher.Execute("set-cookie: a=1;\r\nSet-Cookie: b=2;"), 1);
  EXPECT_EQ(matcher.SubMatch(1, 1), "b");

  ASSERT_TRUE(matcher.Compile("^x(\\d)$"));
  EXPECT_EQ(matcher.Execute("x1\nx2\nX3"), 3);
  EXPECT_EQ(matcher.SubMatch(3, 1), "3");
  ASSERT_TRUE(matcher.Compile("^x(\\d)$", true, /*multiLine=*/false));
  EXPECT_EQ(matcher.Execute("x1\nx2"), 0);
  EXPECT_EQ(matcher.Execute("x2\n"), 0);  // "$" matches only at the very end
  EXPECT_EQ(matcher.Execute("x2"), 1);
}

TEST(RegexMatcher, OutOfRangeAndUnusedGroupsGiveEmptyTexts) {
  RegexMatcher matcher;
  EXPECT_EQ(matcher.Execute("anything"), 0);  // no expression yet
  EXPECT_EQ(matcher.MatchCount(), 0);
  EXPECT_EQ(matcher.SubMatch(1, 1), "");
  EXPECT_FALSE(matcher.Compile("(unclosed"));
  EXPECT_EQ(matcher.Execute("(unclosed"), 0);

  ASSERT_TRUE(matcher.Compile("(a)|(b)"));
  EXPECT_EQ(matcher.Execute("ab"), 2);
  EXPECT_EQ(matcher.SubMatch(1, 2), "");  // group 2 took no part in match 1
  EXPECT_EQ(matcher.SubMatch(2, 2), "b");
  for (auto [i, j] : {std::pair{0, 1}, {3, 1}, {1, 0}, {1, 3}, {-1, -1}}) {
    EXPECT_EQ(matcher.SubMatch(i, j), "") << i << "," << j;
  }
}

TEST(RegexMatcher, EmptyMatchesMoveOn) {
  RegexMatcher matcher;
  ASSERT_TRUE(matcher.Compile("x*"));
  EXPECT_EQ(matcher.Execute("axxb"), 4);  // "", "xx", "", "" at a, xx, b, end
  EXPECT_EQ(matcher.SubMatch(2, 0), "");
}

TEST(RegexMatcher, EveryKindOfStartPositionIsTried) {
  struct Case {
    const char* pattern;
    bool ignoreCase;
    const char* subject;
    std::vector<std::string> firstGroups;
  } cases[] = {
      // Begins with a fixed letter: both cases, also when only "(?i)" ignores case.
      {"Set-Cookie: ?(.*?)=",
       true,
       "set-cookie:a=\nSET-COOKIE: b=\nSet-Cookie: c=",
       {"a", "b", "c"}},
      {"(?i)set-cookie: (\\w+)", false, "x SET-COOKIE: up\nset-cookie: low", {"up", "low"}},
      // Begins with one of a set of bytes.
      {"[xy](\\d)", false, "ax1by2z3", {"1", "2"}},
      // Begins at a line start: a search that begins mid-line after a match
      // still tries where it begins.
      {"(.*?)=(.*?);", false, "a=1;b=2;\nc=3;", {"a", "b", "c"}},
      {"^(\\w)", false, "ab\ncd\n", {"a", "c"}},
      // A look-behind before the first byte.
      {"(?<=-)(\\w)", false, "-a--b", {"a", "b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    RegexMatcher matcher;
    ASSERT_TRUE(matcher.Compile(c.pattern, c.ignoreCase));
    ASSERT_EQ(matcher.Execute(c.subject), static_cast<int>(c.firstGroups.size()));
    for (size_t i = 0; i < c.firstGroups.size(); ++i) {
      EXPECT_EQ(matcher.SubMatch(static_cast<int>(i + 1), 1), c.firstGroups[i]);
    }
  }
}

// A long header line without ";" makes one attempt reach the work limit; the
// cookies on the lines after it are still found.
TEST(RegexMatcher, AnAttemptThatReachesTheLimitDoesNotEndTheSearch) {
  std::string longLine = "Set-Cookie: ";
  while (longLine.size() < 6400) longLine += "k=v&";
  RegexMatcher matcher;
  ASSERT_TRUE(matcher.Compile(kCookiePattern));
  const std::string header =
      "Set-Cookie: a=1;\r\n" + longLine + "\r\nSet-Cookie: b=2;\r\nSet-Cookie: c=3;\r\n";
  ASSERT_EQ(matcher.Execute(header), 3);
  EXPECT_EQ(matcher.SubMatch(1, 1), "a");
  EXPECT_EQ(matcher.SubMatch(2, 1), "b");
  EXPECT_EQ(matcher.SubMatch(3, 2), "3");
}

// Ignoring case, the time grows with the number of matches, not with its
// square: 200 000 cookie lines (about 6 MB) took seconds when it did.
TEST(RegexMatcher, IgnoringCaseIsLinearInTheNumberOfMatches) {
  std::string header;
  const int lines = 200000;
  for (int i = 0; i < lines; ++i) {
    header +=
        "Set-Cookie: name" + std::to_string(i) + "=value" + std::to_string(i) + "; path=/\r\n";
  }
  RegexMatcher matcher;
  ASSERT_TRUE(matcher.Compile(kCookiePattern));
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(matcher.Execute(header), lines);
  EXPECT_LT(std::chrono::steady_clock::now() - start, kLinearBound);
  EXPECT_EQ(matcher.SubMatch(lines, 1), "name199999");
  EXPECT_EQ(matcher.SubMatch(lines, 2), "value199999");
}

TEST(RegexMatcher, CatastrophicPatternEndsQuickly) {
  RegexMatcher matcher;
  ASSERT_TRUE(matcher.Compile("(a+)+$"));
  const std::string subject = std::string(5000, 'a') + "b";
  auto start = std::chrono::steady_clock::now();
  matcher.Execute(subject);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

}  // namespace
}  // namespace harvanta
