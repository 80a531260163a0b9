#pragma once
// The crawl's addresses. Every address the crawl keeps is normalised: "http" or "https", "://",
// the host in lower case, ":port" unless it is the scheme's default, the path (never empty, its
// dot segments removed) and "?query" when there is one. No fragment, no user name or password;
// percent escapes and every other byte stay as they were found.
//
// The site of a task is every http or https address whose host and port equal those of the start
// address: both schemes name the same files. An address is identified by what follows its scheme,
// compared byte for byte.

#include <optional>
#include <string>
#include <string_view>

#include "textutil/uri_reference.h"

namespace harvanta {

// Resolves the link values of one page against its address, which is read once.
class LinkResolver {
 public:
  explicit LinkResolver(std::string_view pageAddress);
  // As ResolveLink(pageAddress, value).
  std::optional<std::string> Resolve(std::string_view value) const;

 private:
  UriReference base_;
};

// A link value found in a page, as an address: cut at its first "#" and trimmed of ASCII blanks,
// then resolved against the page's own address (normalised; the address it was fetched from).
// Nothing when the value names the page itself (nothing left), has a scheme other than http and
// https (mailto:, javascript:, file:, data: ...) or names no usable host or port.
std::optional<std::string> ResolveLink(std::string_view pageAddress, std::string_view value);

// The address a typed start address stands for: blanks removed at both ends, "http://" put in
// front when it has no scheme ("host:8080/x" has none), then normalised. Nothing when its scheme
// is not http or https or it names no usable host or port.
std::optional<std::string> NormalizeStartAddress(std::string_view typed);

// The address with the password of a "user:password@" in it written as "***", so that it can be
// shown and kept: such a login is never sent (links lose it), and must not be seen either.
std::string WithoutPassword(std::string_view address);

// "host[:port]" of an address: what follows "://" up to the path or query; empty without "://".
std::string_view AuthorityOfAddress(std::string_view address);

// The path and query of an address ("/" at least for a normalised one).
std::string_view PathAndQueryOf(std::string_view address);

// What identifies an address of a site: the address without its scheme ("//host/path?q").
std::string_view AddressKey(std::string_view address);

// True when the address belongs to the site whose authority is `siteAuthority`.
bool IsOnSite(std::string_view address, std::string_view siteAuthority);

}  // namespace harvanta
