#pragma once
// What a task keeps in its folder, so that it can be listed, continued and brought up to date
// after the program has ended: its kind, name and start address, its options, how each stage
// last ended, and every page and file with its state, size and the validators its server gave
// (Last-Modified, ETag). Written whole through a temporary file, so a crash leaves the last
// complete record.
//
// The file is text, one record a line, fields separated by tabs (escaped as in harvanta's
// output); texts are stored as the program holds them (GBK):
//   harvanta-task<TAB>1
//   kind<TAB>静态任务            name, start, connections, wait, analysis, download likewise
//   page<TAB>STATE<TAB>SIZE<TAB>LAST-MODIFIED<TAB>ETAG<TAB>ADDRESS
//   file<TAB>STATE<TAB>SIZE<TAB>LAST-MODIFIED<TAB>ETAG<TAB>ADDRESS   in the order of the file list

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "crawler/stage_result.h"
#include "crawler/task_options.h"

namespace harvanta {

// The name of the record in a task folder. No address of a site maps to it: the crawl never
// writes a file of that name at the top of the task folder.
inline constexpr char kTaskRecordName[] = ".harvanta-task";

enum class StageState { NotRun, Running, Finished, Stopped, StartFailed };

// What a stage that ended so is recorded as.
StageState StageStateOf(StageEnd end);

enum class EntryState { Listed, Done, Failed };

struct EntryRecord {
  EntryState state = EntryState::Listed;
  std::uint64_t size = 0;
  std::string lastModified;
  std::string etag;
  std::string address;
};

struct TaskRecord;
void WriteLines(const TaskRecord& record, const std::function<void(std::string_view)>& sink);

struct TaskRecord {
  std::string kind;  // the task row's title: 静态任务, 动态任务, 模板下载
  std::string name;
  std::string startUrl;  // as typed
  TaskOptions options;
  StageState analysis = StageState::NotRun;
  StageState download = StageState::NotRun;
  TaskRecord() = default;
  // A copy looks its entries up in its own copies of them.
  TaskRecord(const TaskRecord& other);
  TaskRecord& operator=(const TaskRecord& other);
  TaskRecord(TaskRecord&&) = default;
  TaskRecord& operator=(TaskRecord&&) = default;

  // Files, in the order of the file list; changed only through the calls below, which keep the
  // look-up by address right. An entry's address never changes once it is there.
  using Entries = std::deque<EntryRecord>;
  const Entries& files() const { return files_; }

  // The entry of an address (by AddressKey), or null.
  const EntryRecord* FindFile(std::string_view address) const;
  // The entry of an address, added when missing.
  EntryRecord& File(std::string_view address);

  // Pages are kept as their lines of text, never as entries: a stage notes each page once and
  // never looks it up, and a large site's record holds a hundred thousand of them (some 100
  // bytes a page instead of several hundred). An update looks the earlier ones up through
  // KeptPages.
  void AddPage(const EntryRecord& entry);
  // Every page, in the order they were added (the last line of a page is the one that counts).
  void ForEachPage(const std::function<void(const EntryRecord&)>& visit) const;
  void ClearPages();
  // Gives its pages away as lines of text, in chunks (see AddPage), and keeps none.
  std::vector<std::string> TakePageLines();
  // Replaces the file list, in its order.
  void SetFiles(std::vector<EntryRecord> files);

 private:
  void Reindex();

  // A deque never moves its entries, so the index refers to their own addresses (by AddressKey).
  Entries files_;
  std::unordered_map<std::string_view, size_t> fileIndex_;
  // Page lines, in chunks of about a megabyte.
  std::vector<std::string> pageLines_;
  // Appends to the page lines, and a line end after `line` when `newline`.
  void AppendPageLine(std::string_view line, bool newline = false);
  // Takes in one line of a record's text (without its line end).
  void ReadLine(std::string_view line);
  // The record of a task folder; with `summaryOnly`, up to its first page or file.
  static std::optional<TaskRecord> Read(const std::filesystem::path& taskFolder, bool summaryOnly);
  friend std::optional<TaskRecord> ParseTaskRecord(std::string_view text);
  friend std::optional<TaskRecord> ReadTaskRecord(const std::filesystem::path& taskFolder);
  friend std::optional<TaskRecord> ReadTaskSummary(const std::filesystem::path& taskFolder);
  friend void WriteLines(const TaskRecord&, const std::function<void(std::string_view)>&);
};

std::string TaskRecordText(const TaskRecord& record);
// The entry of one page line of a record; nothing when the line is none.
std::optional<EntryRecord> ParsePageLine(std::string_view line);
// Nothing when the text is not a task record.
std::optional<TaskRecord> ParseTaskRecord(std::string_view text);

// Reads and writes the record of a task folder (a folder path on disk).
std::optional<TaskRecord> ReadTaskRecord(const std::filesystem::path& taskFolder);
// Only what a list of tasks shows (kind, name, start address, options, how each stage ended):
// the pages and files, which come after all of that, stay unread.
std::optional<TaskRecord> ReadTaskSummary(const std::filesystem::path& taskFolder);
bool WriteTaskRecord(const std::filesystem::path& taskFolder, const TaskRecord& record);

}  // namespace harvanta
