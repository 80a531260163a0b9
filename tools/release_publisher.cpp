#include "tools/release_publisher.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <vector>

#include "platform/code_page.h"
#include "platform/file_system.h"
#include "tools/zip_writer.h"
#include "updater/manifest_date.h"
#include "updater/relative_path.h"
#include "updater/release_signature.h"
#include "updater/update_manifest.h"
#include "updater/updater_texts.h"

namespace harvanta {

namespace fs = std::filesystem;
namespace t = updater_texts;

namespace {

using SecretKey = std::array<unsigned char, crypto_sign_SECRETKEYBYTES>;

struct ReleaseFile {
  fs::path source;
  std::string name;      // UTF-8
  std::string relative;  // "\sub\name", UTF-8
};

// A UTF-8 text that GBK carries without loss, in GBK; nothing otherwise.
std::optional<std::string> LosslessGbk(std::string_view utf8) {
  if (!IsValidUtf8(utf8)) return std::nullopt;
  std::string gbk = Utf8ToGbk(utf8);
  if (GbkToUtf8(gbk) != utf8) return std::nullopt;
  return gbk;
}

bool ListRelease(const fs::path& folder, const std::string& relative,
                 std::vector<ReleaseFile>& files, std::string& error) {
  if (relative.find("\\" + std::string(t::kWorkingFolder) + "\\") != std::string::npos) return true;
  std::vector<std::string> names, folders;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    fs::file_status status = it->symlink_status(ec);
    std::string name = it->path().filename().string();
    if (fs::is_regular_file(status)) {
      names.push_back(name);
    } else if (fs::is_directory(status)) {
      folders.push_back(name);
    } else {
      error = "not a regular file or folder: " + it->path().string();
      return false;
    }
  }
  if (ec) {
    error = "cannot read the folder " + folder.string();
    return false;
  }
  std::sort(names.begin(), names.end());
  std::sort(folders.begin(), folders.end());
  for (const auto& name : names) {
    if (name == t::kInstalledManifest) continue;
    files.push_back({folder / name, name, relative + name});
  }
  for (const auto& sub : folders) {
    if (!ListRelease(folder / sub, relative + sub + "\\", files, error)) return false;
  }
  return true;
}

std::optional<SecretKey> ReadSecretKey(const fs::path& file, std::string& error) {
  auto text = ReadWholeFile(file);
  if (!text) {
    error = "cannot read the secret key file " + file.string();
    return std::nullopt;
  }
  while (!text->empty() && (text->back() == '\n' || text->back() == '\r' || text->back() == ' '))
    text->pop_back();
  SecretKey key{};
  size_t length = 0;
  if (sodium_hex2bin(key.data(), key.size(), text->data(), text->size(), nullptr, &length,
                     nullptr) != 0 ||
      length != key.size()) {
    sodium_memzero(text->data(), text->size());
    error = "the secret key file does not hold a secret key: " + file.string();
    return std::nullopt;
  }
  sodium_memzero(text->data(), text->size());
  return key;
}

std::string PublicKeyHex(const SecretKey& secret) {
  unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
  crypto_sign_ed25519_sk_to_pk(publicKey, secret.data());
  return HexText(std::string_view(reinterpret_cast<const char*>(publicKey), sizeof publicKey));
}

}  // namespace

std::string GenerateReleaseKeys(const fs::path& secretKeyFile, std::string& error) {
  if (sodium_init() < 0) {
    error = "libsodium cannot start";
    return {};
  }
  SecretKey secret{};
  unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
  crypto_sign_keypair(publicKey, secret.data());
  std::string hex =
      HexText(std::string_view(reinterpret_cast<const char*>(secret.data()), secret.size())) + "\n";
  sodium_memzero(secret.data(), secret.size());
  int fd = open(secretKeyFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    sodium_memzero(hex.data(), hex.size());
    error = "cannot create the secret key file (it must not exist yet): " + secretKeyFile.string();
    return {};
  }
  bool ok = write(fd, hex.data(), hex.size()) == static_cast<ssize_t>(hex.size());
  ok = close(fd) == 0 && ok;
  sodium_memzero(hex.data(), hex.size());
  if (!ok) {
    unlink(secretKeyFile.c_str());
    error = "cannot write the secret key file " + secretKeyFile.string();
    return {};
  }
  return HexText(std::string_view(reinterpret_cast<const char*>(publicKey), sizeof publicKey));
}

