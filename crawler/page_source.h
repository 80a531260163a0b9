#pragma once
// Where the analysis gets its pages: fetched on the fetcher's transfer slots, with the pages the
// walk will enter next fetched ahead on the free ones. The walk itself stays one page at a time;
// only the requests go out in another order. A page fetched ahead is only kept in memory: it is
// saved when (and if) the walk enters it.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "crawler/crawl_context.h"
#include "http/http_exchange.h"

namespace harvanta {

// A page as the crawl receives it.
struct FetchedPage {
  FetchReport report;
  std::string body;
  std::string finalAddress;  // where it was fetched from after redirects
  ResponseInfo response;
};

class PageSource {
 public:
  // With `fetchAhead` off, a page is fetched only when the walk asks for it.
  PageSource(CrawlContext& context, bool fetchAhead);
  // Ends whatever is still being fetched; pages fetched ahead and never taken are dropped.
  ~PageSource();
  PageSource(const PageSource&) = delete;
  PageSource& operator=(const PageSource&) = delete;

  // Yields the pages the walk will enter next, nearest first, one address at a time (nullptr at
  // the end).
  using Ahead = std::function<const std::string*()>;

  // The page at `address` (a normalised address): taken from what was fetched ahead, or fetched
  // now. While it arrives, as many of the pages `ahead` offers are fetched as there is room
  // for. Returns once the page has arrived, failed, or the stop command ended it.
  FetchedPage Take(const std::string& address, const Ahead& ahead = {});

 private:
  struct Entry;
  Entry& Start(const std::string& address);
  size_t room() const;

  CrawlContext& context_;
  const bool fetchAhead_;
  std::unordered_map<std::string, std::unique_ptr<Entry>> entries_;  // by AddressKey
};

}  // namespace harvanta
