#include "crawler/fetch_page_links.h"

#include <optional>
#include <system_error>

#include "crawler/copy_links.h"
#include "crawler/local_disk.h"
#include "crawler/page_scan.h"
#include "crawler/page_source.h"
#include "crawler/task_keeper.h"
#include "crawler/url_helpers.h"
#include "platform/file_system.h"

namespace harvanta {
namespace {

// Notes in the task record what became of a page. The walk enters each page once, so the note
// is added, never looked up.
void Note(CrawlContext& context, std::string_view pageAddress, const FetchedPage& page,
          EntryState state, std::uint64_t size) {
  if (context.keeper == nullptr) return;
  EntryRecord entry;
  entry.address = pageAddress;
  entry.state = state;
  if (state == EntryState::Done) {
    entry.size = size;
    if (page.report.status != 304) {
      KeepValidators(entry, page.response.lastModified, page.response.etag);
    } else if (const std::optional<EntryRecord> earlier =
                   context.keeper->EarlierPage(pageAddress)) {
      // An unchanged page keeps the validators it was copied with, for the next update too.
      entry.lastModified = earlier->lastModified;
      entry.etag = earlier->etag;
    }
  }
  context.keeper->record().AddPage(entry);
  context.keeper->SaveIfDue();
}

}  // namespace

PageOutcome SavePageLinks(CrawlContext& context, std::string_view pageAddress,
                          const FetchedPage& page, std::vector<std::string>& links) {
  links.clear();
  AppState& state = context.state;
  UpdateCounts& counts = state.updateCounts;
  const auto target = WritableTarget(state, LocalPathFor(state, pageAddress), /*asPage=*/true);

  // Unchanged since the copy (an update asked so): the copy stays as it is, and its links are
  // read from it.
  const FetchReport& report = page.report;
  if (report.connected && report.complete && !report.aborted && report.status == 304) {
    if (auto bytes = target ? ReadWholeFile(*target) : std::nullopt) {
      links = LinksOfPage(state, *bytes, page.finalAddress, page.response.contentType);
      ++counts.unchanged;
      Note(context, pageAddress, page, EntryState::Done, bytes->size());
      return PageOutcome::Saved;
    }
  }
  // A failed fetch (no connection, an error status, a cut body) writes nothing and yields no
  // links: the failure bytes are not the page, and a copy from before stays.
  if (!report.Succeeded()) {
    if (state.mode == RunMode::Update) ++counts.failed;
    Note(context, pageAddress, page, EntryState::Failed, 0);
    return PageOutcome::NotFetched;
  }

  // Only an update tells changed from added pages.
  std::error_code ec;
  const bool hadCopy =
      state.mode == RunMode::Update && target && std::filesystem::exists(*target, ec);
  bool written = false;
  if (target && state.options.complete) {
    // A copy for reading from disk: its links lead to the copy's files. The scan the page's
    // links came from serves, when the page brought one.
    std::optional<ScannedPage> scannedHere;
    const ScannedPage& scanned =
        page.scanned ? *page.scanned
                     : scannedHere.emplace(ScanPage(state, page.body, page.finalAddress,
                                                    page.response.contentType));
    written = WriteFileCreatingFolders(*target, TextForCopy(state, page.body, scanned, *target));
  } else if (target) {
    written = WriteFileCreatingFolders(*target, page.body);
  }
  if (state.mode == RunMode::Update) {
    if (!written) {
      ++counts.failed;
    } else if (hadCopy) {
      ++counts.changed;
    } else {
      ++counts.added;
    }
  }
  Note(context, pageAddress, page, written ? EntryState::Done : EntryState::Failed,
       page.body.size());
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
