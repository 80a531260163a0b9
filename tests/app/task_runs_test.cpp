// Tasks over several runs of the program: the task list lists the tasks kept in the project
// folder after a restart, any task of the list can be analysed, downloaded, continued or updated
// again, and a task can be removed from the list with or without its folder.
#include <gtest/gtest.h>

#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <atomic>
#include <ctime>

#include "app/kept_tasks.h"
#include "app/main_window.h"
#include "crawler/task_record.h"
#include "platform/code_page.h"
#include "tests/app/window_fixture.h"

namespace harvanta {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Button = DownloadPage::Button;
using Texts = std::vector<QString>;
using Answer = Dialogs::Answer;
using States = std::vector<bool>;

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

class TaskRunsTest : public test::WindowFixture {
 protected:
  // Opens the program: a new AppState and its window over the program folder, on the download
  // page.
  void Open() {
    run = std::make_unique<AppState>();
    window = std::make_unique<MainWindow>(MainWindowParts{
        *run, fetcher, service, dialogs, hooks.Hooks(), ProgramFolder(), ProductLinks{},
        WizardTimings{8000, 50}, keywordSite, updateSettings, dataFolder});
    window->show();
    window->OnMainWindowCreated();
    window->NavigationItemClicked(MainWindow::kDownloadItem);
  }

  // The program ends and starts again over the same program folder: only what is on disk
  // carries over.
  void Restart() {
    window.reset();
    dialogs.messages.clear();
    dialogs.questions.clear();
    Open();
  }

  // The window goes before the AppState it works on.
  void TearDown() override { window.reset(); }

  // The AppState of the program's current run.
  AppState& app() const { return *run; }

