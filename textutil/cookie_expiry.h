#pragma once
// The expiry date of a cookie in the Netscape cookie form.

#include <string>

namespace harvanta {

struct DateTime {
  int year = 1970;
  int month = 1;  // 1 to 12
  int day = 1;    // day of month
  int hour = 0;
  int minute = 0;
  int second = 0;
  int weekday = 5;  // 1 = Sunday to 7 = Saturday
};

// "Thu, 31-Dec-2020 23:59:59 GMT": numbers without leading zeros, the time
// written as given (no time-zone conversion).
std::string CookieExpiryText(const DateTime& when);

}  // namespace harvanta
