#include "crawler/fetch_page_links.h"

#include "crawler/extract_links.h"
#include "crawler/local_disk.h"
#include "crawler/url_helpers.h"
#include "platform/file_system.h"

namespace harvanta {
namespace {

// Holds the fetcher to the page limit while a page is read.
class PageBodyLimit {
 public:
  explicit PageBodyLimit(PageFetcher& fetcher) : fetcher_(fetcher) {
    fetcher_.SetBodyLimit(kPageBodyLimit);
  }
  ~PageBodyLimit() { fetcher_.SetBodyLimit(UINT64_MAX); }
  PageBodyLimit(const PageBodyLimit&) = delete;
  PageBodyLimit& operator=(const PageBodyLimit&) = delete;

 private:
  PageFetcher& fetcher_;
};

}  // namespace

PageOutcome FetchPageLinks(CrawlContext& context, std::string_view pageAddress,
                           std::vector<std::string>& links) {
  links.clear();
  std::string bytes;
  {
    PageBodyLimit limit(context.fetcher);
    std::string headers;
    bytes = context.fetcher.Request(pageAddress, "", "", headers, "");
  }
  // A failed fetch (no connection, an error status, a cut body) writes nothing and yields no
  // links: the failure bytes are not the page.
  if (!context.fetcher.LastReport().Succeeded()) return PageOutcome::NotFetched;

  bool written = false;
  if (auto target = WritableTarget(context.state, LocalPathFor(context.state, pageAddress),
                                   /*asPage=*/true)) {
    written = WriteFileCreatingFolders(*target, bytes);
  }
  links = ExtractLinks(bytes, context.fetcher.FinalAddress());
  return written ? PageOutcome::Saved : PageOutcome::NotWritten;
}

}  // namespace harvanta
