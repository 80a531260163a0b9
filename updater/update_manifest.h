#pragma once
// UpdateManifest: the updater's list of files, an initialisation file in GBK
// with a section "版本" and one section per file, named by the file's name.
//
//   [版本]
//   版本号=2.0
//   [data.txt]
//   文件名=data.txt
//   文件路径=\sub\data.txt
//   文件日期=2012年4月4日16时36分32秒
//   文件尺寸=1234        (server copy only)
//   文件校验=9F86D0...   (server copy only: SHA-256 of the content, hex)

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/private_profile.h"

namespace harvanta {

// One file's section. Texts are GBK.
struct ManifestFileEntry {
  std::string name;
  std::string path;  // "\sub\data.txt"
  std::string date;
  std::string size;  // empty: the key is not written
  std::string hash;  // empty: the key is not written
};

class UpdateManifest {
 public:
  UpdateManifest() = default;

  // A manifest read from these exact bytes; bytes() gives them back unchanged.
  static UpdateManifest FromBytes(std::string bytes);
  // The file's manifest, or nothing when the file cannot be read.
  static std::optional<UpdateManifest> Load(const std::filesystem::path& file);

  // Values of the file's keys; empty texts when missing. `name` is GBK.
  std::string Version() const;
  std::string FileDate(std::string_view name) const;
  std::string FilePath(std::string_view name) const;
  std::string FileSizeText(std::string_view name) const;
  std::string FileHash(std::string_view name) const;

  // The names of the file's lines that contain "文件名=", in line order: the
  // text of each such line after its first seven bytes (the length of
  // "文件名=" in GBK), wherever in the line the key stands.
  std::vector<std::string> NamesFromLines() const;

  // Writing, for a manifest built here.
  bool SetVersion(std::string_view version);
  bool AddFile(const ManifestFileEntry& entry);

  // The file's bytes: the bytes read, or the lines written (CR LF).
  const std::string& bytes() const { return bytes_; }
  bool Save(const std::filesystem::path& file) const;

 private:
  std::string Value(std::string_view section, std::string_view key) const;
  bool Write(std::string_view section, std::string_view key, std::string_view value);

  PrivateProfile profile_;
  std::string bytes_;
};

// The numeric value of a "文件尺寸" text: its decimal digits, 0 when it does
// not start with one (blanks ignored), capped instead of overflowing.
std::int64_t ManifestSizeValue(std::string_view text);

}  // namespace harvanta