  void SelectRow(int row) {
    QTreeView* view = page().taskList();
    view->selectionModel()->setCurrentIndex(
        rows().index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }

  // Right-clicks row `row` of the task list and chooses `entry` of the task menu.
  void ChooseFromTaskMenu(int row, const QString& entry) {
    QTreeView* view = page().taskList();
    const QModelIndex cell = rows().index(row, 1);
    view->scrollTo(cell);
    emit view->customContextMenuRequested(view->visualRect(cell).center());
    QMenu* menu = window->taskMenu();
    ASSERT_TRUE(menu->isVisible()) << "no task menu for row " << row;
    Texts entries;
    QAction* chosen = nullptr;
    for (QAction* action : menu->actions()) {
      entries.push_back(action->isSeparator() ? QStringLiteral("-") : action->text());
      if (action->text() == entry) chosen = action;
    }
    EXPECT_EQ(entries, (Texts{"继续下载", "更新副本", "-", "删除任务"}));
    ASSERT_NE(chosen, nullptr);
    ASSERT_TRUE(chosen->isEnabled()) << entry.toStdString();
    chosen->trigger();
    EXPECT_FALSE(menu->isVisible());
  }

  // The task row whose address is `address`, or -1.
  int RowOf(const std::string& address) const {
    for (int row = 0; row < rows().size(); ++row) {
      if (rows().Cell(row, 1) == Q(address)) return row;
    }
    return -1;
  }

  // What the site was asked for since `from` requests, sorted: files go out on several
  // connections at once and arrive in any order.
  std::vector<std::string> RequestedSince(size_t from) {
    const std::vector<std::string> all = site.requested();
    std::vector<std::string> since(all.begin() + static_cast<std::ptrdiff_t>(from), all.end());
    std::sort(since.begin(), since.end());
    return since;
  }

  // A record for a task of an earlier run, without running it.
  void KeepTask(const std::string& name, const std::string& startUrl, StageState analysis,
                StageState download) {
    TaskRecord record;
    record.kind = Utf8ToGbk("静态任务");
    record.name = name;
    record.startUrl = startUrl;
    record.analysis = analysis;
    record.download = download;
    fs::create_directories(ProjectRoot() / name);
    ASSERT_TRUE(WriteTaskRecord(ProjectRoot() / name, record));
  }

  std::unique_ptr<AppState> run;
};

TEST_F(TaskRunsTest, TwoTasksOfOneRunAreListedAfterARestartAndOneIsContinued) {
  site.Add("/a/", "<img src=\"/a/one.gif\"><img src=\"/a/two.gif\">");
  site.Add("/a/one.gif", "one");
  site.Add("/a/two.gif", "two");
  site.Add("/b/", "<img src=\"/b/f1.gif\"><img src=\"/b/f2.gif\"><img src=\"/b/f3.gif\">");
  site.Add("/b/f1.gif", "first");
  site.Add("/b/f2.gif", "second", 200, 600ms);
  site.Add("/b/f3.gif", "third");
  site.Start();
  Open();

  CreateStaticTask(QStringLiteral("alpha"), Q(Url("/a/")));
  CreateStaticTask(QStringLiteral("beta"), Q(Url("/b/")));
  // Both tasks are analysed in this run: each chosen by its row.
  SelectRow(0);
  button(Button::kAnalyse)->trigger();
  EXPECT_EQ(Row(0)[2], QStringLiteral("分析完毕"));
  EXPECT_EQ(Row(1)[2], QStringLiteral("等待开始"));
  SelectRow(1);
  button(Button::kAnalyse)->trigger();
  EXPECT_EQ(Row(1)[2], QStringLiteral("分析完毕"));
  EXPECT_EQ(app().taskName, "beta");
  ASSERT_EQ(rows().size(), 7);  // two tasks, two files of alpha, three of beta

  // Beta's download is stopped in the middle of its second file.
  app().options.connections = 1;
  dialogs.messages.clear();
  WhenRequested("/b/f2.gif", [this] { button(Button::kStop)->trigger(); });
  button(Button::kDownload)->trigger();
  EXPECT_EQ(dialogs.messages, Texts{"下载任务已经停止！"});
  EXPECT_EQ(Row(1)[2], QStringLiteral("下载未完成"));
  EXPECT_EQ(test::ReadFile(ProjectRoot() / "beta" / "b" / "f1.gif"), "first");
  EXPECT_FALSE(fs::exists(ProjectRoot() / "beta" / "b" / "f3.gif"));
  EXPECT_EQ(app().nextRow, rows().size());

  Restart();
  // The newest first: beta's record was written last.
  ASSERT_EQ(rows().size(), 2);
  EXPECT_EQ(Row(0), (Texts{"静态任务", Q(Url("/b/")), "下载未完成"}));
  EXPECT_EQ(Row(1), (Texts{"静态任务", Q(Url("/a/")), "分析完毕"}));
  EXPECT_EQ(app().nextRow, 2);
  // No task is chosen yet: nothing to download.
  EXPECT_EQ(ButtonStates(), (States{true, true, false, false, true, true}));

  const size_t before = site.requested().size();
  ChooseFromTaskMenu(0, QStringLiteral("继续下载"));
  EXPECT_EQ(dialogs.messages, (Texts{"下载任务已经完成！", "工程项目已经全部完成。"}));
  // The file that had arrived is kept; only the others are fetched, and no page.
  EXPECT_EQ(RequestedSince(before), (std::vector<std::string>{"/b/f2.gif", "/b/f3.gif"}));
  EXPECT_EQ(test::ReadFile(ProjectRoot() / "beta" / "b" / "f1.gif"), "first");
  EXPECT_EQ(test::ReadFile(ProjectRoot() / "beta" / "b" / "f2.gif"), "second");
  EXPECT_EQ(test::ReadFile(ProjectRoot() / "beta" / "b" / "f3.gif"), "third");
  ASSERT_EQ(rows().size(), 4);
  EXPECT_EQ(Row(0)[2], QStringLiteral("下载完毕"));
  EXPECT_EQ(Row(1)[2], QStringLiteral("分析完毕"));
  EXPECT_EQ(Row(2), (Texts{"下载取回", Q(Url("/b/f2.gif")), "下载完毕"}));
  EXPECT_EQ(Row(3), (Texts{"下载取回", Q(Url("/b/f3.gif")), "下载完毕"}));
  EXPECT_EQ(app().nextRow, 4);
  EXPECT_EQ(app().taskName, "beta");
  EXPECT_EQ(app().mode, RunMode::Fresh);  // the next toolbar stage is an ordinary one

  Restart();
  EXPECT_EQ(Row(0), (Texts{"静态任务", Q(Url("/b/")), "下载完毕"}));
  EXPECT_EQ(Row(1), (Texts{"静态任务", Q(Url("/a/")), "分析完毕"}));
}

TEST_F(TaskRunsTest, ATaskOfAnEarlierRunIsDownloadedWhenItsRowIsSelected) {
  site.Add("/", "<img src=\"/p.gif\"><a href=\"/s/z.zip\">z</a>");
  site.Add("/p.gif", "gif");
  site.Add("/s/z.zip", "zip");
  site.Start();
  Open();
  CreateStaticTask(QStringLiteral("site"), Q(Url("/")));
  button(Button::kAnalyse)->trigger();
  // Two more tasks, saved later than the analysed one: an analysis that was cut, and one that
  // never ran.
  KeepTask("cut", "http://127.0.0.1:1/cut", StageState::Running, StageState::NotRun);
  KeepTask("never", "http://127.0.0.1:1/never", StageState::NotRun, StageState::NotRun);
  const std::time_t now = std::time(nullptr);
  test::SetModified(ProjectRoot() / "site" / kTaskRecordName, now - 60);
  test::SetModified(ProjectRoot() / "never" / kTaskRecordName, now - 30);
  test::SetModified(ProjectRoot() / "cut" / kTaskRecordName, now - 10);
  Restart();
  ASSERT_EQ(rows().size(), 3);
  EXPECT_EQ(Row(0), (Texts{"静态任务", "http://127.0.0.1:1/cut", "分析未完成"}));
  EXPECT_EQ(Row(1), (Texts{"静态任务", "http://127.0.0.1:1/never", "等待开始"}));
  EXPECT_EQ(Row(2), (Texts{"静态任务", Q(Url("/")), "分析完毕"}));

  // The download is offered for a task with a file list only.
  for (int row : {0, 1}) {
    SelectRow(row);
    EXPECT_FALSE(enabled(Button::kDownload)) << row;
    EXPECT_TRUE(enabled(Button::kAnalyse)) << row;
  }
  SelectRow(2);
  EXPECT_TRUE(enabled(Button::kDownload));

  const size_t before = site.requested().size();
  button(Button::kDownload)->trigger();
  EXPECT_EQ(dialogs.messages, (Texts{"下载任务已经完成！", "工程项目已经全部完成。"}));
  // The file list came from the record: no page was asked for again.
  EXPECT_EQ(RequestedSince(before), (std::vector<std::string>{"/p.gif", "/s/z.zip"}));
  EXPECT_EQ(test::ReadFile(ProjectRoot() / "site" / "p.gif"), "gif");
  EXPECT_EQ(test::ReadFile(ProjectRoot() / "site" / "s" / "z.zip"), "zip");
  EXPECT_EQ(Row(2)[2], QStringLiteral("下载完毕"));
  EXPECT_EQ(Row(3), (Texts{"下载取回", Q(Url("/p.gif")), "下载完毕"}));
  EXPECT_EQ(app().nextRow, rows().size());
  EXPECT_EQ(app().projectFolder, (ProjectRoot() / "site").string() + "/");
}

TEST_F(TaskRunsTest, EachTaskOfARunIsDownloadedFromItsOwnFileList) {
  site.Add("/a/", "<img src=\"/a/x.gif\">");
  site.Add("/a/x.gif", "ax");
  site.Add("/b/", "<img src=\"/b/y.gif\">");
  site.Add("/b/y.gif", "by");
  site.Start();
  Open();
  CreateStaticTask(QStringLiteral("a"), Q(Url("/a/")));
  button(Button::kAnalyse)->trigger();
  CreateStaticTask(QStringLiteral("b"), Q(Url("/b/")));
  // A new task has not been analysed: nothing of it to download yet.
  EXPECT_FALSE(enabled(Button::kDownload));
  button(Button::kAnalyse)->trigger();
  ASSERT_EQ(rows().size(), 4);  // a, x.gif, b, y.gif

  // The first task, chosen by its row after the second one was analysed.
  SelectRow(0);
  dialogs.messages.clear();
  button(Button::kDownload)->trigger();
  EXPECT_EQ(test::ReadFile(ProjectRoot() / "a" / "a" / "x.gif"), "ax");
  EXPECT_FALSE(fs::exists(ProjectRoot() / "b" / "a"));
  EXPECT_FALSE(fs::exists(ProjectRoot() / "b" / "b" / "y.gif"));
  EXPECT_EQ(Row(0)[2], QStringLiteral("下载完毕"));
  EXPECT_EQ(Row(2)[2], QStringLiteral("分析完毕"));
  EXPECT_EQ(Row(4), (Texts{"下载取回", Q(Url("/a/x.gif")), "下载完毕"}));

  // A file row chosen: the toolbar acts on the current task, the one last run.
  SelectRow(4);
  EXPECT_EQ(window->TargetTaskRow(), 0);
  // The second one is analysed again, from its row.
  SelectRow(2);
  const size_t before = site.requested().size();
  button(Button::kAnalyse)->trigger();
  EXPECT_EQ(RequestedSince(before), (std::vector<std::string>{"/b/"}));
  EXPECT_EQ(app().taskName, "b");
  EXPECT_EQ(Row(2)[2], QStringLiteral("分析完毕"));
  button(Button::kDownload)->trigger();
  EXPECT_EQ(test::ReadFile(ProjectRoot() / "b" / "b" / "y.gif"), "by");
  EXPECT_EQ(app().nextRow, rows().size());
}

TEST_F(TaskRunsTest, AnUpdateFromTheTaskMenuFetchesWhatIsNew) {
  site.Add("/u/", "<img src=\"/u/a.gif\">");
  site.Add("/u/a.gif", "first a");
  site.Start();
  Open();
  CreateStaticTask(QStringLiteral("u"), Q(Url("/u/")));
  button(Button::kAnalyse)->trigger();
  button(Button::kDownload)->trigger();
  site.Add("/u/", "<img src=\"/u/a.gif\"><img src=\"/u/new.gif\">");
  site.Add("/u/a.gif", "second a");
  site.Add("/u/new.gif", "new");

  Restart();
  ASSERT_EQ(rows().size(), 1);
  ChooseFromTaskMenu(0, QStringLiteral("更新副本"));
  // Analysis and download ran as an update: it reports its counts.
  ASSERT_EQ(dialogs.messages.size(), 4u) << dialogs.messages.size();
  EXPECT_EQ(dialogs.messages[0], QStringLiteral("分析任务已经完成，下面开始下载数据！"));
  EXPECT_EQ(dialogs.messages[1], QStringLiteral("下载任务已经完成！"));
  EXPECT_TRUE(dialogs.messages[2].startsWith(QStringLiteral("更新结果：新增 1 个，")))
      << dialogs.messages[2].toStdString();
  EXPECT_EQ(test::ReadFile(ProjectRoot() / "u" / "u" / "a.gif"), "second a");
  EXPECT_EQ(test::ReadFile(ProjectRoot() / "u" / "u" / "new.gif"), "new");
  EXPECT_EQ(Row(0)[2], QStringLiteral("下载完毕"));
  EXPECT_EQ(app().mode, RunMode::Fresh);
}

TEST_F(TaskRunsTest, RemovingATaskAsksAndKeepsTheFilesUnlessTold) {
  site.Start();
  KeepTask("cancelled", Url("/c/"), StageState::Finished, StageState::Finished);
  KeepTask("kept", Url("/k/"), StageState::Finished, StageState::Finished);
  KeepTask("deleted", Url("/d/"), StageState::Finished, StageState::Finished);
  for (const char* name : {"cancelled", "kept", "deleted"}) {
    test::WriteFile(ProjectRoot() / name / "img" / "a.gif", "gif");
  }
  Open();
  CreateStaticTask(QStringLiteral("fresh"), Q(Url("/f/")));
  ASSERT_EQ(rows().size(), 4);
  EXPECT_EQ(app().taskName, "fresh");

  const struct {
    const char* name;
    Answer answer;
    bool listed;       // still in the list, and after a restart
    bool recordStays;  // its record
    bool filesStay;    // its folder and files
  } cases[] = {
      {"cancelled", Answer::Cancel, true, true, true},
      {"kept", Answer::No, false, false, true},
      {"deleted", Answer::Yes, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int row = RowOf(Url("/" + std::string(1, c.name[0]) + "/"));
    ASSERT_GE(row, 0);
    dialogs.questions.clear();
    dialogs.preferredAnswers.clear();
    dialogs.choices = {c.answer};
    const int before = rows().size();
    ChooseFromTaskMenu(row, QStringLiteral("删除任务"));
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_TRUE(dialogs.questions[0].startsWith(QStringLiteral("删除任务|")));
    EXPECT_TRUE(dialogs.questions[0].contains(QString::fromUtf8(c.name)));
    EXPECT_TRUE(
        dialogs.questions[0].contains(QString::fromStdString((ProjectRoot() / c.name).string())));
    // Enter keeps the files.
    EXPECT_EQ(dialogs.preferredAnswers, std::vector<Answer>{Answer::No});
    EXPECT_EQ(rows().size(), before - (c.listed ? 0 : 1));
    EXPECT_EQ(RowOf(Url("/" + std::string(1, c.name[0]) + "/")) >= 0, c.listed);
    EXPECT_EQ(fs::exists(ProjectRoot() / c.name / kTaskRecordName), c.recordStays);
    EXPECT_EQ(fs::exists(ProjectRoot() / c.name / "img" / "a.gif"), c.filesStay);
    EXPECT_EQ(app().nextRow, rows().size());
  }
  EXPECT_TRUE(dialogs.messages.empty());
  // The task of this run stays current and keeps its place at the end.
  EXPECT_EQ(app().taskName, "fresh");
  EXPECT_EQ(Row(rows().size() - 1)[1], Q(Url("/f/")));

  // A task created in this run that never wrote anything: its row goes, and it is no longer the
  // current task.
  dialogs.choices = {Answer::No};
  ChooseFromTaskMenu(rows().size() - 1, QStringLiteral("删除任务"));
  EXPECT_EQ(rows().size(), 1);
  EXPECT_TRUE(app().taskName.empty());
  EXPECT_TRUE(app().startUrl.empty());
  EXPECT_EQ(app().nextRow, 1);
  page().taskList()->clearSelection();
  EXPECT_EQ(window->TargetTaskRow(), -1);
  EXPECT_FALSE(enabled(Button::kDownload));

  Restart();
  ASSERT_EQ(rows().size(), 1);
  EXPECT_EQ(Row(0)[1], Q(Url("/c/")));
}

TEST_F(TaskRunsTest, ATaskFolderOutsideTheProjectRootIsNeverDeleted) {
  site.Add("/", "<img src=\"/x.gif\">");
  site.Add("/x.gif", "x");
  site.Start();
  Open();
  // The name is taken as typed; its folder would be the program's own folder.
  CreateStaticTask(QStringLiteral(".."), Q(Url("/")));
  test::WriteFile(folder.path() / "Brastell", "the program");
  dialogs.choices = {Answer::Yes};
  ChooseFromTaskMenu(0, QStringLiteral("删除任务"));
  EXPECT_EQ(dialogs.messages,
            Texts{"任务文件夹不在工程项目目录中或经过链接，没有删除任何文件，任务仍在列表中。"});
  EXPECT_EQ(test::ReadFile(folder.path() / "Brastell"), "the program");
  EXPECT_EQ(rows().size(), 1);
  // Keeping the files takes it off the list; there is no record of ours to remove there.
  dialogs.choices = {Answer::No};
  ChooseFromTaskMenu(0, QStringLiteral("删除任务"));
  EXPECT_EQ(rows().size(), 0);
  EXPECT_EQ(test::ReadFile(folder.path() / "Brastell"), "the program");
}

TEST_F(TaskRunsTest, TheTaskMenuBelongsToTaskRowsAndWaitsForARunningStage) {
  site.Add("/", "<img src=\"/slow.gif\">");
  site.Add("/slow.gif", "slow", 200, 400ms);
  site.Start();
  Open();
  CreateStaticTask(QStringLiteral("t"), Q(Url("/")));
  QTreeView* view = page().taskList();
  // A task that has no record yet can only be removed.
  ASSERT_TRUE(window->ShowTaskMenu(0, view->mapToGlobal(QPoint(10, 10))));
  const QList<QAction*> actions = window->taskMenu()->actions();
  EXPECT_FALSE(actions[0]->isEnabled());
  EXPECT_FALSE(actions[1]->isEnabled());
  EXPECT_TRUE(actions[3]->isEnabled());
  window->taskMenu()->hide();
  button(Button::kAnalyse)->trigger();
  ASSERT_EQ(rows().size(), 2);
  // A file row has no task menu.
  EXPECT_FALSE(window->ShowTaskMenu(1, view->mapToGlobal(QPoint(10, 10))));
  EXPECT_FALSE(window->ShowTaskMenu(7, view->mapToGlobal(QPoint(10, 10))));

  // While the download runs, the menu's entries are off and the commands do nothing.
  bool checked = false;
  WhenRequested("/slow.gif", [&] {
    ASSERT_TRUE(window->ShowTaskMenu(0, view->mapToGlobal(QPoint(10, 10))));
    for (QAction* action : window->taskMenu()->actions()) {
      if (!action->isSeparator()) {
        EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
      }
    }
    window->taskMenu()->hide();
    const int count = rows().size();
    window->RemoveTask(0);
    window->ContinueTask(0);
    EXPECT_EQ(rows().size(), count);
    EXPECT_TRUE(dialogs.questions.empty());
    checked = true;
  });
  button(Button::kDownload)->trigger();
  EXPECT_TRUE(checked);
  EXPECT_EQ(test::ReadFile(ProjectRoot() / "t" / "slow.gif"), "slow");
  ASSERT_TRUE(window->ShowTaskMenu(0, view->mapToGlobal(QPoint(10, 10))));
  for (QAction* action : window->taskMenu()->actions()) EXPECT_TRUE(action->isEnabled());
  window->taskMenu()->hide();
}

}  // namespace
}  // namespace harvanta
