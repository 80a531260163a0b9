#pragma once
// Where the programs of one installation keep what they make and read.
//
// A program folder the user may write to (unpacked by hand, or the build
// tree) keeps everything beside the programs. A folder the user may not write
// to (the Debian package's /opt/harvanta) moves the user's files to the XDG
// folders: projects below $XDG_DATA_HOME/Harvanta (default ~/.local/share),
// and settings in $XDG_CONFIG_HOME/Harvanta/harvanta.ini (default ~/.config),
// which override the shipped ones.
//
// A copy is managed by the system's package manager when the marker file
// kPackageMarkerFile lies beside the programs; only the package installs it.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace harvanta {

inline constexpr char kPackageMarkerFile[] = "package-managed";
inline constexpr char kUserFolderName[] = "Harvanta";

struct Installation {
  std::filesystem::path programFolder;
  bool packageManaged = false;
  bool programFolderWritable = true;
  // The folder that receives the project folder "工程项目".
  std::filesystem::path dataFolder;
  // The user's settings file that overrides the shipped one; empty when the
  // program folder is writable.
  std::filesystem::path userSettingsFile;
};

// Reads an environment variable; nullopt when it is not set.
using EnvironmentReader = std::function<std::optional<std::string>(const char* name)>;
// The process's own environment.
std::optional<std::string> ProcessEnvironment(const char* name);

// Whether the running user may create files in `folder`.
bool IsWritableFolder(const std::filesystem::path& folder);

// Describes the installation whose programs lie in `programFolder`.
Installation DescribeInstallation(
    const std::filesystem::path& programFolder,
    const EnvironmentReader& environment = ProcessEnvironment,
    const std::function<bool(const std::filesystem::path&)>& writable = IsWritableFolder);

}  // namespace harvanta
