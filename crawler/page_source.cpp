#include "crawler/page_source.h"

#include <algorithm>

#include "crawler/crawl_scope.h"
#include "crawler/fetch_page_links.h"
#include "crawler/page_scan.h"
#include "crawler/site_address.h"
#include "crawler/url_helpers.h"

namespace harvanta {
namespace {

// Pages fetched ahead are held in memory until the walk takes them: at most so many, and so
// many bytes of them.
constexpr size_t kMostPagesAhead = 1024;
constexpr size_t kMostBytesAhead = 8u << 20;
// Pages fetched on a guess (beyond a page whose links are not known yet, or linked by some page
// fetched ahead) may take three quarters of that: a large site has more of them than the walk
// reaches for a long time, and they must not crowd out the pages the walk is sure to enter next.
constexpr size_t kMostGuessedAhead = kMostPagesAhead * 3 / 4;
constexpr size_t kMostGuessedBytes = kMostBytesAhead * 3 / 4;

}  // namespace

struct PageSource::Entry {
  std::unique_ptr<HttpExchange> exchange;
  FetchedPage page;
  bool done = false;
  bool guessed = false;  // started on a guess
};

PageSource::PageSource(CrawlContext& context, bool fetchAhead)
    : context_(context), fetchAhead_(fetchAhead) {}

PageSource::~PageSource() {
  bool running = false;
  for (const auto& [key, entry] : entries_) running = running || !entry->done;
  if (running) context_.fetcher.Transfers().AbortAll();
}

bool PageSource::Held(std::string_view address) const {
  return entries_.contains(AddressKey(address));
}

const std::vector<std::string>* PageSource::LinksOfFetched(std::string_view address) const {
  auto it = entries_.find(AddressKey(address));
  if (it == entries_.end() || !it->second->done) return nullptr;
  return &it->second->page.links;
}

PageSource::Entry& PageSource::Start(const std::string& address) {
  auto entry = std::make_unique<Entry>();
  Entry& started = *entry;
  ExchangeOptions options = TaskExchangeOptions(context_.state);
  options.bodyLimit = kPageBodyLimit;
  if (requestLines_) options.extraHeaders = requestLines_(address);
  started.exchange = context_.fetcher.NewGet(address, options, [&started](std::string_view piece) {
    std::string& body = started.page.body;
    // A body of known length is held in one block from the start, not grown by copies.
    const std::uint64_t expected = started.exchange->report().expectedBytes;
    if (body.empty() && expected > 0)
      body.reserve(static_cast<size_t>(std::min<std::uint64_t>(expected, kPageBodyLimit)));
    body.append(piece);
    return true;
  });
  started.page.finalAddress = address;
  if (!started.exchange) {
    started.done = true;  // no request can be made for it: a failed page
  } else {
    TransferPool& pool = context_.fetcher.Transfers();
    while (!pool.HasFreeSlot() && pool.Step()) {
    }
    if (pool.HasFreeSlot()) {
      pool.Start(*started.exchange, [this, &started](PooledTransfer&) {
        FetchedPage& page = started.page;
        page.report = started.exchange->report();
        page.finalAddress = started.exchange->FinalAddress();
        page.response = started.exchange->response();
        if (page.report.Succeeded()) {
          page.links = LinksOfPage(context_.state, page.body, page.finalAddress,
                                   page.response.contentType, &page.scanned);
          // Every page of the site it links will be entered some time: worth fetching ahead.
          for (const std::string& link : page.links) {
            if (frontier_.size() >= kMostPagesAhead) break;
            if (WalkEnters(RoleOf(context_.state, link)) && !IsVisitedPage(context_.state, link))
              frontier_.push_back(link);
          }
        }
        heldBytes_ += page.body.size();
        if (started.guessed) guessedBytes_ += page.body.size();
        started.done = true;
        ++arrivedSinceFill_;
      });
    } else {
      started.done = true;
    }
  }
  return *entries_.emplace(std::string(AddressKey(address)), std::move(entry)).first->second;
}

void PageSource::FillAhead(const Ahead& ahead) {
  arrivedSinceFill_ = 0;
  if (!fetchAhead_ || !ahead) return;
  TransferPool& pool = context_.fetcher.Transfers();
  // Every free slot: the page the walk asks for next is among those fetched ahead (it is sure),
  // or waits for the first slot to come free.
  const int spare = pool.slotCount() - pool.busy();
  const size_t free = spare > 0 ? static_cast<size_t>(spare) : 0;
  const size_t room = entries_.size() < kMostPagesAhead ? kMostPagesAhead - entries_.size() : 0;
  const size_t wanted = std::min(free, room);
  size_t want = wanted;
  if (wanted == 0 || heldBytes_ >= kMostBytesAhead) return;
  const auto roomForGuesses = [this] {
    return guessed_ < kMostGuessedAhead && guessedBytes_ < kMostGuessedBytes;
  };
  const auto start = [&](const std::string& address, bool sure) {
    Start(address).guessed = !sure;
    if (!sure) ++guessed_;
    --want;
  };
  // First the pages the walk will enter next, then any page a page fetched ahead links.
  for (const Next& next : ahead(want, roomForGuesses())) {
    if (want == 0 || (!next.sure && !roomForGuesses())) break;
    if (!Held(next.address)) start(next.address, next.sure);
  }
  while (want > 0 && !frontier_.empty() && roomForGuesses()) {
    const std::string address = std::move(frontier_.front());
    frontier_.pop_front();
    if (Held(address) || IsVisitedPage(context_.state, address)) continue;
    start(address, /*sure=*/false);
  }
  // The requests go out now, not when the walk next waits for a page.
  if (want < wanted) pool.Step(/*wait=*/false);
}

FetchedPage PageSource::Take(const std::string& address, const Ahead& ahead) {
  const std::string key(AddressKey(address));
  auto it = entries_.find(key);
  Entry& entry = it != entries_.end() ? *it->second : Start(address);
  TransferPool& pool = context_.fetcher.Transfers();
  FillAhead(ahead);
  while (!entry.done) {
    if (!pool.Step()) break;
    // A page that arrived may show the walk's next pages: fetch them on the free slots.
    if (arrivedSinceFill_ > 0 && pool.HasFreeSlot()) FillAhead(ahead);
  }
  // This page's own links lead to the walk's next pages: they go out while it is handled.
  if (arrivedSinceFill_ > 0 && pool.HasFreeSlot()) FillAhead(ahead);
  FetchedPage page = std::move(entry.page);
  if (entry.guessed) {
    --guessed_;
    if (entry.done) guessedBytes_ -= std::min(guessedBytes_, page.body.size());
  }
  if (entry.done) {
    heldBytes_ -= std::min(heldBytes_, page.body.size());
  } else {
    page.report.aborted = true;  // the stop command ended it
  }
  entries_.erase(key);
  return page;
}

}  // namespace harvanta
