#include "crawler/analysis.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "crawler/copy_links.h"
#include "crawler/crawl_scope.h"
#include "crawler/crawl_texts.h"
#include "crawler/fetch_page_links.h"
#include "crawler/local_disk.h"
#include "crawler/page_frame.h"
#include "crawler/page_source.h"
#include "crawler/site_address.h"
#include "crawler/task_keeper.h"
#include "crawler/url_helpers.h"
#include "crawler/walk_ahead.h"
#include "platform/disk_writer.h"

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
  // A complete copy's pages are saved with their links rewritten: only the files are asked for
  // on condition, the pages are read anew.
  if (state.mode == RunMode::Update && context.keeper != nullptr && !state.options.complete) {
    // Each page the copy holds is asked for only if it changed since.
    const TaskKeeper& keeper = *context.keeper;
    source.SetRequestLines([&state, &keeper](const std::string& address) {
      const std::optional<EntryRecord> entry = keeper.EarlierPage(address);
      if (!entry || entry->state != EntryState::Done) return std::string();
      const auto target = WritableTarget(state, LocalPathFor(state, address), /*asPage=*/true);
      std::error_code ec;
      return target && std::filesystem::exists(*target, ec) ? ConditionalLines(*entry)
                                                            : std::string();
    });
  }
  CrawlOutcome outcome;
  // Pages are written while the walk goes on; the walk learns which could not be when the
  // writer's finished jobs run.
  DiskWriter writer;
  context.diskWriter = &writer;
  const auto endWrites = [&] {
    writer.Finish();
    context.diskWriter = nullptr;
  };
  WalkLinks table;
  std::vector<PageFrame> stack;
  auto enter = [&](const std::string& page, bool first) {
    state.visitedPages.Append(page);
    std::vector<std::string> links;
    FetchPageLinks(
        context, source, page, links,
        [&](size_t want, bool guesses) {
          return PagesAhead(state, table, stack, source, page, want, guesses);
        },
        [&outcome, first](PageOutcome result) {
          if (result == PageOutcome::Saved) return;
          if (first) {
            outcome.firstPageFailed = true;
          } else {
            ++outcome.failedPages;
          }
        });
    stack.emplace_back(state, table, links);  // invalidates `frame`
  };

  enter(std::string(pageAddress), /*first=*/true);
  writer.Finish();  // whether the walk goes on depends on the start page
  if (outcome.firstPageFailed) {
    endWrites();
    return outcome;
  }
  while (!stack.empty()) {
    writer.RunFinished();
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
    const bool file = frame.NextIsFile();
    const std::string link = frame.Take(table);
    if (!file) {
      // A page, or a style sheet of a complete copy: both are entered and count as pages.
      if (IsVisitedPage(state, link)) continue;
      ++state.counters.pages;
      enter(link, /*first=*/false);
    } else {
      if (IsListedFile(state, link)) continue;
      const FileKind kind = ClassifyLink(link);
      state.fileList.Append(link);
      CountListed(state.counters, kind);
      AppendTaskRow(context, RowTitleFor(kind), link, Texts().stateAnalysed);
    }
  }
  endWrites();
  return outcome;
}

namespace {

// The file list of the record: the addresses the analysis listed, in its order, each with what
// the record knew of it before.
void RecordFileList(const AppState& state, TaskKeeper& keeper) {
  std::vector<EntryRecord> files(state.fileList.size());
  for (size_t i = 0; i < state.fileList.size(); ++i) {
    if (const EntryRecord* known = keeper.EarlierFile(state.fileList[i])) files[i] = *known;
    files[i].address = state.fileList[i];
  }
  keeper.record().SetFiles(std::move(files));
}

}  // namespace

