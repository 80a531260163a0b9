#include "crawler/analysis.h"

#include <optional>
#include <string>
#include <vector>

#include "crawler/crawl_texts.h"
#include "crawler/fetch_page_links.h"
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

// One entered page whose links are being handled.
struct PageFrame {
  std::vector<std::string> links;
  size_t next = 0;
};

// How many links the walk looks ahead at most when it chooses pages to fetch ahead.
constexpr size_t kLookAhead = 256;

// The next pages the walk will enter, in the order it will reach them: the links of the frames on
// the stack from the top down, each frame from its next link on, that are new pages of the site.
// At most `budget` links are looked at, so that a deep stack costs no more than a shallow one.
class AheadOfTheWalk {
 public:
  AheadOfTheWalk(const AppState& state, const std::vector<PageFrame>& stack, size_t budget)
      : state_(state), stack_(stack), frame_(stack.size()), budget_(budget) {}

  const std::string* Next() {
    while (budget_ > 0 && frame_ > 0) {
      const PageFrame& frame = stack_[frame_ - 1];
      if (link_ == 0) link_ = frame.next;
      if (link_ >= frame.links.size()) {
        --frame_;
        link_ = 0;
        continue;
      }
      --budget_;
      const std::string& candidate = frame.links[link_++];
      if (IsOnSite(candidate, state_.startHost) && ClassifyLink(candidate) == FileKind::Page &&
          !IsVisitedPage(state_, candidate))
        return &candidate;
    }
    return nullptr;
  }

 private:
  const AppState& state_;
  const std::vector<PageFrame>& stack_;
  size_t frame_;
  size_t link_ = 0;
  size_t budget_;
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
    AheadOfTheWalk ahead(state, stack, kLookAhead);
    PageFrame frame;
    const PageOutcome result =
        FetchPageLinks(context, source, page, frame.links, [&ahead] { return ahead.Next(); });
    stack.push_back(std::move(frame));
    return result;
  };

  if (enter(std::string(pageAddress)) != PageOutcome::Saved) {
    outcome.firstPageFailed = true;
    return outcome;
  }
  while (!stack.empty()) {
    PageFrame& frame = stack.back();
    if (frame.next == frame.links.size()) {
      stack.pop_back();
      continue;
    }
    // A stop unwinds every level at its next link.
    if (state.stopRequested) break;
    const std::string link = std::move(frame.links[frame.next++]);
    context.frontEnd.ShowStatus(StatusLine(state.counters));
    if (!IsOnSite(link, state.startHost)) continue;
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
