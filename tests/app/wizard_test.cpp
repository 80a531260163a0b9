// The new-task wizard: its pages, the option logic, the finishes and their
// messages, and the template task's reachability test.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <thread>

#include "app/filter_store.h"
#include "app/info_page.h"
#include "app/new_task_wizard.h"
#include "tests/app/window_fakes.h"
#include "tests/support/loopback_server.h"
#include "tests/support/temp_dir.h"

namespace harvanta {
namespace {

using Page = NewTaskWizard::Page;

class WizardTest : public ::testing::Test {
 protected:
  std::unique_ptr<NewTaskWizard> Open(WizardTimings timings = {8000, 50}) {
    auto wizard =
        std::make_unique<NewTaskWizard>(dialogs, links, hooks.Hooks().openUrl, filters, timings);
    wizard->show();
    return wizard;
  }
  // The port of a server that has just stopped listening: nothing answers there.
  static int ClosedPort() {
    test::LoopbackServer server;
    server.Start();
    const int port = server.port();
    server.Stop();
    return port;
  }

  test::FakeDialogs dialogs;
  test::HookRecorder hooks;
  ProductLinks links;
  test::TempDir settingsFolder;
  FilterStore filters{settingsFolder / "harvanta.ini", {}};
};

TEST_F(WizardTest, OpensOnTheKindPageWithTheStaticOptionAndTheDefaults) {
  auto wizard = Open();
  EXPECT_EQ(wizard->windowTitle(), QStringLiteral("新建任务"));
  EXPECT_EQ(wizard->currentPage(), Page::kKindPage);
  EXPECT_TRUE(wizard->option(1)->isChecked());
  for (int n = 2; n <= 5; ++n) EXPECT_FALSE(wizard->option(n)->isChecked()) << n;
  EXPECT_TRUE(wizard->staticNameEdit()->text().isEmpty());
  EXPECT_TRUE(wizard->staticAddressEdit()->text().isEmpty());
  EXPECT_EQ(wizard->cmsList()->count(), 15);
  EXPECT_EQ(wizard->cmsList()->currentText(), QStringLiteral("请下拉选择"));
  EXPECT_FALSE(wizard->sqlOption()->isChecked());
  EXPECT_FALSE(wizard->createdTask());
}

TEST_F(WizardTest, NextGoesToThePageOfTheSelectedOptionAndBackReturnsToTheChoice) {
  const std::pair<int, int> cases[] = {
      {1, Page::kStaticPage},
      {2, Page::kDynamicPage},
      {3, Page::kFileTypesPage},
      {4, Page::kTemplatePage},
  };
  auto wizard = Open();
  for (const auto& [option, page] : cases) {
    wizard->option(option)->click();
    wizard->forwardButton(Page::kKindPage)->click();
    EXPECT_EQ(wizard->currentPage(), page) << "option " << option;
    wizard->backButton(page)->click();
    EXPECT_EQ(wizard->currentPage(), Page::kKindPage) << "option " << option;
  }
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(WizardTest, TheDatabaseOptionPointsToTheDynamicTaskAndLeavesNoOptionSelected) {
  auto wizard = Open();
  wizard->option(5)->click();
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0], QStringLiteral("请在新建动态任务处选中[下载SQL数据库]"));
  for (int n = 1; n <= 5; ++n) EXPECT_FALSE(wizard->option(n)->isChecked()) << n;
  // With nothing selected "下一步" does nothing.
  wizard->forwardButton(Page::kKindPage)->click();
  EXPECT_EQ(wizard->currentPage(), Page::kKindPage);
  // The options still exclude each other afterwards.
  wizard->option(2)->click();
  wizard->option(3)->click();
  EXPECT_FALSE(wizard->option(2)->isChecked());
  EXPECT_TRUE(wizard->option(3)->isChecked());
}

TEST_F(WizardTest, TheSqlOptionJumpsToTheDatabasePageWhoseFinishReturnsWithoutATask) {
  auto wizard = Open();
  wizard->option(2)->click();
  wizard->WizardNext();
  ASSERT_EQ(wizard->currentPage(), Page::kDynamicPage);
  wizard->sqlOption()->click();  // ticked: jump
  EXPECT_EQ(wizard->currentPage(), Page::kDatabasePage);
  wizard->forwardButton(Page::kDatabasePage)->click();
  EXPECT_EQ(wizard->currentPage(), Page::kDynamicPage);
  EXPECT_FALSE(wizard->createdTask());
  EXPECT_TRUE(wizard->isVisible());
  wizard->sqlOption()->click();  // unticked: no jump
  EXPECT_EQ(wizard->currentPage(), Page::kDynamicPage);
}

TEST_F(WizardTest, SaveOnTheFileTypesPageClosesWithoutATask) {
  auto wizard = Open();
  wizard->option(3)->click();
  wizard->WizardNext();
  wizard->forwardButton(Page::kFileTypesPage)->click();
  EXPECT_FALSE(wizard->isVisible());
  EXPECT_EQ(wizard->result(), QDialog::Rejected);
  EXPECT_FALSE(wizard->createdTask());
}

struct NamedCase {
  int option;
  QString name, address;
  QString message;  // empty: the task is created
};

TEST_F(WizardTest, NamedTasksNeedANameAndAnAddressAndTakeThemAsTyped) {
  const NamedCase cases[] = {
      {1, "", "http://a.example/", QStringLiteral("任务名不能为空或不能含有特殊字符！")},
      {1, "a", "", QStringLiteral("网址不能为空或不能含有特殊字符！")},
      {1, "", "", QStringLiteral("任务名不能为空或不能含有特殊字符！")},
      {2, "", "http://a.example/x.php", QStringLiteral("任务名不能为空或不能含有特殊字符！")},
      {2, "d", "", QStringLiteral("网址不能为空或不能含有特殊字符！")},
      {1, " ", " http://a.example/ ", ""},
      {2, "站点*?", "http://a.example/x.php", ""},
  };
  for (const NamedCase& c : cases) {
    SCOPED_TRACE(c.option == 1 ? "static" : "dynamic");
    dialogs.messages.clear();
    auto wizard = Open();
    wizard->option(c.option)->click();
    wizard->WizardNext();
    const int page = c.option == 1 ? Page::kStaticPage : Page::kDynamicPage;
    QLineEdit* name = c.option == 1 ? wizard->staticNameEdit() : wizard->dynamicNameEdit();
    QLineEdit* address = c.option == 1 ? wizard->staticAddressEdit() : wizard->dynamicAddressEdit();
    name->setText(c.name);
    address->setText(c.address);
    wizard->forwardButton(page)->click();
    if (!c.message.isEmpty()) {
      EXPECT_EQ(dialogs.messages, std::vector<QString>{c.message});
      EXPECT_TRUE(wizard->isVisible());
      EXPECT_EQ(wizard->currentPage(), page);
      EXPECT_EQ(name->text(), c.name);  // the typed values stay
      EXPECT_FALSE(wizard->createdTask());
      continue;
    }
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(wizard->result(), QDialog::Accepted);
    ASSERT_TRUE(wizard->createdTask());
    EXPECT_EQ(wizard->createdTask()->rowTitle,
              c.option == 1 ? QStringLiteral("静态任务") : QStringLiteral("动态任务"));
    EXPECT_EQ(wizard->createdTask()->taskName, c.name);
    EXPECT_EQ(wizard->createdTask()->startUrl, c.address);
  }
}

// Enter, wherever the focus is on a page (an option, an edit box), presses
// that page's forward button.
TEST_F(WizardTest, EnterPressesTheForwardButtonOfEachPage) {
  for (int option : {1, 2}) {
    SCOPED_TRACE(option);
    auto wizard = Open();
    wizard->option(option)->click();
    wizard->option(option)->setFocus();
    QTest::keyClick(wizard->option(option), Qt::Key_Return);
    const int page = option == 1 ? Page::kStaticPage : Page::kDynamicPage;
    ASSERT_EQ(wizard->currentPage(), page);
    QLineEdit* name = option == 1 ? wizard->staticNameEdit() : wizard->dynamicNameEdit();
    QLineEdit* address = option == 1 ? wizard->staticAddressEdit() : wizard->dynamicAddressEdit();
    name->setText(QStringLiteral("站点"));
    address->setText(QStringLiteral("http://a.example/"));
    address->setFocus();
    QTest::keyClick(address, Qt::Key_Enter);
    EXPECT_EQ(wizard->result(), QDialog::Accepted);
    ASSERT_TRUE(wizard->createdTask());
    EXPECT_EQ(wizard->createdTask()->startUrl, QStringLiteral("http://a.example/"));
  }
  // "保存" on the file-types page, by Enter too.
  auto wizard = Open();
  wizard->option(3)->click();
  QTest::keyClick(wizard->option(3), Qt::Key_Return);
  ASSERT_EQ(wizard->currentPage(), Page::kFileTypesPage);
  QTest::keyClick(wizard->forwardButton(Page::kFileTypesPage)->window(), Qt::Key_Return);
  EXPECT_FALSE(wizard->isVisible());
  EXPECT_FALSE(wizard->createdTask());
}

TEST_F(WizardTest, TheTemplateTaskWantsACmsChosen) {
  auto wizard = Open();
  wizard->option(4)->click();
  wizard->WizardNext();
  wizard->homePageEdit()->setText("http://127.0.0.1:1/");
  wizard->forwardButton(Page::kTemplatePage)->click();
  EXPECT_EQ(dialogs.messages, std::vector<QString>{QStringLiteral("请选择需要下载的CMS模板类型")});
  EXPECT_TRUE(wizard->templateResultLabel()->text().isEmpty());
  EXPECT_TRUE(wizard->isVisible());
}

TEST_F(WizardTest, AnUnreachableHomePageShowsTheRedErrorAndMayBeRetried) {
  auto wizard = Open();
  wizard->option(4)->click();
  wizard->WizardNext();
  wizard->cmsList()->setCurrentIndex(2);
  wizard->homePageEdit()->setText(QStringLiteral("http://127.0.0.1:%1/").arg(ClosedPort()));
  wizard->forwardButton(Page::kTemplatePage)->click();
  QLabel* result = wizard->templateResultLabel();
  ASSERT_TRUE(test::WaitUntil([&] { return result->text() == QStringLiteral("获取错误！"); }));
  EXPECT_EQ(TextColorOf(result), QColor(255, 0, 0));
  EXPECT_TRUE(wizard->isVisible());
  EXPECT_FALSE(wizard->createdTask());
  EXPECT_TRUE(wizard->forwardButton(Page::kTemplatePage)->isEnabled());

  // Retried against a server that is there.
  test::LoopbackServer site;
  site.server().Get("/", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("home", "text/html");
  });
  site.Start();
  wizard->homePageEdit()->setText(QString::fromStdString(site.url("/")));
  wizard->forwardButton(Page::kTemplatePage)->click();
  ASSERT_TRUE(test::WaitUntil([&] { return wizard->createdTask().has_value(); }));
}

