// The tasks kept below the project root: which folders are tasks and in what order they are
// listed, the state text of each pair of stage states, and removing a task without ever
// touching anything outside its folder.
#include "app/kept_tasks.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "crawler/app_state.h"
#include "platform/code_page.h"
#include "tests/support/temp_dir.h"

namespace harvanta {
namespace {

namespace fs = std::filesystem;
using S = StageState;

TEST(TaskStateTextTest, EachPairOfStageStatesHasItsText) {
  const struct {
    S analysis;
    S download;
    const char* text;
  } cases[] = {
      {S::NotRun, S::NotRun, "等待开始"},        {S::StartFailed, S::NotRun, "无法打开"},
      {S::StartFailed, S::Finished, "无法打开"}, {S::Running, S::NotRun, "分析未完成"},
      {S::Stopped, S::NotRun, "分析未完成"},     {S::Stopped, S::Finished, "分析未完成"},
      {S::Finished, S::NotRun, "分析完毕"},      {S::Finished, S::Running, "下载未完成"},
      {S::Finished, S::Stopped, "下载未完成"},   {S::Finished, S::Finished, "下载完毕"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GbkToUtf8(TaskStateText(c.analysis, c.download)), c.text)
        << static_cast<int>(c.analysis) << "/" << static_cast<int>(c.download);
  }
}

class KeptTasksTest : public ::testing::Test {
 protected:
  std::string Root() const { return ProjectRootIn(folder.path()); }
  fs::path RootPath() const { return folder / kProjectFolderName; }

  // A task folder with a record, saved at `savedAt` (seconds after an arbitrary day).
  void Keep(const std::string& utf8Name, S analysis, S download, int savedAt) {
    TaskRecord record;
    record.kind = Utf8ToGbk("静态任务");
    record.name = Utf8ToGbk(utf8Name);
    record.startUrl = "http://127.0.0.1/" + utf8Name;
    record.analysis = analysis;
    record.download = download;
    record.options.connections = 3;
    const fs::path taskFolder = RootPath() / utf8Name;
    fs::create_directories(taskFolder);
    ASSERT_TRUE(WriteTaskRecord(taskFolder, record));
    test::SetModified(taskFolder / kTaskRecordName,
                      test::UtcTime(2024, 5, 1, 8, 0, 0) + static_cast<std::time_t>(savedAt));
  }

  std::vector<std::string> ListedNames() const {
    std::vector<std::string> names;
    for (const TaskSummary& task : FindKeptTasks(Root())) names.push_back(GbkToUtf8(task.name));
    return names;
  }

