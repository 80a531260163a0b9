#pragma once
// The tasks kept below the project root: each subfolder that holds a task record is a task the
// window lists at start-up. Also the one mapping from a task's stage states to the text of its
// row's state cell, and the two ways a task is removed (its record only, or its whole folder).
// Texts are GBK, as the engine holds them.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "crawler/task_options.h"
#include "crawler/task_record.h"

namespace harvanta {

// What the task list needs of a task: its row, how to run it again, how far it got.
struct TaskSummary {
  std::string kind;  // the row title: 静态任务, 动态任务, 模板下载
  std::string name;  // names its folder below the project root
  std::string startUrl;
  TaskOptions options;
  StageState analysis = StageState::NotRun;
  StageState download = StageState::NotRun;
};

// The summary of a record found in `folder` (the record's own name when it still names that
// folder, otherwise the folder's name, so that the summary always leads back to the folder).
TaskSummary SummaryOf(const TaskRecord& record, const std::filesystem::path& folder);

// The state cell of a task's row:
//   analysis not run                    等待开始
//   start address could not be opened   无法打开
//   analysis cut or stopped             分析未完成
//   analysis finished, no download      分析完毕
//   download cut or stopped             下载未完成
//   download finished                   下载完毕
std::string TaskStateText(StageState analysis, StageState download);

// The folder of task `taskName` on disk: project root + name + "/", each segment in its on-disk
// form, made lexically normal.
std::filesystem::path TaskFolderOf(std::string_view projectRoot, std::string_view taskName);

// Every task kept below the project root (a folder path text ending in "/"): its immediate
// subfolders, not links, that hold a readable task record. The newest record first.
std::vector<TaskSummary> FindKeptTasks(std::string_view projectRoot);

enum class RemoveOutcome {
  Removed,  // gone (or there was nothing to remove)
  Refused,  // not a task folder of the project root: outside it, the root itself, or a link
  Failed,   // the file system said no
};

// Removes the task's record, so that the task is not listed again; its files stay.
RemoveOutcome ForgetTask(std::string_view projectRoot, std::string_view taskName);

// Removes the task's folder with everything in it. Only a real folder strictly below the project
// root is removed: no level between the root and the folder may be a link, and links inside the
// folder are removed as links, never followed.
RemoveOutcome DeleteTaskFolder(std::string_view projectRoot, std::string_view taskName);

}  // namespace harvanta
