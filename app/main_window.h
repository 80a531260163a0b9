#pragma once
// The main window "Harvanta": our caption bar, the navigation bar and the
// pages it selects (information, download management, tutorials, the module
// pages and the toolbox), the main menu, the close question and the "立即升级"
// link, and the memory trimming. It is the crawl engine's front end: rows,
// status line, messages, the event pump and the stop command.

#include <QString>
#include <QWidget>
#include <memory>

#include "app/filter_store.h"
#include "app/keyword_lookup.h"
#include "app/new_task_wizard.h"
#include "app/product_links.h"
#include "app/program_hooks.h"
#include "app/update_check.h"
#include "crawler/app_state.h"
#include "crawler/crawl_front_end.h"
#include "crawler/stage_result.h"

class QMenu;
class QPushButton;
class QStackedWidget;
class QTimer;

namespace harvanta {

class CaptionBar;
class Dialogs;
class DownloadPage;
class InfoPage;
class ModulePage;
class NavigationBar;
class PageFetcher;
class TaskListModel;
class ToolboxList;
class TutorialsPage;
class UpdateCheck;
class VersionService;
struct CrawlContext;

// What the window works with; all of it outlives the window.
struct MainWindowParts {
  AppState& state;
  PageFetcher& fetcher;
  VersionService& versionService;
  Dialogs& dialogs;
  ProgramHooks hooks;
  // The folder of the program file, without a trailing "/".
  QString programFolder;
  ProductLinks links;
  WizardTimings wizardTimings;
  // The keyword site the keyword tool asks.
  KeywordSiteSettings keywordSite;
  // What the update check knows of the installation.
  UpdateCheckSettings updateSettings = {};
  // The folder that receives the project folder "工程项目"; empty: the program's folder.
  QString dataFolder = {};
  // The settings that hold the file filter of new tasks.
  FilterStore filters = {};
};

class MainWindow : public QWidget, public CrawlFrontEnd {
  Q_OBJECT

 public:
  // Navigation items, from 1, top to bottom.
  enum Item {
    kInfoItem = 1,
    kDownloadItem = 2,
    kTutorialsItem = 3,
    kSiteGroupItem = 4,
    kSeoItem = 5,
    kToolboxItem = 6,
    kAboutItem = 7,
  };

  explicit MainWindow(MainWindowParts parts);
  ~MainWindow() override;

  // Runs once when the window has been shown: the memory trimming first, then
  // the project root, then the start-up steps of the update check.
  void OnMainWindowCreated();

  // One handler for all toolbar buttons; `buttonIndex` counts separators.
  void ToolbarCommand(int buttonIndex);
  void NavigationItemClicked(int itemNumber);
  // The close question; true when the window may close (the program then ends).
  bool MayCloseMainWindow();
  // Ends the program at once (exit code 0): stops a running stage, hides the
  // windows and hands over to ProgramHooks::endProgram.
  void EndProgram();
  // Runs entry `entry` (ToolboxList::Entry, from 1) of the toolbox list.
  void ToolboxEntryActivated(int entry);

  // CrawlFrontEnd.
  void AppendRow(int row, std::string_view title, std::string_view address,
                 std::string_view stateText) override;
  void SetRowState(int row, std::string_view stateText) override;
  void ShowStatus(std::string_view text) override;
  void ShowDownloadProgress(const DownloadProgress& progress) override;
  void ShowMessage(std::string_view text) override;
  void DeliverPendingEvents() override;
  void StopTask() override;

  bool stageRunning() const { return stageRunning_; }
  bool ending() const { return ending_; }

  // Parts of the window, for the program's own wiring and for tests.
  CaptionBar* captionBar() const { return captionBar_; }
  NavigationBar* navigationBar() const { return navigation_; }
  QStackedWidget* pages() const { return pages_; }
  InfoPage* infoPage() const { return infoPage_; }
  DownloadPage* downloadPage() const { return downloadPage_; }
  TutorialsPage* tutorialsPage() const { return tutorialsPage_; }
  ModulePage* modulePage(int itemNumber) const;
  ToolboxList* toolboxList() const { return toolbox_; }
  // The module button of the site-group or SEO page (navigation item 4 or 5), or null.
  QPushButton* moduleButton(int itemNumber) const;
  // The trim timer; null before OnMainWindowCreated.
  QTimer* trimTimer() const { return trimTimer_; }
  TaskListModel& taskListModel() const { return *taskList_; }
  QMenu* mainMenu() const { return menu_; }
  QPushButton* upgradeLink() const { return upgradeLink_; }
  UpdateCheck& updateCheck() const { return *updateCheck_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QWidget* BuildBody();
  QWidget* BuildFooter(QWidget* parent);
  void BuildMenu();
  void OpenNewTaskWizard();
  void ShowAboutWindow(bool modal);
  void OpenKeywordTool();
  void StartTool(const char* relativePath);
  void OpenHelpPage(const QString& address);
  void RunStage(StageResult (*stage)(CrawlContext&));
  void SetButtonEnabled(int buttonIndex, bool enabled);
  void ShowStopTaskStates();

  AppState& state_;
  PageFetcher& fetcher_;
  Dialogs& dialogs_;
  ProgramHooks hooks_;
  QString programFolder_;
  QString dataFolder_;
  ProductLinks links_;
  WizardTimings wizardTimings_;
  KeywordSiteSettings keywordSite_;
  FilterStore filters_;

  TaskListModel* taskList_;
  CaptionBar* captionBar_ = nullptr;
  NavigationBar* navigation_ = nullptr;
  QStackedWidget* pages_ = nullptr;
  InfoPage* infoPage_ = nullptr;
  DownloadPage* downloadPage_ = nullptr;
  TutorialsPage* tutorialsPage_ = nullptr;
  ModulePage* modulePages_[3] = {};
  ToolboxList* toolbox_ = nullptr;
  QPushButton* moduleButtons_[2] = {};
  QTimer* trimTimer_ = nullptr;
  QMenu* menu_ = nullptr;
  QPushButton* upgradeLink_ = nullptr;
  std::unique_ptr<UpdateCheck> updateCheck_;

  bool stageRunning_ = false;
  bool ending_ = false;
};

}  // namespace harvanta
