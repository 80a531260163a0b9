#include "crawler/task_keeper.h"

#include <algorithm>
#include <system_error>

#include "crawler/crawl_texts.h"
#include "crawler/local_disk.h"
#include "platform/file_system.h"

namespace harvanta {
namespace {

// How old the written record may get while a stage runs.
constexpr auto kSaveEvery = std::chrono::seconds(2);
// How soon an urgent change is written at the latest.
constexpr auto kSaveSoon = std::chrono::milliseconds(300);

// A value that can go into a request line as it is: no control byte.
bool FitsARequestLine(std::string_view value) {
  return !value.empty() && value.size() <= 1024 &&
         std::none_of(value.begin(), value.end(),
                      [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

}  // namespace

std::string ConditionalLines(const EntryRecord& entry) {
  std::string lines;
  if (FitsARequestLine(entry.etag)) lines += "If-None-Match: " + entry.etag + "\r\n";
  if (FitsARequestLine(entry.lastModified))
    lines += "If-Modified-Since: " + entry.lastModified + "\r\n";
  return lines;
}

std::string IfRangeLine(const EntryRecord& entry) {
  if (FitsARequestLine(entry.etag)) return "If-Range: " + entry.etag + "\r\n";
  if (FitsARequestLine(entry.lastModified)) return "If-Range: " + entry.lastModified + "\r\n";
  return {};
}

void KeepValidators(EntryRecord& entry, std::string_view lastModified, std::string_view etag) {
  entry.lastModified = FitsARequestLine(lastModified) ? std::string(lastModified) : std::string();
  entry.etag = FitsARequestLine(etag) ? std::string(etag) : std::string();
}

TaskKeeper::TaskKeeper(const AppState& state) : folder_(DiskPathOf(state.projectFolder)) {
  // Only a task folder that lies below the project root ever holds anything of the task.
  usable_ = state.projectRoot.empty() || IsPathWithin(DiskPathOf(state.projectRoot), folder_);
  if (usable_) {
    if (auto found = ReadTaskRecord(folder_)) record_ = std::move(*found);
  }
  record_.kind = state.taskKind.empty() ? Texts().rowStaticTask : state.taskKind;
  record_.name = state.taskName;
  record_.startUrl = state.startUrl;
  record_.options = state.options;
}

void TaskKeeper::StartPagesAfresh(bool keep) {
  if (keep) {
    earlierPages_ = KeptPages(record_.TakePageLines());
  } else {
    record_.ClearPages();
  }
}

void TaskKeeper::Save(bool create) {
  const auto started = std::chrono::steady_clock::now();
  savedAt_ = started;
  if (!usable_) return;
  std::error_code ec;
  if (!create && !std::filesystem::is_directory(folder_, ec)) return;
  WriteTaskRecord(folder_, record_);
  // A large record is written less often, so that writing it never takes much of a run.
  const auto took = std::chrono::steady_clock::now() - started;
  saveEvery_ = std::max<std::chrono::steady_clock::duration>(kSaveEvery, 20 * took);
}

void TaskKeeper::SaveIfDue(bool soon) {
  const auto age = std::chrono::steady_clock::now() - savedAt_;
  if (age >= saveEvery_ || (soon && age >= kSaveSoon)) Save();
}

}  // namespace harvanta
