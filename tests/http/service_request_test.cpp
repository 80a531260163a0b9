#include "http/service_request.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <mutex>

#include "http/rc4.h"
#include "platform/code_page.h"
#include "tests/support/loopback_server.h"
#include "tests/support/temp_dir.h"
#include "textutil/base64.h"
#include "textutil/regex_matcher.h"

namespace harvanta {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr char kKey[] = "314159265";
constexpr char kVersion[] = "40.17.1327";

// What the fake service saw of one call.
struct Call {
  std::string method;
  std::string contentType;
  std::string body;
  std::string parameter;  // as decoded from the form or the query
  std::string query;      // deciphered
};

// A loopback stand-in for the program's web service: deciphers the query with the shared key,
// checks its fields and answers the operation enciphered with the same key.
class FakeService {
 public:
  FakeService() {
    auto handler = [this](const httplib::Request& req, httplib::Response& res) {
      Call call;
      call.method = req.method;
      call.contentType = req.get_header_value("Content-Type");
      call.body = req.body;
      call.parameter = req.get_param_value("parameter");
      call.query = Rc4(kKey, Base64Decode(call.parameter));
      std::string answer;
      RegexMatcher fields;
      fields.Compile(
          R"(^&api=(v\.in|gg\.in)&daihao=(\d+)&date=(\d{4})-([1-9]\d?)-([1-9]\d?) ([1-9]?\d):([1-9]?\d):([1-9]?\d)$)",
          false, false);
      if (fields.Execute(call.query) == 1 && fields.SubMatch(1, 2) == "27") {
        answer = fields.SubMatch(1, 1) == "v.in" ? VersionAnswer() : Announcement();
      }
      res.status = status_;
      // Line breaks around the answer, as scripts often leave them.
      res.set_content(answer.empty() ? "" : Base64Encode(Rc4(kKey, answer)) + "\r\n", "text/plain");
      std::lock_guard<std::mutex> lock(mutex_);
      calls_.push_back(call);
    };
    server_.server().Post("/service.php", handler);
    server_.server().Get("/service.php", handler);
    server_.Start();
  }

  static std::string Announcement() { return Utf8ToGbk("新版本 40.17 已发布，欢迎更新！"); }

  // The status of every reply, and the text the version question is answered with.
  void ReplyWith(int status, std::string version = kVersion) {
    std::lock_guard<std::mutex> lock(mutex_);
    status_ = status;
    version_ = std::move(version);
  }

  ServiceSettings Settings(const std::string& method = "POST") const {
    ServiceSettings settings;
    settings.address = server_.url("/service.php");
    settings.softwareCode = 27;
    settings.key = kKey;
    settings.method = method;
    return settings;
  }

  std::vector<Call> Calls() {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
  }

 private:
  test::LoopbackServer server_;
  std::mutex mutex_;
  std::vector<Call> calls_;
  int status_ = 200;
  std::string version_ = kVersion;

  std::string VersionAnswer() {
    std::lock_guard<std::mutex> lock(mutex_);
    return version_;
  }
};

TEST(BuildServiceQuery, WritesTheUtcTimeWithoutLeadingZeros) {
  EXPECT_EQ(BuildServiceQuery("&api=v.in", 7, test::UtcTime(2012, 7, 20, 3, 5, 9)),
            "&api=v.in&daihao=7&date=2012-7-20 3:5:9");
  EXPECT_EQ(BuildServiceQuery("&api=gg.in", 1200, test::UtcTime(2021, 12, 31, 23, 59, 58)),
            "&api=gg.in&daihao=1200&date=2021-12-31 23:59:58");
}

TEST(ServiceRequest, VersionAndAnnouncementComeBackDeciphered) {
  FakeService service;
  CookieJar jar;
  ScriptedRequest request(jar);
  int pumps = 0;
  request.SetEventPump([&] { ++pumps; });
  const ServiceSettings settings = service.Settings();
  EXPECT_EQ(QueryVersion(request, settings), kVersion);
  EXPECT_EQ(QueryAnnouncement(request, settings), FakeService::Announcement());
  EXPECT_GT(pumps, 0);

  auto calls = service.Calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].method, "POST");
  EXPECT_EQ(calls[0].contentType, "application/x-www-form-urlencoded");
  EXPECT_EQ(calls[0].query.rfind("&api=v.in&daihao=27&date=", 0), 0u) << calls[0].query;
  EXPECT_EQ(calls[1].query.rfind("&api=gg.in&daihao=27&date=", 0), 0u) << calls[1].query;
  // The argument is the escaped Base64 text: "+", "=" escaped, letters, digits and "/" not.
  for (const Call& call : calls) {
    ASSERT_EQ(call.body.rfind("parameter=", 0), 0u);
    EXPECT_EQ(call.body.find_first_not_of(
                  "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789/%", 10),
              std::string::npos)
        << call.body;
  }
}

