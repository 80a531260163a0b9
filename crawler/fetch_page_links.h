#pragma once
// The crawl's step for one page: fetch it, save it, return its links.

#include <string>
#include <string_view>
#include <vector>

#include "crawler/crawl_context.h"

namespace harvanta {

// Fetches the page with a plain GET, saves its bytes whole at its local path
// when the fetch succeeded, and replaces `links` with its absolute links (none
// for a failed fetch). Returns their number.
int FetchPageLinks(CrawlContext& context, std::string_view pageAddress,
                   std::vector<std::string>& links);

}  // namespace harvanta
