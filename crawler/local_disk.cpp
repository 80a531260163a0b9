#include "crawler/local_disk.h"

#include <system_error>

#include "crawler/task_record.h"
#include "platform/disk_name.h"
#include "platform/file_system.h"

namespace harvanta {

namespace fs = std::filesystem;

std::filesystem::path DiskPathOf(std::string_view localPath) {
  std::string out;
  out.reserve(localPath.size() * 3 / 2);
  size_t from = 0;
  while (from <= localPath.size()) {
    size_t slash = localPath.find('/', from);
    size_t end = slash == std::string_view::npos ? localPath.size() : slash;
    std::string_view segment = localPath.substr(from, end - from);
    out += DiskName(segment);
    if (slash == std::string_view::npos) break;
    out.push_back('/');
    from = slash + 1;
  }
  return fs::path(out);
}

namespace {

// True when `relative` has a ".." segment: only then can it climb out of the folder it is
// appended to.
bool HasParentSegment(std::string_view relative) {
  for (size_t at = relative.find(".."); at != std::string_view::npos;
       at = relative.find("..", at + 1)) {
    const bool startsSegment = at == 0 || relative[at - 1] == '/';
    const bool endsSegment = at + 2 == relative.size() || relative[at + 2] == '/';
    if (startsSegment && endsSegment) return true;
  }
  return false;
}

// Whether the task folder lies below the project root. Asked for every file: the answer for the
// latest pair is kept.
bool TaskFolderIsInsideRoot(const AppState& state) {
  if (state.projectRoot.empty()) return true;
  thread_local std::string root, folder;
  thread_local bool inside = false;
  if (root != state.projectRoot || folder != state.projectFolder) {
    root = state.projectRoot;
    folder = state.projectFolder;
    inside = IsPathWithin(DiskPathOf(root), DiskPathOf(folder));
  }
  return inside;
}

}  // namespace

std::optional<fs::path> WritableTarget(const AppState& state, std::string_view localPath,
                                       bool asPage) {
  if (localPath.empty()) return std::nullopt;  // an address that is not the site's
  // The window takes the task name as typed: a name such as ".." or "a/../.." would put the task
  // folder outside the project root, where a site's paths could replace the program's own files.
  // Nothing is written for such a task.
  if (!TaskFolderIsInsideRoot(state)) return std::nullopt;
  // The task's own record is not the site's to replace.
  if (localPath.size() == state.projectFolder.size() + std::string_view(kTaskRecordName).size() &&
      localPath.starts_with(state.projectFolder) && localPath.ends_with(kTaskRecordName))
    return std::nullopt;
  fs::path target = DiskPathOf(localPath);
  std::error_code ec;
  const bool namesFolder = localPath.back() == '/' || fs::is_directory(target, ec);
  if (namesFolder) {
    if (!asPage) return std::nullopt;
    target /= "index.html";
  }
  // A path below the task folder without a ".." segment cannot leave it; any other is resolved.
  const std::string_view folder = state.projectFolder;
  const bool plainlyInside = folder.starts_with('/') && folder.ends_with('/') &&
                             localPath.starts_with(folder) &&
                             !HasParentSegment(localPath.substr(folder.size()));
  if (!plainlyInside && !IsPathWithin(DiskPathOf(folder), target)) return std::nullopt;
  return target;
}

}  // namespace harvanta
