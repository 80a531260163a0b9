#pragma once
// The absolute links of a page's text: a plain scan for three attribute openers.

#include <string>
#include <string_view>
#include <vector>

namespace harvanta {

// The values of src="...", href="..." and background="..." (in that order,
// each in document order; openers found without case, moving by whole GBK
// characters), backslashes turned into "/", made absolute against the start
// host or `base`; values containing ".." are dropped. `text` ends at its first
// zero byte, if any.
std::vector<std::string> ExtractLinks(std::string_view text, std::string_view base,
                                      std::string_view startHost);

}  // namespace harvanta
