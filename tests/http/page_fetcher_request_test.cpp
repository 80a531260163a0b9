// What goes over the wire: request line, header lines in order, body, connection reuse.
#include <gtest/gtest.h>

#include "http/page_fetcher.h"
#include "tests/http/raw_http_server.h"

namespace harvanta {
namespace {

using test::RawHttpServer;
using test::RawRequest;

constexpr char kAccept[] =
    "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/x-shockwave-flash, "
    "application/vnd.ms-excel, application/vnd.ms-powerpoint, application/msword, */*";
constexpr char kAgentLine[] = "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)";

using Lines = std::vector<std::string>;

Lines AllLines(const RawRequest& request) {
  Lines lines = {request.requestLine};
  lines.insert(lines.end(), request.headerLines.begin(), request.headerLines.end());
  return lines;
}

class PageFetcherWire : public ::testing::Test {
 protected:
  PageFetcherWire() : server_([](const RawRequest&) { return RawHttpServer::Reply(200, "page"); }) {
    server_.Start();
  }
  std::string HostLine() const { return "Host: 127.0.0.1:" + std::to_string(server_.port()); }
  RawRequest OnlyRequest() const {
    auto requests = server_.Requests();
    EXPECT_EQ(requests.size(), 1u);
    return requests.empty() ? RawRequest() : requests.front();
  }

