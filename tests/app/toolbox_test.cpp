// The toolbox page and the module pages of the main window: every entry of
// the toolbox list and both module buttons, driven as a user would, and the
// memory trimming the window sets up.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include "app/keyword_tool_window.h"
#include "app/module_page.h"
#include "app/toolbox_list.h"
#include "app/window_texts.h"
#include "tests/app/window_fixture.h"
#include "ui/navigation_bar.h"

namespace harvanta {
namespace {

namespace fs = std::filesystem;

class ToolboxTest : public test::WindowFixture {
 protected:
  void SetUp() override {
    Create();
    window->NavigationItemClicked(MainWindow::kToolboxItem);
  }

  ToolboxList& list() const { return *window->toolboxList(); }

  // Double-clicks entry `entry` (from 1) where it is drawn.
  void DoubleClick(int entry) {
    const QRect tile = list().visualItemRect(list().item(entry - 1));
    ASSERT_TRUE(tile.isValid());
    QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, tile.center());
    QTest::mouseDClick(list().viewport(), Qt::LeftButton, {}, tile.center());
  }

  // A program in the temporary program folder that notes how it was started in "<name>.started".
  void InstallTool(const fs::path& relative) {
    const fs::path program = folder.path() / relative;
    fs::create_directories(program.parent_path());
    test::WriteFile(program, "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$(pwd)\" > \"$0.started\"\n");
    fs::permissions(program, fs::perms::owner_all);
  }
};

TEST_F(ToolboxTest, TheEightEntriesInOrder) {
  EXPECT_EQ(window->pages()->currentWidget(), window->modulePage(MainWindow::kToolboxItem));
  EXPECT_EQ(list().accessibleName(), QStringLiteral("超级列表框4"));
  const std::vector<QString> captions = {"关键字工具", "流量监控",    "下载管理",
                                         "系统配置",   "SEO分析任务", "SEO流量助手",
                                         "网页编辑器", "整站截图工具"};
  ASSERT_EQ(list().count(), 8);
  for (int entry = 1; entry <= 8; ++entry) EXPECT_EQ(list().caption(entry), captions[entry - 1]);
}

TEST_F(ToolboxTest, TheKeywordToolOpensModallyOneAtATime) {
  keywordSite.searchAddress = "http://127.0.0.1:9/search/";
  int opened = 0;
  auto closeTool = [this, &opened](QWidget* modal) {
    auto* tool = qobject_cast<KeywordToolWindow*>(modal);
    ASSERT_NE(tool, nullptr);
    ++opened;
    EXPECT_EQ(tool->windowTitle(), QStringLiteral("关键字工具"));
    EXPECT_TRUE(tool->isModal());
    EXPECT_EQ(tool->parentWidget(), window.get());
    // Only this one is open while it is shown.
    int open = 0;
    for (QWidget* top : QApplication::topLevelWidgets()) {
      open += qobject_cast<KeywordToolWindow*>(top) != nullptr && top->isVisible();
    }
    EXPECT_EQ(open, 1);
    tool->reject();
  };
  test::WhenModalShown(closeTool);
  DoubleClick(ToolboxList::kKeywordTool);
  EXPECT_EQ(opened, 1);
  // Closed and gone: a second double-click opens a new one.
  EXPECT_EQ(window->findChild<KeywordToolWindow*>(), nullptr);
  test::WhenModalShown(closeTool);
  DoubleClick(ToolboxList::kKeywordTool);
  EXPECT_EQ(opened, 2);
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(ToolboxTest, DownloadManagementSwitchesToTheDownloadPage) {
  DoubleClick(ToolboxList::kDownloadManager);
  EXPECT_EQ(window->pages()->currentWidget(), window->downloadPage());
  EXPECT_EQ(window->navigationBar()->current(), MainWindow::kDownloadItem);
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(ToolboxTest, TheNoticesOfTheToolsThatAreNotHere) {
  const std::pair<int, const char*> cases[] = {
      {ToolboxList::kTrafficMonitor, "组件更新中。8月1日更新！"},
      {ToolboxList::kSettings, "V4新版已经去除繁杂设置，高级智能！"},
      {ToolboxList::kSeoTasks, "请升级程序或下载站群组件！"},
      {ToolboxList::kSeoTraffic, "请升级程序或下载站群组件！"},
  };
  for (const auto& [entry, message] : cases) {
    dialogs.messages.clear();
    DoubleClick(entry);
    EXPECT_EQ(dialogs.messages, std::vector<QString>{QString::fromUtf8(message)}) << entry;
    EXPECT_EQ(window->pages()->currentWidget(), window->modulePage(MainWindow::kToolboxItem));
  }
  EXPECT_TRUE(hooks.toolStarts.empty());
}

TEST_F(ToolboxTest, NoCurrentEntryDoesNothing) {
  list().selectionModel()->clear();
  list().ToolboxItemActivated();
  // A double-click beside the tiles, after an entry had been chosen.
  list().setCurrentRow(ToolboxList::kTrafficMonitor - 1);
  const QPoint empty(list().viewport()->width() - 5, list().viewport()->height() - 5);
  ASSERT_FALSE(list().indexAt(empty).isValid());
  QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, empty);
  QTest::mouseDClick(list().viewport(), Qt::LeftButton, {}, empty);
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_TRUE(hooks.toolStarts.empty());
  EXPECT_EQ(window->pages()->currentWidget(), window->modulePage(MainWindow::kToolboxItem));
}

TEST_F(ToolboxTest, TheToolsAreStartedFromTheToolFolderByTheirPaths) {
  DoubleClick(ToolboxList::kPageEditor);
  DoubleClick(ToolboxList::kSiteScreenshot);
  EXPECT_EQ(hooks.toolStarts, (std::vector<QString>{QStringLiteral("/tool/Quillbrook"),
                                                    QStringLiteral("/tool/Lumicrest/Lumicrest")}));
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(ToolboxTest, AnInstalledToolIsStartedAndAMissingOneDoesNothing) {
  hooks.startToolForReal = DesktopHooks(ProgramFolder()).startTool;
  // The tool folder does not exist yet: nothing happens, nothing is reported.
  DoubleClick(ToolboxList::kPageEditor);
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_FALSE(fs::exists(folder.path() / "tool"));

  InstallTool("tool/Quillbrook");
  DoubleClick(ToolboxList::kPageEditor);
  const fs::path marker = folder.path() / "tool" / "Quillbrook.started";
  ASSERT_TRUE(
      test::WaitUntil([&] { return fs::exists(marker) && !test::ReadFile(marker).empty(); }));
  // No arguments; started in its own folder.
  EXPECT_EQ(test::ReadFile(marker), "0|" + (folder.path() / "tool").string());

  // Lumicrest is still missing.
  DoubleClick(ToolboxList::kSiteScreenshot);
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_FALSE(fs::exists(folder.path() / "tool" / "Lumicrest"));

  InstallTool("tool/Lumicrest/Lumicrest");
  DoubleClick(ToolboxList::kSiteScreenshot);
  const fs::path second = folder.path() / "tool" / "Lumicrest" / "Lumicrest.started";
  ASSERT_TRUE(
      test::WaitUntil([&] { return fs::exists(second) && !test::ReadFile(second).empty(); }));
  EXPECT_EQ(test::ReadFile(second), "0|" + (folder.path() / "tool" / "Lumicrest").string());
}

TEST_F(ToolboxTest, TheModuleButtonsSayTheDownloadFailed) {
  const std::pair<int, const char*> buttons[] = {
      {MainWindow::kSiteGroupItem, "点击在线更新站群模块(27MB)"},
      {MainWindow::kSeoItem, "点击在线更新SEO模块(12MB)"},
  };
  for (const auto& [item, caption] : buttons) {
    window->NavigationItemClicked(item);
    QPushButton* button = window->moduleButton(item);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(window->modulePage(item)->isAncestorOf(button));
    EXPECT_EQ(button->text(), QString::fromUtf8(caption));
    dialogs.messages.clear();
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(dialogs.messages,
              std::vector<QString>{QStringLiteral("下载失败，请至官方网站手动下载模块！")});
    EXPECT_EQ(window->pages()->currentWidget(), window->modulePage(item));
  }
  EXPECT_EQ(window->moduleButton(MainWindow::kToolboxItem), nullptr);
}

class MemoryTrimmingTest : public test::WindowFixture {};

TEST_F(MemoryTrimmingTest, TheTrimTimerStartsWhenTheWindowIsSetUp) {
  CreateWithoutStartUp();
  EXPECT_EQ(window->trimTimer(), nullptr);
  window->OnMainWindowCreated();
  QTimer* timer = window->trimTimer();
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->interval(), 3000);
  EXPECT_TRUE(timer->isActive());
  EXPECT_FALSE(timer->isSingleShot());
  EXPECT_EQ(timer->parent(), window.get());
  // A tick trims on the window's thread.
  const int before = hooks.trims->onWindowThread;
  QMetaObject::invokeMethod(timer, "timeout");
  EXPECT_EQ(hooks.trims->onWindowThread, before + 1);
}

TEST_F(MemoryTrimmingTest, LosingTheActivationTrimsOnAThreadOfItsOwn) {
  Create();
  const int before = hooks.trims->elsewhere;
  emit qApp->applicationStateChanged(Qt::ApplicationInactive);
  EXPECT_TRUE(test::WaitUntil([&] { return hooks.trims->elsewhere >= before + 1; }, 5000));
  // Switching away twice: two trims.
  emit qApp->applicationStateChanged(Qt::ApplicationActive);
  emit qApp->applicationStateChanged(Qt::ApplicationInactive);
  EXPECT_TRUE(test::WaitUntil([&] { return hooks.trims->elsewhere >= before + 2; }, 5000));
}

TEST_F(MemoryTrimmingTest, TheProgramsTrimRunsAnywhereAndReturns) {
  // The real trim, on the window's thread and on another one.
  const ProgramHooks real = DesktopHooks(ProgramFolder());
  ASSERT_TRUE(real.trimMemory);
  real.trimMemory();
  std::thread(real.trimMemory).join();
}

}  // namespace
}  // namespace harvanta
