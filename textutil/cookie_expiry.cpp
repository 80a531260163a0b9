#include "textutil/cookie_expiry.h"

#include <array>

namespace harvanta {

std::string CookieExpiryText(const DateTime& when) {
  static constexpr std::array<const char*, 7> kDays = {"Sun, ", "Mon, ", "Tue, ", "Wed, ",
                                                       "Thu, ", "Fri, ", "Sat, "};
  static constexpr std::array<const char*, 12> kMonths = {"Jan-", "Feb-", "Mar-", "Apr-",
                                                          "May-", "Jun-", "Jul-", "Aug-",
                                                          "Sep-", "Oct-", "Nov-", "Dec-"};
  // A weekday or month outside its range has no name; it contributes nothing.
  auto day = (when.weekday >= 1 && when.weekday <= 7) ? kDays[when.weekday - 1] : "";
  auto month = (when.month >= 1 && when.month <= 12) ? kMonths[when.month - 1] : "";
  return std::string(day) + std::to_string(when.day) + "-" + month + std::to_string(when.year) +
         " " + std::to_string(when.hour) + ":" + std::to_string(when.minute) + ":" +
         std::to_string(when.second) + " GMT";
}

}  // namespace harvanta
