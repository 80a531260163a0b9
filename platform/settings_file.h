#pragma once
// Settings read from an INI file beside the programs, with the semantics of the
// private-profile functions (see private_profile.h), and optionally a user's
// file whose settings override the shipped ones key by key.
//
//   ; a comment
//   [service]
//   address = http://service.example/api.php
//
// Sections and keys are matched without regard to ASCII case; blanks around names and values are
// dropped, and a value in double quotes loses them. When a key is given twice in a section, the
// first one holds. Lines before the first section and lines without "=" are ignored.

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/private_profile.h"

namespace harvanta {

// The name of the main program's settings file in its folder.
inline constexpr char kSettingsFileName[] = "harvanta.ini";

class SettingsFile {
 public:
  // Reads `file`; a missing or unreadable file gives an empty set, so every look-up falls back.
  static SettingsFile Read(const std::filesystem::path& file) {
    return SettingsFile(PrivateProfile::Load(file));
  }
  // Reads `shipped`, then `user` (when given), whose keys win.
  static SettingsFile Read(const std::filesystem::path& shipped,
                           const std::filesystem::path& user) {
    SettingsFile settings(PrivateProfile::Load(shipped));
    if (!user.empty()) settings.user_ = PrivateProfile::Load(user);
    return settings;
  }
  static SettingsFile Parse(std::string_view text, std::string_view userText = {}) {
    SettingsFile settings(PrivateProfile::FromBytes(text));
    settings.user_ = PrivateProfile::FromBytes(userText);
    return settings;
  }

  // True when a file sets `key` in `section`, even to an empty value.
  bool Has(std::string_view section, std::string_view key) const {
    return user_.HasKey(section, key) || profile_.HasKey(section, key);
  }

  // The value the user's file sets, else the shipped file's, else `fallback`.
  std::string Value(std::string_view section, std::string_view key,
                    std::string_view fallback = {}) const {
    if (user_.HasKey(section, key)) return user_.GetString(section, key);
    return profile_.GetString(section, key, fallback);
  }

 private:
  explicit SettingsFile(PrivateProfile profile) : profile_(std::move(profile)) {}

  PrivateProfile profile_;
  PrivateProfile user_;
};

}  // namespace harvanta
