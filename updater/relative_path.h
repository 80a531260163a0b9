#pragma once
// Checks on names and paths that come from outside (a manifest, a ZIP entry)
// before they become paths on disk. Everything is refused that could reach
// outside the folder the updater works in.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace harvanta {

// The segments of a relative UTF-8 path whose separators are "/" or "\", or
// nothing when the path is empty, absolute (a leading separator, a drive
// "C:"), or holds an empty, "." or ".." segment or a control character.
std::optional<std::vector<std::string>> SafeRelativeSegments(std::string_view utf8Path);

// The on-disk (UTF-8) form of a manifest file name (GBK) when it is a plain
// file name: one safe segment, and neither "up.dat" nor "up.dat.sig", which
// the working folder holds for the release itself.
std::optional<std::string> PlainFileDiskName(std::string_view gbkName);

// The target below `folder` of a manifest "文件路径" (GBK, "\sub\data.txt";
// "/" accepted too), or nothing when the path is not a safe relative path.
// The check is on the text only; the caller resolves symbolic links.
std::optional<std::filesystem::path> InstalledTargetPath(const std::filesystem::path& folder,
                                                         std::string_view gbkFilePath);

// True when `path` is `folder` or lies below it once every symbolic link of
// the part of `path` that exists is resolved. `folder` must exist. Used on the
// folder a file is about to be written in.
bool ResolvesWithin(const std::filesystem::path& folder, const std::filesystem::path& path);

}  // namespace harvanta
