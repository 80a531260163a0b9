#include "textutil/ini_text.h"

#include <algorithm>

namespace harvanta {
namespace {

bool IsBlank(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}

}  // namespace

bool IniText::SetValue(std::string_view section, std::string_view key, std::string_view value) {
  if (IsBlank(key) || IsBlank(section)) return false;
  for (IniEntry& entry : entries_) {
    if (entry.section == section && entry.key == key) {
      entry.value.assign(value);
      return true;
    }
  }
  entries_.push_back({std::string(section), std::string(key), std::string(value)});
  return true;
}

std::string IniText::GetValue(std::string_view section, std::string_view key) const {
  if (IsBlank(key) || IsBlank(section)) return {};
  for (const IniEntry& entry : entries_) {
    if (entry.section == section && entry.key == key) return entry.value;
  }
  return {};
}

int IniText::KeyNames(std::vector<std::string>& names) const {
  names.clear();
  for (const IniEntry& entry : entries_) {
    if (std::find(names.begin(), names.end(), entry.key) == names.end()) names.push_back(entry.key);
  }
  return static_cast<int>(names.size());
}

}  // namespace harvanta
