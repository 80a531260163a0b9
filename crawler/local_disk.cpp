#include "crawler/local_disk.h"

#include <system_error>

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

std::optional<fs::path> WritableTarget(const AppState& state, std::string_view localPath,
                                       bool asPage) {
  if (localPath.empty()) return std::nullopt;  // an address that is not the site's
  fs::path target = DiskPathOf(localPath);
  std::error_code ec;
  const bool namesFolder =
      localPath.empty() || localPath.back() == '/' || fs::is_directory(target, ec);
  if (namesFolder) {
    if (!asPage) return std::nullopt;
    target /= "index.html";
  }
  if (!IsPathWithin(DiskPathOf(state.projectFolder), target)) return std::nullopt;
  // The window takes the task name as typed: a name such as ".." or "a/../.."
  // would put the task folder outside the project root, where a site's paths
  // could replace the program's own files. Nothing is written for such a task.
  if (!state.projectRoot.empty() &&
      !IsPathWithin(DiskPathOf(state.projectRoot), DiskPathOf(state.projectFolder))) {
    return std::nullopt;
  }
  return target;
}

}  // namespace harvanta
