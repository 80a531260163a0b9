#pragma once
// Fetching a page, saving it, and the absolute links of its text.

#include <string>
#include <string_view>
#include <vector>

#include "crawler/crawl_context.h"

namespace harvanta {

// The values of src="...", href="..." and background="..." (in that order,
// each in document order; openers found without case, moving by whole GBK
// characters), backslashes turned into "/", made absolute against the start
// host or `base`; values containing ".." are dropped. `text` ends at its first
// zero byte, if any.
std::vector<std::string> ExtractLinks(std::string_view text, std::string_view base,
                                      std::string_view startHost);

// Fetches the page with a plain GET, saves its bytes whole at its local path
// when the fetch succeeded, and replaces `links` with its absolute links (none
// for a failed fetch). Returns their number.
int FetchPageLinks(CrawlContext& context, std::string_view pageAddress,
                   std::vector<std::string>& links);

}  // namespace harvanta
