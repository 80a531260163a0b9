#pragma once
// A response body on its way to a file: written to a sibling of the target and put in place only
// when it arrived whole, so that a failed or partial transfer never replaces a good copy. The
// missing folders of the target are made when the first bytes are written, and removed again
// when the file does not arrive whole.
//
// A resumable body is written to the fixed sibling ".NAME.partial", which a crash leaves behind
// with what had been written: the next transfer of the same file can ask for the rest only.
//
// Given a DiskWriter, the body is written on its thread: pieces are gathered and handed over in
// large writes, and the end of the body is told back on the caller's thread.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace harvanta {

class DiskWriter;

class FileBody {
 public:
  enum class Kind {
    Fresh,      // a temporary sibling of its own
    Partial,    // the fixed partial sibling, written from its start
    Resumable,  // the fixed partial sibling, continued where it ends when the answer allows
  };
  explicit FileBody(std::filesystem::path target, Kind kind = Kind::Fresh,
                    DiskWriter* writer = nullptr);
  // A body that was not finished is removed.
  ~FileBody();
  FileBody(const FileBody&) = delete;
  FileBody& operator=(const FileBody&) = delete;

  // The fixed partial file of a target.
  static std::filesystem::path PartialOf(const std::filesystem::path& target);

  // Bytes a resumable body already holds from an earlier transfer; 0 for any other.
  std::uint64_t kept() const;
  // Before the first piece: whether the answer carries the rest of the kept bytes (true) or the
  // whole file (false, the kept bytes are dropped).
  void Continue(bool rest);

  // Appends a piece; false once a piece could not be written (the transfer should end).
  bool Write(std::string_view piece);
  // Hands the pieces gathered so far to the writer, so that what arrived reaches the disk even
  // while the rest is slow to come.
  void Flush();

  // Whether the target now holds the body, and how many bytes the file has.
  using Ended = std::function<void(bool whole, std::uint64_t size)>;
  // Ends the body: when `whole`, renames it over the target (an empty body makes an empty file);
  // otherwise removes what was written and the folders made for it. `ended` runs on the caller's
  // thread: before Finish returns without a writer, with the writer's finished jobs otherwise.
  void Finish(bool whole, Ended ended = {});

 private:
  struct OnDisk;
  void Hand(std::string piece);

  std::shared_ptr<OnDisk> disk_;
  DiskWriter* writer_;
  std::string gathered_;  // pieces not yet handed to the writer
  bool finished_ = false;
};

}  // namespace harvanta
