// harvanta-publish: the release publisher's command line.
//
//   harvanta-publish keygen SECRET_KEY_FILE
//   harvanta-publish pubkey SECRET_KEY_FILE
//   harvanta-publish publish --key SECRET_KEY_FILE --version TEXT RELEASE_FOLDER OUTPUT_FOLDER

#include <iostream>
#include <string>
#include <vector>

#include "tools/release_publisher.h"
#include "updater/updater_settings.h"

namespace {

constexpr char kUsage[] =
    "usage:\n"
    "  harvanta-publish keygen SECRET_KEY_FILE\n"
    "      makes a new signing key pair: the secret key goes to SECRET_KEY_FILE (mode 0600,\n"
    "      never overwritten); the public key is printed as the settings line for tolvane.ini\n"
    "  harvanta-publish pubkey SECRET_KEY_FILE\n"
    "      prints the settings line of the public key that belongs to SECRET_KEY_FILE\n"
    "  harvanta-publish publish --key SECRET_KEY_FILE --version TEXT RELEASE_FOLDER OUTPUT_FOLDER\n"
    "      writes up.dat.zip (signed manifest) and one NAME.zip per file of RELEASE_FOLDER\n"
    "      into OUTPUT_FOLDER, the folder the update server serves\n";

int Usage() {
  std::cerr << kUsage;
  return 2;
}

void PrintSettingsLine(const std::string& publicKey) {
  std::cout << "[" << harvanta::kUpdaterSettingsSection << "]\npublic_key=" << publicKey << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return Usage();
  std::string error;
  if (args[0] == "keygen" || args[0] == "pubkey") {
    if (args.size() != 2) return Usage();
    std::string publicKey = args[0] == "keygen" ? harvanta::GenerateReleaseKeys(args[1], error)
                                                : harvanta::ReleasePublicKeyOf(args[1], error);
    if (publicKey.empty()) {
      std::cerr << "harvanta-publish: " << error << "\n";
      return 1;
    }
    PrintSettingsLine(publicKey);
    return 0;
  }
  if (args[0] != "publish") return Usage();

  harvanta::PublishOptions options;
  std::vector<std::string> folders;
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--key" && i + 1 < args.size()) {
      options.secretKeyFile = args[++i];
    } else if (args[i] == "--version" && i + 1 < args.size()) {
      options.version = args[++i];
    } else if (!args[i].starts_with("--")) {
      folders.push_back(args[i]);
    } else {
      return Usage();
    }
  }
  if (folders.size() != 2 || options.secretKeyFile.empty() || options.version.empty()) {
    return Usage();
  }
  options.releaseFolder = folders[0];
  options.outputFolder = folders[1];
  harvanta::PublishResult result = harvanta::PublishRelease(options);
  if (!result.ok) {
    std::cerr << "harvanta-publish: " << result.error << "\n";
    return 1;
  }
  std::cout << "published " << result.fileCount << " file(s), version " << options.version
            << ", into " << options.outputFolder.string() << "\n";
  return 0;
}
