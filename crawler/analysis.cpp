#include "crawler/analysis.h"

#include <optional>
#include <string>
#include <vector>

#include "crawler/crawl_texts.h"
#include "crawler/fetch_page_links.h"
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

}  // namespace

CrawlOutcome CrawlPage(CrawlContext& context, std::string_view pageAddress) {
  AppState& state = context.state;
  CrawlOutcome outcome;
  std::vector<PageFrame> stack;
  auto enter = [&](std::string_view page) {
    state.visitedPages.Append(page);
    PageFrame frame;
    const PageOutcome result = FetchPageLinks(context, page, frame.links);
    stack.push_back(std::move(frame));
    return result;
  };

  if (enter(pageAddress) != PageOutcome::Saved) {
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
    EventPumpDuringStage pump(context);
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
