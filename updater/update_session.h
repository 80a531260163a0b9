#pragma once
// One run of the updater over an installation folder, as its window drives
// it: the list phase (fetch, verify and compare the server manifest), ending
// the installation's programs, the file phase (fetch and unpack each changed
// file) and the replacement. The window keeps its screen, its state and the
// labels; this class does the work and says how it went.
//
// Folder layout below the installation folder:
//   up.dat                 the installed manifest
//   update/                working folder of one run
//   update/temp/           downloaded archives: up.dat.zip, <name>.zip
//   update/up.dat          the server manifest (and update/up.dat.sig)
//   update/<name>          an unpacked file

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "updater/engine_types.h"
#include "updater/replace_installed_files.h"
#include "updater/resumable_downloader.h"
#include "updater/update_manifest.h"
#include "updater/updater_settings.h"

namespace harvanta {

class UpdateSession {
 public:
  enum class ListOutcome {
    kUpToDate,              // equal versions; the working folder is deleted again
    kChangesFound,          // comparison() lists the changed files
    kServerListMissing,     // no server manifest arrived (see the completion callback)
    kServerListUnverified,  // its signature is missing or wrong
    kNoPublicKey,           // the settings carry no usable public key: nothing was fetched
  };

  // `downloader` is the run's single transfer object; the two callbacks are
  // handed to its Init before every fetch, `pump` to its event pump and to
  // the walk that produces a missing installed manifest.
  UpdateSession(std::filesystem::path installationFolder, UpdaterSettings settings,
                ResumableDownloader& downloader, ResumableDownloader::ProgressCallback progress,
                ResumableDownloader::CompletionCallback completion, EventPump pump = {});

  // Per-block time limit used instead of the one that follows from the block
  // size (tests use a short one). 0: the block size's own.
  void SetBlockTimeLimit(int milliseconds) { blockTimeLimit_ = milliseconds; }

  // List phase: without a usable public key in the settings nothing can be
  // verified, so nothing is fetched (kNoPublicKey). Otherwise deletes and
  // re-creates "update/" and "update/temp/", fetches
  // "up.dat.zip", unpacks it, verifies "up.dat" against "up.dat.sig" with the
  // configured public key, produces "up.dat" of the installation when it is
  // missing, and compares. Nothing is listed unless the outcome is
  // kChangesFound; for kServerListUnverified the error panel shows
  // ServerListUnverifiedReason().
  ListOutcome FetchList();
  const ManifestComparison& comparison() const { return comparison_; }

  // Ends the installation's main program "Brastell" and its sibling "Vemtaro"
  // when they run from this installation folder.
  void EndRunningPrograms();

  // File phase, one file: fetches the archive <base address><name>.zip into
  // "update/temp/" and unpacks it into "update/". Returns whether the archive
  // unpacked whole. A name that is not a plain file name is not fetched.
  bool FetchFile(const ChangedFile& file);

  // Replaces the listed files (see ReplaceInstalledFiles); refused with the
  // unverified-list reason when FetchList did not verify a server manifest.
  ReplaceResult ReplaceInstalledFiles();

  // Deletes "update/" with everything in it.
  void DeleteWorkingFolder();

  static std::string_view ServerListUnverifiedReason();
  static std::string_view NoPublicKeyReason();
  // The reason shown for a file whose archive could not be fetched or unpacked
  // (`gbkName` as the manifest names it), as UTF-8.
  static std::string FileFetchFailedReason(std::string_view gbkName);

  const std::filesystem::path& installationFolder() const { return folder_; }
  std::filesystem::path WorkingFolder() const;
  std::filesystem::path ArchiveFolder() const;

 private:
  // Fetches `url` into `localFile` with 20 KiB blocks.
  void Fetch(const std::string& url, const std::filesystem::path& localFile);

  std::filesystem::path folder_;
  UpdaterSettings settings_;
  ResumableDownloader& downloader_;
  ResumableDownloader::ProgressCallback progress_;
  ResumableDownloader::CompletionCallback completion_;
  EventPump pump_;
  int blockTimeLimit_ = 0;
  std::optional<UpdateManifest> verifiedServer_;
  ManifestComparison comparison_;
};

// The last path segment of an address, percent-escaped as UTF-8 (RFC 3986
// unreserved characters kept, upper-case hexadecimal).
std::string EscapeUrlSegment(std::string_view utf8);

}  // namespace harvanta
