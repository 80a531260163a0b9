// The link scan over any page bytes: no crash or overread, and every link is
// absolute in one of the three forms and free of "..".
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "crawler/extract_links.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view page(reinterpret_cast<const char*>(data), size);
  const std::string_view base = "http://h.test/dir/";
  for (const std::string& link : harvanta::ExtractLinks(page, base, "h.test")) {
    if (link.find("..") != std::string::npos) abort();
    const bool absolute = link.rfind("http://h.test/", 0) == 0 || link.rfind(base, 0) == 0 ||
                          link.rfind("http://", 0) == 0;
    if (!absolute) abort();
  }
  return 0;
}
