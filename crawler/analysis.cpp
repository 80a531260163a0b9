#include "crawler/analysis.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "crawler/crawl_texts.h"
#include "crawler/fetch_page_links.h"
#include "crawler/page_frame.h"
#include "crawler/page_source.h"
#include "crawler/site_address.h"
#include "crawler/url_helpers.h"

namespace harvanta {
namespace {

void CountListed(CrawlCounters& counters, FileKind kind) {
  switch (kind) {
    case FileKind::Image:
      ++counters.images;
      break;
    case FileKind::Media:
      ++counters.media;
      break;
    case FileKind::Archive:
      ++counters.archives;
      break;
    case FileKind::Executable:
      ++counters.executables;
      break;
    case FileKind::Other:
      ++counters.others;
      break;
    case FileKind::Page:
      ++counters.pages;
      break;
  }
}

// How many links the walk looks ahead at most when it chooses pages to fetch ahead.
constexpr size_t kLookAhead = 256;

// The next pages the walk will enter, in the order it will reach them: the links of the frames on
// the stack from the top down, each frame from its next link on, that are new pages of the site.
// At most kLookAhead links are looked at, so that a deep stack costs no more than a shallow one.
class AheadOfTheWalk {
 public:
  AheadOfTheWalk(const AppState& state, const std::vector<PageFrame>& stack)
      : state_(state), stack_(stack) {}

  const std::string* Next() {
    if (pending_.empty()) Fill();
    if (pending_.empty()) return nullptr;
    current_ = std::move(pending_.back());
    pending_.pop_back();
    return &current_;
  }

 private:
  // Collects the candidates once, nearest last.
  void Fill() {
    if (filled_) return;
    filled_ = true;
    size_t budget = kLookAhead;
    for (auto frame = stack_.rbegin(); frame != stack_.rend() && budget > 0; ++frame) {
      budget = frame->VisitAhead(state_, budget, [this](const std::string& address) {
        if (ClassifyLink(address) == FileKind::Page && !IsVisitedPage(state_, address))
          pending_.push_back(address);
        return true;
      });
    }
    std::reverse(pending_.begin(), pending_.end());
  }

  const AppState& state_;
  const std::vector<PageFrame>& stack_;
  std::vector<std::string> pending_;
  std::string current_;
  bool filled_ = false;
};

}  // namespace

CrawlOutcome CrawlPage(CrawlContext& context, std::string_view pageAddress) {
  AppState& state = context.state;
  // Fetching ahead needs free slots, and is off when the task asks for a pause between requests.
  const bool fetchAhead = state.options.connections > 1 && state.options.wait.count() == 0;
  PageSource source(context, fetchAhead);
  CrawlOutcome outcome;
  std::vector<PageFrame> stack;
  auto enter = [&](const std::string& page) {
    state.visitedPages.Append(page);
    AheadOfTheWalk ahead(state, stack);
    std::vector<std::string> links;
    const PageOutcome result =
        FetchPageLinks(context, source, page, links, [&ahead] { return ahead.Next(); });
    stack.emplace_back(state, links);
    return result;
  };

  if (enter(std::string(pageAddress)) != PageOutcome::Saved) {
    outcome.firstPageFailed = true;
    return outcome;
  }
  while (!stack.empty()) {
    PageFrame& frame = stack.back();
    if (frame.AtEnd()) {
      stack.pop_back();
      continue;
    }
    // A stop unwinds every level at its next link.
    if (state.stopRequested) break;
    context.frontEnd.ShowStatus(StatusLine(state.counters));
    if (frame.NextIsSkipped()) {
      frame.Skip();
      continue;
    }
    const std::string link = frame.Take(state);
    const FileKind kind = ClassifyLink(link);
    if (kind == FileKind::Page) {
      if (IsVisitedPage(state, link)) continue;
      ++state.counters.pages;
      if (enter(link) != PageOutcome::Saved) ++outcome.failedPages;  // invalidates `frame`
    } else {
      if (IsListedFile(state, link)) continue;
      state.fileList.Append(link);
      CountListed(state.counters, kind);
      AppendTaskRow(context, RowTitleFor(kind), link, Texts().stateAnalysed);
    }
  }
  return outcome;
}

StageResult StartAnalysis(CrawlContext& context) {
  AppState& state = context.state;
  state.projectFolder = state.projectRoot + state.taskName + "/";
  state.stopRequested = 0;
  const std::optional<std::string> start = NormalizeStartAddress(state.startUrl);
  state.startHost = start ? std::string(AuthorityOfAddress(*start)) : std::string();
  CrawlOutcome crawl;
  if (start) {
    StageTransfers transfers(context);
    crawl = CrawlPage(context, *start);
  }
  StageResult result;
  if (state.stopRequested) {
    context.frontEnd.ShowMessage(Texts().analysisStopped);
    result.end = StageEnd::Stopped;
    return result;
  }
  if (!start || crawl.firstPageFailed) {
    context.frontEnd.ShowMessage(Texts().startFailed);
    result.end = StageEnd::StartFailed;
    return result;
  }
  result.failed = crawl.failedPages;
  context.frontEnd.ShowMessage(Texts().analysisDone);
  if (result.failed > 0) context.frontEnd.ShowMessage(PagesFailedText(result.failed));
  context.frontEnd.StopTask();
  return result;
}

}  // namespace harvanta
