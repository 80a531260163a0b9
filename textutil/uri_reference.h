#pragma once
// URI references split, resolved and put together again as RFC 3986 says (sections 5.2 and
// 5.3, appendix B). Plain text work: nothing is escaped, unescaped or folded here.

#include <optional>
#include <string>
#include <string_view>

namespace harvanta {

struct UriReference {
  std::optional<std::string> scheme;     // as written, without the ":"
  std::optional<std::string> authority;  // without the leading "//"
  std::string path;
  std::optional<std::string> query;  // without the "?"
  // The fragment is never kept: it names a place inside the resource, not the resource.
};

// Splits a reference into its parts; the fragment ("#..." to the end) is dropped. A scheme is
// recognised only when it is a letter followed by letters, digits, "+", "-" or "." and a ":".
UriReference SplitUriReference(std::string_view text);

// True when `text` begins with a scheme and its ":".
bool HasUriScheme(std::string_view text);

// The path with its "." and ".." segments removed; ".." above the root stays at the root.
std::string RemoveDotSegments(std::string_view path);

// The target of `reference` seen from `base`, which must have a scheme (strict resolution).
UriReference ResolveUriReference(const UriReference& base, const UriReference& reference);

// The text of a reference: scheme ":", "//" authority, path, "?" query.
std::string ComposeUri(const UriReference& reference);

}  // namespace harvanta
