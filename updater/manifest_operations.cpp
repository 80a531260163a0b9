#include "updater/manifest_operations.h"

#include <sys/stat.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "platform/code_page.h"
#include "updater/manifest_date.h"
#include "updater/updater_texts.h"

namespace harvanta {

namespace fs = std::filesystem;

namespace {

struct FolderEntries {
  std::vector<std::string> files;
  std::vector<std::string> folders;
};

// The regular files and real folders of `folder`, each list in byte order.
FolderEntries ListFolder(const fs::path& folder) {
  FolderEntries entries;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    fs::file_status status = it->symlink_status(ec);
    if (ec) break;
    std::string name = it->path().filename().string();
    if (fs::is_regular_file(status)) entries.files.push_back(std::move(name));
    if (fs::is_directory(status)) entries.folders.push_back(std::move(name));
  }
  std::sort(entries.files.begin(), entries.files.end());
  std::sort(entries.folders.begin(), entries.folders.end());
  return entries;
}

// `relative` is the folder's path below the installation folder in the
// manifest's form: "\" or "\sub\".
void AddFolder(const fs::path& folder, const std::string& relative, UpdateManifest& manifest,
               const EventPump& pump) {
  const std::string workingFolder = "\\" + std::string(updater_texts::kWorkingFolder) + "\\";
  // Nothing below the working folder counts, however deep.
  if (relative.find(workingFolder) != std::string::npos) return;
  FolderEntries entries = ListFolder(folder);
  for (const auto& name : entries.files) {
    if (name == updater_texts::kInstalledManifest) continue;
    struct stat st {};
    if (stat((folder / name).c_str(), &st) != 0) continue;
    std::string gbkName = Utf8ToGbk(name);
    manifest.AddFile(
        {gbkName, Utf8ToGbk(relative) + gbkName, ManifestDateText(st.st_mtime), {}, {}});
  }
  for (const auto& name : entries.folders) {
    if (pump) pump();
    AddFolder(folder / name, relative + name + "\\", manifest, pump);
  }
}

std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  return a > kMax - b ? kMax : a + b;
}

}  // namespace

UpdateManifest BuildInstalledManifest(const fs::path& folder, const EventPump& pump) {
  UpdateManifest manifest;
  AddFolder(folder, "\\", manifest, pump);
  manifest.SetVersion(GbkManifestNames().unknownVersion);
  return manifest;
}

bool ProduceInstalledManifest(const fs::path& folder, const EventPump& pump) {
  return BuildInstalledManifest(folder, pump)
      .Save(folder / std::string(updater_texts::kInstalledManifest));
}

ManifestComparison CompareManifests(const UpdateManifest& server, const UpdateManifest& installed) {
  ManifestComparison result;
  result.serverVersion = server.Version();
  result.installedVersion = installed.Version();
  if (result.serverVersion == result.installedVersion) {
    result.versionsEqual = true;
    return result;
  }
  for (auto& name : server.NamesFromLines()) {
    if (server.FileDate(name) == installed.FileDate(name)) continue;
    ChangedFile file;
    file.sizeText = server.FileSizeText(name);
    file.size = ManifestSizeValue(file.sizeText);
    file.name = std::move(name);
    result.totalSize = SaturatingAdd(result.totalSize, file.size);
    result.files.push_back(std::move(file));
  }
  return result;
}

}  // namespace harvanta
