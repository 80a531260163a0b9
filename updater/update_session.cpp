#include "updater/update_session.h"

#include <fstream>
#include <iterator>

#include "platform/code_page.h"
#include "platform/file_system.h"
#include "updater/end_program.h"
#include "updater/manifest_operations.h"
#include "updater/relative_path.h"
#include "updater/release_signature.h"
#include "updater/unpack.h"
#include "updater/updater_texts.h"

namespace harvanta {

namespace fs = std::filesystem;
namespace t = updater_texts;

namespace {

constexpr std::uint8_t kBlockKilobytes = 20;

}  // namespace

std::string EscapeUrlSegment(std::string_view utf8) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : utf8) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '.' || c == '_' || c == '~') {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(kDigits[c >> 4]);
      out.push_back(kDigits[c & 15]);
    }
  }
  return out;
}

UpdateSession::UpdateSession(fs::path installationFolder, UpdaterSettings settings,
                             ResumableDownloader& downloader,
                             ResumableDownloader::ProgressCallback progress,
                             ResumableDownloader::CompletionCallback completion, EventPump pump)
    : folder_(std::move(installationFolder)),
      settings_(std::move(settings)),
      downloader_(downloader),
      progress_(std::move(progress)),
      completion_(std::move(completion)),
      pump_(std::move(pump)) {}

fs::path UpdateSession::WorkingFolder() const {
  return folder_ / std::string(t::kWorkingFolder);
}

fs::path UpdateSession::ArchiveFolder() const {
  return WorkingFolder() / std::string(t::kArchiveFolder);
}

std::string_view UpdateSession::ServerListUnverifiedReason() {
  return t::kServerListUnverified;
}

std::string_view UpdateSession::NoPublicKeyReason() {
  return t::kNoPublicKey;
}

std::string UpdateSession::FileFetchFailedReason(std::string_view gbkName) {
  return std::string(t::kFileFetchFailedBefore) + GbkToUtf8(gbkName) +
         std::string(t::kFileFetchFailedAfter);
}

void UpdateSession::Fetch(const std::string& url, const fs::path& localFile) {
  downloader_.Init(progress_, completion_);  // does nothing after the first time
  downloader_.SetEventPump(pump_);
  downloader_.SetLocalFile(localFile);
  downloader_.SetUrl(url, "");
  downloader_.SetBlockSize(kBlockKilobytes);
  if (blockTimeLimit_ > 0) downloader_.SetTimeLimit(blockTimeLimit_);
  downloader_.Download();
}

void UpdateSession::DeleteWorkingFolder() {
  std::error_code ec;
  fs::remove_all(WorkingFolder(), ec);
}

UpdateSession::ListOutcome UpdateSession::FetchList() {
  verifiedServer_.reset();
  comparison_ = {};
  const auto key = ParseReleasePublicKey(settings_.publicKey);
  if (!key) return ListOutcome::kNoPublicKey;
  DeleteWorkingFolder();
  MakeSureDirectoryPathExists(ArchiveFolder());

  const fs::path archive = ArchiveFolder() / std::string(t::kManifestArchive);
  Fetch(settings_.baseAddress + std::string(t::kManifestArchive), archive);
  Unpack(archive, WorkingFolder());

  auto bytes = ReadWholeFile(WorkingFolder() / std::string(t::kInstalledManifest));
  if (!bytes) return ListOutcome::kServerListMissing;
  auto signature = ReadWholeFile(WorkingFolder() / std::string(t::kSignatureFile));
  if (!signature || !VerifyReleaseSignature(*bytes, *signature, *key)) {
    return ListOutcome::kServerListUnverified;
  }
  // From here on only these verified bytes are read: whatever an archive
  // later unpacks into the working folder cannot change them.
  verifiedServer_ = UpdateManifest::FromBytes(std::move(*bytes));

  const fs::path installedFile = folder_ / std::string(t::kInstalledManifest);
  std::error_code ec;
  if (!fs::exists(installedFile, ec)) ProduceInstalledManifest(folder_, pump_);
  UpdateManifest installed = UpdateManifest::Load(installedFile).value_or(UpdateManifest{});
  comparison_ = CompareManifests(*verifiedServer_, installed);
  if (comparison_.versionsEqual) {
    DeleteWorkingFolder();
    return ListOutcome::kUpToDate;
  }
  return ListOutcome::kChangesFound;
}

void UpdateSession::EndRunningPrograms() {
  EndProgram(folder_, "Brastell");
  EndProgram(folder_, "Vemtaro");
}

bool UpdateSession::FetchFile(const ChangedFile& file) {
  auto diskName = PlainFileDiskName(file.name);
  if (!diskName) return false;
  const fs::path archive = ArchiveFolder() / (*diskName + ".zip");
  Fetch(settings_.baseAddress + EscapeUrlSegment(*diskName) + ".zip", archive);
  return Unpack(archive, WorkingFolder()) == 1;
}

ReplaceResult UpdateSession::ReplaceInstalledFiles() {
  if (!verifiedServer_) return {false, std::string(t::kServerListUnverified)};
  return harvanta::ReplaceInstalledFiles(folder_, *verifiedServer_, comparison_.files);
}

}  // namespace harvanta