void LoadAnalysedTask(AppState& state, const TaskRecord& record) {
  state.projectFolder = state.projectRoot + state.taskName + "/";
  const std::optional<std::string> start = NormalizeStartAddress(state.startUrl);
  state.startHost = start ? std::string(AuthorityOfAddress(*start)) : std::string();
  state.requisiteAuthorities = state.options.complete
                                   ? RequisiteAuthorities(state.options.requisiteHosts)
                                   : std::vector<std::string>();
  state.visitedPages.Clear();
  state.fileList.Clear();
  state.counters = CrawlCounters();
  state.updateCounts = UpdateCounts();
  record.ForEachPage([&state](const EntryRecord&) { ++state.counters.pages; });
  for (const EntryRecord& file : record.files()) {
    if (IsListedFile(state, file.address)) continue;
    state.fileList.Append(file.address);
    CountListed(state.counters, ClassifyLink(file.address));
  }
}

RobotsRules FetchRobotsRules(CrawlContext& context, std::string_view startAddress) {
  const std::string robots =
      std::string(startAddress.substr(0, startAddress.find('/', startAddress.find("://") + 3))) +
      "/robots.txt";
  std::string headers;
  const std::string body = context.fetcher.Request(robots, "", "", headers, "");
  const FetchReport& report = context.fetcher.LastReport();
  if (report.Succeeded()) return RobotsRules::Parse(body, "Harvanta");
  if (report.connected && report.complete && report.status >= 400 && report.status < 500 &&
      report.status != 429)
    return RobotsRules::AllowAll();
  return RobotsRules::DisallowAll();
}

StageResult StartAnalysis(CrawlContext& context) {
  AppState& state = context.state;
  state.projectFolder = state.projectRoot + state.taskName + "/";
  state.stopRequested = 0;
  // A task is analysed from nothing each time: what an earlier analysis of this or another task
  // found in this run is not carried over.
  state.visitedPages.Clear();
  state.fileList.Clear();
  state.counters = CrawlCounters();
  state.updateCounts = UpdateCounts();
  const std::optional<std::string> start = NormalizeStartAddress(state.startUrl);
  state.startHost = start ? std::string(AuthorityOfAddress(*start)) : std::string();
  state.requisiteAuthorities = state.options.complete
                                   ? RequisiteAuthorities(state.options.requisiteHosts)
                                   : std::vector<std::string>();
  state.robots.reset();

  // An update asks for each page the copy holds only if it changed: what is known of them stays.
  const bool earlierPages = state.mode == RunMode::Update && !state.options.complete;
  TaskKeeper keeper(state);
  keeper.record().analysis = StageState::Running;
  keeper.StartPagesAfresh(earlierPages);
  keeper.Save();
  context.keeper = &keeper;
  CrawlOutcome crawl;
  if (start) {
    StageTransfers transfers(context);
    if (state.options.robots) state.robots = FetchRobotsRules(context, *start);
    crawl = CrawlPage(context, *start);
  }
  context.keeper = nullptr;
  // No later stage asks which pages were entered (the counters keep how many): a large site's
  // list goes back to the system before the download needs memory of its own.
  state.visitedPages.Clear();

  StageResult result;
  if (state.stopRequested) {
    result.end = StageEnd::Stopped;
  } else if (!start || crawl.firstPageFailed) {
    result.end = StageEnd::StartFailed;
  }
  result.failed = crawl.failedPages;
  keeper.record().analysis = StageStateOf(result.end);
  RecordFileList(state, keeper);
  keeper.Save();
  // A complete copy stopped half-way opens offline for what it holds.
  if (state.options.complete && result.end == StageEnd::Stopped)
    FitCopyForDisk(state, keeper.record());

  if (result.end == StageEnd::Stopped) {
    context.frontEnd.ShowMessage(Texts().analysisStopped);
    return result;
  }
  if (result.end == StageEnd::StartFailed) {
    context.frontEnd.ShowMessage(Texts().startFailed);
    return result;
  }
  context.frontEnd.ShowMessage(Texts().analysisDone);
  if (result.failed > 0) context.frontEnd.ShowMessage(PagesFailedText(result.failed));
  context.frontEnd.StopTask();
  return result;
}

}  // namespace harvanta
