#pragma once
// A main window over a fresh program folder, with recording stand-ins for
// the message boxes, the version service and the program's hooks.

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <filesystem>
#include <memory>

#include "app/download_page.h"
#include "app/main_window.h"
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
};

}  // namespace harvanta::test
