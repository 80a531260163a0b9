#include "platform/file_system.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

namespace harvanta {

namespace fs = std::filesystem;

std::optional<std::string> ReadWholeFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

bool MakeSureDirectoryPathExists(const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  return fs::is_directory(folder, ec);
}

std::vector<fs::path> CreateMissingFolders(const fs::path& folder) {
  std::vector<fs::path> missing;
  std::error_code ec;
  for (fs::path at = folder; !at.empty() && !fs::exists(at, ec); at = at.parent_path()) {
    missing.insert(missing.begin(), at);
    if (at == at.parent_path()) break;
  }
  std::vector<fs::path> made;
  for (const fs::path& at : missing) {
    if (!fs::create_directory(at, ec)) break;
    made.push_back(at);
  }
  return made;
}

void RemoveFoldersIfEmpty(const std::vector<fs::path>& folders) {
  for (auto it = folders.rbegin(); it != folders.rend(); ++it) rmdir(it->c_str());
}

bool WriteFileCreatingFolders(const fs::path& target, std::string_view bytes) {
  // Most files go into a folder that is already there: folders are made only when the first try
  // finds one missing.
  if (WriteFileAtomically(target, bytes)) return true;
  const std::vector<fs::path> made = CreateMissingFolders(target.parent_path());
  if (made.empty()) return false;  // nothing was missing: the write failed for another reason
  if (WriteFileAtomically(target, bytes)) return true;
  RemoveFoldersIfEmpty(made);
  return false;
}

fs::path TemporarySibling(const fs::path& target) {
  static std::atomic<unsigned long> counter{0};
  static const std::string pid = std::to_string(getpid());
  std::string name =
      "." + target.filename().string() + ".part-" + pid + "-" + std::to_string(counter++);
  return target.parent_path() / name;
}

bool WriteFileAtomically(const fs::path& target, std::string_view bytes) {
  fs::path temp = TemporarySibling(target);
  int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = true;
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  if (close(fd) != 0) ok = false;
  if (ok && rename(temp.c_str(), target.c_str()) != 0) ok = false;
  if (!ok) unlink(temp.c_str());
  return ok;
}

bool IsPathWithin(const fs::path& folder, const fs::path& path) {
  fs::path base = folder.lexically_normal();
  fs::path full = path.lexically_normal();
  if (!base.is_absolute() || !full.is_absolute()) return false;
  if (!base.has_filename()) base = base.parent_path();  // "/a/b/" -> "/a/b"
  auto [b, f] = std::mismatch(base.begin(), base.end(), full.begin(), full.end());
  if (b != base.end()) return false;
  // Something other than an empty trailing segment must follow the folder.
  for (; f != full.end(); ++f) {
    if (!f->empty()) return true;
  }
  return false;
}

}  // namespace harvanta
