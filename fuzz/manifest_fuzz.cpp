// Reads any bytes as the server copy of the update manifest, compares it with
// an installed copy, and checks every listed name and path the way the
// updater does before it touches the disk: whatever the input, an accepted
// name is one plain segment and an accepted target lies inside the folder.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/file_system.h"
#include "platform/private_profile.h"
#include "updater/manifest_operations.h"
#include "updater/relative_path.h"
#include "updater/update_manifest.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  using namespace harvanta;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const UpdateManifest server = UpdateManifest::FromBytes(bytes);
  Check(server.bytes() == bytes);

  UpdateManifest installed;
  installed.SetVersion("1.0");
  installed.AddFile({"a.txt", "\\a.txt", "2012", {}, {}});
  const ManifestComparison result = CompareManifests(server, installed);

  const std::filesystem::path folder = "/opt/app";
  std::int64_t sum = 0;
  for (const ChangedFile& file : result.files) {
    sum = sum > INT64_MAX - file.size ? INT64_MAX : sum + file.size;
    if (auto name = PlainFileDiskName(file.name)) {
      Check(!name->empty() && *name != "." && *name != "..");
      Check(name->find('/') == std::string::npos && name->find('\\') == std::string::npos);
    }
    if (auto target = InstalledTargetPath(folder, server.FilePath(file.name))) {
      Check(IsPathWithin(folder, *target));
    }
    server.FileHash(file.name);
  }
  Check(sum == result.totalSize);

  // Writing a value into whatever was read and reading it back.
  PrivateProfile profile = PrivateProfile::FromBytes(bytes);
  if (profile.WriteString("fuzz", "key", "value")) {
    Check(PrivateProfile::FromBytes(profile.ToBytes()).GetString("FUZZ", "KEY") == "value");
  }
  return 0;
}
