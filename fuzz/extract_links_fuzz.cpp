// The link scan and resolution over any page bytes: no crash or overread, and every link is a
// normalised http or https address that resolves to itself again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "crawler/extract_links.h"
#include "crawler/site_address.h"

namespace {

// Dot segments left in the path: "/./", "/../", or a path ending in "/." or "/..".
bool HasDotSegment(std::string_view path) {
  return path.find("/./") != std::string_view::npos ||
         path.find("/../") != std::string_view::npos || path.ends_with("/.") ||
         path.ends_with("/..");
}

void CheckNormalised(const std::string& link) {
  const size_t marker = link.find("://");
  if (marker == std::string::npos) abort();
  const std::string_view scheme = std::string_view(link).substr(0, marker);
  if (scheme != "http" && scheme != "https") abort();
  const std::string_view authority = harvanta::AuthorityOfAddress(link);
  if (authority.empty() || link.find('#') != std::string::npos) abort();
  for (char c : authority) {
    if (c >= 'A' && c <= 'Z') abort();
  }
  const std::string_view rest = harvanta::PathAndQueryOf(link);
  if (rest.empty() || rest.front() != '/') abort();
  if (HasDotSegment(rest.substr(0, rest.find('?')))) abort();
  // A normalised address names itself from any page.
  if (harvanta::ResolveLink("http://other.test/x/y", link) != link) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const char* const kPages[] = {"http://h.test/dir/page.html", "https://h.test:8443/dir",
                                       "http://h.test/a/b/c/d;p?q"};
  std::string_view page(reinterpret_cast<const char*>(data), size);
  const char* pageAddress = kPages[size % 3];
  for (const std::string& link : harvanta::ExtractLinks(page, pageAddress)) CheckNormalised(link);
  // The whole input as one link value, too.
  if (auto link = harvanta::ResolveLink(pageAddress, page)) CheckNormalised(*link);
  return 0;
}
