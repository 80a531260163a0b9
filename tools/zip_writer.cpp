#include "tools/zip_writer.h"

#include <minizip/zip.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/file_system.h"

namespace harvanta {

namespace {

constexpr unsigned long kMadeByUnix = (3u << 8) | 20u;
constexpr unsigned long kMadeByMsDos = 20u;
constexpr unsigned long kMsDosArchiveAttribute = 0x20;
constexpr unsigned long kUtf8NameFlag = 1u << 11;

}  // namespace

ZipWriter::ZipWriter(std::filesystem::path archive)
    : archive_(std::move(archive)), temp_(TemporarySibling(archive_)) {
  zip_ = zipOpen64(temp_.c_str(), APPEND_STATUS_CREATE);
  ok_ = zip_ != nullptr;
}

ZipWriter::~ZipWriter() {
  if (zip_ != nullptr) zipClose(static_cast<zipFile>(zip_), nullptr);
  if (zip_ != nullptr || !ok_) unlink(temp_.c_str());
}

bool ZipWriter::Add(std::string_view name, std::string_view bytes, const ZipEntryOptions& options) {
  if (!ok_) return false;
  zip_fileinfo info{};
  std::time_t when = options.modified != 0 ? options.modified : std::time(nullptr);
  std::tm local{};
  localtime_r(&when, &local);
  info.tmz_date.tm_sec = static_cast<uInt>(local.tm_sec);
  info.tmz_date.tm_min = static_cast<uInt>(local.tm_min);
  info.tmz_date.tm_hour = static_cast<uInt>(local.tm_hour);
  info.tmz_date.tm_mday = static_cast<uInt>(local.tm_mday);
  info.tmz_date.tm_mon = static_cast<uInt>(local.tm_mon);
  info.tmz_date.tm_year = static_cast<uInt>(local.tm_year + 1900);
  unsigned long type = options.symbolicLink ? S_IFLNK : S_IFREG;
  info.external_fa = (type | (options.unixMode & 07777)) << 16;
  if (options.msDosHost) info.external_fa = kMsDosArchiveAttribute;

  const std::string entryName(name);
  auto* zip = static_cast<zipFile>(zip_);
  int method = options.deflate ? Z_DEFLATED : 0;
  int level = options.deflate ? Z_DEFAULT_COMPRESSION : 0;
  ok_ = zipOpenNewFileInZip4_64(zip, entryName.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                method, level, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY,
                                nullptr, 0, options.msDosHost ? kMadeByMsDos : kMadeByUnix,
                                kUtf8NameFlag, 1) == ZIP_OK;
  // Written in pieces: one call takes at most an unsigned int of bytes.
  while (ok_ && !bytes.empty()) {
    unsigned piece = static_cast<unsigned>(std::min<size_t>(bytes.size(), 1u << 20));
    ok_ = zipWriteInFileInZip(zip, bytes.data(), piece) == ZIP_OK;
    bytes.remove_prefix(piece);
  }
  if (zipCloseFileInZip(zip) != ZIP_OK) ok_ = false;
  return ok_;
}

bool ZipWriter::Close() {
  if (zip_ == nullptr) return false;
  if (zipClose(static_cast<zipFile>(zip_), nullptr) != ZIP_OK) ok_ = false;
  zip_ = nullptr;
  if (ok_ && std::rename(temp_.c_str(), archive_.c_str()) != 0) ok_ = false;
  if (!ok_) unlink(temp_.c_str());
  return ok_;
}

}  // namespace harvanta
