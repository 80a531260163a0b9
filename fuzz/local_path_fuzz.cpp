// Local paths from any start host and link: whatever WritableTarget allows lies below the task
// folder, checked by resolving the segments here by hand as the kernel does.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "crawler/local_disk.h"
#include "crawler/site_address.h"
#include "crawler/url_helpers.h"

namespace {

// Resolves "." and ".." of an absolute path; ".." at "/" stays at "/".
std::vector<std::string> Resolve(const std::string& path) {
  std::vector<std::string> segments;
  size_t from = 1;
  while (from <= path.size()) {
    size_t slash = path.find('/', from);
    if (slash == std::string::npos) slash = path.size();
    std::string segment = path.substr(from, slash - from);
    if (segment == "..") {
      if (!segments.empty()) segments.pop_back();
    } else if (!segment.empty() && segment != ".") {
      segments.push_back(segment);
    }
    from = slash + 1;
  }
  return segments;
}

void Check(const harvanta::AppState& state, std::string_view address, bool asPage) {
  const auto target =
      harvanta::WritableTarget(state, harvanta::LocalPathFor(state, address), asPage);
  if (!target) return;
  const std::vector<std::string> segments = Resolve(target->string());
  if (segments.size() < 4 || segments[0] != "fuzz-root" || segments[1] != "tasks" ||
      segments[2] != "t") {
    abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Input: start address, a zero byte, a link found on the start page.
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t split = input.find('\0');
  const std::string_view typed = input.substr(0, split == std::string_view::npos ? 0 : split);
  const std::string_view value = split == std::string_view::npos ? input : input.substr(split + 1);

  harvanta::AppState state;
  state.projectFolder = "/fuzz-root/tasks/t/";
  const auto start = harvanta::NormalizeStartAddress(typed);
  state.startHost = start ? std::string(harvanta::AuthorityOfAddress(*start)) : std::string(typed);
  const bool asPage = size % 2 == 0;
  // The link as the crawl resolves it, and as raw text that never went through resolution.
  if (start) {
    if (auto link = harvanta::ResolveLink(*start, value)) Check(state, *link, asPage);
  }
  Check(state, value, asPage);
  return 0;
}
