#pragma once
// The one record of the current task and the crawl's state for a run of a front end.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "crawler/address_list.h"
#include "crawler/robots_rules.h"
#include "crawler/task_options.h"

namespace harvanta {

// Kind of an address by its extension.
enum class FileKind : int {
  Other = 0,
  Page = 1,
  Image = 2,
  Media = 3,
  Archive = 4,
  Executable = 5,
};

struct CrawlCounters {
  int32_t pages = 0;
  int32_t images = 0;
  int32_t media = 0;
  int32_t archives = 0;
  int32_t executables = 0;
  int32_t others = 0;
};

enum class RunMode {
  Fresh,     // everything fetched again and written over
  Continue,  // files already in place are kept, a file cut half-way is fetched on from its end
  Update,    // asked for only if changed since the copy; a copy is replaced only by a whole file
};

struct UpdateCounts {
  int added = 0;
  int changed = 0;
  int unchanged = 0;
  int failed = 0;

  // Counts a page or file that was fetched again: failed when it could not be written, else
  // changed when a copy was there before and added when not.
  void CountWritten(bool written, bool hadCopy) {
    ++(!written ? failed : hadCopy ? changed : added);
  }
};

// The name of the folder, below the program's folder, that holds every task's copy.
inline constexpr char kProjectFolderName[] = "工程项目";

// The project root of a program folder: the folder's path (as the file system
// spells it) + "/工程项目/". Relative folders are made absolute first.
inline std::string ProjectRootIn(const std::filesystem::path& folder) {
  std::string root = (std::filesystem::absolute(folder) / kProjectFolderName).lexically_normal();
  return root + "/";
}

// Texts are GBK; folders use "/" and end with "/". Nothing here is ever reset
// during a run: lists, counters and rows keep growing across tasks.
struct AppState {
  // The project root: the program's folder + "/工程项目/". Fixed at start-up.
  std::string projectRoot;
  // Where files are written: the project root at start-up, the task folder
  // (project root + task name + "/") once an analysis starts.
  std::string projectFolder;
  // The task's kind as its row shows it (静态任务, 动态任务, 模板下载); empty counts as 静态任务.
  std::string taskKind;
  std::string taskName;
  // "host[:port]" of the start address once an analysis has started: the site of the task.
  std::string startHost;
  std::string startUrl;
  TaskOptions options;
  // Set when an analysis starts: the requisite hosts of a complete copy as authorities, and the
  // start host's robots.txt rules when the task keeps to them.
  std::vector<std::string> requisiteAuthorities;
  std::optional<RobotsRules> robots;
  // How the next stage treats what the task folder holds from earlier runs.
  RunMode mode = RunMode::Fresh;
  // Of the pages and files the stages of an update met: new, changed, unchanged, failed.
  UpdateCounts updateCounts;
  int stopRequested = 0;
  AddressList visitedPages;
  CrawlCounters counters;
  AddressList fileList;
  int32_t nextRow = 0;
};

}  // namespace harvanta
