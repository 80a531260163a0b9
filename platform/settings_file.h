#pragma once
// Settings read from an INI-style file beside the programs. The programs only read it.
//
//   ; a comment          # also a comment
//   [service]
//   address = http://service.example/api.php
//
// Sections and keys are matched without regard to ASCII case; blanks around names and values are
// dropped, and a value in double quotes loses them. When a key is given twice in a section, the
// first one holds. Lines before the first section and lines without "=" are ignored.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace harvanta {

// The name of the settings file in the program's folder.
inline constexpr char kSettingsFileName[] = "harvanta.ini";

class SettingsFile {
 public:
  // Reads `file`; a missing or unreadable file gives an empty set, so every look-up falls back.
  static SettingsFile Read(const std::filesystem::path& file);
  static SettingsFile Parse(std::string_view text);

  // True when the file sets `key` in `section`, even to an empty value.
  bool Has(std::string_view section, std::string_view key) const;

  // The value the file sets, or `fallback` when it sets none.
  std::string Value(std::string_view section, std::string_view key,
                    std::string_view fallback = {}) const;

 private:
  struct Entry {
    std::string section;
    std::string key;
    std::string value;
  };
  const Entry* Find(std::string_view section, std::string_view key) const;

  std::vector<Entry> entries_;
};

}  // namespace harvanta
