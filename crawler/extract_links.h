#pragma once
// The links of a page's text: a plain scan for three attribute openers, each value resolved
// against the page's own address.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace harvanta {

// One attribute value found by the scan: where it stands in the text and what it says.
struct LinkValue {
  size_t begin = 0;   // first byte of the value, right after the opener
  size_t end = 0;     // one past its last byte (the closing quote's position)
  std::string value;  // the bytes between, backslashes turned into "/"
};

// The values of src="...", href="..." and background="..." (in that order, each in document
// order; openers found without ASCII case, moving by whole GBK characters). A value runs to the
// next double quote; without one it is empty. `text` ends at its first zero byte, if any.
std::vector<LinkValue> ScanLinkValues(std::string_view text);

// The scan's values as addresses (ResolveLink against `pageAddress`), in the scan's order;
// values that name the page itself or another scheme are left out.
std::vector<std::string> ExtractLinks(std::string_view text, std::string_view pageAddress);

}  // namespace harvanta
