#pragma once
// The release publisher: turns a folder of release files into the update
// server's layout, and makes the key pair that signs releases.
//
// Output folder:
//   up.dat.zip     "up.dat" (the manifest, GBK, CR LF) and "up.dat.sig"
//                  (Ed25519 signature of up.dat's exact bytes)
//   <name>.zip     one archive per file, holding the file under its name
//
// Every file of the release folder is published, own files first, then each
// subfolder depth first, except "up.dat" and anything below a folder named
// "update" (the updater's own); two files of the same name in different
// folders are refused, since the manifest names its sections by file name.

#include <filesystem>
#include <string>

namespace harvanta {

struct PublishOptions {
  std::filesystem::path releaseFolder;
  std::string version;  // UTF-8; written to the manifest in GBK
  std::filesystem::path secretKeyFile;
  std::filesystem::path outputFolder;
};

struct PublishResult {
  bool ok = false;
  std::string error;  // what went wrong (English, for the terminal)
  int fileCount = 0;
};

PublishResult PublishRelease(const PublishOptions& options);

// Writes a new secret key to `secretKeyFile` (hexadecimal, mode 0600; an
// existing file is never overwritten) and returns the public key as the
// hexadecimal text the updater's settings take. Empty, with `error` set, on
// failure.
std::string GenerateReleaseKeys(const std::filesystem::path& secretKeyFile, std::string& error);

// The public key (hexadecimal) that belongs to a secret key file; empty, with
// `error` set, when the file holds no secret key.
std::string ReleasePublicKeyOf(const std::filesystem::path& secretKeyFile, std::string& error);

}  // namespace harvanta
