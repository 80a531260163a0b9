#include "platform/private_profile.h"

#include <fstream>
#include <iterator>
#include <optional>

#include "platform/ascii_case.h"
#include "platform/file_system.h"

namespace harvanta {
namespace {

constexpr size_t npos = std::string::npos;

bool IsLeadByte(unsigned char c) {
  return c >= 0x81 && c <= 0xFE;
}

// The name of a section line ("[name]", blanks allowed around), or nothing.
std::optional<std::string_view> SectionNameOf(std::string_view line) {
  line = TrimSpacesAndTabs(line);
  if (line.empty() || line.front() != '[') return std::nullopt;
  size_t close = line.rfind(']');
  if (close == npos || close == 0) return std::nullopt;
  return TrimSpacesAndTabs(line.substr(1, close - 1));
}

// The key of a "key=value" line, or nothing for other lines.
std::optional<std::string_view> KeyOf(std::string_view line) {
  std::string_view trimmed = TrimSpacesAndTabs(line);
  if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '[') return std::nullopt;
  size_t eq = line.find('=');
  if (eq == npos) return std::nullopt;
  return TrimSpacesAndTabs(line.substr(0, eq));
}

// The value of a "key=value" line: blanks around it removed, then one pair of
// enclosing double quotes, as the Windows profile functions read it.
std::string_view ValueOf(std::string_view line) {
  std::string_view value = TrimSpacesAndTabs(line.substr(line.find('=') + 1));
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
    value = value.substr(1, value.size() - 2);
  }
  return value;
}

bool HoldsLineBreakOrZero(std::string_view s) {
  return s.find_first_of(std::string_view("\r\n\0", 3)) != npos;
}

}  // namespace

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (IsLeadByte(static_cast<unsigned char>(a[i])) && i + 1 < a.size()) {
      // A two-byte character: both bytes compare exactly.
      if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
      ++i;
      continue;
    }
    if (ToLowerAscii(a[i]) != ToLowerAscii(b[i])) return false;
  }
  return true;
}

PrivateProfile PrivateProfile::FromBytes(std::string_view bytes) {
  PrivateProfile profile;
  while (!bytes.empty()) {
    size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    profile.lines_.emplace_back(line);
    if (end == npos) break;
    bytes.remove_prefix(end + 1);
  }
  return profile;
}

PrivateProfile PrivateProfile::Load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return FromBytes(bytes);
}

size_t PrivateProfile::FindSectionBody(std::string_view section) const {
  for (size_t i = 0; i < lines_.size(); ++i) {
    auto name = SectionNameOf(lines_[i]);
    if (name && EqualIgnoringAsciiCase(*name, section)) return i + 1;
  }
  return npos;
}

size_t PrivateProfile::FindKey(size_t body, std::string_view key) const {
  for (size_t i = body; i < lines_.size(); ++i) {
    if (SectionNameOf(lines_[i])) break;
    auto name = KeyOf(lines_[i]);
    if (name && EqualIgnoringAsciiCase(*name, key)) return i;
  }
  return npos;
}

std::string PrivateProfile::GetString(std::string_view section, std::string_view key,
                                      std::string_view fallback) const {
  section = TrimSpacesAndTabs(section);
  key = TrimSpacesAndTabs(key);
  size_t body = FindSectionBody(section);
  if (body == npos) return std::string(fallback);
  size_t line = FindKey(body, key);
  if (line == npos) return std::string(fallback);
  return std::string(ValueOf(lines_[line]));
}

bool PrivateProfile::HasKey(std::string_view section, std::string_view key) const {
  size_t body = FindSectionBody(TrimSpacesAndTabs(section));
  return body != npos && FindKey(body, TrimSpacesAndTabs(key)) != npos;
}

bool PrivateProfile::WriteString(std::string_view section, std::string_view key,
                                 std::string_view value) {
  section = TrimSpacesAndTabs(section);
  key = TrimSpacesAndTabs(key);
  if (section.empty() || key.empty()) return false;
  if (HoldsLineBreakOrZero(section) || HoldsLineBreakOrZero(key) || HoldsLineBreakOrZero(value))
    return false;
  if (section.find(']') != npos || key.find('=') != npos) return false;
  if (key.front() == ';' || key.front() == '[') return false;

  std::string line = std::string(key) + "=" + std::string(TrimSpacesAndTabs(value));
  size_t body = FindSectionBody(section);
  if (body == npos) {
    if (!lines_.empty() && !TrimSpacesAndTabs(lines_.back()).empty()) lines_.emplace_back();
    lines_.push_back("[" + std::string(section) + "]");
    lines_.push_back(std::move(line));
    return true;
  }
  size_t existing = FindKey(body, key);
  if (existing != npos) {
    lines_[existing] = std::move(line);
    return true;
  }
  // After the section's last non-blank line, so blank separators stay last.
  size_t insert = body;
  for (size_t i = body; i < lines_.size() && !SectionNameOf(lines_[i]); ++i) {
    if (!TrimSpacesAndTabs(lines_[i]).empty()) insert = i + 1;
  }
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insert), std::move(line));
  return true;
}

std::string PrivateProfile::ToBytes() const {
  std::string bytes;
  for (const auto& line : lines_) {
    bytes += line;
    bytes += "\r\n";
  }
  return bytes;
}

bool PrivateProfile::Save(const std::filesystem::path& file) const {
  return WriteFileAtomically(file, ToBytes());
}

std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view fallback, const std::filesystem::path& file) {
  return PrivateProfile::Load(file).GetString(section, key, fallback);
}

std::optional<PrivateProfile> PrivateProfile::LoadForRewrite(const std::filesystem::path& file) {
  std::error_code ec;
  if (std::filesystem::exists(file, ec) && !std::ifstream(file, std::ios::binary))
    return std::nullopt;
  return Load(file);
}

bool WritePrivateProfileString(std::string_view section, std::string_view key,
                               std::string_view value, const std::filesystem::path& file) {
  std::optional<PrivateProfile> profile = PrivateProfile::LoadForRewrite(file);
  return profile && profile->WriteString(section, key, value) && profile->Save(file);
}

}  // namespace harvanta