  RawHttpServer server_;
  CookieStore cookies_;
  PageFetcher fetcher_{cookies_};
};

TEST_F(PageFetcherWire, PlainGetSendsTheAgentAndExactlyThreeAddedLines) {
  const std::string address = server_.url("/p?q=1");
  std::string headers;
  EXPECT_EQ(fetcher_.Request(address, "", "", headers, ""), "page");
  EXPECT_EQ(headers,
            std::string(kAccept) + "\r\nReferer: " + address + "\r\nAccept-Language: zh-cn\r\n");
  EXPECT_EQ(AllLines(OnlyRequest()), (Lines{"GET /p?q=1 HTTP/1.1", HostLine(), kAgentLine, kAccept,
                                            "Referer: " + address, "Accept-Language: zh-cn"}));
  const FetchReport& report = fetcher_.LastReport();
  EXPECT_TRUE(report.connected);
  EXPECT_EQ(report.status, 200);
  EXPECT_TRUE(report.complete);
  EXPECT_EQ(report.bytes, 4u);
  EXPECT_TRUE(report.Succeeded());
}

TEST_F(PageFetcherWire, GetMethodTextSendsTheSameAsAnEmptyOne) {
  std::string headers;
  fetcher_.Request(server_.url("/"), "GET", "", headers, "");
  EXPECT_EQ(AllLines(OnlyRequest()),
            (Lines{"GET / HTTP/1.1", HostLine(), kAgentLine, kAccept,
                   "Referer: " + server_.url("/"), "Accept-Language: zh-cn"}));
}

TEST_F(PageFetcherWire, CallerLinesStayFirstAndSuppressTheirDefaults) {
  const std::string address = server_.url("/x");
  struct Case {
    std::string given;
    Lines sent;  // after the Host and User-Agent lines
  } cases[] = {
      {"REFERER: http://elsewhere/\r\n",
       {"REFERER: http://elsewhere/", kAccept, "Accept-Language: zh-cn"}},
      {"referer: http://a/\r\nX-Mine: 1\r\n",
       {"referer: http://a/", "X-Mine: 1", kAccept, "Accept-Language: zh-cn"}},
      {"Accept: text/html\r\naccept-language: en\r\n",
       {"Accept: text/html", "accept-language: en", "Referer: " + address}},
      // A last line without its CR LF is ended before the defaults follow it.
      {"X-Last: 2", {"X-Last: 2", kAccept, "Referer: " + address, "Accept-Language: zh-cn"}},
      // A header with an empty value goes out empty; it does not remove anything.
      {"X-Empty:\r\n", {"X-Empty:", kAccept, "Referer: " + address, "Accept-Language: zh-cn"}},
  };
  for (const Case& c : cases) {
    std::string headers = c.given;
    fetcher_.Request(address, "", "", headers, "");
    Lines expected = {"GET /x HTTP/1.1", HostLine(), kAgentLine};
    expected.insert(expected.end(), c.sent.begin(), c.sent.end());
    EXPECT_EQ(AllLines(server_.Requests().back()), expected) << c.given;
  }
  EXPECT_EQ(server_.Requests().size(), std::size(cases));
}

TEST_F(PageFetcherWire, RefererLineIsOneLineEvenForAnAddressWithLineBreaks) {
  const std::string address = server_.url("/a\r\nX-Injected: 1");
  std::string headers;
  fetcher_.Request(address, "", "", headers, "");
  RawRequest request = OnlyRequest();
  EXPECT_EQ(request.requestLine, "GET /a%0D%0AX-Injected:%201 HTTP/1.1");
  for (const std::string& line : request.headerLines) EXPECT_NE(line.rfind("X-Injected", 0), 0u);
}

TEST_F(PageFetcherWire, PostWithDataSendsItsTypeAndLength) {
  const std::string address = server_.url("/form");
  std::string headers;
  EXPECT_EQ(fetcher_.Request(address, "POST", "", headers, "a=1&b=%D6%D0"), "page");
  RawRequest request = OnlyRequest();
  EXPECT_EQ(AllLines(request),
            (Lines{"POST /form HTTP/1.1", HostLine(), kAgentLine, kAccept, "Referer: " + address,
                   "Accept-Language: zh-cn", "Content-Type: application/x-www-form-urlencoded",
                   "Content-Length: 12"}));
  EXPECT_EQ(request.body, "a=1&b=%D6%D0");
  // The added lines are written back to the caller.
  EXPECT_NE(headers.find("Content-Length: 12\r\n"), std::string::npos);
}

TEST_F(PageFetcherWire, PostWithoutDataSendsNoTypeAndNoLength) {
  const std::string address = server_.url("/form");
  std::string headers;
  EXPECT_EQ(fetcher_.Request(address, "POST", "", headers, ""), "page");
  RawRequest request = OnlyRequest();
  EXPECT_EQ(AllLines(request), (Lines{"POST /form HTTP/1.1", HostLine(), kAgentLine, kAccept,
                                      "Referer: " + address, "Accept-Language: zh-cn"}));
  EXPECT_EQ(request.body, "");
}

TEST_F(PageFetcherWire, OtherMethodsGiveTheFailureResultWithoutSending) {
  for (const char* method : {"PUT", "get", "post", "DELETE", "HEAD"}) {
    std::string headers;
    EXPECT_EQ(fetcher_.Request(server_.url("/"), method, "", headers, "x"),
              PageFetcher::FailureResult())
        << method;
    EXPECT_FALSE(fetcher_.LastReport().connected);
    EXPECT_EQ(fetcher_.LastReport().status, 0);
  }
  EXPECT_EQ(server_.Connections(), 0);
  EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(PageFetcherWire, RequestLineCarriesThePathAsGiven) {
  struct Case {
    std::string path;  // appended to the origin
    std::string sent;
  } cases[] = {
      {"/a/./b/../c.html#top", "/a/./b/../c.html%23top"},
      {"/#", "/%23"},
      {"/d e/\xD6\xD0.html?q=%41&x=\"1\"", "/d%20e/%D6%D0.html?q=%41&x=\"1\""},
      {"/t\tab\x01\x7F", "/t%09ab%01%7F"},
      {"//double//slash/", "//double//slash/"},
      {"", "/"},
      {"?q=1", "/"},  // no "/" after the host: the path is "/"
  };
  for (const Case& c : cases) {
    std::string headers;
    fetcher_.Request(server_.origin() + c.path, "", "", headers, "");
    EXPECT_EQ(server_.Requests().back().requestLine, "GET " + c.sent + " HTTP/1.1") << c.path;
  }
  EXPECT_EQ(server_.Requests().size(), std::size(cases));
}

TEST_F(PageFetcherWire, ConnectionIsKeptForTheNextRequest) {
  for (int i = 0; i < 3; ++i) EXPECT_EQ(fetcher_.RequestText(server_.url("/k")), "page");
  auto requests = server_.Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(server_.Connections(), 1);
  for (const RawRequest& request : requests) EXPECT_EQ(request.connection, 1);
}

TEST_F(PageFetcherWire, CopyOpensItsOwnConnectionAndSharesTheCookieStore) {
  fetcher_.RequestText(server_.url("/one"));
  PageFetcher copy(fetcher_);
  EXPECT_EQ(copy.LastReport().status, 200);
  cookies_.Store("127.0.0.1", "/", "shared", "yes");
  EXPECT_EQ(copy.RequestText(server_.url("/two")), "page");
  EXPECT_EQ(server_.Connections(), 2);
  EXPECT_EQ(server_.Requests().back().headerLines.back(), "Cookie: shared=yes");

  PageFetcher assigned(copy);
  assigned = fetcher_;
  EXPECT_EQ(assigned.RequestText(server_.url("/three")), "page");
}

TEST(PageFetcherAddress, SplitsHostPortAndPath) {
  struct Case {
    const char* address;
    const char* host;
    int port;
    const char* path;
  } cases[] = {
      {"http://H:8080/p?q=1", "h", 8080, "/p?q=1"},
      {"http://H", "h", 80, "/"},
      {"HTTP://Example.COM:81/A/B?x#y", "example.com", 81, "/A/B?x#y"},
      {"http://h/a/./b/../c#f", "h", 80, "/a/./b/../c#f"},
      {"example.com/x", "example.com", 80, "/x"},
      {"http://h:/x", "h", 0, "/x"},  // no number: the default port
      {"http://h:8x/", "h", 8, "/"},
      {"http://tp/x", "tp", 80, "/x"},  // the host is looked for after the scheme
      {"http://h?q=/x", "h?q=", 80, "/x"},
      {"https://secure/x", "https", 0, "//secure/x"},  // only http:// is read as a scheme
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PageFetcher::HostOf(c.address), c.host) << c.address;
    EXPECT_EQ(PageFetcher::PortOf(c.address), c.port) << c.address;
    EXPECT_EQ(PageFetcher::PathOf(c.address), c.path) << c.address;
  }
}

TEST(PageFetcherProxy, RequestThroughAProxyCarriesTheAbsoluteAddress) {
  RawHttpServer proxy([](const RawRequest&) { return RawHttpServer::Reply(200, "via proxy"); });
  proxy.Start();
  CookieStore cookies;
  PageFetcher fetcher(cookies);
  std::string headers;
  const std::string address = "http://site.invalid:8080/a/../b#c";
  EXPECT_EQ(
      fetcher.Request(address, "", " 127.0.0.1:" + std::to_string(proxy.port()) + " ", headers, ""),
      "via proxy");
  auto requests = proxy.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(AllLines(requests[0]),
            (Lines{"GET http://site.invalid:8080/a/../b%23c HTTP/1.1", "Host: site.invalid:8080",
                   kAgentLine, kAccept, "Referer: " + address, "Accept-Language: zh-cn"}));
}

}  // namespace
}  // namespace harvanta
