#include "crawler/page_source.h"

#include <algorithm>

#include "crawler/fetch_page_links.h"
#include "crawler/site_address.h"

namespace harvanta {

struct PageSource::Entry {
  std::unique_ptr<HttpExchange> exchange;
  FetchedPage page;
  bool done = false;
};

PageSource::PageSource(CrawlContext& context, bool fetchAhead)
    : context_(context), fetchAhead_(fetchAhead) {}

PageSource::~PageSource() {
  bool running = false;
  for (const auto& [key, entry] : entries_) running = running || !entry->done;
  if (running) context_.fetcher.Transfers().AbortAll();
}

size_t PageSource::room() const {
  // Pages in flight and pages fetched but not yet taken, together: a few per slot.
  const size_t most = 2 * static_cast<size_t>(context_.fetcher.Transfers().slotCount());
  return entries_.size() < most ? most - entries_.size() : 0;
}

PageSource::Entry& PageSource::Start(const std::string& address) {
  auto entry = std::make_unique<Entry>();
  Entry& started = *entry;
  ExchangeOptions options;
  options.bodyLimit = kPageBodyLimit;
  options.http2 = true;
  options.retryWhenBusy = true;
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
      pool.Start(*started.exchange, [&started](PooledTransfer&) {
        started.page.report = started.exchange->report();
        started.page.finalAddress = started.exchange->FinalAddress();
        started.page.response = started.exchange->response();
        started.done = true;
      });
    } else {
      started.done = true;
    }
  }
  return *entries_.emplace(std::string(AddressKey(address)), std::move(entry)).first->second;
}

FetchedPage PageSource::Take(const std::string& address, const Ahead& ahead) {
  const std::string key(AddressKey(address));
  auto it = entries_.find(key);
  Entry& entry = it != entries_.end() ? *it->second : Start(address);
  TransferPool& pool = context_.fetcher.Transfers();
  if (fetchAhead_ && ahead) {
    while (room() > 0 && pool.HasFreeSlot()) {
      const std::string* next = ahead();
      if (next == nullptr) break;
      if (!entries_.contains(std::string(AddressKey(*next)))) Start(*next);
    }
  }
  while (!entry.done && pool.Step()) {
  }
  FetchedPage page = std::move(entry.page);
  if (!entry.done) page.report.aborted = true;  // the stop command ended it
  entries_.erase(key);
  return page;
}

}  // namespace harvanta
