#include "http/cookie_date.h"

#include <array>
#include <string>
#include <vector>

namespace harvanta {
namespace {

bool IsDelimiter(unsigned char c) {
  return c == 0x09 || (c >= 0x20 && c <= 0x2F) || (c >= 0x3B && c <= 0x40) ||
         (c >= 0x5B && c <= 0x60) || (c >= 0x7B && c <= 0x7E);
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Reads 1 to `most` digits at `pos`; advances `pos`. False when there are none or too many.
bool ReadNumber(std::string_view token, size_t& pos, size_t least, size_t most, int& value) {
  size_t start = pos;
  value = 0;
  while (pos < token.size() && IsDigit(token[pos])) {
    value = value * 10 + (token[pos] - '0');
    ++pos;
    if (pos - start > most) return false;
  }
  return pos - start >= least;
}

// Digits, then only non-digits up to the end of the token.
bool WholeNumberPrefix(std::string_view token, size_t least, size_t most, int& value) {
  size_t pos = 0;
  if (!ReadNumber(token, pos, least, most, value)) return false;
  return pos == token.size() || !IsDigit(token[pos]);
}

bool ReadTime(std::string_view token, int& hour, int& minute, int& second) {
  size_t pos = 0;
  if (!ReadNumber(token, pos, 1, 2, hour) || pos >= token.size() || token[pos] != ':') return false;
  ++pos;
  if (!ReadNumber(token, pos, 1, 2, minute) || pos >= token.size() || token[pos] != ':')
    return false;
  ++pos;
  if (!ReadNumber(token, pos, 1, 2, second)) return false;
  return pos == token.size() || !IsDigit(token[pos]);
}

int MonthOf(std::string_view token) {
  static constexpr std::array<const char*, 12> kMonths = {"jan", "feb", "mar", "apr", "may", "jun",
                                                          "jul", "aug", "sep", "oct", "nov", "dec"};
  if (token.size() < 3) return 0;
  std::string start;
  for (size_t i = 0; i < 3; ++i) {
    char c = token[i];
    start.push_back((c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c);
  }
  for (size_t m = 0; m < kMonths.size(); ++m) {
    if (start == kMonths[m]) return static_cast<int>(m) + 1;
  }
  return 0;
}

bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
  static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

}  // namespace

std::int64_t SecondsSinceEpoch(int year, int month, int day, int hour, int minute, int second) {
  // Days from 1970-01-01 of a proleptic Gregorian date (the civil-from-days inverse).
  std::int64_t y = year - (month <= 2 ? 1 : 0);
  std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  std::int64_t yearOfEra = y - era * 400;
  std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  std::int64_t days = era * 146097 + dayOfEra - 719468;
  return days * 86400 + hour * 3600 + minute * 60 + second;
}

std::optional<std::int64_t> ParseCookieDate(std::string_view text) {
  std::vector<std::string_view> tokens;
  size_t pos = 0;
  while (pos < text.size()) {
    while (pos < text.size() && IsDelimiter(static_cast<unsigned char>(text[pos]))) ++pos;
    size_t start = pos;
    while (pos < text.size() && !IsDelimiter(static_cast<unsigned char>(text[pos]))) ++pos;
    if (pos > start) tokens.push_back(text.substr(start, pos - start));
  }

  bool haveTime = false, haveDay = false, haveMonth = false, haveYear = false;
  int hour = 0, minute = 0, second = 0, day = 0, month = 0, year = 0;
  for (std::string_view token : tokens) {
    int value = 0;
    if (!haveTime && ReadTime(token, hour, minute, second)) {
      haveTime = true;
    } else if (!haveDay && WholeNumberPrefix(token, 1, 2, value)) {
      haveDay = true;
      day = value;
    } else if (!haveMonth && MonthOf(token) != 0) {
      haveMonth = true;
      month = MonthOf(token);
    } else if (!haveYear && WholeNumberPrefix(token, 2, 4, value)) {
      haveYear = true;
      year = value;
    }
  }
  if (!haveTime || !haveDay || !haveMonth || !haveYear) return std::nullopt;
  if (year >= 70 && year <= 99) year += 1900;
  if (year >= 0 && year <= 69) year += 2000;
  if (day < 1 || day > DaysInMonth(year, month) || hour > 23 || minute > 59 || second > 59)
    return std::nullopt;
  return SecondsSinceEpoch(year, month, day, hour, minute, second);
}

}  // namespace harvanta
