// The update check: the update test, the start-up steps against a loopback
// stand-in for the program's web service, the manual check and the refresh
// of the announcement.
#include "app/update_check.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <map>
#include <mutex>

#include "app/info_page.h"
#include "app/service_version_service.h"
#include "http/rc4.h"
#include "platform/code_page.h"
#include "platform/settings_file.h"
#include "tests/app/window_fixture.h"
#include "tests/support/loopback_server.h"
#include "textutil/base64.h"

namespace harvanta {
namespace {

using Texts = std::vector<QString>;

constexpr char kKey[] = "window-test-key";

// The settings file that ships beside the programs.
std::filesystem::path ShippedSettingsFile() {
  return std::filesystem::path(HARVANTA_SOURCE_DIR) / "http" / "harvanta.ini";
}

TEST(IsUpdateDueTest, AnyDifferenceOfAKnownNewestTextIsDue) {
  struct Case {
    const char* current;
    const char* label;
    const char* newest;
    bool due;
  } cases[] = {
      {"40.17.1326", "40.17.1326", "40.17.1326", false},
      {"40.17.1326", "40.17.1300", "40.17.1300", true},  // older: no ordering of versions
      {"40.17.1326", "40.17.1327", "40.17.1327", true},
      {"40.17.1326", "40.17.1326", "40.17.1326 ", true},  // a trailing space differs
      {"40.17.1326", "x", "40.17.1326", false},           // the label is not compared
      {"40.17.1326", "", "40.17.1327", false},            // label empty: not due
      {"40.17.1326", "40.17.1327", "", false},            // no answer now: not due
      {"v1", "V1", "V1", true},                           // letter case counts
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsUpdateDue(c.current, c.label, c.newest), c.due)
        << c.current << " / " << c.label << " / " << c.newest;
  }
}

// A loopback stand-in for the web service: deciphers the query with the
// shared key and answers the operation it names, enciphered the same way.
class FakeWebService {
 public:
  FakeWebService() {
    server_.server().Post("/service.php", [this](const httplib::Request& req,
                                                 httplib::Response& res) {
      const std::string query = Rc4(kKey, Base64Decode(req.get_param_value("parameter")));
      std::string answer;
      {
        std::lock_guard lock(mutex_);
        queries_.push_back(query);
        for (const auto& [operation, text] : answers_) {
          if (query.rfind("&api=" + operation + "&", 0) == 0) answer = text;
        }
      }
      res.set_content(answer.empty() ? "" : Base64Encode(Rc4(kKey, answer)) + "\r\n", "text/plain");
      res.status = status_;
    });
    server_.Start();
  }

  // The answer (GBK) to "v.in" or "gg.in"; empty: the service answers nothing.
  void Answer(const std::string& operation, const std::string& text) {
    std::lock_guard lock(mutex_);
    answers_[operation] = text;
  }
  // The HTTP status of every reply (the body stays the enciphered answer).
  void Status(int status) {
    std::lock_guard lock(mutex_);
    status_ = status;
  }
  size_t QueryCount() {
    std::lock_guard lock(mutex_);
    return queries_.size();
  }

  ServiceSettings Settings() const {
    ServiceSettings settings;
    settings.address = server_.url("/service.php");
    settings.key = kKey;
    return settings;
  }

 private:
  test::LoopbackServer server_;
  std::mutex mutex_;
  std::map<std::string, std::string> answers_;
  std::vector<std::string> queries_;
  int status_ = 200;
};

class UpdateCheckTest : public test::WindowFixture {
 protected:
  void UseWebService(ServiceSettings settings) {
    web = std::make_unique<ServiceVersionService>(jar, std::move(settings));
    versionService = web.get();
  }
  QLabel* Status() const { return window->infoPage()->versionStatusLabel(); }

