#include "app/keyword_lookup.h"

#include "textutil/regex_matcher.h"
#include "textutil/url_escape.h"

namespace harvanta {

namespace {

constexpr char kKeywordPattern[] = R"(target="_blank" rel="nofollow">([\s\S]*?)</a></td>)";

}  // namespace

KeywordSiteSettings ReadKeywordSiteSettings(const SettingsFile& settings) {
  KeywordSiteSettings site;
  std::string address = settings.Value("keywords", "address");
  if (address.find_first_not_of(" \t") == std::string::npos) return site;
  if (address.back() != '/') address.push_back('/');
  site.searchAddress = std::move(address);
  return site;
}

std::string KeywordPageAddress(std::string_view searchAddress, std::string_view escapedWord,
                               int page) {
  std::string address(searchAddress);
  address.append(escapedWord);
  address.append(page <= 1 ? "/" : "/1/");
  return address;
}

std::vector<std::string> ExtractKeywords(std::string_view pageText) {
  RegexMatcher matcher;
  std::vector<std::string> keywords;
  if (!matcher.Compile(kKeywordPattern, /*ignoreCase=*/true, /*multiLine=*/true)) return keywords;
  const int count = matcher.Execute(pageText);
  keywords.reserve(static_cast<size_t>(count));
  for (int match = 1; match <= count; ++match) keywords.push_back(matcher.SubMatch(match, 1));
  return keywords;
}

int RunKeywordLookup(std::string_view searchAddress, std::string_view word,
                     const KeywordPageFetch& fetch, const KeywordPageSink& onPage) {
  const std::string escaped = Utf8QueryEscape(word);
  std::vector<std::string> first =
      ExtractKeywords(Utf8Unescape(fetch(KeywordPageAddress(searchAddress, escaped, 1))));
  const int found = static_cast<int>(first.size());
  // n keywords fill n + 1 lines of the result box, the last one empty.
  const bool secondPage = found + 1 > kSecondPageAfterLines;
  onPage(1, std::move(first), !secondPage);
  if (!secondPage) return found;

  std::vector<std::string> second =
      ExtractKeywords(Utf8Unescape(fetch(KeywordPageAddress(searchAddress, escaped, 2))));
  const int more = static_cast<int>(second.size());
  onPage(2, std::move(second), true);
  return found + more;
}

}  // namespace harvanta
