// How an exchange ends: redirects, error statuses, failures, time limits, stop, streaming to disk.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>

#include "http/page_fetcher.h"
#include "tests/http/raw_http_server.h"
#include "tests/support/loopback_server.h"
#include "tests/support/temp_dir.h"

namespace harvanta {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::LoopbackServer;
using test::RawHttpServer;
using test::RawReply;
using test::RawRequest;

using Clock = std::chrono::steady_clock;

// Paths the loopback server was asked for, in order.
class PathLog {
 public:
  void Add(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    paths_.push_back(path);
  }
  std::vector<std::string> Paths() {
    std::lock_guard<std::mutex> lock(mutex_);
    return paths_;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> paths_;
};

std::vector<std::string> FolderEntries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  return names;
}

TEST(PageFetcherRedirect, FollowsRelativeAndAbsoluteLocations) {
  LoopbackServer server;
  PathLog log;
  server.server().Get("/dir/start", [&](const httplib::Request& req, httplib::Response& res) {
    log.Add(req.path);
    res.status = 302;
    res.set_header("Location", "next/../hop");
    res.set_content("moved", "text/plain");
  });
  server.server().Get("/dir/hop", [&](const httplib::Request& req, httplib::Response& res) {
    log.Add(req.path);
    res.status = 301;
    res.set_header("Location", "http://127.0.0.1:" + std::to_string(server.port()) + "/final?x=1");
  });
  server.server().Get("/final", [&](const httplib::Request& req, httplib::Response& res) {
    log.Add(req.path + "?x=" + req.get_param_value("x"));
    res.set_content("done", "text/plain");
  });
  server.Start();

  CookieStore cookies;
  PageFetcher fetcher(cookies);
  EXPECT_EQ(fetcher.RequestText(server.url("/dir/start")), "done");
  EXPECT_EQ(log.Paths(), (std::vector<std::string>{"/dir/start", "/dir/hop", "/final?x=1"}));
  EXPECT_EQ(fetcher.LastReport().status, 200);
  EXPECT_EQ(fetcher.LastReport().bytes, 4u);
  EXPECT_TRUE(fetcher.LastReport().Succeeded());
  // Links in the page are resolved from where it was finally fetched.
  EXPECT_EQ(fetcher.FinalAddress(), server.url("/final?x=1"));
}

TEST(PageFetcherRedirect, SeeOtherTurnsAPostIntoAGetAndTemporaryKeepsIt) {
  RawHttpServer server([](const RawRequest& request) {
    if (request.requestLine == "POST /see HTTP/1.1")
      return RawHttpServer::Reply(303, "", "Location: /thanks\r\n");
    if (request.requestLine == "POST /temp HTTP/1.1")
      return RawHttpServer::Reply(307, "", "Location: /again\r\n");
    return RawHttpServer::Reply(200, "ok");
  });
  server.Start();
  CookieStore cookies;
  PageFetcher fetcher(cookies);

  std::string headers;
  EXPECT_EQ(fetcher.Request(server.url("/see"), "POST", "", headers, "a=1"), "ok");
  headers.clear();
  EXPECT_EQ(fetcher.Request(server.url("/temp"), "POST", "", headers, "b=2"), "ok");

  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(requests[1].requestLine, "GET /thanks HTTP/1.1");
  EXPECT_EQ(requests[1].body, "");
  for (const std::string& line : requests[1].headerLines) EXPECT_NE(line.rfind("Content-", 0), 0u);
  // Every hop carries the caller's completed headers: the Referer stays the address asked for.
  EXPECT_NE(std::find(requests[1].headerLines.begin(), requests[1].headerLines.end(),
                      "Referer: " + server.url("/see")),
            requests[1].headerLines.end());
  EXPECT_EQ(requests[3].requestLine, "POST /again HTTP/1.1");
  EXPECT_EQ(requests[3].body, "b=2");
}

TEST(PageFetcherRedirect, LoopEndsAfterTwentyRedirects) {
  LoopbackServer server;
  std::atomic<int> hits{0};
  server.server().Get("/loop", [&](const httplib::Request&, httplib::Response& res) {
    ++hits;
    res.status = 302;
    res.set_header("Location", "/loop");
    res.set_content("again", "text/plain");
  });
  server.Start();
  CookieStore cookies;
  PageFetcher fetcher(cookies);
  std::string headers;
  EXPECT_EQ(fetcher.Request(server.url("/loop"), "", "", headers, ""), "again");
  EXPECT_EQ(hits, 1 + PageFetcher::kMaxRedirects);
  const FetchReport& report = fetcher.LastReport();
  EXPECT_TRUE(report.connected);
  EXPECT_EQ(report.status, 302);
  EXPECT_FALSE(report.Succeeded());
}

TEST(PageFetcherRedirect, OnlyHttpAndHttpsTargetsAreFollowed) {
  LoopbackServer server;
  std::atomic<int> others{0};
  server.server().Get(R"(/to/(.*))", [&](const httplib::Request& req, httplib::Response& res) {
    res.status = 302;
    res.set_header("Location", req.matches[1].str() + "://127.0.0.1/etc/passwd");
    res.set_content("not followed", "text/plain");
  });
  server.server().Get(".*", [&](const httplib::Request&, httplib::Response& res) {
    ++others;
    res.set_content("followed", "text/plain");
  });
  server.Start();
  CookieStore cookies;
  PageFetcher fetcher(cookies);
  for (const char* scheme : {"ftp", "file", "javascript", "gopher"}) {
    EXPECT_EQ(fetcher.RequestText(server.url("/to/") + scheme), "not followed") << scheme;
    EXPECT_EQ(fetcher.LastReport().status, 302);
    EXPECT_FALSE(fetcher.LastReport().Succeeded());
  }
  EXPECT_EQ(others, 0);
}

TEST(PageFetcherStatus, ErrorStatusReturnsItsBodyAndStatus) {
  LoopbackServer server;
  server.server().Get("/missing", [](const httplib::Request&, httplib::Response& res) {
    res.status = 404;
    res.set_content("no such page", "text/html");
  });
  server.server().Get("/broken", [](const httplib::Request&, httplib::Response& res) {
    res.status = 500;
    res.set_content("oops", "text/html");
  });
  server.Start();
  CookieStore cookies;
  PageFetcher fetcher(cookies);
  std::string headers;
  EXPECT_EQ(fetcher.Request(server.url("/missing"), "", "", headers, ""), "no such page");
  FetchReport report = fetcher.LastReport();
  EXPECT_TRUE(report.connected);
  EXPECT_EQ(report.status, 404);
  EXPECT_TRUE(report.complete);
  EXPECT_FALSE(report.Succeeded());
  EXPECT_EQ(fetcher.RequestText(server.url("/broken")), "oops");
  EXPECT_EQ(fetcher.LastReport().status, 500);
}

TEST(PageFetcherFailure, NoConnectionGivesTheFailureResult) {
  CookieStore cookies;
  PageFetcher fetcher(cookies);
  const std::string refused = "http://127.0.0.1:" + std::to_string(test::UnusedLoopbackPort());
  for (const std::string& address :
       {refused + "/", std::string("http:///nohost"), std::string("http://127.0.0.1:70000/"),
        std::string("http://bad host/")}) {
    std::string headers;
    const std::string result = fetcher.Request(address, "", "", headers, "");
    EXPECT_EQ(result, PageFetcher::FailureResult()) << address;
    EXPECT_EQ(result.size(), 255u);
    EXPECT_FALSE(fetcher.LastReport().connected);
    EXPECT_EQ(fetcher.LastReport().status, 0);
    EXPECT_FALSE(fetcher.LastReport().Succeeded());
  }
  EXPECT_EQ(fetcher.RequestText(refused + "/"), "");
}

TEST(PageFetcherFailure, ServerThatStopsSendingEndsWithinTheLimit) {
  RawHttpServer server([](const RawRequest& request) {
    RawReply reply;
    if (request.requestLine.find("/half") != std::string::npos) {
      reply.bytes = "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n0123456789";
      reply.hang = true;
    } else {
      reply.silent = true;  // reads the request, never answers
    }
    return reply;
  });
  server.Start();
  CookieStore cookies;
  PageFetcher fetcher(cookies);
  fetcher.SetTimeouts(5s, 300ms);

  auto start = Clock::now();
  std::string headers;
  EXPECT_EQ(fetcher.Request(server.url("/half"), "", "", headers, ""), "0123456789");
  EXPECT_LT(Clock::now() - start, 3s);
  FetchReport report = fetcher.LastReport();
  EXPECT_TRUE(report.connected);
  EXPECT_EQ(report.status, 200);
  EXPECT_FALSE(report.complete);
  EXPECT_FALSE(report.Succeeded());

  start = Clock::now();
  EXPECT_EQ(fetcher.Request(server.url("/never"), "", "", headers, ""),
            PageFetcher::FailureResult());
  EXPECT_LT(Clock::now() - start, 3s);
  EXPECT_FALSE(fetcher.LastReport().connected);
}

TEST(PageFetcherFailure, ALengthThatCannotBeTrustedFailsTheTransfer) {
  RawHttpServer server([](const RawRequest& request) {
    const std::string& line = request.requestLine;
    std::string lengths = "Content-Length: 3\r\n";
    if (line.find("/huge") != std::string::npos)
      lengths = "Content-Length: 99999999999999999999\r\n";
    if (line.find("/over63") != std::string::npos)
      lengths = "Content-Length: 9223372036854775808\r\n";
    if (line.find("/two") != std::string::npos)
      lengths = "Content-Length: 3\r\nContent-Length: 5\r\n";
    if (line.find("/list") != std::string::npos) lengths = "Content-Length: 3, 4\r\n";
    if (line.find("/same") != std::string::npos)
      lengths = "Content-Length: 3\r\nContent-Length: 3\r\n";
    if (line.find("/samelist") != std::string::npos) lengths = "Content-Length: 3,3\r\n";
    RawReply reply;
    reply.bytes = "HTTP/1.1 200 OK\r\n" + lengths + "\r\nabc";
    reply.close = true;
    return reply;
  });
  server.Start();
  CookieStore cookies;
  PageFetcher fetcher(cookies);
  test::TempDir dir;
  for (const char* path : {"/huge", "/over63", "/two", "/list"}) {
    std::string headers;
    fetcher.Request(server.url(path), "", "", headers, "");
    EXPECT_FALSE(fetcher.LastReport().Succeeded()) << path;
    EXPECT_FALSE(fetcher.RequestToFile(server.url(path), dir.path() / "f").Succeeded()) << path;
    EXPECT_FALSE(fs::exists(dir.path() / "f")) << path;
    EXPECT_TRUE(FolderEntries(dir.path()).empty()) << path;
  }
  for (const char* path : {"/same", "/samelist", "/one"}) {
    std::string headers;
    EXPECT_EQ(fetcher.Request(server.url(path), "", "", headers, ""), "abc") << path;
    EXPECT_TRUE(fetcher.LastReport().Succeeded()) << path;
  }
}

TEST(PageFetcherFailure, ABodyPastTheLimitIsNotReadFurther) {
  LoopbackServer server;
  server.server().Get("/ten", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("0123456789", "text/html");
  });
  server.server().Get("/eleven", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("0123456789A", "text/html");
  });
  server.Start();
  CookieStore cookies;
  PageFetcher fetcher(cookies);
  fetcher.SetBodyLimit(10);
  EXPECT_EQ(fetcher.RequestText(server.url("/ten")), "0123456789");
  EXPECT_TRUE(fetcher.LastReport().Succeeded());
  fetcher.RequestText(server.url("/eleven"));
  EXPECT_TRUE(fetcher.LastReport().tooLarge);
  EXPECT_FALSE(fetcher.LastReport().Succeeded());
}