  FakeWebService fake;
  CookieJar jar;
  std::unique_ptr<ServiceVersionService> web;
};

TEST_F(UpdateCheckTest, EqualVersionsShowGreenAndTheProgramGoesOn) {
  fake.Answer("v.in", "40.17.1326");
  fake.Answer("gg.in", Utf8ToGbk("新版本发布：分析更快了！"));
  UseWebService(fake.Settings());
  Create();
  EXPECT_EQ(window->infoPage()->announcementLabel()->text(),
            QStringLiteral("新版本发布：分析更快了！"));
  EXPECT_EQ(window->infoPage()->newestVersionLabel()->text(), QStringLiteral("40.17.1326"));
  EXPECT_EQ(Status()->text(), QStringLiteral("已是最新版本"));
  EXPECT_EQ(TextColorOf(Status()), QColor(0, 128, 0));
  EXPECT_TRUE(dialogs.questions.empty());
  EXPECT_TRUE(hooks.endCodes.empty());
  EXPECT_EQ(hooks.updaterStarts, 0);
  // Announcement, version, and the version again for the check.
  EXPECT_EQ(fake.QueryCount(), 3u);
}

TEST_F(UpdateCheckTest, ADifferentVersionAsksAndEndsTheProgramEitherWay) {
  for (bool yes : {true, false}) {
    SCOPED_TRACE(yes ? "Yes" : "No");
    fake.Answer("v.in", "40.17.1300");
    UseWebService(fake.Settings());
    dialogs = {};
    hooks = {};
    dialogs.answers = {yes};
    Create();
    EXPECT_EQ(Status()->text(), QStringLiteral("发现新版本，请立即更新！"));
    EXPECT_EQ(TextColorOf(Status()), QColor(255, 0, 0));
    EXPECT_EQ(dialogs.questions, Texts{"询问|你的软件不是最新版本，是否现在更新？"});
    EXPECT_EQ(hooks.updaterStarts, yes ? 1 : 0);
    // The updater is told the version it was started for.
    EXPECT_EQ(hooks.offeredVersions, yes ? Texts{"40.17.1300"} : Texts{});
    EXPECT_EQ(dialogs.messages, yes ? Texts{} : Texts{"请保持软件为最新版本才可以正常使用！"});
    EXPECT_EQ(hooks.endCodes, std::vector<int>{0});
    EXPECT_FALSE(window->isVisible());
    window.reset();
  }
}

// A configured service that gives no usable answer: nothing is claimed, the
// program goes on, and the manual check says it could not check.
TEST_F(UpdateCheckTest, NoUsableAnswerShowsThatTheCheckFailed) {
  struct Case {
    const char* what;
    int status;
    const char* version;
  } cases[] = {
      {"no answer at all", 200, ""},
      {"an error page whose body deciphers", 404, "40.17.1400"},
      {"a server error", 503, "40.17.1400"},
      {"an answer that is no version text", 200, "<html>请登录</html>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fake.Status(c.status);
    fake.Answer("v.in", Utf8ToGbk(c.version));
    UseWebService(fake.Settings());
    dialogs = {};
    hooks = {};
    Create();
    EXPECT_TRUE(window->infoPage()->newestVersionLabel()->text().isEmpty());
    EXPECT_EQ(Status()->text(), QStringLiteral("无法检查更新"));
    EXPECT_EQ(TextColorOf(Status()), QColor(255, 0, 0));
    EXPECT_TRUE(dialogs.questions.empty());
    EXPECT_TRUE(hooks.endCodes.empty());
    window->upgradeLink()->click();
    EXPECT_EQ(dialogs.messages, Texts{"无法检查更新"});
    EXPECT_TRUE(hooks.endCodes.empty());
    EXPECT_EQ(hooks.updaterStarts, 0);
    window.reset();
  }
}

TEST_F(UpdateCheckTest, TheShippedSettingsCheckNothingAndSaySo) {
  // The settings file as shipped: no key, a service address under ".invalid".
  const SettingsFile shipped = SettingsFile::Read(ShippedSettingsFile());
  UseWebService(ReadServiceSettings(shipped));
  QElapsedTimer clock;
  clock.start();
  Create();
  EXPECT_LT(clock.elapsed(), 1000);
  EXPECT_EQ(Status()->text(), QStringLiteral("未检查更新"));
  EXPECT_EQ(TextColorOf(Status()), QColor(128, 128, 128));
  EXPECT_TRUE(hooks.endCodes.empty());
  // Through the link and through the menu.
  window->upgradeLink()->click();
  for (QAction* action : window->mainMenu()->actions()) {
    if (action->text() == QStringLiteral("在线更新")) action->trigger();
  }
  EXPECT_EQ(dialogs.messages,
            (Texts{"未配置升级服务，无法检查更新！", "未配置升级服务，无法检查更新！"}));
  EXPECT_EQ(hooks.updaterStarts, 0);
  EXPECT_EQ(fake.QueryCount(), 0u);
}

// The updater found nothing to replace for the announced version: the program
// no longer ends for that version at every start; a later version still counts.
TEST_F(UpdateCheckTest, AVersionTheUpdaterFoundNothingForIsNoLongerDue) {
  updateSettings.nothingToUpdateFor = QStringLiteral("40.17.1400");
  fake.Answer("v.in", "40.17.1400");
  UseWebService(fake.Settings());
  Create();
  EXPECT_EQ(window->infoPage()->newestVersionLabel()->text(), QStringLiteral("40.17.1400"));
  EXPECT_EQ(Status()->text(), QStringLiteral("已是最新版本"));
  EXPECT_TRUE(dialogs.questions.empty());
  EXPECT_TRUE(hooks.endCodes.empty());
  window->upgradeLink()->click();
  EXPECT_EQ(dialogs.messages, Texts{"已经是最新版本，无须更新！"});
  EXPECT_EQ(hooks.updaterStarts, 0);

  fake.Answer("v.in", "40.17.1500");
  window->upgradeLink()->click();
  EXPECT_EQ(hooks.offeredVersions, Texts{"40.17.1500"});
  EXPECT_EQ(hooks.endCodes, std::vector<int>{0});
}

// Installed by the package manager: a new version is shown, but nothing hands
// over to the updater, and the manual check points to the system's updates.
TEST_F(UpdateCheckTest, APackageManagedCopyNeverStartsTheUpdater) {
  updateSettings.packageManaged = true;
  fake.Answer("v.in", "40.17.1400");
  UseWebService(fake.Settings());
  Create();
  EXPECT_EQ(Status()->text(), QStringLiteral("发现新版本，请立即更新！"));
  EXPECT_TRUE(dialogs.questions.empty());
  EXPECT_TRUE(hooks.endCodes.empty());
  window->upgradeLink()->click();
  for (QAction* action : window->mainMenu()->actions()) {
    if (action->text() == QStringLiteral("在线更新")) action->trigger();
  }
  EXPECT_EQ(dialogs.messages, (Texts{"此版本由系统软件包管理，请用系统的软件更新升级。",
                                     "此版本由系统软件包管理，请用系统的软件更新升级。"}));
  EXPECT_EQ(hooks.updaterStarts, 0);
  EXPECT_TRUE(hooks.endCodes.empty());
  EXPECT_TRUE(window->isVisible());
}

TEST_F(UpdateCheckTest, TheManualCheckStartsTheUpdaterWhenTheVersionDiffers) {
  fake.Answer("v.in", "40.17.1326");
  UseWebService(fake.Settings());
  Create();
  // Equal: a message, nothing else. Through the link and through the menu.
  window->upgradeLink()->click();
  for (QAction* action : window->mainMenu()->actions()) {
    if (action->text() == QStringLiteral("在线更新")) action->trigger();
  }
  EXPECT_EQ(dialogs.messages, (Texts{"已经是最新版本，无须更新！", "已经是最新版本，无须更新！"}));
  EXPECT_EQ(hooks.updaterStarts, 0);
  // A new release appears while the program runs: no question, straight to the updater.
  fake.Answer("v.in", "40.17.1400");
  window->upgradeLink()->click();
  EXPECT_EQ(hooks.updaterStarts, 1);
  EXPECT_EQ(hooks.endCodes, std::vector<int>{0});
  EXPECT_TRUE(dialogs.questions.empty());
  EXPECT_FALSE(window->isVisible());
}

TEST_F(UpdateCheckTest, RefreshAskedForTheAnnouncementAgain) {
  fake.Answer("v.in", "40.17.1326");
  fake.Answer("gg.in", "first");
  UseWebService(fake.Settings());
  Create();
  EXPECT_EQ(window->infoPage()->announcementLabel()->text(), QStringLiteral("first"));
  fake.Answer("gg.in", Utf8ToGbk("第二条公告"));
  window->infoPage()->refreshLink()->click();
  EXPECT_EQ(window->infoPage()->announcementLabel()->text(), QStringLiteral("第二条公告"));
  EXPECT_EQ(window->infoPage()->newestVersionLabel()->text(), QStringLiteral("40.17.1326"));
}

}  // namespace
}  // namespace harvanta
