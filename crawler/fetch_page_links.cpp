#include "crawler/fetch_page_links.h"

#include "crawler/extract_links.h"
#include "crawler/local_disk.h"
#include "crawler/url_helpers.h"
#include "platform/file_system.h"

namespace harvanta {

int FetchPageLinks(CrawlContext& context, std::string_view pageAddress,
                   std::vector<std::string>& links) {
  const std::string base = BaseDirectory(pageAddress);
  std::string headers;
  const std::string bytes = context.fetcher.Request(pageAddress, "", "", headers, "");
  links.clear();
  // A failed fetch (no connection, an error status, a cut body) writes nothing
  // and yields no links: the failure bytes are not the page.
  if (!context.fetcher.LastReport().Succeeded()) return 0;

  const std::string path = LocalPathFor(context.state, pageAddress);
  if (auto target = WritableTarget(context.state, path, /*asPage=*/true)) {
    if (MakeSureDirectoryPathExists(target->parent_path())) WriteFileAtomically(*target, bytes);
  }
  links = ExtractLinks(bytes, base, context.state.startHost);
  return static_cast<int>(links.size());
}

}  // namespace harvanta
