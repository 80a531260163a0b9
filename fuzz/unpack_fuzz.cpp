// Unpacks any bytes as a ZIP archive into a fresh folder and checks that
// nothing was written beside it: every entry lands inside the destination or
// nowhere.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "updater/unpack.h"

namespace fs = std::filesystem;

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

// One working folder for the whole run: <tmp>/unpack-fuzz-PID/{archive.zip,dest/}.
const fs::path& WorkFolder() {
  static const fs::path folder = [] {
    fs::path f = fs::temp_directory_path() / ("unpack-fuzz-" + std::to_string(getpid()));
    fs::remove_all(f);
    fs::create_directories(f);
    return f;
  }();
  static const bool cleanUpAtExit = [] {
    return std::atexit([] {
             std::error_code ec;
             fs::remove_all(WorkFolder(), ec);
           }) == 0;
  }();
  (void)cleanUpAtExit;
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const fs::path& work = WorkFolder();
  const fs::path archive = work / "archive.zip";
  const fs::path destination = work / "dest";
  {
    std::ofstream out(archive, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const int result = harvanta::Unpack(archive, destination);
  Check(result == 1 || result == -1);

  for (const auto& entry : fs::directory_iterator(work)) {
    const auto name = entry.path().filename();
    Check(name == "archive.zip" || name == "dest");
  }
  for (const auto& entry : fs::recursive_directory_iterator(destination)) {
    Check(!entry.is_symlink());
  }
  fs::remove_all(destination);
  return 0;
}