  test::TempDir folder;
  test::TempDir outside;
};

TEST_F(KeptTasksTest, ListsTheFoldersWithARecordNewestFirst) {
  EXPECT_TRUE(ListedNames().empty());  // no project root yet
  Keep("older", S::Finished, S::Finished, 10);
  Keep("新的", S::Finished, S::NotRun, 30);
  Keep("middle", S::Stopped, S::NotRun, 20);
  Keep("same-b", S::NotRun, S::NotRun, 5);
  Keep("same-a", S::NotRun, S::NotRun, 5);
  // Not tasks: a folder without a record, a file, a record that is no record, a link to a task
  // folder elsewhere.
  fs::create_directories(RootPath() / "plain");
  test::WriteFile(RootPath() / "loose.txt", "x");
  test::WriteFile(RootPath() / "broken" / kTaskRecordName, "not a record");
  fs::create_directories(outside / "elsewhere");
  TaskRecord record;
  record.name = "elsewhere";
  ASSERT_TRUE(WriteTaskRecord(outside / "elsewhere", record));
  fs::create_directory_symlink(outside / "elsewhere", RootPath() / "linked");

  EXPECT_EQ(ListedNames(),
            (std::vector<std::string>{"新的", "middle", "older", "same-a", "same-b"}));
  const std::vector<TaskSummary> tasks = FindKeptTasks(Root());
  EXPECT_EQ(GbkToUtf8(tasks[0].kind), "静态任务");
  EXPECT_EQ(tasks[0].startUrl, "http://127.0.0.1/新的");
  EXPECT_EQ(tasks[0].analysis, S::Finished);
  EXPECT_EQ(tasks[0].download, S::NotRun);
  EXPECT_EQ(tasks[0].options.connections, 3);
  // The name leads back to the folder.
  EXPECT_EQ(TaskFolderOf(Root(), tasks[0].name), RootPath() / "新的");
}

TEST_F(KeptTasksTest, AFolderRenamedByHandIsListedUnderItsNewName) {
  Keep("before", S::Finished, S::NotRun, 0);
  fs::rename(RootPath() / "before", RootPath() / "after");
  const std::vector<TaskSummary> tasks = FindKeptTasks(Root());
  ASSERT_EQ(tasks.size(), 1u);
  EXPECT_EQ(tasks[0].name, "after");
  EXPECT_EQ(TaskFolderOf(Root(), tasks[0].name), RootPath() / "after");
}

TEST_F(KeptTasksTest, ForgettingATaskRemovesOnlyItsRecord) {
  Keep("t", S::Finished, S::Finished, 0);
  test::WriteFile(RootPath() / "t" / "img" / "a.gif", "gif");
  EXPECT_EQ(ForgetTask(Root(), "t"), RemoveOutcome::Removed);
  EXPECT_FALSE(fs::exists(RootPath() / "t" / kTaskRecordName));
  EXPECT_EQ(test::ReadFile(RootPath() / "t" / "img" / "a.gif"), "gif");
  EXPECT_TRUE(ListedNames().empty());
  // A task that never wrote anything has nothing to forget.
  EXPECT_EQ(ForgetTask(Root(), "never-analysed"), RemoveOutcome::Removed);
}

TEST_F(KeptTasksTest, DeletingATaskFolderRemovesItAndNothingElse) {
  Keep("gone", S::Finished, S::Finished, 0);
  Keep("stays", S::Finished, S::Finished, 1);
  test::WriteFile(RootPath() / "gone" / "a" / "b" / "c.html", "page");
  // A link inside the task folder is removed as a link; where it points is left alone.
  test::WriteFile(outside / "precious" / "keep.txt", "keep");
  fs::create_directory_symlink(outside / "precious", RootPath() / "gone" / "a" / "link");
  fs::create_symlink(outside / "precious" / "keep.txt", RootPath() / "gone" / "file-link");

  EXPECT_EQ(DeleteTaskFolder(Root(), "gone"), RemoveOutcome::Removed);
  EXPECT_FALSE(fs::exists(RootPath() / "gone"));
  EXPECT_TRUE(fs::exists(RootPath() / "stays" / kTaskRecordName));
  EXPECT_EQ(test::ReadFile(outside / "precious" / "keep.txt"), "keep");
  EXPECT_EQ(DeleteTaskFolder(Root(), "gone"), RemoveOutcome::Removed);  // nothing left to do
}

TEST_F(KeptTasksTest, NoFolderOutsideTheProjectRootIsEverRemoved) {
  Keep("real", S::Finished, S::Finished, 0);
  test::WriteFile(outside / "victim" / kTaskRecordName, "harvanta-task\t1\n");
  test::WriteFile(outside / "victim" / "data.txt", "data");
  // The task folder itself a link to a folder elsewhere, and a real folder holding such a link.
  fs::create_directory_symlink(outside / "victim", RootPath() / "linked");
  fs::create_directories(RootPath() / "nest");
  fs::create_directory_symlink(outside / "victim", RootPath() / "nest" / "inner");
  const std::string outsideName = "../../" + outside.path().filename().string() + "/victim";

  for (const std::string& name :
       {std::string("linked"), std::string("nest/inner"), std::string(".."), std::string(""),
        std::string("real/.."), outsideName, std::string("real/../../x")}) {
    EXPECT_EQ(DeleteTaskFolder(Root(), name), RemoveOutcome::Refused) << name;
    EXPECT_EQ(ForgetTask(Root(), name), RemoveOutcome::Refused) << name;
  }
  EXPECT_EQ(test::ReadFile(outside / "victim" / "data.txt"), "data");
  EXPECT_TRUE(fs::exists(outside / "victim" / kTaskRecordName));
  EXPECT_TRUE(fs::exists(RootPath() / "real" / kTaskRecordName));
  EXPECT_TRUE(fs::is_symlink(RootPath() / "linked"));
}

TEST_F(KeptTasksTest, AProjectRootThatIsALinkStillHasItsTasksRemoved) {
  // The user may keep the project folder elsewhere and link it in.
  test::TempDir real;
  fs::create_directories(real / "tasks");
  fs::create_directory_symlink(real / "tasks", RootPath());
  Keep("t", S::Finished, S::Finished, 0);
  EXPECT_EQ(ListedNames(), std::vector<std::string>{"t"});
  EXPECT_EQ(DeleteTaskFolder(Root(), "t"), RemoveOutcome::Removed);
  EXPECT_FALSE(fs::exists(real / "tasks" / "t"));
  EXPECT_TRUE(fs::exists(real / "tasks"));
}

}  // namespace
}  // namespace harvanta
