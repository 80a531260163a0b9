#include "textutil/regex_matcher.h"

#include <gtest/gtest.h>

#include <chrono>

namespace harvanta {
namespace {

constexpr char kCookiePattern[] = "Set-Cookie: ?(.*?)=(.*?);";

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
