#include "updater/update_manifest.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>

#include "platform/file_system.h"
#include "updater/updater_texts.h"

namespace harvanta {

UpdateManifest UpdateManifest::FromBytes(std::string bytes) {
  UpdateManifest manifest;
  manifest.profile_ = PrivateProfile::FromBytes(bytes);
  manifest.bytes_ = std::move(bytes);
  return manifest;
}

std::optional<UpdateManifest> UpdateManifest::Load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return FromBytes(std::move(bytes));
}

std::string UpdateManifest::Value(std::string_view section, std::string_view key) const {
  return profile_.GetString(section, key);
}

std::string UpdateManifest::Version() const {
  const auto& n = GbkManifestNames();
  return Value(n.versionSection, n.versionKey);
}

std::string UpdateManifest::FileDate(std::string_view name) const {
  return Value(name, GbkManifestNames().dateKey);
}

std::string UpdateManifest::FilePath(std::string_view name) const {
  return Value(name, GbkManifestNames().pathKey);
}

std::string UpdateManifest::FileSizeText(std::string_view name) const {
  return Value(name, GbkManifestNames().sizeKey);
}

std::string UpdateManifest::FileHash(std::string_view name) const {
  return Value(name, GbkManifestNames().hashKey);
}

std::vector<std::string> UpdateManifest::NamesFromLines() const {
  const std::string marker = GbkManifestNames().nameKey + "=";
  std::vector<std::string> names;
  std::string_view rest = bytes_;
  while (!rest.empty()) {
    size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.find(marker) != std::string_view::npos) {
      names.emplace_back(line.substr(marker.size()));
    }
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return names;
}

bool UpdateManifest::Write(std::string_view section, std::string_view key, std::string_view value) {
  if (!profile_.WriteString(section, key, value)) return false;
  bytes_ = profile_.ToBytes();
  return true;
}

bool UpdateManifest::SetVersion(std::string_view version) {
  const auto& n = GbkManifestNames();
  return Write(n.versionSection, n.versionKey, version);
}

bool UpdateManifest::AddFile(const ManifestFileEntry& entry) {
  const auto& n = GbkManifestNames();
  bool ok = Write(entry.name, n.nameKey, entry.name) && Write(entry.name, n.pathKey, entry.path) &&
            Write(entry.name, n.dateKey, entry.date);
  if (ok && !entry.size.empty()) ok = Write(entry.name, n.sizeKey, entry.size);
  if (ok && !entry.hash.empty()) ok = Write(entry.name, n.hashKey, entry.hash);
  return ok;
}

bool UpdateManifest::Save(const std::filesystem::path& file) const {
  return WriteFileAtomically(file, bytes_);
}

std::int64_t ManifestSizeValue(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    int digit = c - '0';
    if (value > (kMax - digit) / 10) return kMax;
    value = value * 10 + digit;
  }
  return value;
}

}  // namespace harvanta
