#pragma once
// From a local path text (GBK, "/" separators) to a file on disk, and the
// rules that keep every write inside the task folder.

#include <filesystem>
#include <optional>
#include <string_view>

#include "crawler/app_state.h"

namespace harvanta {

// The path on disk for a local path text: each segment in its on-disk form (DiskName).
std::filesystem::path DiskPathOf(std::string_view localPath);

// Where the file for `localPath` is written, or nothing when it must not be
// written: a path that does not lie below the task folder once its "." and
// ".." segments are resolved, or a task folder that does not lie below the
// project root (when one is set). A path that names a folder (ends in "/", or is
// an existing folder) gets "index.html" inside it when `asPage` is true and is
// refused otherwise.
std::optional<std::filesystem::path> WritableTarget(const AppState& state,
                                                    std::string_view localPath, bool asPage);

}  // namespace harvanta
