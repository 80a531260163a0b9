#include "app/kept_tasks.h"

#include <algorithm>
#include <optional>
#include <system_error>

#include "crawler/crawl_texts.h"
#include "crawler/local_disk.h"
#include "platform/code_page.h"
#include "platform/file_system.h"

namespace harvanta {

namespace fs = std::filesystem;

namespace {

// A folder path without a trailing empty segment ("/a/b/" -> "/a/b").
fs::path WithoutTrailingSlash(fs::path path) {
  path = path.lexically_normal();
  if (!path.has_filename() && path.has_parent_path()) path = path.parent_path();
  return path;
}

fs::path RootFolderOf(std::string_view projectRoot) {
  return WithoutTrailingSlash(DiskPathOf(projectRoot));
}

// The task folder when it may be removed from: a real folder strictly below the project root,
// reached without a link. Nothing when there is nothing there; `refused` tells why else.
std::optional<fs::path> RemovableFolder(std::string_view projectRoot, std::string_view taskName,
                                        bool& refused) {
  refused = false;
  const fs::path root = RootFolderOf(projectRoot);
  const fs::path folder = TaskFolderOf(projectRoot, taskName);
  if (projectRoot.empty() || !IsPathWithin(root, folder)) {
    refused = true;
    return std::nullopt;
  }
  std::error_code ec;
  fs::path at = root;
  for (const fs::path& segment : folder.lexically_relative(root)) {
    at /= segment;
    const fs::file_status status = fs::symlink_status(at, ec);
    if (ec || status.type() == fs::file_type::not_found) return std::nullopt;
    if (fs::is_symlink(status) || !fs::is_directory(status)) {
      refused = true;
      return std::nullopt;
    }
  }
  // The root itself may be a link the user made; what counts is that the folder lies inside
  // wherever the root really is.
  const fs::path realRoot = fs::canonical(root, ec);
  const fs::path realFolder = ec ? fs::path() : fs::canonical(folder, ec);
  if (ec || !IsPathWithin(realRoot, realFolder)) {
    refused = true;
    return std::nullopt;
  }
  return folder;
}

struct StateTexts {
  std::string cannotOpen = Utf8ToGbk("无法打开");
  std::string analysisUnfinished = Utf8ToGbk("分析未完成");
  std::string downloadUnfinished = Utf8ToGbk("下载未完成");
};

}  // namespace

fs::path TaskFolderOf(std::string_view projectRoot, std::string_view taskName) {
  std::string path(projectRoot);
  path += taskName;
  path += '/';
  return WithoutTrailingSlash(DiskPathOf(path));
}

TaskSummary SummaryOf(const TaskRecord& record, const fs::path& folder) {
  TaskSummary task;
  task.kind = record.kind.empty() ? Texts().rowStaticTask : record.kind;
  const fs::path normal = WithoutTrailingSlash(folder);
  // A folder renamed by hand still holds the record of the old name; the folder is the task.
  const bool nameFits = !record.name.empty() && record.name.find('/') == std::string::npos &&
                        DiskPathOf(record.name) == normal.filename();
  task.name = nameFits ? record.name : normal.filename().string();
  task.startUrl = record.startUrl;
  task.options = record.options;
  task.analysis = record.analysis;
  task.download = record.download;
  return task;
}

std::string TaskStateText(StageState analysis, StageState download) {
  static const StateTexts texts;
  switch (analysis) {
    case StageState::NotRun:
      return Texts().stateWaiting;
    case StageState::StartFailed:
      return texts.cannotOpen;
    case StageState::Running:
    case StageState::Stopped:
      return texts.analysisUnfinished;
    case StageState::Finished:
      break;
  }
  switch (download) {
    case StageState::Running:
    case StageState::Stopped:
      return texts.downloadUnfinished;
    case StageState::Finished:
      return Texts().stateDownloaded;
    case StageState::NotRun:
    case StageState::StartFailed:
      break;
  }
  return Texts().stateAnalysed;
}

std::vector<TaskSummary> FindKeptTasks(std::string_view projectRoot) {
  struct Found {
    fs::file_time_type savedAt;
    fs::path folder;
    TaskSummary task;
  };
  std::vector<Found> found;
  std::error_code ec;
  const fs::path root = RootFolderOf(projectRoot);
  if (projectRoot.empty()) return {};
  for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code entryError;
    // A link may point anywhere; only the project root's own folders are tasks.
    if (!it->is_directory(entryError) || it->is_symlink(entryError)) continue;
    const fs::path recordFile = it->path() / kTaskRecordName;
    const fs::file_time_type savedAt = fs::last_write_time(recordFile, entryError);
    if (entryError) continue;
    std::optional<TaskRecord> record = ReadTaskSummary(it->path());
    if (!record) continue;
    found.push_back({savedAt, it->path(), SummaryOf(*record, it->path())});
  }
  // Newest first; records of the same moment by folder name, so that the order is stable.
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    if (a.savedAt != b.savedAt) return a.savedAt > b.savedAt;
    return a.folder < b.folder;
  });
  std::vector<TaskSummary> tasks;
  tasks.reserve(found.size());
  for (Found& f : found) tasks.push_back(std::move(f.task));
  return tasks;
}

RemoveOutcome ForgetTask(std::string_view projectRoot, std::string_view taskName) {
  bool refused = false;
  const std::optional<fs::path> folder = RemovableFolder(projectRoot, taskName, refused);
  if (!folder) return refused ? RemoveOutcome::Refused : RemoveOutcome::Removed;
  std::error_code ec;
  fs::remove(*folder / kTaskRecordName, ec);
  return ec ? RemoveOutcome::Failed : RemoveOutcome::Removed;
}

RemoveOutcome DeleteTaskFolder(std::string_view projectRoot, std::string_view taskName) {
  bool refused = false;
  const std::optional<fs::path> folder = RemovableFolder(projectRoot, taskName, refused);
  if (!folder) return refused ? RemoveOutcome::Refused : RemoveOutcome::Removed;
  std::error_code ec;
  // remove_all takes a link inside the folder away as a link; it never follows one.
  fs::remove_all(*folder, ec);
  return ec ? RemoveOutcome::Failed : RemoveOutcome::Removed;
}

}  // namespace harvanta
