#pragma once
// The crawl's step for one page: fetch it, save it, return its links.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "crawler/crawl_context.h"

namespace harvanta {

class PageSource;
struct FetchedPage;

// The most bytes of a page the crawl reads; a longer page counts as failed.
inline constexpr std::uint64_t kPageBodyLimit = 64ull << 20;

// What became of one page.
enum class PageOutcome {
  Saved,       // fetched whole and written
  NotWritten,  // fetched whole, but its file could not be written
  NotFetched,  // no connection, an error status, a cut or too long body, stopped
};

// Saves a fetched page's bytes whole at its local path; `links` receives the page's links,
// resolved against the address the page was finally fetched from (none when it could not be
// fetched).
PageOutcome SavePageLinks(CrawlContext& context, std::string_view pageAddress,
                          const FetchedPage& page, std::vector<std::string>& links);

// Takes the page from `source` (a plain GET; the pages `ahead` offers are fetched meanwhile) and
// saves it: SavePageLinks.
PageOutcome FetchPageLinks(CrawlContext& context, PageSource& source,
                           const std::string& pageAddress, std::vector<std::string>& links,
                           const std::function<std::vector<std::string>(size_t)>& ahead = {});

}  // namespace harvanta