TEST(ServiceRequest, TimeStampIsUtcWhateverTheLocalZone) {
  FakeService service;
  CookieJar jar;
  ScriptedRequest request(jar);
  const char* zone = std::getenv("TZ");
  const std::string saved = zone ? zone : "";
  setenv("TZ", "CST-8", 1);  // eight hours east of UTC
  tzset();
  const std::time_t before = std::time(nullptr);
  const std::string version = QueryVersion(request, service.Settings());
  const std::time_t after = std::time(nullptr);
  if (zone) {
    setenv("TZ", saved.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
  EXPECT_EQ(version, kVersion);

  auto calls = service.Calls();
  ASSERT_EQ(calls.size(), 1u);
  bool matched = false;
  for (std::time_t t = before; t <= after; ++t)
    matched = matched || calls[0].query == BuildServiceQuery("&api=v.in", 27, t);
  EXPECT_TRUE(matched) << calls[0].query;
}

TEST(ServiceRequest, OnlyTheExactMethodGetSendsTheQueryInTheAddress) {
  FakeService service;
  CookieJar jar;
  ScriptedRequest request(jar);
  EXPECT_EQ(QueryVersion(request, service.Settings("GET")), kVersion);
  EXPECT_EQ(QueryVersion(request, service.Settings("get")), kVersion);
  EXPECT_EQ(QueryVersion(request, service.Settings("")), kVersion);

  auto calls = service.Calls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].method, "GET");
  EXPECT_EQ(calls[0].body, "");
  EXPECT_EQ(calls[0].contentType, "application/x-www-form-urlencoded");
  EXPECT_EQ(calls[1].method, "POST");
  EXPECT_EQ(calls[2].method, "POST");
}

TEST(ServiceRequest, NoAnswerGivesAnEmptyText) {
  FakeService service;
  CookieJar jar;
  ScriptedRequest request(jar);
  ServiceSettings settings = service.Settings();
  settings.softwareCode = 28;  // the fake answers nothing for an unknown code
  EXPECT_EQ(QueryVersion(request, settings), "");

  // Without a key nothing is sent at all.
  settings = service.Settings();
  settings.key.clear();
  EXPECT_EQ(QueryVersion(request, settings), "");
  EXPECT_EQ(service.Calls().size(), 1u);
}

// An error page or a captive portal in place of the service is no answer,
// whatever its body deciphers to.
TEST(ServiceRequest, OnlyASuccessfulReplyIsDeciphered) {
  FakeService service;
  CookieJar jar;
  ScriptedRequest request(jar);
  const std::pair<int, bool> cases[] = {{200, true},  {203, true},  {299, true}, {302, false},
                                        {404, false}, {500, false}, {503, false}};
  for (const auto& [status, answered] : cases) {
    SCOPED_TRACE(status);
    service.ReplyWith(status);
    EXPECT_EQ(QueryVersion(request, service.Settings()), answered ? kVersion : "");
    EXPECT_EQ(QueryAnnouncement(request, service.Settings()),
              answered ? FakeService::Announcement() : "");
    EXPECT_EQ(request.lastStatus(), status);
  }
}

TEST(ServiceRequest, TheVersionAnswerMustBeAVersionText) {
  FakeService service;
  CookieJar jar;
  ScriptedRequest request(jar);
  const std::pair<std::string, bool> cases[] = {
      {"40.17.1327", true},
      {"7", true},
      {std::string(32, '9'), true},
      {std::string(33, '9'), false},
      {"40.17.1327 ", false},
      {"v40.17", false},
      {"...", false},
      {"<html><body>Login</body></html>", false},
      {Utf8ToGbk("四十"), false},
  };
  for (const auto& [answer, valid] : cases) {
    SCOPED_TRACE(answer);
    service.ReplyWith(200, answer);
    EXPECT_EQ(QueryVersion(request, service.Settings()), valid ? answer : "");
  }
  // A reply enciphered with another key deciphers to garbage: no version.
  service.ReplyWith(200, kVersion);
  ServiceSettings otherKey = service.Settings();
  otherKey.key = "271828182";
  EXPECT_EQ(QueryVersion(request, otherKey), "");
}

TEST(ServiceRequest, ShippedSettingsAnswerEmptyAtOnce) {
  const ServiceSettings shipped =
      ReadServiceSettings(SettingsFile::Read(HARVANTA_SHIPPED_SETTINGS));
  const ServiceSettings defaults;
  EXPECT_EQ(shipped.address, defaults.address);
  EXPECT_NE(shipped.address.find(".invalid/"), std::string::npos);
  EXPECT_EQ(shipped.method, "POST");
  EXPECT_EQ(shipped.softwareCode, defaults.softwareCode);
  EXPECT_EQ(shipped.key, "");

  CookieJar jar;
  ScriptedRequest request(jar);
  ServiceSettings keyed = shipped;
  keyed.key = kKey;
  auto start = Clock::now();
  EXPECT_EQ(QueryVersion(request, shipped), "");
  EXPECT_EQ(QueryAnnouncement(request, keyed), "");
  EXPECT_LT(Clock::now() - start, 100ms);
}

TEST(ReadServiceSettings, FileValuesReplaceTheDefaults) {
  ServiceSettings settings = ReadServiceSettings(SettingsFile::Parse(
      "[Service]\nADDRESS = http://svc.test/s.php\ncode=0042\nkey = 123456789\nmethod=GET\n"));
  EXPECT_EQ(settings.address, "http://svc.test/s.php");
  EXPECT_EQ(settings.softwareCode, 42);
  EXPECT_EQ(settings.key, "123456789");
  EXPECT_EQ(settings.method, "GET");

  settings = ReadServiceSettings(SettingsFile::Parse("[service]\ncode = twelve\n"));
  EXPECT_EQ(settings.softwareCode, ServiceSettings().softwareCode);
  EXPECT_EQ(settings.address, ServiceSettings().address);
}

}  // namespace
}  // namespace harvanta
