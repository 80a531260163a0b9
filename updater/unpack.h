#pragma once
// Unpack: extracts a ZIP archive (stored or deflated entries) below a folder.

#include <filesystem>

namespace harvanta {

// Extracts every entry of `archive` in the archive's order below
// `destination` (created when missing), keeping the entry's relative path.
// Returns 1 when every entry was extracted, -1 otherwise.
//
// An entry whose name is absolute, has a "." or ".." segment (with "/" or
// "\" as separator), or would land outside `destination` once symbolic links
// are resolved, is not extracted; neither is a symbolic-link entry nor an
// encrypted one. The other entries are still extracted, and the result is -1.
// A file is written under a temporary name and renamed over any existing one,
// so a target is never half-written; its modification time is the entry's,
// and its permission bits are the entry's (without write access for group and
// others), or 0644 when the archive keeps no Unix modes. The first entry that cannot be
// written (or whose data does not match its checksum) ends the extraction.
int Unpack(const std::filesystem::path& archive, const std::filesystem::path& destination);

}  // namespace harvanta
