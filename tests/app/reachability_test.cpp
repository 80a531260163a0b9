// The reachability test of the template task: an answer of any kind within the time-out.
#include "app/reachability.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <thread>

#include "tests/app/window_fakes.h"
#include "tests/support/loopback_server.h"

namespace harvanta {
namespace {

using namespace std::chrono_literals;

class ReachabilityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server.server().Get("/", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("home", "text/html");
    });
    server.server().Get("/gone",
                        [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    server.server().Get("/slow", [](const httplib::Request&, httplib::Response& res) {
      std::this_thread::sleep_for(2500ms);
      res.set_content("late", "text/html");
    });
    server.Start();
  }

  test::LoopbackServer server;
};

TEST_F(ReachabilityTest, AnyAnswerWithinTheTimeOutIsReachable) {
  const std::string port = std::to_string(server.port());
  const std::pair<std::string, int> cases[] = {
      {server.url("/"), 0},
      {server.url("/gone"), 0},        // a missing page: the server is there
      {"127.0.0.1:" + port + "/", 0},  // typed without a scheme
      {"", -1},
      {"file:///etc/hostname", -1},  // not a web address
      {"ftp://127.0.0.1:" + port + "/", -1},
      {"http://", -1},
  };
  for (const auto& [address, expected] : cases) {
    EXPECT_EQ(TestReachability(address, 8000ms), expected) << address;
  }
}

TEST_F(ReachabilityTest, NoAnswerWithinTheTimeOutIsUnreachable) {
  QElapsedTimer clock;
  clock.start();
  EXPECT_EQ(TestReachability(server.url("/slow"), 300ms), -1);
  EXPECT_LT(clock.elapsed(), 2000);
  // A port where nothing listens.
  test::LoopbackServer closed;
  closed.Start();
  const std::string address = closed.url("/");
  closed.Stop();
  EXPECT_EQ(TestReachability(address, 8000ms), -1);
}

TEST_F(ReachabilityTest, TheProbeReportsOnItsOwnersThreadAndCancelsWhenDestroyed) {
  ReachabilityProbe probe;
  std::vector<int> results;
  QObject::connect(&probe, &ReachabilityProbe::finished, [&](int r) { results.push_back(r); });
  probe.Start(QString::fromStdString(server.url("/")), 8000ms);
  EXPECT_TRUE(probe.running());
  ASSERT_TRUE(test::WaitUntil([&] { return !results.empty(); }));
  EXPECT_EQ(results, std::vector<int>{0});
  EXPECT_FALSE(probe.running());

  // A cancelled test never reports, and cancelling does not wait for the time-out.
  results.clear();
  auto slow = std::make_unique<ReachabilityProbe>();
  QObject::connect(slow.get(), &ReachabilityProbe::finished, [&](int r) { results.push_back(r); });
  slow->Start(QString::fromStdString(server.url("/slow")), 8000ms);
  std::this_thread::sleep_for(100ms);
  QElapsedTimer clock;
  clock.start();
  slow.reset();
  EXPECT_LT(clock.elapsed(), 1500);
  test::WaitUntil([] { return false; }, 100);
  EXPECT_TRUE(results.empty());
}

}  // namespace
}  // namespace harvanta
