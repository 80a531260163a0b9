#pragma once
// A task's record while a stage runs: read from the task folder when the stage starts (what an
// earlier run knew), told what the stage does, and written at the stage's start and end and every
// few seconds in between, so that a cut run leaves a record of what it had done.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string_view>

#include "crawler/crawl_context.h"
#include "crawler/kept_pages.h"
#include "crawler/task_record.h"

namespace harvanta {

// The request lines that ask for an entry only if it changed since the copy was made
// (If-None-Match, If-Modified-Since); empty when the entry has no validators.
std::string ConditionalLines(const EntryRecord& entry);

// The request line that asks for the rest of a partial file only if the file is still the one
// of the entry's validators (If-Range); empty when it has none.
std::string IfRangeLine(const EntryRecord& entry);

// The validators of an answer, kept in an entry.
void KeepValidators(EntryRecord& entry, std::string_view lastModified, std::string_view etag);

class TaskKeeper {
 public:
  // The record of the task in AppState::projectFolder (kind, name, start address and options
  // taken from AppState); what an earlier run recorded there is kept.
  explicit TaskKeeper(const AppState& state);

  TaskRecord& record() { return record_; }
  // What the task folder held for a file before this stage began (until the stage notes the
  // file anew).
  const EntryRecord* EarlierFile(std::string_view address) const {
    return record_.FindFile(address);
  }
  // The record's pages start afresh; with `keep`, what it held for them stays for EarlierPage.
  void StartPagesAfresh(bool keep);
  std::optional<EntryRecord> EarlierPage(std::string_view address) const {
    return earlierPages_.Find(address);
  }

  // Writes the record now. Nothing is written while the task folder does not exist (nothing of
  // the task has been saved) unless `create` says so.
  void Save(bool create = false);
  // Writes the record when the last write is a few seconds old (longer for a record that takes
  // long to write), or `soon` asks for it.
  void SaveIfDue(bool soon = false);

 private:
  std::filesystem::path folder_;
  bool usable_ = false;
  TaskRecord record_;
  KeptPages earlierPages_;
  std::chrono::steady_clock::time_point savedAt_{};
  std::chrono::steady_clock::duration saveEvery_ = std::chrono::seconds(2);
};

}  // namespace harvanta
