#include "crawler/fetch_page_links.h"

#include <memory>
#include <optional>
#include <system_error>

#include "crawler/copy_links.h"
#include "crawler/local_disk.h"
#include "crawler/page_scan.h"
#include "crawler/page_source.h"
#include "crawler/task_keeper.h"
#include "crawler/url_helpers.h"
#include "platform/disk_writer.h"
#include "platform/file_system.h"

namespace harvanta {
namespace {

// Notes in the task record what became of a page. The walk enters each page once, so the note
// is added, never looked up.
void Note(CrawlContext& context, const EntryRecord& entry) {
  if (context.keeper == nullptr) return;
  context.keeper->record().AddPage(entry);
  context.keeper->SaveIfDue();
}

EntryRecord FailedEntry(std::string_view pageAddress) {
  EntryRecord entry;
  entry.address = pageAddress;
  entry.state = EntryState::Failed;
  return entry;
}

// The entry of a page whose copy holds `size` bytes.
EntryRecord DoneEntry(const CrawlContext& context, std::string_view pageAddress,
                      const FetchedPage& page, std::uint64_t size) {
  EntryRecord entry;
  entry.address = pageAddress;
  entry.state = EntryState::Done;
  entry.size = size;
  if (page.report.status != 304) {
    KeepValidators(entry, page.response.lastModified, page.response.etag);
  } else if (context.keeper != nullptr) {
    // An unchanged page keeps the validators it was copied with, for the next update too.
    if (const std::optional<EntryRecord> earlier = context.keeper->EarlierPage(pageAddress)) {
      entry.lastModified = earlier->lastModified;
      entry.etag = earlier->etag;
    }
  }
  return entry;
}

// Notes what became of a page and tells the walk.
void Tell(CrawlContext& context, const EntryRecord& entry, PageOutcome outcome,
          const PageEnded& ended) {
  Note(context, entry);
  if (ended) ended(outcome);
}

// Tells what became of a page that needs no writing, after the pages saved before it.
void TellInTurn(CrawlContext& context, EntryRecord entry, PageOutcome outcome,
                const PageEnded& ended) {
  PostOrRun(context.diskWriter, {}, [&context, entry = std::move(entry), outcome, ended] {
    Tell(context, entry, outcome, ended);
  });
}

}  // namespace

void SavePageLinks(CrawlContext& context, std::string_view pageAddress, FetchedPage page,
                   std::vector<std::string>& links, const PageEnded& ended) {
  links.clear();
  AppState& state = context.state;
  const auto target = WritableTarget(state, LocalPathFor(state, pageAddress), /*asPage=*/true);

  // Unchanged since the copy (an update asked so): the copy stays as it is, and its links are
  // read from it.
  const FetchReport& report = page.report;
  if (report.connected && report.complete && !report.aborted && report.status == 304) {
    if (auto bytes = target ? ReadWholeFile(*target) : std::nullopt) {
      links = LinksOfPage(state, *bytes, page.finalAddress, page.response.contentType);
      ++state.updateCounts.unchanged;
      TellInTurn(context, DoneEntry(context, pageAddress, page, bytes->size()), PageOutcome::Saved,
                 ended);
      return;
    }
  }
  // A failed fetch (no connection, an error status, a cut body) writes nothing and yields no
  // links: the failure bytes are not the page, and a copy from before stays.
  if (!report.Succeeded()) {
    if (state.mode == RunMode::Update) ++state.updateCounts.failed;
    TellInTurn(context, FailedEntry(pageAddress), PageOutcome::NotFetched, ended);
    return;
  }

  EntryRecord done = DoneEntry(context, pageAddress, page, page.body.size());
  std::string text;
  if (target && state.options.complete) {
    // A copy for reading from disk: its links lead to the copy's files. The scan the page's
    // links came from serves, when the page brought one.
    std::optional<ScannedPage> scannedHere;
    const ScannedPage& scanned =
        page.scanned ? *page.scanned
                     : scannedHere.emplace(ScanPage(state, page.body, page.finalAddress,
                                                    page.response.contentType));
    text = TextForCopy(state, page.body, scanned, *target);
  } else {
    text = std::move(page.body);
  }
  links = std::move(page.links);

  // Only an update tells changed from added pages.
  struct Written {
    bool hadCopy = false;
    bool written = false;
  };
  auto result = std::make_shared<Written>();
  const bool update = state.mode == RunMode::Update;
  const size_t bytes = text.size();
  PostOrRun(
      context.diskWriter,
      [result, target, text = std::move(text), update] {
        if (!target) return;
        std::error_code ec;
        result->hadCopy = update && std::filesystem::exists(*target, ec);
        result->written = WriteFileCreatingFolders(*target, text);
      },
      [&context, result, done = std::move(done), update, ended] {
        if (update) context.state.updateCounts.CountWritten(result->written, result->hadCopy);
        if (result->written) {
          Tell(context, done, PageOutcome::Saved, ended);
        } else {
          Tell(context, FailedEntry(done.address), PageOutcome::NotWritten, ended);
        }
      },
      bytes);
}

void FetchPageLinks(CrawlContext& context, PageSource& source, const std::string& pageAddress,
                    std::vector<std::string>& links, const PageSource::Ahead& ahead,
                    const PageEnded& ended) {
  SavePageLinks(context, pageAddress, source.Take(pageAddress, ahead), links, ended);
}

}  // namespace harvanta
