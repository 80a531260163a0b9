#include "platform/installation.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "platform/settings_file.h"

namespace harvanta {

namespace fs = std::filesystem;

namespace {

// An XDG base folder: the variable when it holds an absolute path (XDG
// base folders ignore a relative one), else HOME + `fallback`.
fs::path XdgFolder(const EnvironmentReader& environment, const char* variable,
                   const char* fallback) {
  if (auto value = environment(variable); value && !value->empty() && (*value)[0] == '/') {
    return fs::path(*value);
  }
  const std::optional<std::string> home = environment("HOME");
  const fs::path base = home && !home->empty() ? fs::path(*home) : fs::path("/");
  return base / fallback;
}

}  // namespace

std::optional<std::string> ProcessEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

bool IsWritableFolder(const fs::path& folder) {
  return access(folder.c_str(), W_OK | X_OK) == 0;
}

Installation DescribeInstallation(const fs::path& programFolder,
                                  const EnvironmentReader& environment,
                                  const std::function<bool(const fs::path&)>& writable) {
  Installation installation;
  installation.programFolder = programFolder;
  std::error_code ec;
  installation.packageManaged = fs::is_regular_file(programFolder / kPackageMarkerFile, ec);
  installation.programFolderWritable = writable(programFolder);
  if (installation.programFolderWritable) {
    installation.dataFolder = programFolder;
  } else {
    installation.dataFolder =
        XdgFolder(environment, "XDG_DATA_HOME", ".local/share") / kUserFolderName;
    installation.userSettingsFile =
        XdgFolder(environment, "XDG_CONFIG_HOME", ".config") / kUserFolderName / kSettingsFileName;
  }
  return installation;
}

}  // namespace harvanta
