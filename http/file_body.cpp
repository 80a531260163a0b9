#include "http/file_body.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <utility>
#include <vector>

#include "platform/disk_writer.h"
#include "platform/file_system.h"

namespace harvanta {
namespace {

// Pieces are handed to the writer in runs of this size: most files go over in one.
constexpr size_t kHandOver = 256 << 10;

}  // namespace

// What is on the disk. Set up on the caller's thread before the first job is posted; from then
// on touched by the jobs only, but for `failed`, which the caller reads.
struct FileBody::OnDisk {
  std::filesystem::path target;
  std::filesystem::path temp;
  std::uint64_t kept = 0;
  bool append = false;
  std::vector<std::filesystem::path> madeFolders;
  int fd = -1;
  bool opened = false;
  std::uint64_t size = 0;
  bool whole = false;  // the result of End
  std::atomic<bool> failed{false};

  bool Open() {
    if (opened) return fd >= 0;
    opened = true;
    // A kept partial file is continued or started over; any other is made, or emptied.
    const int flags = kept > 0 ? (append ? O_WRONLY | O_APPEND : O_WRONLY | O_TRUNC)
                               : (O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW);
    fd = open(temp.c_str(), flags | O_CLOEXEC, 0644);
    // Most files go into a folder that is already there: folders are made only when missing.
    if (fd < 0 && errno == ENOENT) {
      madeFolders = CreateMissingFolders(target.parent_path());
      if (!madeFolders.empty()) fd = open(temp.c_str(), flags | O_CLOEXEC, 0644);
    }
    if (fd < 0) failed = true;
    size = append ? kept : 0;
    return fd >= 0;
  }

  void Append(std::string_view piece) {
    if (failed || !Open()) return;
    while (!piece.empty()) {
      const ssize_t n = write(fd, piece.data(), piece.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        failed = true;
        return;
      }
      piece.remove_prefix(static_cast<size_t>(n));
      size += static_cast<std::uint64_t>(n);
    }
  }

  void End(bool asWhole) {
    if (asWhole && Open()) {
      const bool closed = close(fd) == 0;
      fd = -1;
      if (closed && !failed && rename(temp.c_str(), target.c_str()) == 0) {
        whole = true;
        return;
      }
    }
    Discard();
  }

  void Discard() {
    if (fd >= 0) {
      close(fd);
      fd = -1;
    }
    unlink(temp.c_str());
    RemoveFoldersIfEmpty(madeFolders);
    madeFolders.clear();
  }
};

std::filesystem::path FileBody::PartialOf(const std::filesystem::path& target) {
  return target.parent_path() / ("." + target.filename().string() + ".partial");
}

FileBody::FileBody(std::filesystem::path target, Kind kind, DiskWriter* writer)
    : disk_(std::make_shared<OnDisk>()), writer_(writer) {
  OnDisk& disk = *disk_;
  disk.target = std::move(target);
  if (kind == Kind::Fresh) {
    disk.temp = TemporarySibling(disk.target);
    return;
  }
  disk.temp = PartialOf(disk.target);
  if (kind != Kind::Resumable) return;
  struct stat info {};
  if (lstat(disk.temp.c_str(), &info) == 0 && S_ISREG(info.st_mode))
    disk.kept = static_cast<std::uint64_t>(info.st_size);
}

FileBody::~FileBody() {
  if (!finished_) PostOrRun(writer_, [disk = disk_] { disk->Discard(); });
}

std::uint64_t FileBody::kept() const {
  return disk_->kept;
}

void FileBody::Continue(bool rest) {
  disk_->append = rest && disk_->kept > 0;
}

void FileBody::Hand(std::string piece) {
  const size_t bytes = piece.size();
  PostOrRun(
      writer_, [disk = disk_, piece = std::move(piece)] { disk->Append(piece); }, {}, bytes);
}

bool FileBody::Write(std::string_view piece) {
  if (disk_->failed) return false;
  if (writer_ == nullptr) {
    disk_->Append(piece);
    return !disk_->failed;
  }
  gathered_.append(piece);
  if (gathered_.size() >= kHandOver) Hand(std::exchange(gathered_, std::string()));
  return true;
}

void FileBody::Flush() {
  if (!gathered_.empty() && !finished_) Hand(std::exchange(gathered_, std::string()));
}

void FileBody::Finish(bool whole, Ended ended) {
  finished_ = true;
  std::string rest = whole ? std::exchange(gathered_, std::string()) : std::string();
  const size_t bytes = rest.size();
  PostOrRun(
      writer_,
      [disk = disk_, rest = std::move(rest), whole] {
        if (!rest.empty()) disk->Append(rest);
        disk->End(whole);
      },
      [disk = disk_, ended = std::move(ended)] {
        if (ended) ended(disk->whole, disk->size);
      },
      bytes);
}

}  // namespace harvanta
