// Cookies of the page fetcher: captured from responses, sent back, set, read and cleared.
#include <gtest/gtest.h>

#include "http/page_fetcher.h"
#include "tests/http/raw_http_server.h"

namespace harvanta {
namespace {

using test::RawHttpServer;
using test::RawRequest;

const DateTime kZeroDate{1899, 12, 30, 0, 0, 0, 7};

std::vector<std::string> CookieLines(const RawRequest& request) {
  std::vector<std::string> lines;
  for (const std::string& line : request.headerLines) {
    if (line.rfind("Cookie:", 0) == 0) lines.push_back(line);
  }
  return lines;
}

class PageFetcherCookies : public ::testing::Test {
 protected:
  PageFetcherCookies()
      : server_([](const RawRequest& request) {
          if (request.requestLine.find("/login") != std::string::npos) {
            // A header block far longer than 1024 bytes around the cookies.
            std::string filler = "X-Filler: " + std::string(3000, 'f') + "\r\n";
            return RawHttpServer::Reply(
                200, "in", filler + "Set-Cookie: a=1; path=/\r\n" + filler + "SET-COOKIE: b=2\r\n");
          }
          if (request.requestLine.find("/logout") != std::string::npos)
            return RawHttpServer::Reply(
                200, "out", "Set-Cookie: a=gone; expires=Thu, 01 Jan 1970 00:00:00 GMT\r\n");
          return RawHttpServer::Reply(200, "page");
        }) {
    server_.Start();
  }

  std::string Fetch(const std::string& path) { return fetcher_.RequestText(server_.url(path)); }
  RawRequest Last() const { return server_.Requests().back(); }

