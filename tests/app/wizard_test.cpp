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

}  // namespace
}  // namespace harvanta
