#pragma once
// Reading the expiry date of a cookie, in any of the forms servers send.

#include <cstdint>
#include <optional>
#include <string_view>

namespace harvanta {

// Seconds since 1970-01-01 00:00:00 UTC of a cookie date ("Thu, 31-Dec-2020 23:59:59 GMT",
// "Thu, 31 Dec 2020 23:59:59 GMT", "Thursday, 31-Dec-20 23:59:59 GMT", ...), read with the
// tolerant token rules browsers use (RFC 6265, 5.1.1): a time, a day of month, a month name and a
// year, in any order, among other tokens. A two-digit year from 70 to 99 is 19xx, below 70 20xx.
// Years before 1601 are accepted, so that a date far in the past still reads as a past date.
// Nothing when a part is missing or out of range.
std::optional<std::int64_t> ParseCookieDate(std::string_view text);

// Seconds since 1970-01-01 00:00:00 UTC of a calendar date and time read as UTC.
std::int64_t SecondsSinceEpoch(int year, int month, int day, int hour, int minute, int second);

}  // namespace harvanta
