#include "crawler/analysis.h"

#include <string>
#include <vector>

#include "crawler/crawl_texts.h"
#include "crawler/fetch_page_links.h"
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

void CrawlPage(CrawlContext& context, std::string_view pageAddress) {
  AppState& state = context.state;
  std::vector<PageFrame> stack;
  auto enter = [&](std::string_view page) {
    state.visitedPages.Append(page);
    PageFrame frame;
    FetchPageLinks(context, page, frame.links);
    stack.push_back(std::move(frame));
  };

  enter(pageAddress);
  while (!stack.empty()) {
    PageFrame& frame = stack.back();
    if (frame.next == frame.links.size()) {
      stack.pop_back();
      continue;
    }
    // A stop unwinds every level at its next link.
    if (state.stopRequested) return;
    const std::string link = std::move(frame.links[frame.next++]);
    context.frontEnd.ShowStatus(StatusLine(state.counters));
    if (HostPart(link) != state.startHost) continue;
    const FileKind kind = ClassifyLink(link);
    if (kind == FileKind::Page) {
      if (IsVisitedPage(state, link)) continue;
      ++state.counters.pages;
      enter(link);  // invalidates `frame`
    } else {
      if (IsListedFile(state, link)) continue;
      state.fileList.Append(link);
      CountListed(state.counters, kind);
      AppendTaskRow(context, RowTitleFor(kind), link, Texts().stateAnalysed);
    }
  }
}

bool StartAnalysis(CrawlContext& context) {
  AppState& state = context.state;
  state.projectFolder = state.projectRoot + state.taskName + "/";
  state.startHost = HostPart(state.startUrl);
  state.stopRequested = 0;
  {
    EventPumpDuringStage pump(context);
    CrawlPage(context, state.startUrl);
  }
  if (state.stopRequested) {
    context.frontEnd.ShowMessage(Texts().analysisStopped);
    return false;
  }
  context.frontEnd.ShowMessage(Texts().analysisDone);
  context.frontEnd.StopTask();
  return true;
}

}  // namespace harvanta
