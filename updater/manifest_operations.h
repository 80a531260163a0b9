#pragma once
// Producing the installed copy of the manifest and comparing it with the
// server copy.

#include <filesystem>

#include "updater/engine_types.h"
#include "updater/update_manifest.h"

namespace harvanta {

// The manifest of the files below `folder`: a folder's own files first, then
// each subfolder, depth first, names in byte order. Skips every file named
// "up.dat" and everything below a folder "update" (the working folder, and any
// folder of that name deeper down). Symbolic links are not followed. `pump`
// runs before each subfolder is entered. Version "未知".
UpdateManifest BuildInstalledManifest(const std::filesystem::path& folder, const EventPump& pump);

// Writes BuildInstalledManifest(folder) to folder/"up.dat". False when the
// file cannot be written.
bool ProduceInstalledManifest(const std::filesystem::path& folder, const EventPump& pump);

// The changed files: for each name of the server copy's "文件名=" lines whose
// "文件日期" text differs from the installed copy's (a file the installed
// copy lacks has an empty date and always differs). Nothing is listed when the
// two "版本号" texts are equal.
ManifestComparison CompareManifests(const UpdateManifest& server, const UpdateManifest& installed);

}  // namespace harvanta
