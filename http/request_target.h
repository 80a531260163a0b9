#pragma once
// Where one HTTP exchange of the page fetcher goes, and the request line it carries.

#include <optional>
#include <string>
#include <string_view>

namespace harvanta {

struct FetchTarget {
  bool secure = false;  // https
  std::string host;     // lower-case
  int port = 80;
  std::string path;  // from the first "/" after the host, query and fragment included
};

// The path as a request line can carry it: "#", blanks, control bytes and bytes of 0x80 and above
// become "%XX"; everything else stays as it is, escapes already present and dot segments included.
std::string EscapeRequestTarget(std::string_view path);

// The target a redirect's Location points to, seen from `base` (RFC 3986 reference resolution;
// dot segments of the reference are resolved, its fragment is dropped). Nothing when the location
// is empty, names a scheme other than http and https, or has no usable host or port.
std::optional<FetchTarget> ResolveLocation(const FetchTarget& base, std::string_view location);

// "http://host[:port]" + escaped path: the absolute form a request through a proxy carries.
std::string AbsoluteRequestTarget(const FetchTarget& target);

// True when `host` can be handed to the resolver as it is: letters, digits, "-", ".", "_" and
// bytes of 0x80 and above (a name in another script), not empty.
bool IsUsableHost(std::string_view host);

}  // namespace harvanta
