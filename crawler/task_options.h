#pragma once
// How a task's transfers are made: what the front end chose for it (settings file, command line).

#include <algorithm>
#include <chrono>

namespace harvanta {

struct TaskOptions {
  static constexpr int kDefaultConnections = 4;
  static constexpr int kMostConnections = 16;

  // Transfers at once, and connections to one host at most.
  int connections = kDefaultConnections;
  // Pause between requests on each connection; a pause also turns fetching ahead off.
  std::chrono::milliseconds wait{0};

  static int ClampConnections(int count) { return std::clamp(count, 1, kMostConnections); }
};

}  // namespace harvanta
