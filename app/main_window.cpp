#include "app/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSizeGrip>
#include <QStackedWidget>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

#include "app/about_window.h"
#include "app/dialogs.h"
#include "app/download_page.h"
#include "app/engine_text.h"
#include "app/info_page.h"
#include "app/kept_tasks.h"
#include "app/keyword_tool_window.h"
#include "app/memory_trimming.h"
#include "app/module_page.h"
#include "app/task_list_model.h"
#include "app/toolbox_list.h"
#include "app/tutorials_page.h"
#include "app/update_check.h"
#include "app/window_texts.h"
#include "crawler/analysis.h"
#include "crawler/crawl_context.h"
#include "crawler/crawl_texts.h"
#include "crawler/download.h"
#include "crawler/local_disk.h"
#include "http/page_fetcher.h"
#include "ui/caption_bar.h"
#include "ui/link_button.h"
#include "ui/navigation_bar.h"
#include "ui/pictures.h"
#include "ui/skinned_window.h"

namespace harvanta {

MainWindow::MainWindow(MainWindowParts parts)
    : state_(parts.state),
      fetcher_(parts.fetcher),
      dialogs_(parts.dialogs),
      hooks_(std::move(parts.hooks)),
      programFolder_(std::move(parts.programFolder)),
      dataFolder_(parts.dataFolder.isEmpty() ? programFolder_ : std::move(parts.dataFolder)),
      links_(std::move(parts.links)),
      wizardTimings_(parts.wizardTimings),
      keywordSite_(std::move(parts.keywordSite)),
      filters_(std::move(parts.filters)),
      defaultOptions_(state_.options) {
  setObjectName("mainWindow");
  setWindowTitle(QString::fromUtf8(texts::kProgramTitle));
  setWindowIcon(ProgramIcon());
  taskList_ = new TaskListModel(this);

  captionBar_ = ApplySkin(this, BuildBody(),
                          CaptionButton::Help | CaptionButton::Menu | CaptionButton::Minimise |
                              CaptionButton::Maximise | CaptionButton::Close);
  BuildMenu();
  BuildTaskMenu();
  connect(captionBar_, &CaptionBar::menuRequested, this, [this](QPoint at) { menu_->popup(at); });
  connect(captionBar_, &CaptionBar::helpRequested, this, [this] { OpenHelpPage(links_.help); });

  UpdateCheck::Actions actions;
  actions.startUpdater = [this](const QString& offeredVersion) {
    if (hooks_.startUpdater) hooks_.startUpdater(offeredVersion);
  };
  actions.endProgram = [this] { EndProgram(); };
  updateCheck_ = std::make_unique<UpdateCheck>(*infoPage_, parts.versionService, dialogs_, this,
                                               std::move(actions), parts.updateSettings);
  connect(infoPage_, &InfoPage::refreshAnnouncementRequested, this,
          [this] { updateCheck_->RefreshAnnouncement(); });
  connect(upgradeLink_, &QPushButton::clicked, this, [this] { updateCheck_->ManualCheck(); });

  // A program that is ending does not wait for a transfer to finish.
  fetcher_.SetStopCheck([this] { return ending_; });
  resize(1000, 660);
  // Never so small that the navigation bar has to cut an entry off.
  setMinimumSize(860, std::max(580, minimumSizeHint().height()));
  NavigationItemClicked(kInfoItem);
}

MainWindow::~MainWindow() {
  fetcher_.SetStopCheck({});
}

QWidget* MainWindow::BuildBody() {
  auto* body = new QWidget;
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);

  navigation_ = new NavigationBar(body);
  const struct {
    const char* caption;
    Picture glyph;
  } items[] = {
      {"软件首页", Picture::NavHome},  {"下载管理", Picture::NavDownload},
      {"视频教程", Picture::NavVideo}, {"站群系统", Picture::NavSiteGroup},
      {"SEO 优化", Picture::NavSeo},   {"百宝箱", Picture::NavToolbox},
      {"关于我们", Picture::NavAbout},
  };
  for (const auto& item : items) navigation_->AddItem(QString::fromUtf8(item.caption), item.glyph);
  connect(navigation_, &NavigationBar::itemClicked, this, &MainWindow::NavigationItemClicked);
  row->addWidget(navigation_);

