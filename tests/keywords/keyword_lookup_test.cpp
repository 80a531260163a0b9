// The keyword lookup without a window: page addresses, the keywords a result
// page marks, the second page, and the real request a search word becomes.
#include "app/keyword_lookup.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "http/cookie_store.h"
#include "http/page_fetcher.h"
#include "platform/code_page.h"
#include "tests/crawler/site_server.h"

namespace harvanta {
namespace {

using Keywords = std::vector<std::string>;

// A result page as the keyword site writes it: one table row per keyword.
std::string ResultPage(const Keywords& keywords) {
  std::string page = "<html><body><table>\n";
  for (const std::string& keyword : keywords) {
    page += "<tr><td><a href=\"/k/x\" target=\"_blank\" rel=\"nofollow\">" + keyword +
            "</a></td><td>120</td></tr>\n";
  }
  return page + "</table></body></html>\n";
}

Keywords Numbered(const std::string& stem, int count, int first = 1) {
  Keywords keywords;
  for (int i = first; i < first + count; ++i) keywords.push_back(stem + std::to_string(i));
  return keywords;
}

TEST(KeywordPageAddress, FirstAndSecondPage) {
  EXPECT_EQ(KeywordPageAddress("http://k.test/search/", "seo%20tool", 1),
            "http://k.test/search/seo%20tool/");
  EXPECT_EQ(KeywordPageAddress("http://k.test/search/", "seo%20tool", 2),
            "http://k.test/search/seo%20tool/1/");
  EXPECT_EQ(KeywordPageAddress("http://k.test/search/", "", 1), "http://k.test/search//");
}

TEST(ExtractKeywords, TakesTheShortestTextBetweenTheDelimitersLeftToRight) {
  const struct {
    std::string page;
    Keywords expected;
  } cases[] = {
      {ResultPage({"seo", "seo tools", "Seo Guide"}), {"seo", "seo tools", "Seo Guide"}},
      // The shortest text: a match ends at the first "</a></td>".
      {R"(target="_blank" rel="nofollow">a</a></td>b</a></td>)", {"a"}},
      // Line breaks inside a keyword belong to it.
      {"target=\"_blank\" rel=\"nofollow\">two\r\nlines</a></td>", {"two\r\nlines"}},
      // The delimiters in another letter case still mark a keyword; the keyword keeps its own.
      {R"(TARGET="_blank" REL="nofollow">MiXed</A></TD>)", {"MiXed"}},
      // An empty keyword is a keyword.
      {R"(target="_blank" rel="nofollow"></a></td>)", {""}},
      // Markup that differs from the delimiters marks nothing.
      {R"(<a target="_blank" rel="nofollow noopener">x</a></td>)", {}},
      {R"(target="_blank" rel="nofollow">unclosed</a>)", {}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ExtractKeywords(c.page), c.expected) << c.page;
}

TEST(ExtractKeywords, KeepsGbkKeywordsByteForByte) {
  const std::string keyword = Utf8ToGbk("网站优化");
  EXPECT_EQ(ExtractKeywords(ResultPage({keyword})), Keywords{keyword});
}

TEST(ReadKeywordSiteSettings, ShippedFileAndFileValues) {
  const KeywordSiteSettings shipped =
      ReadKeywordSiteSettings(SettingsFile::Read(HARVANTA_SHIPPED_SETTINGS));
  EXPECT_EQ(shipped.searchAddress, KeywordSiteSettings().searchAddress);
  EXPECT_NE(shipped.searchAddress.find(".invalid/"), std::string::npos);
  EXPECT_EQ(shipped.searchAddress.back(), '/');

  const struct {
    std::string file;
    std::string expected;
  } cases[] = {
      {"[Keywords]\nADDRESS = http://kw.test/s/\n", "http://kw.test/s/"},
      {"[keywords]\naddress = http://kw.test/s\n", "http://kw.test/s/"},
      {"[keywords]\naddress =\n", KeywordSiteSettings().searchAddress},
      {"[service]\naddress = http://svc.test/\n", KeywordSiteSettings().searchAddress},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadKeywordSiteSettings(SettingsFile::Parse(c.file)).searchAddress, c.expected)
        << c.file;
  }
}

// A lookup over a table of address -> page, recording what it asked for and what it handed over.
struct ScriptedLookup {
  std::map<std::string, std::string> site;
  std::vector<std::string> fetched;
  struct Page {
    int number;
    Keywords keywords;
    bool last;
  };
  std::vector<Page> pages;

