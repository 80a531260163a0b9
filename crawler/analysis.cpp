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
#include "crawler/walk_ahead.h"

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
    std::vector<std::string> links;
    const PageOutcome result = FetchPageLinks(context, source, page, links, [&](size_t want) {
      return PagesAhead(state, stack, source, want);
    });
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