  pages_ = new QStackedWidget(body);
  pages_->setObjectName("pages");
  pages_->setAccessibleName(QStringLiteral("选择夹1"));
  infoPage_ = new InfoPage(pages_);
  downloadPage_ = new DownloadPage(*taskList_, pages_);
  connect(downloadPage_, &DownloadPage::toolbarCommand, this, &MainWindow::ToolbarCommand);
  QTreeView* list = downloadPage_->taskList();
  list->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(list, &QWidget::customContextMenuRequested, this, [this, list](QPoint at) {
    ShowTaskMenu(list->indexAt(at).row(), list->viewport()->mapToGlobal(at));
  });
  // Which task the toolbar acts on follows the selection.
  connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { UpdateToolbarStates(); });
  tutorialsPage_ = new TutorialsPage(links_, dialogs_, hooks_.openUrl, pages_);
  modulePages_[0] = new ModulePage(
      QStringLiteral("站群系统"),
      QStringLiteral("集中管理多个网站：批量建站、统一更新内容与模板，让站点群协同运作。"),
      Picture::NavSiteGroup, pages_);
  moduleButtons_[0] = modulePages_[0]->AddModuleOffer(
      {QStringLiteral("批量创建与管理站点"), QStringLiteral("统一更新内容与模板"),
       QStringLiteral("站点之间自动互链"), QStringLiteral("集中查看各站运行状态")},
      QStringLiteral("站群模块需要单独下载，下载完成后重新启动软件即可使用。"),
      QString::fromUtf8(texts::kSiteGroupModuleButton));
  modulePages_[1] = new ModulePage(
      QStringLiteral("SEO 优化"),
      QStringLiteral("关键字分析、收录与排名观察，帮助网站在搜索引擎中获得更好的表现。"),
      Picture::NavSeo, pages_);
  moduleButtons_[1] = modulePages_[1]->AddModuleOffer(
      {QStringLiteral("关键字排名跟踪"), QStringLiteral("收录情况查询"),
       QStringLiteral("外链与内链分析"), QStringLiteral("页面优化建议")},
      QStringLiteral("SEO 模块需要单独下载，下载完成后重新启动软件即可使用。"),
      QString::fromUtf8(texts::kSeoModuleButton));
  for (QPushButton* button : moduleButtons_) {
    connect(button, &QPushButton::clicked, this, [this] {
      dialogs_.ShowInformation(this, QString::fromUtf8(texts::kModuleDownloadFailed));
    });
  }
  modulePages_[2] = new ModulePage(QStringLiteral("百宝箱"),
                                   QStringLiteral("常用的网站工具集中在这里，双击即可打开。"),
                                   Picture::NavToolbox, pages_);
  toolbox_ = new ToolboxList(modulePages_[2]);
  modulePages_[2]->content()->addWidget(toolbox_, 1);
  connect(toolbox_, &ToolboxList::entryActivated, this, &MainWindow::ToolboxEntryActivated);
  for (QWidget* page :
       std::initializer_list<QWidget*>{infoPage_, downloadPage_, tutorialsPage_, modulePages_[0],
                                       modulePages_[1], modulePages_[2]}) {
    pages_->addWidget(page);
  }
  row->addWidget(pages_, 1);
  layout->addLayout(row, 1);
  layout->addWidget(BuildFooter(body));
  return body;
}

