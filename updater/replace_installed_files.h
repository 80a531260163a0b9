#pragma once
// Putting the unpacked files of a release in place.

#include <filesystem>
#include <string>
#include <vector>

#include "updater/engine_types.h"
#include "updater/update_manifest.h"

namespace harvanta {

struct ReplaceResult {
  bool replaced = false;
  std::string reason;  // the error panel's reason text (UTF-8); empty on success
};

// For each file in order: checks its name and its "文件路径" (refused when
// either could reach outside the installation folder), checks the SHA-256 of
// the unpacked file "update/<name>" against "文件校验", and puts it in place
// of the target: copied under a temporary name in the target's folder, then
// renamed over the target, keeping the replaced file's permission bits (a new
// file takes the archive's, or 0644; the programs Brastell and Tolvane are
// always executable). The target's folder must exist. The first failure
// stops the loop; files of earlier rows stay replaced.
//
// When every file was replaced, `server` (the verified server copy) becomes
// "up.dat" byte for byte and the working folder "update" is deleted. On a
// failure both stay as they were.
ReplaceResult ReplaceInstalledFiles(const std::filesystem::path& installationFolder,
                                    const UpdateManifest& server,
                                    const std::vector<ChangedFile>& files);

}  // namespace harvanta