TEST(PageFetcherFailure, HttpsAddressGoesOverTlsToItsOwnPort) {
  // A plain server that never answers the TLS greeting: the handshake runs out of time.
  RawHttpServer server([](const RawRequest&) { return RawHttpServer::Reply(200, "plain"); });
  server.Start();
  CookieStore cookies;
  PageFetcher fetcher(cookies);
  fetcher.SetTimeouts(400ms, 400ms);
  auto start = Clock::now();
  std::string headers;
  EXPECT_EQ(fetcher.Request("https://127.0.0.1:" + std::to_string(server.port()) + "/", "", "",
                            headers, ""),
            PageFetcher::FailureResult());
  EXPECT_LT(Clock::now() - start, 3s);
  EXPECT_FALSE(fetcher.LastReport().connected);
  EXPECT_EQ(server.Connections(), 1);
  EXPECT_TRUE(server.Requests().empty());  // nothing readable as plain HTTP arrived
}

TEST(PageFetcherStop, StopCheckEndsTheExchangeWithTheFailureResult) {
  RawHttpServer server([](const RawRequest&) {
    RawReply reply;
    reply.bytes = "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\nabc";
    reply.hang = true;
    return reply;
  });
  server.Start();
  test::TempDir dir;
  CookieStore cookies;
  PageFetcher fetcher(cookies);
  int pumps = 0;
  fetcher.SetEventPump([&] { ++pumps; });
  fetcher.SetStopCheck([&] { return pumps > 5; });

  auto start = Clock::now();
  std::string headers;
  EXPECT_EQ(fetcher.Request(server.url("/slow"), "", "", headers, ""),
            PageFetcher::FailureResult());
  EXPECT_LT(Clock::now() - start, 5s);
  EXPECT_TRUE(fetcher.LastReport().aborted);
  EXPECT_FALSE(fetcher.LastReport().Succeeded());

  pumps = 0;
  FetchReport report = fetcher.RequestToFile(server.url("/slow"), dir / "f.bin");
  EXPECT_TRUE(report.aborted);
  EXPECT_TRUE(FolderEntries(dir.path()).empty());
}