QWidget* MainWindow::BuildFooter(QWidget* parent) {
  auto* footer = new QWidget(parent);
  footer->setObjectName("footer");
  footer->setAttribute(Qt::WA_StyledBackground);
  auto* layout = new QHBoxLayout(footer);
  layout->setContentsMargins(12, 4, 0, 0);
  layout->setSpacing(10);
  auto* version = new QLabel(QStringLiteral("版本 V") + QString::fromUtf8(texts::kVersion), footer);
  version->setProperty("muted", true);
  layout->addWidget(version);
  layout->addStretch(1);
  upgradeLink_ = MakeLinkButton(QStringLiteral("立即升级"), footer);
  upgradeLink_->setObjectName("upgradeLink");
  layout->addWidget(upgradeLink_);
  layout->addSpacing(6);
  layout->addWidget(new QSizeGrip(footer), 0, Qt::AlignBottom | Qt::AlignRight);
  footer->setFixedHeight(28);
  return footer;
}

void MainWindow::BuildMenu() {
  menu_ = new QMenu(this);
  menu_->setObjectName("mainMenu");
  menu_->addAction(QStringLiteral("在线更新"), this, [this] { updateCheck_->ManualCheck(); });
  menu_->addAction(QStringLiteral("关于我们"), this, [this] { ShowAboutWindow(false); });
  menu_->addAction(QStringLiteral("在线帮助文档"), this, [this] { OpenHelpPage(links_.help); });
  menu_->addAction(QStringLiteral("官方网站"), this, [this] { OpenHelpPage(links_.home); });
  menu_->addAction(QStringLiteral("交流论坛"), this, [this] { OpenHelpPage(links_.forum); });
  menu_->addSeparator();
  menu_->addAction(QStringLiteral("退出"), this, [this] { EndProgram(); });
}

void MainWindow::BuildTaskMenu() {
  taskMenu_ = new QMenu(this);
  taskMenu_->setObjectName("taskMenu");
  continueAction_ = taskMenu_->addAction(QString::fromUtf8(texts::kContinueTask), this,
                                         [this] { ContinueTask(taskMenuRow_); });
  updateAction_ = taskMenu_->addAction(QString::fromUtf8(texts::kUpdateTask), this,
                                       [this] { UpdateTask(taskMenuRow_); });
  taskMenu_->addSeparator();
  removeAction_ = taskMenu_->addAction(QString::fromUtf8(texts::kRemoveTask), this,
                                       [this] { RemoveTask(taskMenuRow_); });
}

ModulePage* MainWindow::modulePage(int itemNumber) const {
  if (itemNumber < kSiteGroupItem || itemNumber > kToolboxItem) return nullptr;
  return modulePages_[itemNumber - kSiteGroupItem];
}

QPushButton* MainWindow::moduleButton(int itemNumber) const {
  if (itemNumber != kSiteGroupItem && itemNumber != kSeoItem) return nullptr;
  return moduleButtons_[itemNumber - kSiteGroupItem];
}

void MainWindow::OnMainWindowCreated() {
  // Memory trimming: every three seconds, and whenever the program loses the activation.
  trimTimer_ = StartTrimTimer(this, hooks_.trimMemory);
  FlushWhenDeactivated(this, hooks_.trimMemory);
  // A folder path, as the file system spells it (UTF-8), which the engine keeps unchanged.
  state_.projectRoot = ProjectRootIn(QFile::encodeName(dataFolder_).toStdString());
  state_.projectFolder = state_.projectRoot;
  ListKeptTasks();
  updateCheck_->RunStartupSteps();
}

void MainWindow::ListKeptTasks() {
  CrawlContext context{state_, fetcher_, *this};
  for (TaskSummary& kept : FindKeptTasks(state_.projectRoot)) {
    const int row = AppendTaskRow(context, kept.kind, kept.startUrl,
                                  TaskStateText(kept.analysis, kept.download));
    tasks_.push_back(ListedTask{std::move(kept), /*recorded=*/true, row});
  }
  taskList_->ShowPendingRows();
}

void MainWindow::NavigationItemClicked(int itemNumber) {
  if (itemNumber == kAboutItem) {
    ShowAboutWindow(true);
    return;
  }
  if (itemNumber < kInfoItem || itemNumber > kToolboxItem) return;
  pages_->setCurrentIndex(itemNumber - 1);
  navigation_->SetCurrent(itemNumber);
}

