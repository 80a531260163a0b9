#include "updater/relative_path.h"

#include "platform/code_page.h"
#include "platform/file_system.h"
#include "updater/updater_texts.h"

namespace harvanta {

namespace fs = std::filesystem;

namespace {

bool IsSafeSegment(std::string_view segment) {
  if (segment.empty() || segment == "." || segment == "..") return false;
  if (segment.size() > 255) return false;
  for (char c : segment) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  }
  return true;
}

bool IsDriveSegment(std::string_view segment) {
  return segment.size() >= 2 && segment[1] == ':' &&
         ((segment[0] >= 'A' && segment[0] <= 'Z') || (segment[0] >= 'a' && segment[0] <= 'z'));
}

}  // namespace

std::optional<std::vector<std::string>> SafeRelativeSegments(std::string_view path) {
  if (path.empty()) return std::nullopt;
  std::vector<std::string> segments;
  size_t start = 0;
  while (true) {
    size_t end = path.find_first_of("/\\", start);
    std::string_view segment =
        path.substr(start, end == std::string_view::npos ? end : end - start);
    if (!IsSafeSegment(segment)) return std::nullopt;
    segments.emplace_back(segment);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  if (IsDriveSegment(segments.front())) return std::nullopt;
  return segments;
}

std::optional<std::string> PlainFileDiskName(std::string_view gbkName) {
  // Checked in the form it takes on disk: a GBK trail byte may look like "\"
  // and an invalid GBK byte may hide a "/" behind it, but UTF-8 bytes below
  // 0x80 are always the characters they look like.
  std::string name = GbkToUtf8(gbkName);
  auto segments = SafeRelativeSegments(name);
  if (!segments || segments->size() != 1) return std::nullopt;
  if (name == updater_texts::kInstalledManifest || name == updater_texts::kSignatureFile)
    return std::nullopt;
  return name;
}

std::optional<fs::path> InstalledTargetPath(const fs::path& folder, std::string_view gbkFilePath) {
  std::string path = GbkToUtf8(gbkFilePath);
  // The manifest's form starts with one separator: "\name" or "\sub\name".
  if (path.empty() || (path.front() != '\\' && path.front() != '/')) return std::nullopt;
  auto segments = SafeRelativeSegments(std::string_view(path).substr(1));
  if (!segments) return std::nullopt;
  fs::path target = folder;
  for (const auto& s : *segments) target /= s;
  if (!IsPathWithin(folder, target)) return std::nullopt;
  return target;
}

bool ResolvesWithin(const fs::path& folder, const fs::path& path) {
  std::error_code ec;
  fs::path base = fs::canonical(folder, ec);
  if (ec) return false;
  fs::path resolved = fs::weakly_canonical(path, ec).lexically_normal();
  if (ec) return false;
  if (!resolved.has_filename()) resolved = resolved.parent_path();
  return resolved == base || IsPathWithin(base, resolved);
}

}  // namespace harvanta
