// Local paths from any start host and address: whatever WritableTarget allows
// lies below the task folder, checked by resolving the segments here by hand.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "crawler/local_disk.h"
#include "crawler/url_helpers.h"

namespace {

// Resolves "." and ".." of an absolute path; false when ".." climbs above "/".
bool Resolve(const std::string& path, std::vector<std::string>& segments) {
  size_t from = 1;
  while (from <= path.size()) {
    size_t slash = path.find('/', from);
    if (slash == std::string::npos) slash = path.size();
    std::string segment = path.substr(from, slash - from);
    if (segment == "..") {
      if (segments.empty()) return false;
      segments.pop_back();
    } else if (!segment.empty() && segment != ".") {
      segments.push_back(segment);
    }
    from = slash + 1;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Input: start host, a zero byte, the address.
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t split = input.find('\0');
  harvanta::AppState state;
  state.startHost = std::string(input.substr(0, split == std::string_view::npos ? 0 : split));
  const std::string address(split == std::string_view::npos ? input : input.substr(split + 1));
  state.projectFolder = "/fuzz-root/tasks/t/";

  const auto target =
      harvanta::WritableTarget(state, harvanta::LocalPathFor(state, address), size % 2 == 0);
  if (!target) return 0;
  std::vector<std::string> segments;
  if (!Resolve(target->string(), segments)) abort();
  if (segments.size() < 4 || segments[0] != "fuzz-root" || segments[1] != "tasks" ||
      segments[2] != "t") {
    abort();
  }
  return 0;
}
