#include "updater/unpack.h"

#include <fcntl.h>
#include <minizip/unzip.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <string>
#include <vector>

#include "platform/disk_name.h"
#include "platform/file_system.h"
#include "updater/relative_path.h"

namespace harvanta {

namespace fs = std::filesystem;

namespace {

constexpr unsigned long kEncryptedFlag = 1u << 0;
constexpr unsigned long kHostMsDos = 0;

struct Entry {
  std::string name;  // UTF-8, separators as in the archive
  unz_file_info64 info{};
};

enum class Step { kDone, kRefused, kFailed };

bool IsSymbolicLink(const unz_file_info64& info) {
  // Hosts other than MS-DOS keep a Unix mode in the high half of the
  // external attributes.
  if ((info.version >> 8) == kHostMsDos) return false;
  mode_t mode = static_cast<mode_t>(info.external_fa >> 16);
  return S_ISLNK(mode);
}

// The entry's own permission bits when its archive keeps Unix modes (group
// and others never get write access); 0644 for an archive made on MS-DOS,
// which keeps none.
mode_t FileMode(const unz_file_info64& info) {
  const mode_t mode = static_cast<mode_t>(info.external_fa >> 16) & 0777;
  if ((info.version >> 8) == kHostMsDos || mode == 0) return 0644;
  return mode & 0755;
}

void SetModificationTime(const fs::path& file, const tm_unz& date) {
  std::tm local{};
  local.tm_year = static_cast<int>(date.tm_year) - 1900;
  local.tm_mon = static_cast<int>(date.tm_mon);
  local.tm_mday = static_cast<int>(date.tm_mday);
  local.tm_hour = static_cast<int>(date.tm_hour);
  local.tm_min = static_cast<int>(date.tm_min);
  local.tm_sec = static_cast<int>(date.tm_sec);
  local.tm_isdst = -1;
  std::time_t when = std::mktime(&local);
  if (when == static_cast<std::time_t>(-1)) return;
  timeval times[2] = {{when, 0}, {when, 0}};
  utimes(file.c_str(), times);
}

// Writes the current entry's data to `target` through a temporary sibling.
bool ExtractFile(unzFile zip, const Entry& entry, const fs::path& target) {
  if (unzOpenCurrentFile(zip) != UNZ_OK) return false;
  const fs::path temp = TemporarySibling(target);
  int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, FileMode(entry.info));
  bool ok = fd >= 0;
  std::vector<char> buffer(1 << 16);
  while (ok) {
    int n = unzReadCurrentFile(zip, buffer.data(), static_cast<unsigned>(buffer.size()));
    if (n < 0) ok = false;
    if (n <= 0) break;
    for (size_t done = 0; ok && done < static_cast<size_t>(n);) {
      ssize_t w = write(fd, buffer.data() + done, static_cast<size_t>(n) - done);
      if (w < 0 && errno == EINTR) continue;
      if (w < 0)
        ok = false;
      else
        done += static_cast<size_t>(w);
    }
  }
  // Closing the entry checks its CRC once all its data was read.
  if (unzCloseCurrentFile(zip) != UNZ_OK) ok = false;
  if (fd >= 0) {
    if (fchmod(fd, FileMode(entry.info)) != 0) ok = false;
    if (close(fd) != 0) ok = false;
  }
  if (ok) SetModificationTime(temp, entry.info.tmu_date);
  if (ok && rename(temp.c_str(), target.c_str()) != 0) ok = false;
  if (!ok && fd >= 0) unlink(temp.c_str());
  return ok;
}

Step ExtractEntry(unzFile zip, const Entry& entry, const fs::path& destination) {
  if (IsSymbolicLink(entry.info) || (entry.info.flag & kEncryptedFlag) != 0) return Step::kRefused;
  std::string_view name = entry.name;
  const bool isFolder = !name.empty() && (name.back() == '/' || name.back() == '\\');
  if (isFolder) name.remove_suffix(1);
  auto segments = SafeRelativeSegments(name);
  if (!segments) return Step::kRefused;

  fs::path target = destination;
  for (const auto& s : *segments) target /= s;
  if (!IsPathWithin(destination, target)) return Step::kRefused;
  // Folders already on disk may be symbolic links: resolve before creating.
  if (!ResolvesWithin(destination, target.parent_path())) return Step::kRefused;

  if (isFolder) {
    if (!ResolvesWithin(destination, target)) return Step::kRefused;
    return MakeSureDirectoryPathExists(target) ? Step::kDone : Step::kFailed;
  }
  if (!MakeSureDirectoryPathExists(target.parent_path())) return Step::kFailed;
  if (!ResolvesWithin(destination, target.parent_path())) return Step::kRefused;
  return ExtractFile(zip, entry, target) ? Step::kDone : Step::kFailed;
}

}  // namespace

int Unpack(const fs::path& archive, const fs::path& destinationFolder) {
  std::error_code ec;
  if (!fs::is_regular_file(archive, ec)) return -1;
  if (!MakeSureDirectoryPathExists(destinationFolder)) return -1;
  const fs::path destination = fs::canonical(destinationFolder, ec);
  if (ec) return -1;

  unzFile zip = unzOpen64(archive.c_str());
  if (zip == nullptr) return -1;
  int result = 1;
  for (int rc = unzGoToFirstFile(zip); rc == UNZ_OK; rc = unzGoToNextFile(zip)) {
    Entry entry;
    std::vector<char> name(65536);
    if (unzGetCurrentFileInfo64(zip, &entry.info, name.data(), static_cast<uLong>(name.size()),
                                nullptr, 0, nullptr, 0) != UNZ_OK) {
      result = -1;
      break;
    }
    std::string raw(name.data(), std::min<size_t>(entry.info.size_filename, name.size() - 1));
    if (raw.find('\0') != std::string::npos) {
      result = -1;  // a name cut short by a zero byte is not the name it claims
      continue;
    }
    // Kept when it is UTF-8 (flagged or not), else read as GBK.
    entry.name = DiskName(raw);
    Step step = ExtractEntry(zip, entry, destination);
    if (step == Step::kRefused) result = -1;
    if (step == Step::kFailed) {
      result = -1;
      break;
    }
  }
  unzClose(zip);
  return result;
}

}  // namespace harvanta
