#pragma once
// Small file-system routines shared by the crawler and the updater.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace harvanta {

// The whole content of a file, or nothing when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file);

// Creates every missing folder of `folder`. True when it exists afterwards.
bool MakeSureDirectoryPathExists(const std::filesystem::path& folder);

// Creates every missing folder of `folder` and returns those it created, outermost first; the
// list is empty when it already existed or could not be created.
std::vector<std::filesystem::path> CreateMissingFolders(const std::filesystem::path& folder);

// Removes the folders of such a list that are empty, innermost first.
void RemoveFoldersIfEmpty(const std::vector<std::filesystem::path>& folders);

// Writes `bytes` to `target` whole or not at all, creating its missing folders first; the
// folders it created are removed again when the write fails.
bool WriteFileCreatingFolders(const std::filesystem::path& target, std::string_view bytes);

// Writes `bytes` to `target` whole or not at all: the bytes go to a temporary
// file in the target's folder, which is then renamed over the target. On any
// failure the temporary file is removed and an existing target stays as it was.
bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes);

// A temporary file name in the folder of `target`, unique to this process and call.
std::filesystem::path TemporarySibling(const std::filesystem::path& target);

// True when `path`, with its "." and ".." segments resolved lexically, lies
// strictly below `folder` (also resolved). Both must be absolute.
bool IsPathWithin(const std::filesystem::path& folder, const std::filesystem::path& path);

}  // namespace harvanta