TEST_F(WizardTest, AReachableHomePageShowsGreenWaitsAndCreatesTheTemplateTask) {
  test::LoopbackServer site;
  // Any answer means the server is there, a missing page too.
  site.server().Get("/", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
  site.Start();
  auto wizard = Open({8000, 300});
  wizard->option(4)->click();
  wizard->WizardNext();
  wizard->cmsList()->setCurrentIndex(7);  // the CMS chosen plays no part
  const QString home = QString::fromStdString(site.url("/"));
  wizard->homePageEdit()->setText(home);
  wizard->forwardButton(Page::kTemplatePage)->click();
  QLabel* result = wizard->templateResultLabel();
  ASSERT_TRUE(test::WaitUntil([&] { return result->text() == QStringLiteral("获取正常！"); }));
  EXPECT_EQ(TextColorOf(result), QColor(0, 255, 0));
  // The green label stays for the pause before the wizard closes.
  EXPECT_TRUE(wizard->isVisible());
  EXPECT_FALSE(wizard->createdTask());
  QElapsedTimer pause;
  pause.start();
  ASSERT_TRUE(test::WaitUntil([&] { return wizard->createdTask().has_value(); }));
  EXPECT_GE(pause.elapsed(), 200);
  EXPECT_EQ(wizard->result(), QDialog::Accepted);
  EXPECT_EQ(wizard->createdTask()->rowTitle, QStringLiteral("模板下载"));
  EXPECT_EQ(wizard->createdTask()->taskName, QStringLiteral("模板文件"));
  EXPECT_EQ(wizard->createdTask()->startUrl, home);
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(WizardTest, TheWindowKeepsWorkingWhileTheHomePageIsTested) {
  test::LoopbackServer site;
  site.server().Get("/", [](const httplib::Request&, httplib::Response& res) {
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    res.set_content("late", "text/html");
  });
  site.Start();
  auto wizard = Open({8000, 2000});
  wizard->option(4)->click();
  wizard->WizardNext();
  wizard->cmsList()->setCurrentIndex(1);
  wizard->homePageEdit()->setText(QString::fromStdString(site.url("/")));
  QElapsedTimer clock;
  clock.start();
  wizard->forwardButton(Page::kTemplatePage)->click();
  // The click returns at once; timers keep firing while the server takes its time.
  EXPECT_LT(clock.elapsed(), 300);
  int ticks = 0;
  QTimer ticker;
  QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
  ticker.start(20);
  ASSERT_TRUE(test::WaitUntil(
      [&] { return wizard->templateResultLabel()->text() == QStringLiteral("获取正常！"); }));
  EXPECT_GE(ticks, 10);
  // Closing the wizard while it pauses creates nothing.
  wizard->reject();
  test::WaitUntil([] { return false; }, 150);
  EXPECT_FALSE(wizard->createdTask());
}

TEST_F(WizardTest, HelpAndTutorialLinksOpenTheProductsPages) {
  auto wizard = Open();
  const auto links = wizard->findChildren<QPushButton*>();
  int opened = 0;
  for (QPushButton* button : links) {
    if (!button->property("link").toBool()) continue;
    button->click();
    ++opened;
  }
  EXPECT_EQ(opened, 6);  // one per page
  ASSERT_EQ(hooks.opened.size(), 6u);
  for (const QUrl& url : hooks.opened) {
    EXPECT_TRUE(url.toString().startsWith(this->links.help)) << url.toString().toStdString();
  }
}

// The options each task page gives its task. The file filter and the transfer settings are not
// the wizard's and keep their defaults here.
struct OptionsCase {
  const char* what;
  int option;  // 1: static page, 2: dynamic page
  std::function<void(NewTaskWizard&)> fill;
  bool complete;
  std::vector<std::string> requisiteHosts;
  std::string user, password;
  bool withCookiesFile;
};

TEST_F(WizardTest, TheTaskPagesGiveTheTaskItsOptions) {
  const test::TempDir files;
  const std::filesystem::path cookies = files / "cookies.txt";
  test::WriteFile(cookies, "# Netscape HTTP Cookie File\n");
  const QString cookiesPath = QString::fromStdString(cookies.string());
  const OptionsCase cases[] = {
      {"static as it opens", 1, [](NewTaskWizard&) {}, false, {}, "", "", false},
      {"static, other hosts typed but no offline copy",
       1,
       [](NewTaskWizard& w) { w.requisiteHostsEdit()->setText("cdn.example.com"); },
       false,
       {},
       "",
       "",
       false},
      {"offline copy",
       1,
       [](NewTaskWizard& w) { w.completeCopyOption()->click(); },
       true,
       {},
       "",
       "",
       false},
      {"offline copy with other hosts",
       1,
       [](NewTaskWizard& w) {
         w.completeCopyOption()->click();
         w.requisiteHostsEdit()->setText(" cdn.example.com, Static.Example.com:8080  10.0.0.7 ");
       },
       true,
       {"cdn.example.com", "static.example.com:8080", "10.0.0.7"},
       "",
       "",
       false},
      {"dynamic as it opens", 2, [](NewTaskWizard&) {}, true, {}, "", "", false},
      {"dynamic without the folder structure",
       2,
       [](NewTaskWizard& w) { w.keepStructureOption()->click(); },
       false,
       {},
       "",
       "",
       false},
      {"dynamic with a login",
       2,
       [](NewTaskWizard& w) {
         w.accountEdit()->setText(QStringLiteral("管理员"));
         w.passwordEdit()->setText(QStringLiteral(" p@ss 密码 "));
       },
       true,
       {},
       "管理员",
       " p@ss 密码 ",
       false},
      {"dynamic with an account only",
       2,
       [](NewTaskWizard& w) { w.accountEdit()->setText("guest"); },
       true,
       {},
       "guest",
       "",
       false},
      {"dynamic with a cookies file chosen",
       2,
       [&](NewTaskWizard& w) {
         w.SetCookiesFileChooser([&](QWidget* parent) {
           EXPECT_EQ(parent, &w);
           return cookiesPath;
         });
         w.cookiesButton()->click();
       },
       true,
       {},
       "",
       "",
       true},
      {"dynamic with a cookies file chosen and cleared",
       2,
       [&](NewTaskWizard& w) {
         w.SetCookiesFile(cookiesPath);
         w.findChild<QPushButton*>("cookiesClear")->click();
       },
       true,
       {},
       "",
       "",
       false},
      {"dynamic, the file dialog cancelled",
       2,
       [](NewTaskWizard& w) {
         w.SetCookiesFileChooser([](QWidget*) { return QString(); });
         w.cookiesButton()->click();
       },
       true,
       {},
       "",
       "",
       false},
  };
  for (const OptionsCase& c : cases) {
    SCOPED_TRACE(c.what);
    dialogs.messages.clear();
    auto wizard = Open();
    wizard->option(c.option)->click();
    wizard->WizardNext();
    const int page = c.option == 1 ? Page::kStaticPage : Page::kDynamicPage;
    QLineEdit* name = c.option == 1 ? wizard->staticNameEdit() : wizard->dynamicNameEdit();
    QLineEdit* address = c.option == 1 ? wizard->staticAddressEdit() : wizard->dynamicAddressEdit();
    name->setText("t");
    address->setText("http://a.example/");
    c.fill(*wizard);
    wizard->forwardButton(page)->click();
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages.front().toStdString();
    ASSERT_TRUE(wizard->createdTask());
    const TaskOptions& options = wizard->createdTask()->options;
    EXPECT_EQ(options.complete, c.complete);
    EXPECT_EQ(options.requisiteHosts, c.requisiteHosts);
    EXPECT_EQ(options.login.user, c.user);
    EXPECT_EQ(options.login.password, c.password);
    EXPECT_EQ(options.cookiesFile, c.withCookiesFile ? cookies.string() : "");
    EXPECT_FALSE(options.robots);
    EXPECT_EQ(options.filter.only, FileFilter::Only::All);
    EXPECT_TRUE(options.filter.patterns.empty());
    EXPECT_EQ(options.filter.maxKilobytes, 0u);
  }
}

TEST_F(WizardTest, TheOptionControlsAsTheWizardOpens) {
  auto wizard = Open();
  EXPECT_EQ(wizard->completeCopyOption()->text(), QStringLiteral("生成离线浏览副本"));
  EXPECT_FALSE(wizard->completeCopyOption()->isChecked());
  // The other hosts belong to an offline copy: their box is open only while it is ticked.
  EXPECT_FALSE(wizard->requisiteHostsEdit()->isEnabled());
  wizard->completeCopyOption()->click();
  EXPECT_TRUE(wizard->requisiteHostsEdit()->isEnabled());
  wizard->completeCopyOption()->click();
  EXPECT_FALSE(wizard->requisiteHostsEdit()->isEnabled());

  EXPECT_EQ(wizard->keepStructureOption()->text(),
            QStringLiteral("保存目标网站目录结构取回所有数据"));
  EXPECT_TRUE(wizard->keepStructureOption()->isChecked());
  EXPECT_TRUE(wizard->accountEdit()->text().isEmpty());
  EXPECT_TRUE(wizard->passwordEdit()->text().isEmpty());
  EXPECT_EQ(wizard->passwordEdit()->echoMode(), QLineEdit::Password);
  EXPECT_TRUE(wizard->cookiesFile().isEmpty());
  EXPECT_EQ(wizard->cookiesLabel()->text(), QStringLiteral("未选择Cookies文件"));
  wizard->SetCookiesFile("/some/where/site-cookies.txt");
  EXPECT_EQ(wizard->cookiesLabel()->text(), QStringLiteral("site-cookies.txt"));

  const char* captions[] = {"取回所有文件，除了超过", "只取回指定类型的文件", "只要文字",
                            "图形和媒体文件", "所有文件"};
  for (int n = 1; n <= 5; ++n)
    EXPECT_EQ(wizard->fileTypeOption(n)->text(), QString::fromUtf8(captions[n - 1])) << n;
}

// What a task page refuses: the message, and the wizard stays open with what was typed.
struct RefusedCase {
  const char* what;
  int option;
  std::function<void(NewTaskWizard&)> fill;
  QString message;
};

TEST_F(WizardTest, InvalidOptionsKeepTheWizardOpenWithAMessage) {
  const test::TempDir files;
  const QString folder = QString::fromStdString(files.path().string());
  const RefusedCase cases[] = {
      {"a bad host among the other hosts", 1,
       [](NewTaskWizard& w) {
         w.completeCopyOption()->click();
         w.requisiteHostsEdit()->setText("cdn.example.com, http://static.example.com/");
       },
       QStringLiteral("其他主机格式不正确：http://static.example.com/\n"
                      "请填写主机名或“主机名:端口”，多个主机用逗号或空格隔开。")},
      {"a port out of range", 1,
       [](NewTaskWizard& w) {
         w.completeCopyOption()->click();
         w.requisiteHostsEdit()->setText("cdn.example.com:70000");
       },
       QStringLiteral("其他主机格式不正确：cdn.example.com:70000\n"
                      "请填写主机名或“主机名:端口”，多个主机用逗号或空格隔开。")},
      {"a password without an account", 2,
       [](NewTaskWizard& w) { w.passwordEdit()->setText("secret"); },
       QStringLiteral("填写了密码，账号不能为空！")},
      {"a cookies file that is gone", 2,
       [&](NewTaskWizard& w) { w.SetCookiesFile(folder + "/gone.txt"); },
       QStringLiteral("Cookies文件无法读取：") + folder + "/gone.txt"},
      {"a folder as the cookies file", 2, [&](NewTaskWizard& w) { w.SetCookiesFile(folder); },
       QStringLiteral("Cookies文件无法读取：") + folder},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.what);
    dialogs.messages.clear();
    auto wizard = Open();
    wizard->option(c.option)->click();
    wizard->WizardNext();
    const int page = c.option == 1 ? Page::kStaticPage : Page::kDynamicPage;
    QLineEdit* name = c.option == 1 ? wizard->staticNameEdit() : wizard->dynamicNameEdit();
    QLineEdit* address = c.option == 1 ? wizard->staticAddressEdit() : wizard->dynamicAddressEdit();
    name->setText("t");
    address->setText("http://a.example/");
    c.fill(*wizard);
    wizard->forwardButton(page)->click();
    EXPECT_EQ(dialogs.messages, std::vector<QString>{c.message});
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_EQ(wizard->currentPage(), page);
    EXPECT_FALSE(wizard->createdTask());
    EXPECT_EQ(name->text(), "t");
  }
  // The name and the address are still asked for first.
  dialogs.messages.clear();
  auto wizard = Open();
  wizard->WizardNext();
  wizard->completeCopyOption()->click();
  wizard->requisiteHostsEdit()->setText("bad host!");
  wizard->staticAddressEdit()->setText("http://a.example/");
  wizard->forwardButton(Page::kStaticPage)->click();
  EXPECT_EQ(dialogs.messages,
            std::vector<QString>{QStringLiteral("任务名不能为空或不能含有特殊字符！")});
}

// Page 2 as it opens, for what the settings files hold.
struct StoredCase {
  const char* what;
  std::string shipped, user;  // settings files' text; the user's file only when not empty
  int option;
  QString size, types;
};

TEST_F(WizardTest, TheFileTypesPageShowsTheStoredFilter) {
  const QString defaults = QStringLiteral("*.jpg;*.jpeg;*.jpe;*.gif;*.xbm;*.png;*.bmp");
  const StoredCase cases[] = {
      {"no settings file", "", "", 5, "0", defaults},
      {"as shipped", "[filters]\nmax_size_kb = 0\naccept =\nonly = all\n", "", 5, "0", defaults},
      {"a size limit", "[filters]\nmax_size_kb = 500\n", "", 1, "500", defaults},
      {"some types", "[Filters]\nACCEPT = *.gif; *.png\nmax_size_kb=0\n", "", 2, "0",
       "*.gif;*.png"},
      {"text only", "[filters]\nonly = text\n", "", 3, "0", defaults},
      {"media only", "[filters]\nonly = media\n", "", 4, "0", defaults},
      {"unusable values", "[filters]\nmax_size_kb = lots\nonly = some\n", "", 5, "0", defaults},
      {"the user's file wins", "[filters]\nonly = media\n",
       "[filters]\nonly = all\naccept = *.zip\n", 2, "0", "*.zip"},
      {"the user's file keeps what it does not set", "[filters]\nmax_size_kb = 64\n",
       "[service]\nkey = k\n", 1, "64", defaults},
  };
  for (const StoredCase& c : cases) {
    SCOPED_TRACE(c.what);
    const test::TempDir folder;
    if (!c.shipped.empty()) test::WriteFile(folder / "harvanta.ini", c.shipped);
    if (!c.user.empty()) test::WriteFile(folder / "user" / "harvanta.ini", c.user);
    filters =
        FilterStore{folder / "harvanta.ini",
                    c.user.empty() ? std::filesystem::path() : folder / "user" / "harvanta.ini"};
    auto wizard = Open();
    wizard->option(3)->click();
    wizard->WizardNext();
    ASSERT_EQ(wizard->currentPage(), Page::kFileTypesPage);
    for (int n = 1; n <= 5; ++n)
      EXPECT_EQ(wizard->fileTypeOption(n)->isChecked(), n == c.option) << n;
    EXPECT_EQ(wizard->sizeLimitEdit()->text(), c.size);
    EXPECT_EQ(wizard->fileTypesEdit()->text(), c.types);
  }
}

// "保存" on page 2: what it writes, and that the page shows it when the wizard opens again.
struct SaveCase {
  const char* what;
  int option;
  QString size, types;
  std::string filters;  // the [filters] lines written: the keys there rewritten, the others added
  FileFilter stored;
};

TEST_F(WizardTest, SaveStoresTheFilterInTheSettingsFileAndClosesWithoutATask) {
  const SaveCase cases[] = {
      {"a size limit",
       1,
       " 300 ",
       "*.png",
       "only=all\r\naccept=\r\nmax_size_kb=300",
       {FileFilter::Only::All, {}, 300}},
      {"no size limit",
       1,
       "0",
       "*.png",
       "only=all\r\naccept=\r\nmax_size_kb=0",
       {FileFilter::Only::All, {}, 0}},
      {"some types",
       2,
       "300",
       " *.gif ; *.PNG;;*.tar.gz ",
       "only=all\r\naccept=*.gif;*.PNG;*.tar.gz\r\nmax_size_kb=0",
       {FileFilter::Only::All, {"*.gif", "*.PNG", "*.tar.gz"}, 0}},
      {"text only",
       3,
       "bad",
       "",
       "only=text\r\naccept=\r\nmax_size_kb=0",
       {FileFilter::Only::Text, {}, 0}},
      {"media",
       4,
       "",
       "*.png",
       "only=media\r\naccept=\r\nmax_size_kb=0",
       {FileFilter::Only::Media, {}, 0}},
      {"all files",
       5,
       "300",
       "*.png",
       "only=all\r\naccept=\r\nmax_size_kb=0",
       {FileFilter::Only::All, {}, 0}},
  };
  for (const SaveCase& c : cases) {
    SCOPED_TRACE(c.what);
    const test::TempDir folder;
    // Every other line of the file stays as it was.
    test::WriteFile(folder / "harvanta.ini",
                    "; settings\n[service]\nkey = k\n[filters]\nonly = media\naccept = *.zip\n"
                    "[transfer]\nconnections = 2\n");
    filters = FilterStore{folder / "harvanta.ini", {}};
    auto wizard = Open();
    wizard->option(3)->click();
    wizard->WizardNext();
    wizard->fileTypeOption(c.option)->click();
    wizard->sizeLimitEdit()->setText(c.size);
    wizard->fileTypesEdit()->setText(c.types);
    wizard->forwardButton(Page::kFileTypesPage)->click();
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_FALSE(wizard->isVisible());
    EXPECT_EQ(wizard->result(), QDialog::Rejected);
    EXPECT_FALSE(wizard->createdTask());
    EXPECT_EQ(test::ReadFile(folder / "harvanta.ini"),
              "; settings\r\n[service]\r\nkey = k\r\n[filters]\r\n" + c.filters +
                  "\r\n[transfer]\r\nconnections = 2\r\n");
    const FileFilter stored = filters.Read();
    EXPECT_EQ(stored.only, c.stored.only);
    EXPECT_EQ(stored.patterns, c.stored.patterns);
    EXPECT_EQ(stored.maxKilobytes, c.stored.maxKilobytes);

    // Opened again, the page shows what was saved.
    auto again = Open();
    again->option(3)->click();
    again->WizardNext();
    EXPECT_TRUE(again->fileTypeOption(c.option == 1 && c.stored.maxKilobytes == 0 ? 5 : c.option)
                    ->isChecked());
  }
}

TEST_F(WizardTest, SaveGoesToTheUsersFileWhenThereIsOneAndMakesItsFolder) {
  const test::TempDir folder;
  const std::string shipped = "[filters]\nmax_size_kb = 0\naccept =\nonly = all\n";
  test::WriteFile(folder / "harvanta.ini", shipped);
  const std::filesystem::path user = folder / "config" / "Harvanta" / "harvanta.ini";
  filters = FilterStore{folder / "harvanta.ini", user};
  auto wizard = Open();
  wizard->option(3)->click();
  wizard->WizardNext();
  wizard->fileTypeOption(4)->click();
  wizard->forwardButton(Page::kFileTypesPage)->click();
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(test::ReadFile(user), "[filters]\r\nmax_size_kb=0\r\naccept=\r\nonly=media\r\n");
  EXPECT_EQ(test::ReadFile(folder / "harvanta.ini"), shipped);
  EXPECT_EQ(filters.Read().only, FileFilter::Only::Media);
}

// What "保存" refuses: a message, the wizard stays on the page and nothing is written.
TEST_F(WizardTest, SaveRefusesBadValuesAndSaysWhenTheFileCannotBeWritten) {
  const test::TempDir folder;
  const std::string before = "[filters]\nonly = media\n";
  test::WriteFile(folder / "harvanta.ini", before);
  test::WriteFile(folder / "plain-file", "not a folder");
  const struct {
    const char* what;
    int option;
    QString size, types;
    std::filesystem::path file;
    QString message;
  } cases[] = {
      {"a negative size", 1, "-5", "", folder / "harvanta.ini",
       QStringLiteral("文件大小必须是0或正整数（单位KB）！")},
      {"a size with a fraction", 1, "1.5", "", folder / "harvanta.ini",
       QStringLiteral("文件大小必须是0或正整数（单位KB）！")},
      {"a size in words", 1, "abc", "", folder / "harvanta.ini",
       QStringLiteral("文件大小必须是0或正整数（单位KB）！")},
      {"no size", 1, "", "", folder / "harvanta.ini",
       QStringLiteral("文件大小必须是0或正整数（单位KB）！")},
      {"a size too large", 1, "99999999999", "", folder / "harvanta.ini",
       QStringLiteral("文件大小必须是0或正整数（单位KB）！")},
      {"no types", 2, "0", " ; ; ", folder / "harvanta.ini",
       QStringLiteral("请填写要取回的文件类型，例如 *.jpg;*.png")},
      {"a settings file that cannot be written", 5, "0", "", folder / "plain-file" / "harvanta.ini",
       QStringLiteral("设置无法保存到 %1 ！")
           .arg(QString::fromStdString((folder / "plain-file" / "harvanta.ini").string()))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dialogs.messages.clear();
    filters = FilterStore{c.file, {}};
    auto wizard = Open();
    wizard->option(3)->click();
    wizard->WizardNext();
    wizard->fileTypeOption(c.option)->click();
    wizard->sizeLimitEdit()->setText(c.size);
    wizard->fileTypesEdit()->setText(c.types);
    wizard->forwardButton(Page::kFileTypesPage)->click();
    EXPECT_EQ(dialogs.messages, std::vector<QString>{c.message});
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_EQ(wizard->currentPage(), Page::kFileTypesPage);
    EXPECT_EQ(wizard->sizeLimitEdit()->text(), c.size);
    EXPECT_EQ(test::ReadFile(folder / "harvanta.ini"), before);
  }
}

}  // namespace
}  // namespace harvanta
