#pragma once
// A main window over a fresh program folder, with recording stand-ins for
// the message boxes, the version service and the program's hooks.

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/download_page.h"
#include "app/main_window.h"
#include "app/new_task_wizard.h"
#include "app/task_list_model.h"
#include "crawler/app_state.h"
#include "http/cookie_store.h"
#include "http/page_fetcher.h"
#include "tests/app/window_fakes.h"
#include "tests/crawler/site_server.h"
#include "tests/support/temp_dir.h"

namespace harvanta::test {

class WindowFixture : public ::testing::Test {
 protected:
  WindowFixture() {
    site.onRequest = [this](const std::string& target) {
      if (target == watchedTarget) watchedRequested = true;
    };
  }

  // Creates and shows the window and runs its start-up steps.
  void Create() {
    CreateWithoutStartUp();
    window->OnMainWindowCreated();
  }
  void CreateWithoutStartUp() {
    window = std::make_unique<MainWindow>(MainWindowParts{
        state, fetcher, *versionService, dialogs, hooks.Hooks(), ProgramFolder(), ProductLinks{},
        WizardTimings{8000, 50}, keywordSite, updateSettings, dataFolder, filters});
    window->show();
  }

  QString ProgramFolder() const { return QString::fromStdString(folder.path().string()); }
  std::filesystem::path ProjectRoot() const { return folder.path() / "工程项目"; }

  DownloadPage& page() const { return *window->downloadPage(); }
  QAction* button(int index) const { return page().action(index); }
  bool enabled(int index) const { return button(index)->isEnabled(); }
  QString status() const { return page().statusLabel()->text(); }
  const TaskListModel& rows() const { return window->taskListModel(); }
  std::vector<QString> Row(int row) const {
    return {rows().Cell(row, 0), rows().Cell(row, 1), rows().Cell(row, 2)};
  }
  // The enabled states of the toolbar buttons 0, 2, 4, 6, 8, 10.
  std::vector<bool> ButtonStates() const {
    std::vector<bool> states;
    for (int index = 0; index <= 10; index += 2) states.push_back(enabled(index));
    return states;
  }
  std::string Url(const std::string& target) const {
    return "http://127.0.0.1:" + std::to_string(site.port()) + target;
  }

  // Creates a task through the wizard as a user would: toolbar, kind page, static page, finish.
  void CreateStaticTask(const QString& name, const QString& address) {
    WhenModalShown([name, address](QWidget* modal) {
      auto* wizard = qobject_cast<NewTaskWizard*>(modal);
      ASSERT_NE(wizard, nullptr);
      wizard->forwardButton(NewTaskWizard::kKindPage)->click();
      wizard->staticNameEdit()->setText(name);
      wizard->staticAddressEdit()->setText(address);
      wizard->forwardButton(NewTaskWizard::kStaticPage)->click();
    });
    button(DownloadPage::Button::kNewTask)->trigger();
  }

  // While the next stage runs: once `target` has been asked for, runs `action` on the window's
  // thread.
  void WhenRequested(const std::string& target, std::function<void()> action) {
    watchedTarget = target;
    watchedRequested = false;
    auto* timer = new QTimer(window.get());
    QObject::connect(timer, &QTimer::timeout, [this, timer, action = std::move(action)] {
      if (!watchedRequested) return;
      timer->stop();
      action();
    });
    timer->start(5);
  }

  TempDir folder;
  // A site to copy; declared before the fetcher, so that the fetcher's kept
  // connections are closed before the server stops.
  SiteServer site;
  AppState state;
  CookieStore cookies;
  PageFetcher fetcher{cookies};
  FakeVersionService service;
  // The service the window asks; the fake one unless a test points it elsewhere.
  VersionService* versionService = &service;
  FakeDialogs dialogs;
  HookRecorder hooks;
  KeywordSiteSettings keywordSite;
  UpdateCheckSettings updateSettings;
  // Receives the project folder; empty: the program folder.
  QString dataFolder;
  // The settings file beside the program, which the wizard's file-type page writes.
  FilterStore filters{folder.path() / "harvanta.ini", {}};
  std::unique_ptr<MainWindow> window;
  std::string watchedTarget;
  std::atomic<bool> watchedRequested{false};
};

}  // namespace harvanta::test
