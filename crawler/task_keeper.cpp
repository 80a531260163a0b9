#include "crawler/task_keeper.h"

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

}  // namespace

TaskKeeper::TaskKeeper(const AppState& state) : folder_(DiskPathOf(state.projectFolder)) {
  // Only a task folder that lies below the project root ever holds anything of the task.
  usable_ = state.projectRoot.empty() || IsPathWithin(DiskPathOf(state.projectRoot), folder_);
  if (usable_) {
    if (auto found = ReadTaskRecord(folder_)) earlier_ = std::move(*found);
  }
  record_ = earlier_;
  record_.kind = state.taskKind.empty() ? Texts().rowStaticTask : state.taskKind;
  record_.name = state.taskName;
  record_.startUrl = state.startUrl;
  record_.options = state.options;
}

void TaskKeeper::Save(bool create) {
  savedAt_ = std::chrono::steady_clock::now();
  if (!usable_) return;
  std::error_code ec;
  if (!create && !std::filesystem::is_directory(folder_, ec)) return;
  WriteTaskRecord(folder_, record_);
}

void TaskKeeper::SaveIfDue(bool soon) {
  const auto age = std::chrono::steady_clock::now() - savedAt_;
  if (age >= kSaveEvery || (soon && age >= kSaveSoon)) Save();
}

}  // namespace harvanta
