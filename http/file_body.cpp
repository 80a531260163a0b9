#include "http/file_body.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_system.h"

namespace harvanta {

std::filesystem::path FileBody::PartialOf(const std::filesystem::path& target) {
  return target.parent_path() / ("." + target.filename().string() + ".partial");
}

FileBody::FileBody(std::filesystem::path target, Kind kind) : target_(std::move(target)) {
  if (kind == Kind::Fresh) {
    temp_ = TemporarySibling(target_);
    return;
  }
  temp_ = PartialOf(target_);
  struct stat info {};
  if (lstat(temp_.c_str(), &info) == 0 && S_ISREG(info.st_mode))
    kept_ = static_cast<std::uint64_t>(info.st_size);
}

FileBody::~FileBody() {
  if (!finished_) Discard();
}

bool FileBody::Open() {
  if (fd_ >= 0 || failed_) return fd_ >= 0;
  madeFolders_ = CreateMissingFolders(target_.parent_path());
  // A kept partial file is continued or started over; a fresh name must not exist yet.
  const int flags = kept_ > 0 ? (append_ ? O_WRONLY | O_APPEND : O_WRONLY | O_TRUNC)
                              : (O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW);
  fd_ = open(temp_.c_str(), flags | O_CLOEXEC, 0644);
  if (fd_ < 0) failed_ = true;
  return fd_ >= 0;
}

bool FileBody::Write(std::string_view piece) {
  if (!Open()) return false;
  while (!piece.empty()) {
    ssize_t n = write(fd_, piece.data(), piece.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      failed_ = true;
      return false;
    }
    piece.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

bool FileBody::Finish(bool whole) {
  finished_ = true;
  if (whole && Open()) {
    const bool closed = close(fd_) == 0;
    fd_ = -1;
    if (closed && !failed_ && rename(temp_.c_str(), target_.c_str()) == 0) return true;
  }
  Discard();
  return false;
}

void FileBody::Discard() {
  if (fd_ >= 0) {
    close(fd_);
    fd_ = -1;
  }
  unlink(temp_.c_str());
  RemoveFoldersIfEmpty(madeFolders_);
  madeFolders_.clear();
}

}  // namespace harvanta
