#pragma once
// How far the download stage is, for the front end's status line or progress line.

#include <chrono>
#include <cstdint>
#include <optional>

namespace harvanta {

struct DownloadProgress {
  int filesDone = 0;   // ended, whether fetched or failed
  int filesTotal = 0;  // listed when the stage started
  int failed = 0;
  std::uint64_t bytes = 0;                       // body bytes received in this stage
  double bytesPerSecond = 0;                     // since the stage started
  std::optional<std::chrono::seconds> timeLeft;  // estimated from the files done so far
};

}  // namespace harvanta
