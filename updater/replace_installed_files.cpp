#include "updater/replace_installed_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/code_page.h"
#include "platform/file_system.h"
#include "updater/relative_path.h"
#include "updater/release_signature.h"
#include "updater/updater_texts.h"

namespace harvanta {

namespace fs = std::filesystem;
namespace t = updater_texts;

namespace {

enum class CopyResult { kCopied, kFailed, kDigestMismatch };

std::string ReplaceFailed(std::string_view gbkName) {
  return std::string(t::kReplaceFailedBefore) + GbkToUtf8(gbkName) +
         std::string(t::kReplaceFailedAfter);
}

std::string DigestFailed(std::string_view gbkName) {
  return std::string(t::kFileUnverifiedBefore) + GbkToUtf8(gbkName) +
         std::string(t::kFileUnverifiedAfter);
}

bool WriteAll(int fd, const char* p, size_t n) {
  while (n > 0) {
    ssize_t w = write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w < 0) return false;
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

// The permission bits a replacement gets: a file it replaces keeps its own
// (archives made on Windows carry none, and the installation's are the ones
// that work); a new file takes the unpacked file's, which are the archive's
// or 0644. The two programs can always be run by whoever can read them.
mode_t TargetMode(const fs::path& target, mode_t unpackedMode, bool isProgram) {
  struct stat old {};
  mode_t mode = unpackedMode;
  if (lstat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    mode = old.st_mode & 0777;
  } else if (isProgram) {
    mode = 0755;
  }
  if (isProgram) mode |= (mode & 0444) >> 2;
  return mode;
}

// Copies `source` to a temporary sibling of `target`, hashing exactly the
// bytes copied, and renames it over the target only when the digest matches.
CopyResult CopyChecked(const fs::path& source, const fs::path& target,
                       std::string_view expectedDigest, bool isProgram) {
  int in = open(source.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  if (in < 0 || fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (in >= 0) close(in);
    return CopyResult::kFailed;
  }
  const mode_t mode = TargetMode(target, st.st_mode & 0777, isProgram);
  const fs::path temp = TemporarySibling(target);
  int out = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (out < 0) {
    close(in);
    return CopyResult::kFailed;
  }
  Sha256 digest;
  bool ok = true;
  std::vector<char> buffer(1 << 16);
  while (ok) {
    ssize_t n = read(in, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    digest.Add(std::string_view(buffer.data(), static_cast<size_t>(n)));
    ok = WriteAll(out, buffer.data(), static_cast<size_t>(n));
  }
  close(in);
  // Same modification time as the unpacked file, as a copy keeps it.
  const timespec times[2] = {st.st_atim, st.st_mtim};
  if (ok && futimens(out, times) != 0) ok = false;
  if (ok && fchmod(out, mode) != 0) ok = false;
  if (ok && fsync(out) != 0) ok = false;
  if (close(out) != 0) ok = false;
  CopyResult result = CopyResult::kCopied;
  if (!ok) result = CopyResult::kFailed;
  if (ok && !SameDigest(digest.FinishHex(), expectedDigest)) result = CopyResult::kDigestMismatch;
  if (result == CopyResult::kCopied && rename(temp.c_str(), target.c_str()) != 0) {
    result = CopyResult::kFailed;
  }
  if (result != CopyResult::kCopied) unlink(temp.c_str());
  return result;
}

}  // namespace

ReplaceResult ReplaceInstalledFiles(const fs::path& folder, const UpdateManifest& server,
                                    const std::vector<ChangedFile>& files) {
  const fs::path workingFolder = folder / std::string(t::kWorkingFolder);
  for (const ChangedFile& file : files) {
    auto diskName = PlainFileDiskName(file.name);
    auto target = InstalledTargetPath(folder, server.FilePath(file.name));
    std::error_code ec;
    // Targets go only into folders that exist and really lie in the folder.
    if (!diskName || !target || !fs::is_directory(target->parent_path(), ec) ||
        !ResolvesWithin(folder, target->parent_path())) {
      return {false, ReplaceFailed(file.name)};
    }
    const bool isProgram = *target == folder / "Brastell" || *target == folder / "Tolvane";
    switch (
        CopyChecked(workingFolder / *diskName, *target, server.FileHash(file.name), isProgram)) {
      case CopyResult::kCopied:
        break;
      case CopyResult::kFailed:
        return {false, ReplaceFailed(file.name)};
      case CopyResult::kDigestMismatch:
        return {false, DigestFailed(file.name)};
    }
  }
  if (!server.Save(folder / std::string(t::kInstalledManifest))) {
    return {false, ReplaceFailed(t::kInstalledManifest)};
  }
  std::error_code ec;
  fs::remove_all(workingFolder, ec);
  return {true, {}};
}

}  // namespace harvanta