TEST(PageFetcherStream, SeveralMegabytesGoToTheFileAsTheyArrive) {
  constexpr size_t kSize = 6 * 1024 * 1024 + 123;
  auto byteAt = [](size_t i) { return static_cast<char>((i * 7 + i / 4096) & 0xFF); };
  LoopbackServer server;
  server.server().Get("/big.bin", [&](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider(
        "application/octet-stream", [&](size_t offset, httplib::DataSink& sink) {
          if (offset >= kSize) {
            sink.done();
            return true;
          }
          std::string piece(std::min<size_t>(65536, kSize - offset), 0);
          for (size_t i = 0; i < piece.size(); ++i) piece[i] = byteAt(offset + i);
          return sink.write(piece.data(), piece.size());
        });
  });
  server.Start();

  test::TempDir dir;
  fs::create_directories(dir / "sub");
  CookieStore cookies;
  PageFetcher fetcher(cookies);
  int pumps = 0;
  fetcher.SetEventPump([&] { ++pumps; });
  FetchReport report = fetcher.RequestToFile(server.url("/big.bin"), dir / "sub" / "big.bin");
  EXPECT_TRUE(report.Succeeded());
  EXPECT_EQ(report.bytes, kSize);
  EXPECT_EQ(fetcher.LastReport().bytes, kSize);
  EXPECT_GT(pumps, 3);

  const std::string file = test::ReadFile(dir / "sub" / "big.bin");
  ASSERT_EQ(file.size(), kSize);
  size_t wrong = 0;
  for (size_t i = 0; i < kSize; ++i) wrong += file[i] != byteAt(i);
  EXPECT_EQ(wrong, 0u);
  EXPECT_EQ(FolderEntries(dir / "sub"), std::vector<std::string>{"big.bin"});
}