  int Run(std::string_view word) {
    return RunKeywordLookup(
        "http://k.test/search/", word,
        [this](const std::string& address) {
          fetched.push_back(address);
          auto it = site.find(address);
          return it == site.end() ? std::string() : it->second;
        },
        [this](int page, Keywords keywords, bool last) {
          pages.push_back({page, std::move(keywords), last});
        });
  }
};

TEST(RunKeywordLookup, FortyNineKeywordsFillFiftyLinesAndStayOnOnePage) {
  ScriptedLookup lookup;
  lookup.site["http://k.test/search/seo/"] = ResultPage(Numbered("kw", 49));
  lookup.site["http://k.test/search/seo/1/"] = ResultPage({"never"});
  EXPECT_EQ(lookup.Run("seo"), 49);
  EXPECT_EQ(lookup.fetched, std::vector<std::string>{"http://k.test/search/seo/"});
  ASSERT_EQ(lookup.pages.size(), 1u);
  EXPECT_EQ(lookup.pages[0].number, 1);
  EXPECT_EQ(lookup.pages[0].keywords, Numbered("kw", 49));
  EXPECT_TRUE(lookup.pages[0].last);
}

TEST(RunKeywordLookup, FiftyKeywordsFillFiftyOneLinesAndBringTheSecondPage) {
  ScriptedLookup lookup;
  lookup.site["http://k.test/search/seo/"] = ResultPage(Numbered("kw", 50));
  lookup.site["http://k.test/search/seo/1/"] = ResultPage(Numbered("kw", 3, 51));
  EXPECT_EQ(lookup.Run("seo"), 53);
  EXPECT_EQ(lookup.fetched,
            (std::vector<std::string>{"http://k.test/search/seo/", "http://k.test/search/seo/1/"}));
  ASSERT_EQ(lookup.pages.size(), 2u);
  EXPECT_EQ(lookup.pages[0].keywords, Numbered("kw", 50));
  EXPECT_FALSE(lookup.pages[0].last);
  EXPECT_EQ(lookup.pages[1].number, 2);
  EXPECT_EQ(lookup.pages[1].keywords, Numbered("kw", 3, 51));
  EXPECT_TRUE(lookup.pages[1].last);
}

TEST(RunKeywordLookup, APageThatCannotBeFetchedHandsOverNothing) {
  ScriptedLookup lookup;
  EXPECT_EQ(lookup.Run("seo"), 0);
  ASSERT_EQ(lookup.pages.size(), 1u);
  EXPECT_TRUE(lookup.pages[0].keywords.empty());
  EXPECT_TRUE(lookup.pages[0].last);
}

TEST(RunKeywordLookup, TheBodyIsUnescapedAndConvertedToGbk) {
  ScriptedLookup lookup;
  // A UTF-8 page; one keyword partly percent-escaped, as some result pages write them.
  lookup.site["http://k.test/search/x/"] =
      ResultPage({"整站下载", "网站%E4%BC%98%E5%8C%96", "100%"});
  lookup.Run("x");
  ASSERT_EQ(lookup.pages.size(), 1u);
  EXPECT_EQ(lookup.pages[0].keywords,
            (Keywords{Utf8ToGbk("整站下载"), Utf8ToGbk("网站优化"), "100%"}));
}

TEST(RunKeywordLookup, AChineseWordWithPunctuationReachesTheSitePercentEncodedAsUtf8) {
  test::SiteServer site;
  // 网 站 (blank) 下 载 ， 工 具 ? # in UTF-8, the blank escaped by the request line itself.
  const std::string target =
      "/search/%E7%BD%91%E7%AB%99%20%E4%B8%8B%E8%BD%BD%EF%BC%8C%E5%B7%A5%E5%85%B7%3F%23/";
  site.Add(target, ResultPage({"网站下载工具"}));
  site.Start();
  CookieStore cookies;
  PageFetcher fetcher(cookies);
  std::vector<Keywords> pages;
  RunKeywordLookup(
      "http://127.0.0.1:" + std::to_string(site.port()) + "/search/",
      Utf8ToGbk("网站 下载，工具?#"),
      [&fetcher](const std::string& address) { return fetcher.RequestText(address); },
      [&pages](int, Keywords keywords, bool) { pages.push_back(std::move(keywords)); });
  EXPECT_EQ(site.requested(), std::vector<std::string>{target});
  EXPECT_EQ(pages, std::vector<Keywords>{{Utf8ToGbk("网站下载工具")}});
}

}  // namespace
}  // namespace harvanta
