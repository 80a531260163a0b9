#include "crawler/site_address.h"

#include <algorithm>
#include <charconv>

#include "http/request_target.h"
#include "platform/ascii_case.h"

namespace harvanta {
namespace {

constexpr std::string_view kBlanks = " \t\r\n\f";

std::string_view TrimBlanks(std::string_view text) {
  size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

bool IsWebScheme(std::string_view scheme) {
  return EqualsIgnoringAsciiCase(scheme, "http") || EqualsIgnoringAsciiCase(scheme, "https");
}

// The normalised text of an absolute http or https reference, or nothing.
std::optional<std::string> Normalized(const UriReference& uri) {
  if (!uri.scheme || !IsWebScheme(*uri.scheme) || !uri.authority) return std::nullopt;
  const std::string scheme = ToLowerAscii(*uri.scheme);
  std::string_view authority = *uri.authority;
  // A user name or password in a link is never sent anywhere.
  if (size_t at = authority.rfind('@'); at != std::string_view::npos)
    authority.remove_prefix(at + 1);
  const size_t colon = authority.find(':');
  const std::string host = ToLowerAscii(authority.substr(0, colon));
  if (!IsUsableHost(host)) return std::nullopt;
  std::string port;
  if (colon != std::string_view::npos && colon + 1 < authority.size()) {
    const std::string_view digits = authority.substr(colon + 1);
    int number = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error != std::errc() || end != digits.data() + digits.size() || number < 1 ||
        number > 65535)
      return std::nullopt;
    if (number != (scheme == "https" ? 443 : 80)) port = ":" + std::to_string(number);
  }
  std::string out = scheme + "://" + host + port;
  out += uri.path.empty() ? std::string("/") : uri.path;
  if (uri.query) out += "?" + *uri.query;
  return out;
}

}  // namespace

LinkResolver::LinkResolver(std::string_view pageAddress) : base_(SplitUriReference(pageAddress)) {}

std::optional<std::string> LinkResolver::Resolve(std::string_view value) const {
  value = TrimBlanks(value.substr(0, value.find('#')));
  if (value.empty()) return std::nullopt;
  const UriReference reference = SplitUriReference(value);
  if (reference.scheme && !IsWebScheme(*reference.scheme)) return std::nullopt;
  return Normalized(ResolveUriReference(base_, reference));
}

std::optional<std::string> ResolveLink(std::string_view pageAddress, std::string_view value) {
  return LinkResolver(pageAddress).Resolve(value);
}

std::optional<std::string> NormalizeStartAddress(std::string_view typed) {
  std::string text(TrimBlanks(typed));
  const size_t colon = text.find(':');
  const bool schemeTyped =
      HasUriScheme(text) &&
      !(colon + 1 < text.size() && text[colon + 1] >= '0' && text[colon + 1] <= '9');
  if (!schemeTyped) text.insert(0, "http://");
  UriReference uri = SplitUriReference(text);
  uri.path = RemoveDotSegments(uri.path);
  return Normalized(uri);
}

std::string WithoutPassword(std::string_view address) {
  const size_t marker = address.find("://");
  if (marker == std::string_view::npos) return std::string(address);
  const size_t from = marker + 3;
  const size_t end = std::min(address.find_first_of("/?#", from), address.size());
  const size_t at = address.rfind('@', end == 0 ? 0 : end - 1);
  if (at == std::string_view::npos || at < from) return std::string(address);
  const size_t colon = address.find(':', from);
  if (colon == std::string_view::npos || colon > at) return std::string(address);
  return std::string(address.substr(0, colon + 1)) + "***" + std::string(address.substr(at));
}

std::string_view AuthorityOfAddress(std::string_view address) {
  const size_t marker = address.find("://");
  if (marker == std::string_view::npos) return {};
  std::string_view rest = address.substr(marker + 3);
  return rest.substr(0, rest.find_first_of("/?#"));
}

std::string_view PathAndQueryOf(std::string_view address) {
  const size_t marker = address.find("://");
  if (marker == std::string_view::npos) return address;
  const size_t start = address.find_first_of("/?#", marker + 3);
  return start == std::string_view::npos ? std::string_view() : address.substr(start);
}

std::string_view AddressKey(std::string_view address) {
  const size_t marker = address.find("://");
  return marker == std::string_view::npos ? address : address.substr(marker + 1);
}

bool IsOnSite(std::string_view address, std::string_view siteAuthority) {
  const size_t marker = address.find("://");
  if (marker == std::string_view::npos || !IsWebScheme(address.substr(0, marker))) return false;
  return !siteAuthority.empty() && AuthorityOfAddress(address) == siteAuthority;
}

}  // namespace harvanta
