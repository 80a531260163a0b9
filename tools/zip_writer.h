#pragma once
// Writes ZIP archives (minizip): the release publisher's archives, and the
// hand-made archives of the tests.

#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>

namespace harvanta {

struct ZipEntryOptions {
  bool deflate = true;
  unsigned unixMode = 0644;   // permission bits kept in the entry
  bool symbolicLink = false;  // a link entry; its data is the link's target
  std::time_t modified = 0;   // 0: now
  // Made on MS-DOS (as by Windows zip tools): no Unix mode, only the archive attribute.
  bool msDosHost = false;
};

class ZipWriter {
 public:
  // Starts a new archive that replaces `archive` when Close succeeds; it is
  // written under a temporary name until then.
  explicit ZipWriter(std::filesystem::path archive);
  ~ZipWriter();
  ZipWriter(const ZipWriter&) = delete;
  ZipWriter& operator=(const ZipWriter&) = delete;

  // Adds an entry named exactly `name` (UTF-8, flagged as such), whatever it
  // holds.
  bool Add(std::string_view name, std::string_view bytes, const ZipEntryOptions& options = {});
  // Finishes the archive and puts it in place. False when anything failed.
  bool Close();

 private:
  std::filesystem::path archive_;
  std::filesystem::path temp_;
  void* zip_ = nullptr;
  bool ok_ = true;
};

}  // namespace harvanta
