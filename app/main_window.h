#pragma once
// The main window "Harvanta": our caption bar, the navigation bar and the
// pages it selects (information, download management, tutorials, the module
// pages and the toolbox), the main menu, the close question and the "立即升级"
// link, and the memory trimming. It is the crawl engine's front end: rows,
// status line, messages, the event pump and the stop command.
//
// The task list starts with the tasks kept in the project folder, the newest
// first; tasks created in this run join them. The toolbar's analysis and
// download act on the selected task row, or else on the current task (the one
// last created or run); the task menu of a task row continues, updates or
// removes that task.

#include <QString>
#include <QWidget>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/filter_store.h"
#include "app/kept_tasks.h"
#include "app/keyword_lookup.h"
#include "app/new_task_wizard.h"
#include "app/product_links.h"
#include "app/program_hooks.h"
#include "app/update_check.h"
#include "crawler/app_state.h"
#include "crawler/crawl_front_end.h"
#include "crawler/stage_result.h"
#include "crawler/task_record.h"

class QAction;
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

  // The task commands of the task menu, for the task of task-list row `row`
  // (nothing happens for a row that is no task's, or while a stage runs).
  // Continue: the download goes on from where it was (its analysis is run
  // first when it never finished). Update: analysis and download ask only for
  // what changed. Remove: asks whether the task's folder goes too (default:
  // no); kept files lose only the task's record, so the task is not listed again.
  void ContinueTask(int row);
  void UpdateTask(int row);
  void RemoveTask(int row);
  // Pops up the task menu for task-list row `row` at `globalPos`; false when
  // the row is no task's.
  bool ShowTaskMenu(int row, QPoint globalPos);
  // The task row the toolbar's analysis and download act on: the selected
  // task row, else the current task's; -1 for none.
  int TargetTaskRow() const;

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
  // The task menu; its entries act on the row it was last shown for.
  QMenu* taskMenu() const { return taskMenu_; }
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
  void BuildTaskMenu();
  void SetButtonEnabled(int buttonIndex, bool enabled);

  // A task of the task list: what running it again needs, and how far it got.
  struct ListedTask : TaskSummary {
    bool recorded = false;  // its folder holds a task record
    int row = -1;
  };
  // What a run of a task does: one toolbar stage, or a task-menu command.
  enum class Step { Analyse, Download, Continue, Update };

  void ListKeptTasks();
  // Around the wizard: the current task's options stay with it, and a new task
  // starts from the program's settings; then the new task joins the list.
  void BeginNewTask();
  void NoteCreatedTask(int row);
  int TaskAtRow(int row) const;
  int TargetTask() const;
  std::filesystem::path FolderOf(const ListedTask& task) const;
  void MakeCurrent(int task);
  void RunTask(int task, Step step);
  void ShowTaskStates(int task, const std::optional<StageResult>& analysis,
                      const std::optional<StageResult>& download);
  bool HasFileList(const ListedTask& task) const;
  void UpdateToolbarStates();
  void DropTaskRows(const std::filesystem::path& folder);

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
  QMenu* taskMenu_ = nullptr;
  // The task menu's entries that need the task's record: continue and update.
  QAction* continueAction_ = nullptr;
  QAction* updateAction_ = nullptr;
  QAction* removeAction_ = nullptr;
  int taskMenuRow_ = -1;
  std::unique_ptr<UpdateCheck> updateCheck_;

  std::vector<ListedTask> tasks_;
  // Index into tasks_ of the task AppState holds; -1 for none.
  int currentTask_ = -1;
  // The folder of the task whose analysis AppState's lists hold; empty for none.
  std::filesystem::path analysedFolder_;
  // The options the program's settings give a new task.
  TaskOptions defaultOptions_;
  // The stop command stays available after a stage ended, as the toolbar's states have it.
  bool stopAvailable_ = false;

  bool stageRunning_ = false;
  bool ending_ = false;
};

}  // namespace harvanta
