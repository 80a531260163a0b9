#include "http/request_target.h"

#include <charconv>

#include "platform/ascii_case.h"
#include "textutil/uri_reference.h"

namespace harvanta {
namespace {

bool IsAlpha(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Host and port of an authority; false when there is no host or the port is not a port number.
bool ParseAuthority(std::string_view authority, bool secure, FetchTarget& target) {
  size_t at = authority.rfind('@');
  if (at != std::string_view::npos) authority = authority.substr(at + 1);
  size_t colon = authority.find(':');
  std::string_view host = authority.substr(0, colon);
  int port = secure ? 443 : 80;
  if (colon != std::string_view::npos && colon + 1 < authority.size()) {
    std::string_view digits = authority.substr(colon + 1);
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
    if (error != std::errc() || end != digits.data() + digits.size() || port < 1 || port > 65535)
      return false;
  }
  if (!IsUsableHost(host)) return false;
  target.host = ToLowerAscii(host);
  target.port = port;
  return true;
}

}  // namespace

std::string EscapeRequestTarget(std::string_view path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(path.size());
  for (char c : path) {
    auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7F || byte >= 0x80 || c == '#') {
      out.push_back('%');
      out.push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 15]);
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::optional<FetchTarget> ResolveLocation(const FetchTarget& base, std::string_view location) {
  size_t first = location.find_first_not_of(" \t");
  if (first == std::string_view::npos) return std::nullopt;
  location = location.substr(first, location.find_last_not_of(" \t") - first + 1);

  // The base's path is taken as a path even where it begins with "//" or holds a ":".
  UriReference from;
  const std::string_view basePath = std::string_view(base.path).substr(0, base.path.find('#'));
  const size_t question = basePath.find('?');
  from.path = std::string(basePath.substr(0, question));
  if (question != std::string_view::npos) from.query = std::string(basePath.substr(question + 1));
  from.scheme = base.secure ? "https" : "http";
  from.authority = base.host + ":" + std::to_string(base.port);
  const UriReference resolved = ResolveUriReference(from, SplitUriReference(location));
  const std::string scheme = ToLowerAscii(*resolved.scheme);
  if (scheme != "http" && scheme != "https") return std::nullopt;
  if (!resolved.authority) return std::nullopt;  // "http:x" names no host

  FetchTarget target;
  target.secure = scheme == "https";
  if (!ParseAuthority(*resolved.authority, target.secure, target)) return std::nullopt;
  std::string path = resolved.path;
  if (path.empty() || path.front() != '/') path.insert(0, "/");
  target.path = resolved.query ? path + "?" + *resolved.query : path;
  return target;
}

std::string AbsoluteRequestTarget(const FetchTarget& target) {
  std::string out = target.secure ? "https://" : "http://";
  out += target.host;
  if (target.port != (target.secure ? 443 : 80)) out += ":" + std::to_string(target.port);
  return out + EscapeRequestTarget(target.path);
}

bool IsUsableHost(std::string_view host) {
  if (host.empty()) return false;
  for (char c : host) {
    auto byte = static_cast<unsigned char>(c);
    if (!(IsAlpha(c) || IsDigit(c) || c == '-' || c == '.' || c == '_' || byte >= 0x80))
      return false;
  }
  return true;
}

}  // namespace harvanta
