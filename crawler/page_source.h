#pragma once
// Where the analysis gets its pages: fetched on the fetcher's transfer slots, with the pages the
// walk will enter next fetched ahead on the free ones. The walk itself stays one page at a time;
// only the requests go out in another order. A page fetched ahead is only kept in memory: it is
// saved when (and if) the walk enters it.

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "crawler/crawl_context.h"
#include "crawler/page_scan.h"
#include "http/http_exchange.h"

namespace harvanta {

// A page as the crawl receives it.
struct FetchedPage {
  FetchReport report;
  std::string body;
  std::string finalAddress;  // where it was fetched from after redirects
  ResponseInfo response;
  std::vector<std::string> links;  // of a page that arrived whole: its links (LinksOfPage)
  // Of a complete copy's page that arrived whole: the scan its links came from, which its
  // saved text is rewritten by.
  std::optional<ScannedPage> scanned;
};

class PageSource {
 public:
  // With `fetchAhead` off, a page is fetched only when the walk asks for it.
  PageSource(CrawlContext& context, bool fetchAhead);
  // Ends whatever is still being fetched; pages fetched ahead and never taken are dropped.
  ~PageSource();
  PageSource(const PageSource&) = delete;
  PageSource& operator=(const PageSource&) = delete;

  // A page to fetch ahead. `sure` when the walk enters it next once it has handled the pages
  // held now; otherwise a guess, which may wait long to be taken (and takes room meanwhile).
  struct Next {
    std::string address;
    bool sure = false;
  };
  // Gives up to `want` pages to fetch ahead, nearest first, none of them Held(); only a sure
  // one unless `guesses`.
  using Ahead = std::function<std::vector<Next>(size_t want, bool guesses)>;

  // Lines a request of `address` adds (If-None-Match, If-Modified-Since ...).
  void SetRequestLines(std::function<std::string(const std::string& address)> lines) {
    requestLines_ = std::move(lines);
  }

  // The page at `address` (a normalised address): taken from what was fetched ahead, or fetched
  // now. While it arrives, free slots fetch what `ahead` gives, asked again whenever a page has
  // arrived. Returns once the page has arrived, failed, or the stop command ended it.
  FetchedPage Take(const std::string& address, const Ahead& ahead = {});

  // True when the page is being fetched ahead or has been and waits to be taken.
  bool Held(std::string_view address) const;
  // The links of a page fetched ahead that waits to be taken; null when there is none (yet).
  const std::vector<std::string>* LinksOfFetched(std::string_view address) const;

 private:
  struct Entry;
  Entry& Start(const std::string& address);
  void FillAhead(const Ahead& ahead);

  CrawlContext& context_;
  const bool fetchAhead_;
  std::function<std::string(const std::string&)> requestLines_;
  // Looked up by string_view without making a string of it.
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>()(key); }
  };
  std::unordered_map<std::string, std::unique_ptr<Entry>, KeyHash, std::equal_to<>>
      entries_;                       // by AddressKey
  std::deque<std::string> frontier_;  // pages linked by pages fetched ahead, in arrival order
  size_t heldBytes_ = 0;              // bodies of pages fetched ahead and not yet taken
  size_t guessed_ = 0;                // pages started on a guess and not yet taken
  size_t guessedBytes_ = 0;           // ... and their bodies
  size_t arrivedSinceFill_ = 0;
};

}  // namespace harvanta
