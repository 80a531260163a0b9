#pragma once
// The updater's settings, read from "tolvane.ini" beside the program:
//
//   [updater]
//   base_address=https://update.harvanta.example/release/
//   public_key=<64 hexadecimal digits: the release public key>
//   network_test_host=www.example.com
//
// A missing file or key gives the shipped value. No public key is shipped:
// without one in the file every update is refused.

#include <filesystem>
#include <string>

namespace harvanta {

inline constexpr char kUpdaterSettingsFile[] = "tolvane.ini";
inline constexpr char kUpdaterSettingsSection[] = "updater";

struct UpdaterSettings {
  // The update server's directory address; always ends with "/".
  std::string baseAddress = "https://update.harvanta.example/release/";
  // The release public key as hexadecimal text; empty: none configured.
  std::string publicKey;
  // A public host name whose resolution tells that the network works.
  std::string networkTestHost = "www.example.com";
};

// The settings of `programFolder`/tolvane.ini, with the shipped values for
// whatever the file does not set.
UpdaterSettings LoadUpdaterSettings(const std::filesystem::path& programFolder);

}  // namespace harvanta