  RawHttpServer server_;
  CookieStore cookies_;
  PageFetcher fetcher_{cookies_};
};

TEST_F(PageFetcherCookies, TwoSetCookieLinesAreStoredAndSentBackLast) {
  EXPECT_EQ(Fetch("/login"), "in");
  EXPECT_TRUE(CookieLines(Last()).empty());
  EXPECT_EQ(Fetch("/next"), "page");
  EXPECT_EQ(Last().headerLines.back(), "Cookie: a=1; b=2");
  EXPECT_EQ(CookieLines(Last()).size(), 1u);

  const std::string origin = server_.origin();
  EXPECT_EQ(fetcher_.GetCookie(origin, ""), "a=1; b=2");
  EXPECT_EQ(fetcher_.GetCookie(origin + "/any/page", "a"), "1");
  EXPECT_EQ(fetcher_.GetCookie(origin, "B"), "2");
  EXPECT_EQ(fetcher_.GetCookie(origin, "c"), "");

  // A cookie set again with a past expiry is deleted.
  Fetch("/logout");
  EXPECT_EQ(fetcher_.GetCookie(origin, ""), "b=2");
}

TEST_F(PageFetcherCookies, CookieOfOneHostIsNotSentToAnother) {
  Fetch("/login");
  // The same server under another host name.
  std::string headers;
  fetcher_.Request("http://localhost:" + std::to_string(server_.port()) + "/other", "", "", headers,
                   "");
  ASSERT_TRUE(fetcher_.LastReport().connected);
  EXPECT_TRUE(CookieLines(Last()).empty());
  EXPECT_EQ(fetcher_.GetCookie("http://localhost/", ""), "");
}

TEST_F(PageFetcherCookies, CallerCookieLineReplacesTheStoredOnes) {
  Fetch("/login");
  std::string headers = "Cookie: mine=1\r\n";
  fetcher_.Request(server_.url("/x"), "", "", headers, "");
  EXPECT_EQ(CookieLines(Last()), std::vector<std::string>{"Cookie: mine=1"});
}

TEST_F(PageFetcherCookies, SetCookieIsSentAndAnEmptyValueDeletesIt) {
  const std::string address = server_.url("/");
  EXPECT_TRUE(fetcher_.SetCookie(address, "sid", "x1", kZeroDate));
  EXPECT_EQ(fetcher_.GetCookie(address, "SID"), "x1");
  Fetch("/page");
  EXPECT_EQ(CookieLines(Last()), std::vector<std::string>{"Cookie: sid=x1"});

  EXPECT_TRUE(fetcher_.SetCookie(address, "sid", "", kZeroDate));
  EXPECT_EQ(fetcher_.GetCookie(address, "sid"), "");
  Fetch("/page");
  EXPECT_TRUE(CookieLines(Last()).empty());
}

TEST_F(PageFetcherCookies, ExpiryDecidesWhetherTheCookieIsKept) {
  const std::string address = server_.url("/");
  struct Case {
    DateTime expiry;
    bool kept;
  } cases[] = {
      {{2099, 5, 5, 9, 5, 0, 3}, true},
      {{2000, 1, 1, 0, 0, 0, 7}, false},
      {{50, 1, 1, 0, 0, 0, 1}, false},    // clamped to 0100-01-01: long past
      {{12000, 1, 1, 0, 0, 0, 1}, true},  // clamped to 9999-12-31
      {kZeroDate, true},                  // no expiry: kept for the run
  };
  for (const Case& c : cases) {
    fetcher_.SetCookie(address, "k", "v", c.expiry);
    EXPECT_EQ(fetcher_.GetCookie(address, "k"), c.kept ? "v" : "") << c.expiry.year;
    fetcher_.SetCookie(address, "k", "", kZeroDate);
  }
}

TEST_F(PageFetcherCookies, EmptyNameAndClearCookiesDeleteEveryCookieOfTheHost) {
  const std::string address = server_.url("/");
  Fetch("/login");
  fetcher_.SetCookie(address, "c", "3", kZeroDate);
  fetcher_.SetCookie("http://other.test/", "keep", "1", kZeroDate);
  EXPECT_EQ(fetcher_.GetCookie(address, ""), "a=1; b=2; c=3");

  EXPECT_TRUE(fetcher_.SetCookie(address, "", "", kZeroDate));
  EXPECT_EQ(fetcher_.GetCookie(address, ""), "");

  Fetch("/login");
  EXPECT_TRUE(fetcher_.ClearCookies("127.0.0.1"));
  EXPECT_EQ(fetcher_.GetCookie(address, ""), "");
  EXPECT_TRUE(fetcher_.ClearCookies("127.0.0.1"));  // nothing left: still true
  EXPECT_EQ(fetcher_.GetCookie("http://other.test/", "keep"), "1");
}

TEST(PageFetcherCookieDomain, WwwHostStoresForItsDomainAndClearsBoth) {
  CookieStore cookies;
  PageFetcher fetcher(cookies);
  EXPECT_TRUE(fetcher.SetCookie("http://www.example.test/x", "a", "1", kZeroDate));
  EXPECT_EQ(fetcher.GetCookie("http://www.example.test/", "a"), "1");
  // The second copy belongs to the domain, so the domain's other hosts get it too.
  EXPECT_EQ(fetcher.GetCookie("http://img.example.test/", ""), "a=1");
  EXPECT_EQ(fetcher.GetCookie("http://example.test/", ""), "a=1");
  EXPECT_EQ(fetcher.GetCookie("http://other.test/", ""), "");

  EXPECT_TRUE(fetcher.ClearCookies("www.example.test"));
  EXPECT_EQ(fetcher.GetCookie("http://www.example.test/", ""), "");
  EXPECT_EQ(fetcher.GetCookie("http://img.example.test/", ""), "");
}

TEST(PageFetcherCookieDomain, ClearCookiesFailsOnACookieItCannotReach) {
  CookieStore cookies;
  // Set for the whole domain by a host below it: deleting for "a.example.test" does not hit it.
  cookies.Store("a.example.test", "/", "wide", "1; domain=.example.test; path=/");
  PageFetcher fetcher(cookies);
  EXPECT_FALSE(fetcher.ClearCookies("a.example.test"));
  EXPECT_EQ(fetcher.GetCookie("http://a.example.test/", "wide"), "1");
}

}  // namespace
}  // namespace harvanta