TEST(PageFetcherStream, FailedFetchLeavesTheTargetAsItWas) {
  RawHttpServer server([](const RawRequest& request) {
    if (request.requestLine.find("/missing") != std::string::npos)
      return RawHttpServer::Reply(404, "not here");
    if (request.requestLine.find("/moved") != std::string::npos)
      return RawHttpServer::Reply(302, "", "Location: ftp://elsewhere/\r\n");
    RawReply reply;
    reply.bytes = "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\npartial";
    reply.hang = true;
    return reply;
  });
  server.Start();
  test::TempDir dir;
  const fs::path target = dir / "page.html";
  test::WriteFile(target, "good copy");
  CookieStore cookies;
  PageFetcher fetcher(cookies);
  fetcher.SetTimeouts(5s, 300ms);

  for (const char* path : {"/missing", "/moved", "/stalls"}) {
    FetchReport report = fetcher.RequestToFile(server.url(path), target);
    EXPECT_FALSE(report.Succeeded()) << path;
    EXPECT_TRUE(report.connected) << path;
    EXPECT_EQ(test::ReadFile(target), "good copy") << path;
    EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"page.html"}) << path;
  }
  const int refused = test::UnusedLoopbackPort();
  EXPECT_FALSE(
      fetcher.RequestToFile("http://127.0.0.1:" + std::to_string(refused) + "/", target).connected);
  EXPECT_EQ(test::ReadFile(target), "good copy");
}

TEST(PageFetcherStream, FileGetsTheSameRequestAsRequest) {
  RawHttpServer server([](const RawRequest&) { return RawHttpServer::Reply(200, "body"); });
  server.Start();
  test::TempDir dir;
  CookieStore cookies;
  PageFetcher fetcher(cookies);
  std::string headers;
  fetcher.Request(server.url("/same#x"), "", "", headers, "");
  EXPECT_TRUE(fetcher.RequestToFile(server.url("/same#x"), dir / "f").Succeeded());
  EXPECT_EQ(test::ReadFile(dir / "f"), "body");
  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].requestLine, requests[1].requestLine);
  EXPECT_EQ(requests[0].headerLines, requests[1].headerLines);
}

TEST(PageFetcherLinks, CollectsSrcThenHrefValuesMadeAbsolute) {
  LoopbackServer server;
  server.server().Get("/a/page.html", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(
        "<a href=\"b.html\">b</a><img SRC=\"/i/x.png\"><a HREF=\"http://other/x\"></a>"
        "<script src=\"js/s.js\"></script><a href=\"https://tls/y\"></a><a href=\"\">",
        "text/html");
  });
  server.Start();
  CookieStore cookies;
  PageFetcher fetcher(cookies);
  std::vector<std::string> links = {"stale"};
  const std::string origin = server.origin();
  EXPECT_EQ(fetcher.CollectLinks(origin + "/a/page.html", links), 6);
  EXPECT_EQ(links, (std::vector<std::string>{origin + "/i/x.png", origin + "/a/js/s.js",
                                             origin + "/a/b.html", "http://other/x",
                                             "https://tls/y", origin + "/a/"}));
  EXPECT_EQ(fetcher.CollectLinks("", links), -1);
}

}  // namespace
}  // namespace harvanta