std::string ReleasePublicKeyOf(const fs::path& secretKeyFile, std::string& error) {
  auto secret = ReadSecretKey(secretKeyFile, error);
  if (!secret) return {};
  std::string hex = PublicKeyHex(*secret);
  sodium_memzero(secret->data(), secret->size());
  return hex;
}

PublishResult PublishRelease(const PublishOptions& options) {
  PublishResult result;
  auto fail = [&](std::string message) {
    result.error = std::move(message);
    return result;
  };
  if (sodium_init() < 0) return fail("libsodium cannot start");

  std::error_code ec;
  const fs::path release = fs::weakly_canonical(options.releaseFolder, ec);
  if (ec || !fs::is_directory(release, ec)) {
    return fail("not a folder: " + options.releaseFolder.string());
  }
  if (!MakeSureDirectoryPathExists(options.outputFolder)) {
    return fail("cannot create the output folder " + options.outputFolder.string());
  }
  const fs::path output = fs::canonical(options.outputFolder, ec);
  if (ec || output == release || IsPathWithin(release, output)) {
    return fail("the output folder must lie outside the release folder");
  }
  auto version = LosslessGbk(options.version);
  if (options.version.empty() || !version) {
    return fail("the version text must be non-empty and expressible in GBK");
  }
  auto secret = ReadSecretKey(options.secretKeyFile, result.error);
  if (!secret) return result;

  std::vector<ReleaseFile> files;
  if (!ListRelease(release, "\\", files, result.error)) return result;

  UpdateManifest manifest;
  if (!manifest.SetVersion(*version)) return fail("the version text cannot be written");
  std::map<std::string, std::string> seen;  // name -> relative path
  for (const ReleaseFile& file : files) {
    auto gbkName = LosslessGbk(file.name);
    auto gbkPath = LosslessGbk(file.relative);
    if (!gbkName || !gbkPath || PlainFileDiskName(*gbkName) != file.name ||
        file.name.front() == ' ' || file.name.back() == ' ' ||
        file.name.find(']') != std::string::npos || file.name.front() == ';') {
      return fail("this file name cannot be published: " + file.relative);
    }
    auto [it, fresh] = seen.emplace(file.name, file.relative);
    if (!fresh) {
      return fail("two files share the name " + file.name + ": " + it->second + " and " +
                  file.relative);
    }
    auto bytes = ReadWholeFile(file.source);
    struct stat st {};
    if (!bytes || stat(file.source.c_str(), &st) != 0) {
      return fail("cannot read " + file.source.string());
    }
    Sha256 digest;
    digest.Add(*bytes);
    if (!manifest.AddFile({*gbkName, *gbkPath, ManifestDateText(st.st_mtime),
                           std::to_string(bytes->size()), digest.FinishHex()})) {
      return fail("this file name cannot be published: " + file.relative);
    }
    ZipWriter zip(output / (file.name + ".zip"));
    ZipEntryOptions entry;
    entry.unixMode = st.st_mode & 0777;
    entry.modified = st.st_mtime;
    if (!zip.Add(file.name, *bytes, entry) || !zip.Close()) {
      return fail("cannot write " + (output / (file.name + ".zip")).string());
    }
    ++result.fileCount;
  }

  // The manifest archive last: a server being published into never lists a
  // file whose archive is not there yet.
  unsigned char signature[crypto_sign_BYTES];
  const std::string& bytes = manifest.bytes();
  crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(bytes.data()),
                       bytes.size(), secret->data());
  sodium_memzero(secret->data(), secret->size());
  ZipWriter zip(output / std::string(t::kManifestArchive));
  if (!zip.Add(t::kInstalledManifest, bytes) ||
      !zip.Add(t::kSignatureFile,
               std::string_view(reinterpret_cast<const char*>(signature), sizeof signature)) ||
      !zip.Close()) {
    return fail("cannot write " + (output / std::string(t::kManifestArchive)).string());
  }
  result.ok = true;
  return result;
}

}  // namespace harvanta
