#include "http/cookies_txt.h"

#include <charconv>
#include <chrono>
#include <cstdint>
#include <limits>
#include <optional>

#include "platform/ascii_case.h"

namespace harvanta {
namespace {

constexpr std::string_view kHttpOnlyPrefix = "#HttpOnly_";

std::vector<std::string_view> SplitAtTabs(std::string_view line) {
  std::vector<std::string_view> fields;
  for (;;) {
    const size_t tab = line.find('\t');
    fields.push_back(line.substr(0, tab));
    if (tab == std::string_view::npos) return fields;
    line.remove_prefix(tab + 1);
  }
}

std::optional<bool> ParseFlag(std::string_view text) {
  text = TrimSpacesAndTabs(text);
  if (EqualsIgnoringAsciiCase(text, "TRUE")) return true;
  if (EqualsIgnoringAsciiCase(text, "FALSE")) return false;
  return std::nullopt;
}

// Seconds since 1970 as decimal digits; a number too large for the clock never expires in
// practice. Nothing for anything else.
std::optional<std::int64_t> ParseExpiry(std::string_view text) {
  text = TrimSpacesAndTabs(text);
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
    return std::nullopt;
  std::int64_t seconds = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  if (error == std::errc::result_out_of_range) return std::numeric_limits<std::int64_t>::max() / 2;
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return seconds;
}

// Characters that a Cookie header cannot carry in a name or value: controls, and the ";" that
// would end the cookie early (a name also loses "=" and blanks).
bool FitsAHeader(std::string_view text, bool isName) {
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F || c == ';') return false;
    if (isName && (c == '=' || c == ' ')) return false;
  }
  return true;
}

std::int64_t Now() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

CookiesTxtResult LoadCookiesTxt(std::string_view text, CookieStore& store) {
  CookiesTxtResult result;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  const std::int64_t now = Now();

  std::size_t lineNumber = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    if (line.ends_with('\r')) line.remove_suffix(1);

    if (line.starts_with(kHttpOnlyPrefix)) {
      line.remove_prefix(kHttpOnlyPrefix.size());
    } else if (TrimSpacesAndTabs(line).empty() || TrimSpacesAndTabs(line).starts_with('#')) {
      continue;
    }

    auto skip = [&](std::string_view why) {
      ++result.skipped;
      result.problems.push_back("line " + std::to_string(lineNumber) + ": " + std::string(why));
    };
    const std::vector<std::string_view> fields = SplitAtTabs(line);
    if (fields.size() != 7) {
      skip(std::to_string(fields.size()) + (fields.size() == 1 ? " field" : " fields") +
           ", 7 expected");
      continue;
    }
    CookieEntry entry;
    entry.domain = std::string(TrimSpacesAndTabs(fields[0]));
    entry.path = std::string(TrimSpacesAndTabs(fields[2]));
    entry.name = std::string(TrimSpacesAndTabs(fields[5]));
    entry.value = std::string(TrimSpacesAndTabs(fields[6]));
    const std::optional<bool> subdomains = ParseFlag(fields[1]);
    const std::optional<bool> secure = ParseFlag(fields[3]);
    const std::optional<std::int64_t> expiry = ParseExpiry(fields[4]);
    if (entry.domain.empty() || entry.domain == ".") {
      skip("no domain");
    } else if (!subdomains) {
      skip("the subdomain flag is neither TRUE nor FALSE");
    } else if (!entry.path.starts_with('/')) {
      skip("the path does not begin with \"/\"");
    } else if (!secure) {
      skip("the secure flag is neither TRUE nor FALSE");
    } else if (!expiry) {
      skip("the expiry is not a number of seconds");
    } else if (entry.name.empty()) {
      skip("no name");
    } else if (!FitsAHeader(entry.name, true) || !FitsAHeader(entry.value, false)) {
      skip("the name or value holds characters a Cookie header cannot carry");
    } else if (*expiry != 0 && *expiry <= now) {
      skip("expired");
    } else {
      entry.includeSubdomains = *subdomains;
      entry.secure = *secure;
      if (*expiry != 0) entry.expires = *expiry;
      if (store.StoreCookie(entry)) {
        ++result.loaded;
      } else {
        skip("longer than " + std::to_string(CookieStore::kMaxCookieBytes) + " bytes");
      }
    }
  }
  return result;
}

}  // namespace harvanta
