#include "crawler/fetch_page_links.h"

#include "crawler/extract_links.h"
#include "crawler/local_disk.h"
#include "crawler/page_source.h"
#include "crawler/url_helpers.h"
#include "platform/file_system.h"

namespace harvanta {

PageOutcome SavePageLinks(CrawlContext& context, std::string_view pageAddress,
                          const FetchedPage& page, std::vector<std::string>& links) {
  links.clear();
  // A failed fetch (no connection, an error status, a cut body) writes nothing and yields no
  // links: the failure bytes are not the page.
  if (!page.report.Succeeded()) return PageOutcome::NotFetched;

  bool written = false;
  if (auto target = WritableTarget(context.state, LocalPathFor(context.state, pageAddress),
                                   /*asPage=*/true)) {
    written = WriteFileCreatingFolders(*target, page.body);
  }
  links = page.links;
  return written ? PageOutcome::Saved : PageOutcome::NotWritten;
}

PageOutcome FetchPageLinks(CrawlContext& context, PageSource& source,
                           const std::string& pageAddress, std::vector<std::string>& links,
                           const std::function<std::vector<std::string>(size_t)>& ahead) {
  const FetchedPage page = source.Take(pageAddress, ahead);
  return SavePageLinks(context, pageAddress, page, links);
}

}  // namespace harvanta