void MainWindow::ShowAboutWindow(bool modal) {
  if (modal) {
    AboutWindow about(this);
    about.exec();
    return;
  }
  auto* about = new AboutWindow(this);
  about->setAttribute(Qt::WA_DeleteOnClose);
  about->setModal(false);
  about->show();
}

void MainWindow::ToolboxEntryActivated(int entry) {
  switch (entry) {
    case ToolboxList::kKeywordTool:
      OpenKeywordTool();
      break;
    case ToolboxList::kTrafficMonitor:
      dialogs_.ShowInformation(this, QString::fromUtf8(texts::kComponentComing));
      break;
    case ToolboxList::kDownloadManager:
      NavigationItemClicked(kDownloadItem);
      break;
    case ToolboxList::kSettings:
      dialogs_.ShowInformation(this, QString::fromUtf8(texts::kNoSettingsNeeded));
      break;
    case ToolboxList::kSeoTasks:
    case ToolboxList::kSeoTraffic:
      dialogs_.ShowInformation(this, QString::fromUtf8(texts::kUpgradeForComponent));
      break;
    case ToolboxList::kPageEditor:
      StartTool(texts::kPageEditorPath);
      break;
    case ToolboxList::kSiteScreenshot:
      StartTool(texts::kScreenshotToolPath);
      break;
    default:
      break;
  }
}

void MainWindow::OpenKeywordTool() {
  KeywordToolWindow tool(keywordSite_.searchAddress, this);
  tool.exec();
}

void MainWindow::StartTool(const char* relativePath) {
  if (hooks_.startTool) hooks_.startTool(QString::fromUtf8(relativePath));
}

void MainWindow::OpenHelpPage(const QString& address) {
  if (hooks_.openUrl) hooks_.openUrl(QUrl(address));
}

void MainWindow::ToolbarCommand(int buttonIndex) {
  switch (buttonIndex) {
    case DownloadPage::kNewTask:
      OpenNewTaskWizard();
      break;
    case DownloadPage::kAnalyse:
      RunTask(TargetTask(), Step::Analyse);
      break;
    case DownloadPage::kDownload:
      RunTask(TargetTask(), Step::Download);
      break;
    case DownloadPage::kStop:
      StopTask();
      break;
    case DownloadPage::kOpenFolder:
      if (hooks_.openUrl) {
        const std::filesystem::path folder = DiskPathOf(state_.projectFolder);
        hooks_.openUrl(QUrl::fromLocalFile(QString::fromStdString(folder.string())));
      }
      break;
    case DownloadPage::kTutorial:
      OpenHelpPage(links_.help);
      break;
    default:
      break;
  }
}

void MainWindow::OpenNewTaskWizard() {
  if (stageRunning_) return;
  NewTaskWizard wizard(dialogs_, links_, hooks_.openUrl, filters_, wizardTimings_, this);
  if (wizard.exec() != QDialog::Accepted || !wizard.createdTask()) return;
  const NewTask& task = *wizard.createdTask();
  BeginNewTask();
  state_.startUrl = ToEngineText(task.startUrl);
  state_.taskName = ToEngineText(task.taskName);
  // The task's page chose how it is copied; the transfer settings stay as the settings file
  // set them, and the file filter is the one stored last (page 2 of the wizard).
  TaskOptions options = task.options;
  options.connections = state_.options.connections;
  options.wait = state_.options.wait;
  options.filter = filters_.Read();
  state_.options = std::move(options);
  state_.taskKind = ToEngineText(task.rowTitle);
  CrawlContext context{state_, fetcher_, *this};
  NoteCreatedTask(
      AppendTaskRow(context, ToEngineText(task.rowTitle), state_.startUrl, Texts().stateWaiting));
  ShowStatus({});
}

void MainWindow::BeginNewTask() {
  if (currentTask_ >= 0) tasks_[static_cast<size_t>(currentTask_)].options = state_.options;
  currentTask_ = -1;
  state_.options = defaultOptions_;
}

