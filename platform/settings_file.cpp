#include "platform/settings_file.h"

#include <fstream>
#include <iterator>

namespace harvanta {
namespace {

std::string_view Trim(std::string_view text) {
  const char* blanks = " \t\r\n";
  size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  size_t last = text.find_last_not_of(blanks);
  return text.substr(first, last - first + 1);
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

SettingsFile SettingsFile::Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return Parse(text);
}

SettingsFile SettingsFile::Parse(std::string_view text) {
  SettingsFile settings;
  std::string section;
  bool inSection = false;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = Trim(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      size_t close = line.find(']');
      if (close == std::string_view::npos) continue;
      section = std::string(Trim(line.substr(1, close - 1)));
      inSection = true;
      continue;
    }
    size_t equals = line.find('=');
    if (!inSection || equals == std::string_view::npos) continue;
    std::string_view key = Trim(line.substr(0, equals));
    std::string_view value = Trim(line.substr(equals + 1));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    if (key.empty() || settings.Find(section, key)) continue;
    settings.entries_.push_back({section, std::string(key), std::string(value)});
  }
  return settings;
}

const SettingsFile::Entry* SettingsFile::Find(std::string_view section,
                                              std::string_view key) const {
  for (const Entry& entry : entries_) {
    if (EqualsNoCase(entry.section, section) && EqualsNoCase(entry.key, key)) return &entry;
  }
  return nullptr;
}

bool SettingsFile::Has(std::string_view section, std::string_view key) const {
  return Find(section, key) != nullptr;
}

std::string SettingsFile::Value(std::string_view section, std::string_view key,
                                std::string_view fallback) const {
  const Entry* entry = Find(section, key);
  return std::string(entry ? std::string_view(entry->value) : fallback);
}

}  // namespace harvanta
