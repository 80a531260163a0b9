#include "http/scripted_request.h"

#include <gtest/gtest.h>

#include <chrono>

#include "tests/http/raw_http_server.h"

namespace harvanta {
namespace {

using namespace std::chrono_literals;
using test::RawHttpServer;
using test::RawReply;
using test::RawRequest;
using Lines = std::vector<std::string>;
using Clock = std::chrono::steady_clock;

constexpr char kAgentLine[] =
    "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1; QQDownload 663; "
    "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1) ; .NET CLR 2.0.50727)";

Lines AllLines(const RawRequest& request) {
  Lines lines = {request.requestLine};
  lines.insert(lines.end(), request.headerLines.begin(), request.headerLines.end());
  return lines;
}

Lines CookieLines(const RawRequest& request) {
  Lines lines;
  for (const std::string& line : request.headerLines) {
    if (line.rfind("Cookie:", 0) == 0) lines.push_back(line);
  }
  return lines;
}

class ScriptedRequestTest : public ::testing::Test {
 protected:
  ScriptedRequestTest()
      : server_([](const RawRequest& request) {
          if (request.requestLine.find("/set") != std::string::npos) {
            return RawHttpServer::Reply(200, "set",
                                        "Set-Cookie: sid=abc; path=/\r\n"
                                        "set-cookie:uid=7; HttpOnly\r\n"
                                        "Set-Cookie: nosemi=1\r\n"
                                        "Set-Cookie: sid=def;\r\n");
          }
          if (request.requestLine.find("/empty") != std::string::npos)
            return RawHttpServer::Reply(200, "");
          if (request.requestLine.find("/missing") != std::string::npos)
            return RawHttpServer::Reply(404, "not found body");
          return RawHttpServer::Reply(200, "reply");
        }) {
    server_.Start();
  }
  std::string Host() const { return "127.0.0.1:" + std::to_string(server_.port()); }
  RawRequest Last() const { return server_.Requests().back(); }

  RawHttpServer server_;
  CookieJar jar_;
  ScriptedRequest request_{jar_};
};

TEST_F(ScriptedRequestTest, PostSendsTheFiveHeadersInOrderAndTheBody) {
  EXPECT_EQ(request_.PostText(server_.url("/svc"), "parameter=abc%2B"), "reply");
  EXPECT_EQ(AllLines(Last()),
            (Lines{"POST /svc HTTP/1.1", "Host: " + Host(),
                   "Content-Type: application/x-www-form-urlencoded",
                   "Referer: http://" + Host() + "/", "Accept-Charset: iso-8859-1,gb2312",
                   "Accept-appen: OK", kAgentLine, "Content-Length: 16"}));
  EXPECT_EQ(Last().body, "parameter=abc%2B");
  // An empty method means POST.
  EXPECT_EQ(request_.Send(server_.url("/svc"), "x", ""), "reply");
  EXPECT_EQ(Last().requestLine, "POST /svc HTTP/1.1");
}

TEST_F(ScriptedRequestTest, GetSendsTheSameHeadersWithoutABody) {
  EXPECT_EQ(request_.GetText(server_.url("/svc?parameter=x%3D")), "reply");
  EXPECT_EQ(
      AllLines(Last()),
      (Lines{"GET /svc?parameter=x%3D HTTP/1.1", "Host: " + Host(),
             "Content-Type: application/x-www-form-urlencoded", "Referer: http://" + Host() + "/",
             "Accept-Charset: iso-8859-1,gb2312", "Accept-appen: OK", kAgentLine}));
  EXPECT_EQ(Last().body, "");
}

TEST_F(ScriptedRequestTest, CookiesOfTheReplyGoIntoTheJarAndBackToTheSameHost) {
  request_.GetText(server_.url("/set"));
  // The later of two lines with one name wins; a line without ";" after the value sets nothing.
  EXPECT_EQ(jar_.GetValue(Host(), "sid"), "def");
  EXPECT_EQ(jar_.GetValue(Host(), "uid"), "7");
  EXPECT_EQ(jar_.GetValue(Host(), "nosemi"), "");

  request_.GetText(server_.url("/next"));
  EXPECT_EQ(CookieLines(Last()), Lines{"Cookie: sid=def; uid=7; "});
  EXPECT_EQ(Last().headerLines.back(), "Cookie: sid=def; uid=7; ");

  // The same server under another host name gets none of them.
  request_.GetText("http://localhost:" + std::to_string(server_.port()) + "/other");
  EXPECT_TRUE(CookieLines(Last()).empty());
  EXPECT_EQ(Last().requestLine, "GET /other HTTP/1.1");
}

TEST_F(ScriptedRequestTest, BlankCookieValuesAreLeftOutAndNoneLeavesTheHeaderOut) {
  jar_.SetValue(Host(), "blank", "   ");
  jar_.SetValue("elsewhere.test", "foreign", "1");
  request_.GetText(server_.url("/a"));
  EXPECT_TRUE(CookieLines(Last()).empty());

  jar_.SetValue(Host(), "foreign", "mine");  // first stored for another host: its place stays
  jar_.SetValue(Host(), "later", "2");
  request_.GetText(server_.url("/b"));
  EXPECT_EQ(CookieLines(Last()), Lines{"Cookie: foreign=mine; later=2; "});
}

TEST_F(ScriptedRequestTest, ReplyBodyComesBackWhateverItsStatus) {
  EXPECT_EQ(request_.GetText(server_.url("/empty")), "");
  EXPECT_EQ(request_.GetText(server_.url("/missing")), "not found body");
}

TEST(ScriptedRequestFailure, UnreachableServiceGivesAnEmptyReplyQuickly) {
  CookieJar jar;
  ScriptedRequest request(jar);
  auto start = Clock::now();
  EXPECT_EQ(request.PostText("http://service.harvanta.invalid/service.php", "parameter=x"), "");
  EXPECT_EQ(request.GetText("http://SERVICE.example.INVALID./x"), "");
  EXPECT_LT(Clock::now() - start, 100ms);

  const std::string refused = "http://127.0.0.1:" + std::to_string(test::UnusedLoopbackPort());
  start = Clock::now();
  EXPECT_EQ(request.PostText(refused + "/svc", "parameter=x"), "");
  EXPECT_EQ(request.GetText("not an address at all"), "");
  EXPECT_LT(Clock::now() - start, 2s);
}

TEST(ScriptedRequestFailure, ServerThatStopsSendingGivesAnEmptyReplyWithinTheLimit) {
  RawHttpServer server([](const RawRequest&) {
    RawReply reply;
    reply.bytes = "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nhalf";
    reply.hang = true;
    return reply;
  });
  server.Start();
  CookieJar jar;
  ScriptedRequest request(jar);
  request.SetTimeouts(5s, 300ms);
  int pumps = 0;
  request.SetEventPump([&] { ++pumps; });
  auto start = Clock::now();
  EXPECT_EQ(request.GetText(server.url("/svc")), "");
  EXPECT_LT(Clock::now() - start, 3s);
  EXPECT_GT(pumps, 0);
}

}  // namespace
}  // namespace harvanta
