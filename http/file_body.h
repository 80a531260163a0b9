#pragma once
// A response body on its way to a file: written to a sibling of the target and put in place only
// when it arrived whole, so that a failed or partial transfer never replaces a good copy. The
// missing folders of the target are made when the first bytes arrive, and removed again when the
// file does not arrive whole.
//
// A resumable body is written to the fixed sibling ".NAME.partial", which a crash leaves behind
// with what had arrived: the next transfer of the same file can ask for the rest only.

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace harvanta {

class FileBody {
 public:
  enum class Kind { Fresh, Resumable };
  explicit FileBody(std::filesystem::path target, Kind kind = Kind::Fresh);
  ~FileBody();
  FileBody(const FileBody&) = delete;
  FileBody& operator=(const FileBody&) = delete;

  // The fixed partial file of a target.
  static std::filesystem::path PartialOf(const std::filesystem::path& target);

  // Bytes a resumable body already holds from an earlier transfer; 0 for a fresh one.
  std::uint64_t kept() const { return kept_; }
  // Before the first piece: whether the answer carries the rest of the kept bytes (true) or the
  // whole file (false, the kept bytes are dropped).
  void Continue(bool rest) { append_ = rest && kept_ > 0; }

  // Appends a piece; false when it cannot be written (the transfer should end).
  bool Write(std::string_view piece);
  // Ends the body: when `whole`, renames it over the target (an empty body makes an empty file);
  // otherwise removes what was written and the folders made for it. True when the target now
  // holds the body.
  bool Finish(bool whole);

  const std::filesystem::path& target() const { return target_; }

 private:
  bool Open();
  void Discard();

  std::filesystem::path target_;
  std::filesystem::path temp_;
  std::vector<std::filesystem::path> madeFolders_;
  std::uint64_t kept_ = 0;
  bool append_ = false;
  int fd_ = -1;
  bool failed_ = false;
  bool finished_ = false;
};

}  // namespace harvanta
