#pragma once
// The crawl's step for one page: fetch it, save it, return its links.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "crawler/crawl_context.h"
#include "crawler/page_source.h"

namespace harvanta {

class PageSource;

// The most bytes of a page the crawl reads; a longer page counts as failed.
inline constexpr std::uint64_t kPageBodyLimit = 64ull << 20;

// What became of one page.
enum class PageOutcome {
  Saved,       // fetched whole and written
  NotWritten,  // fetched whole, but its file could not be written
  NotFetched,  // no connection, an error status, a cut or too long body, stopped
};

// Told what became of a page's file.
using PageEnded = std::function<void(PageOutcome)>;

// Saves a fetched page's bytes whole at its local path; `links` receives the page's links,
// resolved against the address the page was finally fetched from (none when it could not be
// fetched). With the context's disk writer, the file is written on the writer's thread and
// `ended` runs when the crawl runs the writer's finished jobs, in the order the pages were
// saved; without one, before SavePageLinks returns.
void SavePageLinks(CrawlContext& context, std::string_view pageAddress, FetchedPage page,
                   std::vector<std::string>& links, const PageEnded& ended = {});

// Takes the page from `source` (a plain GET; the pages `ahead` offers are fetched meanwhile) and
// saves it: SavePageLinks.
void FetchPageLinks(CrawlContext& context, PageSource& source, const std::string& pageAddress,
                    std::vector<std::string>& links, const PageSource::Ahead& ahead = {},
                    const PageEnded& ended = {});

}  // namespace harvanta