void MainWindow::NoteCreatedTask(int row) {
  ListedTask task;
  task.kind = state_.taskKind.empty() ? Texts().rowStaticTask : state_.taskKind;
  task.name = state_.taskName;
  task.startUrl = state_.startUrl;
  task.options = state_.options;
  task.row = row;
  tasks_.push_back(std::move(task));
  currentTask_ = static_cast<int>(tasks_.size()) - 1;
  // The new task's row is selected, so that the toolbar acts on it.
  taskList_->ShowPendingRows();
  QTreeView* list = downloadPage_->taskList();
  list->selectionModel()->setCurrentIndex(
      taskList_->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  UpdateToolbarStates();
}

int MainWindow::TaskAtRow(int row) const {
  for (size_t i = 0; i < tasks_.size(); ++i) {
    if (tasks_[i].row == row) return static_cast<int>(i);
  }
  return -1;
}

int MainWindow::TargetTask() const {
  const QModelIndexList selected = downloadPage_->taskList()->selectionModel()->selectedRows();
  if (!selected.isEmpty()) {
    const int task = TaskAtRow(selected.first().row());
    if (task >= 0) return task;
  }
  return currentTask_;
}

int MainWindow::TargetTaskRow() const {
  const int task = TargetTask();
  return task < 0 ? -1 : tasks_[static_cast<size_t>(task)].row;
}

std::filesystem::path MainWindow::FolderOf(const ListedTask& task) const {
  return TaskFolderOf(state_.projectRoot, task.name);
}

void MainWindow::MakeCurrent(int task) {
  if (task == currentTask_) return;
  // AppState holds the current task; what changed in it while it was current stays with it.
  if (currentTask_ >= 0) tasks_[static_cast<size_t>(currentTask_)].options = state_.options;
  currentTask_ = task;
  const ListedTask& listed = tasks_[static_cast<size_t>(task)];
  state_.taskKind = listed.kind;
  state_.taskName = listed.name;
  state_.startUrl = listed.startUrl;
  state_.options = listed.options;
}

void MainWindow::ContinueTask(int row) {
  taskMenu_->hide();
  RunTask(TaskAtRow(row), Step::Continue);
}

void MainWindow::UpdateTask(int row) {
  taskMenu_->hide();
  RunTask(TaskAtRow(row), Step::Update);
}

void MainWindow::RunTask(int task, Step step) {
  if (stageRunning_ || ending_) return;
  const bool forTask = task >= 0;
  // The toolbar acts on the current task when none is chosen; the task menu needs a task.
  if (!forTask && (step == Step::Continue || step == Step::Update)) return;
  if (forTask) MakeCurrent(task);
  const std::filesystem::path folder = forTask ? FolderOf(tasks_[static_cast<size_t>(task)]) : "";
  // A download needs the task's file list: from this run's analysis of it, or from its record.
  std::optional<TaskRecord> record;
  if (forTask &&
      (step == Step::Continue || (step == Step::Download && analysedFolder_ != folder))) {
    record = ReadTaskRecord(folder);
    if (!record) return;
  }

  // While a stage runs only the stop command and the harmless ones stay available.
  stageRunning_ = true;
  for (int button : {DownloadPage::kNewTask, DownloadPage::kAnalyse, DownloadPage::kDownload}) {
    SetButtonEnabled(button, false);
  }
  SetButtonEnabled(DownloadPage::kStop, true);
  state_.mode = step == Step::Continue ? RunMode::Continue
                : step == Step::Update ? RunMode::Update
                                       : RunMode::Fresh;
  CrawlContext context{state_, fetcher_, *this};
  std::optional<StageResult> analysis;
  std::optional<StageResult> download;
  const bool takeUpRecord = step == Step::Download ||
                            (step == Step::Continue && record->analysis == StageState::Finished);
  if (record && takeUpRecord) {
    LoadAnalysedTask(state_, *record);
    analysedFolder_ = folder;
  } else if (step != Step::Download) {
    analysis = StartAnalysis(context);
    analysedFolder_ = folder;
  }
  // Continue and update go on to the download once the analysis has finished.
  const bool downloadNow =
      step == Step::Download ||
      (step != Step::Analyse && (!analysis || analysis->end == StageEnd::Finished));
  if (downloadNow && !ending_) download = StartDownload(context);
  state_.mode = RunMode::Fresh;
  stageRunning_ = false;
  taskList_->ShowPendingRows();
  if (ending_) return;

  if (forTask) ShowTaskStates(task, analysis, download);
  // The stop command stays available after a stage that ran, as it did before; a start
  // address that could not be opened leaves nothing to stop or download.
  const StageResult& last = download ? *download : *analysis;
  stopAvailable_ = last.end != StageEnd::StartFailed;
  UpdateToolbarStates();
}

void MainWindow::ShowTaskStates(int task, const std::optional<StageResult>& analysis,
                                const std::optional<StageResult>& download) {
  ListedTask& ran = tasks_[static_cast<size_t>(task)];
  // The record tells what a restart would show; a task that could write nothing has none.
  const std::filesystem::path folder = FolderOf(ran);
  if (std::optional<TaskRecord> record = ReadTaskSummary(folder)) {
    ran.analysis = record->analysis;
    ran.download = record->download;
    ran.recorded = true;
  } else {
    if (analysis) ran.analysis = StageStateOf(analysis->end);
    if (download) ran.download = StageStateOf(download->end);
    ran.recorded = false;
  }
  // Every row of the same folder shows the same task.
  for (ListedTask& other : tasks_) {
    if (&other != &ran && FolderOf(other) != folder) continue;
    other.analysis = ran.analysis;
    other.download = ran.download;
    other.recorded = ran.recorded;
    SetRowState(other.row, TaskStateText(other.analysis, other.download));
  }
}

bool MainWindow::HasFileList(const ListedTask& task) const {
  // A stopped analysis leaves the files it had found, which may be downloaded.
  if (task.analysis != StageState::Finished && task.analysis != StageState::Stopped) return false;
  return task.recorded || analysedFolder_ == FolderOf(task);
}

void MainWindow::UpdateToolbarStates() {
  if (stageRunning_ || ending_) return;
  const int task = TargetTask();
  SetButtonEnabled(DownloadPage::kNewTask, true);
  SetButtonEnabled(DownloadPage::kAnalyse, true);
  SetButtonEnabled(DownloadPage::kDownload,
                   task >= 0 && HasFileList(tasks_[static_cast<size_t>(task)]));
  SetButtonEnabled(DownloadPage::kStop, stopAvailable_);
}

bool MainWindow::ShowTaskMenu(int row, QPoint globalPos) {
  const int task = TaskAtRow(row);
  if (task < 0) return false;
  taskMenuRow_ = row;
  const bool idle = !stageRunning_ && !ending_;
  // Continuing and updating start from what the task's record holds.
  const bool recorded = tasks_[static_cast<size_t>(task)].recorded;
  continueAction_->setEnabled(idle && recorded);
  updateAction_->setEnabled(idle && recorded);
  removeAction_->setEnabled(idle);
  taskMenu_->popup(globalPos);
  return true;
}

void MainWindow::RemoveTask(int row) {
  const int task = TaskAtRow(row);
  if (task < 0 || stageRunning_ || ending_) return;
  taskMenu_->hide();
  const ListedTask& listed = tasks_[static_cast<size_t>(task)];
  const std::filesystem::path folder = FolderOf(listed);
  const QString question = QString::fromUtf8(texts::kRemoveTaskQuestion)
                               .arg(FromEngineText(listed.name),
                                    QFile::decodeName(QByteArray::fromStdString(folder.string())));
  const Dialogs::Answer answer = dialogs_.AskYesNoCancel(
      this, QString::fromUtf8(texts::kRemoveTask), question, Dialogs::Answer::No);
  if (answer == Dialogs::Answer::Cancel) return;
  if (answer == Dialogs::Answer::Yes) {
    const RemoveOutcome outcome = DeleteTaskFolder(state_.projectRoot, listed.name);
    if (outcome == RemoveOutcome::Refused) {
      dialogs_.ShowInformation(this, QString::fromUtf8(texts::kTaskFolderRefused));
      return;
    }
    if (outcome == RemoveOutcome::Failed) {
      dialogs_.ShowInformation(this, QString::fromUtf8(texts::kTaskFolderNotDeleted));
      return;
    }
  } else if (ForgetTask(state_.projectRoot, listed.name) == RemoveOutcome::Failed) {
    // A folder outside the project root holds no record of ours: there is nothing to forget.
    dialogs_.ShowInformation(this, QString::fromUtf8(texts::kTaskRecordNotDeleted));
    return;
  }
  DropTaskRows(folder);
  UpdateToolbarStates();
}

void MainWindow::DropTaskRows(const std::filesystem::path& folder) {
  // Every task row of the folder goes, the last first, and the rows below move up.
  for (int i = static_cast<int>(tasks_.size()) - 1; i >= 0; --i) {
    if (FolderOf(tasks_[static_cast<size_t>(i)]) != folder) continue;
    const int row = tasks_[static_cast<size_t>(i)].row;
    taskList_->RemoveRow(row);
    --state_.nextRow;
    for (ListedTask& other : tasks_) {
      if (other.row > row) --other.row;
    }
    tasks_.erase(tasks_.begin() + i);
    if (currentTask_ == i) {
      // No task is current any more: AppState forgets it.
      currentTask_ = -1;
      state_.taskKind.clear();
      state_.taskName.clear();
      state_.startUrl.clear();
      state_.options = defaultOptions_;
      state_.projectFolder = state_.projectRoot;
    } else if (currentTask_ > i) {
      --currentTask_;
    }
  }
  if (analysedFolder_ == folder) analysedFolder_.clear();
}

void MainWindow::StopTask() {
  // Only the flag: a running stage sees it at its next step; when nothing runs it is harmless.
  state_.stopRequested = 1;
}

void MainWindow::SetButtonEnabled(int buttonIndex, bool enabled) {
  if (QAction* action = downloadPage_->action(buttonIndex)) action->setEnabled(enabled);
}

void MainWindow::AppendRow(int, std::string_view title, std::string_view address,
                           std::string_view stateText) {
  taskList_->AppendRow(FromEngineText(title), FromEngineAddress(address),
                       FromEngineText(stateText));
}

void MainWindow::SetRowState(int row, std::string_view stateText) {
  taskList_->SetRowState(row, FromEngineText(stateText));
}

void MainWindow::ShowStatus(std::string_view text) {
  downloadPage_->statusLabel()->setText(FromEngineText(text));
}

void MainWindow::ShowDownloadProgress(const DownloadProgress& progress) {
  ShowStatus(DownloadStatusLine(progress));
}

void MainWindow::ShowMessage(std::string_view text) {
  if (ending_) return;
  dialogs_.ShowInformation(this, FromEngineText(text));
}

void MainWindow::DeliverPendingEvents() {
  QCoreApplication::processEvents();
}

bool MainWindow::MayCloseMainWindow() {
  return dialogs_.AskYesNo(this, QString::fromUtf8(texts::kAskTitle),
                           QString::fromUtf8(texts::kCloseQuestion));
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (ending_) {
    event->accept();
    return;
  }
  if (!MayCloseMainWindow()) {
    event->ignore();
    return;
  }
  event->accept();
  EndProgram();
}

void MainWindow::EndProgram() {
  if (ending_) return;
  ending_ = true;
  // A running stage sees the stop flag at its next step and unwinds quietly.
  state_.stopRequested = 1;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window != this && window->isVisible() && window->parentWidget() == this) window->hide();
  }
  hide();
  if (hooks_.endProgram) hooks_.endProgram(0);
}

}  // namespace harvanta
