#include "textutil/cookie_expiry.h"

#include <gtest/gtest.h>

namespace harvanta {
namespace {

TEST(CookieExpiryText, WritesNumbersWithoutLeadingZeros) {
  struct Case {
    DateTime when;
    std::string text;
  } cases[] = {
      {{1999, 1, 1, 1, 1, 1, 6}, "Fri, 1-Jan-1999 1:1:1 GMT"},
      {{2011, 5, 5, 9, 5, 0, 5}, "Thu, 5-May-2011 9:5:0 GMT"},
      {{2020, 12, 31, 23, 59, 59, 5}, "Thu, 31-Dec-2020 23:59:59 GMT"},
      {{2026, 12, 13, 0, 0, 0, 1}, "Sun, 13-Dec-2026 0:0:0 GMT"},
      {{2026, 2, 14, 12, 30, 7, 7}, "Sat, 14-Feb-2026 12:30:7 GMT"},
  };
  for (const auto& c : cases) EXPECT_EQ(CookieExpiryText(c.when), c.text);
}

TEST(CookieExpiryText, NamesEveryWeekdayAndMonth) {
  const char* days[] = {"Sun, ", "Mon, ", "Tue, ", "Wed, ", "Thu, ", "Fri, ", "Sat, "};
  for (int d = 1; d <= 7; ++d) {
    EXPECT_EQ(CookieExpiryText({2000, 1, 1, 0, 0, 0, d}).rfind(days[d - 1], 0), 0u);
  }
  const char* months[] = {"Jan-", "Feb-", "Mar-", "Apr-", "May-", "Jun-",
                          "Jul-", "Aug-", "Sep-", "Oct-", "Nov-", "Dec-"};
  for (int m = 1; m <= 12; ++m) {
    EXPECT_NE(CookieExpiryText({2000, m, 10, 0, 0, 0, 1}).find(std::string("10-") + months[m - 1]),
              std::string::npos);
  }
}

}  // namespace
}  // namespace harvanta
