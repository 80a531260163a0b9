#pragma once
// The keyword tool's lookup, without any window: the address of a result page
// of the keyword site, the keywords marked on such a page, and one whole
// lookup (the first result page, and the second one when the first is full).
// Plain C++, so that it runs on any thread and in tests without Qt.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/settings_file.h"

namespace harvanta {

// Where the keyword site answers. The built-in address lies under the
// reserved ".invalid" domain, so that an unconfigured program asks no
// stranger's site; the settings file names the real one.
struct KeywordSiteSettings {
  // A directory address ending in "/"; the escaped search word follows it.
  std::string searchAddress = "http://keywords.harvanta.invalid/search/";
};

// The [keywords] section of the settings file ("address"). A missing or blank
// address keeps the built-in one; an address without a final "/" gets one.
KeywordSiteSettings ReadKeywordSiteSettings(const SettingsFile& settings);

// The address of result page `page` for a word already escaped with
// Utf8QueryEscape: search address + word + "/" for page 1, + "/1/" for page 2.
std::string KeywordPageAddress(std::string_view searchAddress, std::string_view escapedWord,
                               int page);

// Every keyword the page marks, left to right: the shortest text between
// `target="_blank" rel="nofollow">` and `</a></td>`, non-overlapping. The
// delimiters are HTML markup, whose tag and attribute names a site may write
// in either letter case, so they are matched without regard to ASCII case;
// the keywords themselves are taken exactly as they stand.
std::vector<std::string> ExtractKeywords(std::string_view pageText);

// The result box counts one line per keyword plus the empty last one; more
// lines than this after the first page means the site has a second page.
inline constexpr int kSecondPageAfterLines = 50;

// Fetches an address and returns the page's body (empty when it cannot be fetched).
using KeywordPageFetch = std::function<std::string(const std::string& address)>;
// Receives the keywords of one result page (1 or 2), GBK texts in match order;
// `last` says that no further page follows.
using KeywordPageSink = std::function<void(int page, std::vector<std::string> keywords, bool last)>;

// One lookup of `word` (GBK): escapes it with Utf8QueryEscape, fetches the first
// result page, passes its body through Utf8Unescape and hands the keywords to
// `onPage`; when those keywords give more than kSecondPageAfterLines lines, the
// second page follows the same way. Returns the number of keywords found.
int RunKeywordLookup(std::string_view searchAddress, std::string_view word,
                     const KeywordPageFetch& fetch, const KeywordPageSink& onPage);

}  // namespace harvanta
