#include "updater/updater_settings.h"

#include "platform/private_profile.h"

namespace harvanta {

UpdaterSettings LoadUpdaterSettings(const std::filesystem::path& programFolder) {
  UpdaterSettings settings;
  const PrivateProfile file = PrivateProfile::Load(programFolder / kUpdaterSettingsFile);
  settings.baseAddress =
      file.GetString(kUpdaterSettingsSection, "base_address", settings.baseAddress);
  settings.publicKey = file.GetString(kUpdaterSettingsSection, "public_key", settings.publicKey);
  settings.networkTestHost =
      file.GetString(kUpdaterSettingsSection, "network_test_host", settings.networkTestHost);
  if (!settings.baseAddress.empty() && settings.baseAddress.back() != '/') {
    settings.baseAddress += '/';
  }
  return settings;
}

}  // namespace harvanta
