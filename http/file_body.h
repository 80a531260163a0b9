#pragma once
// A response body on its way to a file: written to a temporary sibling of the target and put in
// place only when it arrived whole, so that a failed or partial transfer never replaces a good
// copy. The missing folders of the target are made when the first bytes arrive, and removed
// again when the file does not arrive whole.

#include <filesystem>
#include <string_view>
#include <vector>

namespace harvanta {

class FileBody {
 public:
  explicit FileBody(std::filesystem::path target);
  ~FileBody();
  FileBody(const FileBody&) = delete;
  FileBody& operator=(const FileBody&) = delete;

  // Appends a piece; false when it cannot be written (the transfer should end).
  bool Write(std::string_view piece);
  // Ends the body: when `whole`, renames it over the target (an empty body makes an empty file);
  // otherwise removes the temporary file and the folders made for it. True when the target now
  // holds the body.
  bool Finish(bool whole);

  const std::filesystem::path& target() const { return target_; }

 private:
  bool Open();
  void Discard();

  std::filesystem::path target_;
  std::filesystem::path temp_;
  std::vector<std::filesystem::path> madeFolders_;
  int fd_ = -1;
  bool failed_ = false;
  bool finished_ = false;
};

}  // namespace harvanta
