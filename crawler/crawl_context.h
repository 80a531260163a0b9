#pragma once
// The process-wide objects a crawl stage works with, handed in by the front end.

#include <functional>

#include "crawler/app_state.h"
#include "crawler/crawl_front_end.h"
#include "http/page_fetcher.h"

namespace harvanta {

class DiskWriter;
class TaskKeeper;

struct CrawlContext {
  AppState& state;
  PageFetcher& fetcher;
  CrawlFrontEnd& frontEnd;
  // The record of the task while a stage runs (the stage sets it).
  TaskKeeper* keeper = nullptr;
  // Where a stage's files are written while it goes on; without one they are written at once.
  DiskWriter* diskWriter = nullptr;
};

// While it lives, the fetcher's transfers run as the task asks (connections, pause between
// requests) and let the front end deliver its pending events at every step, so that a stop
// command can run in the middle of a transfer; the stop command ends every transfer at once.
class StageTransfers {
 public:
  explicit StageTransfers(CrawlContext& context);
  ~StageTransfers();
  StageTransfers(const StageTransfers&) = delete;
  StageTransfers& operator=(const StageTransfers&) = delete;

 private:
  PageFetcher& fetcher_;
  std::function<bool()> outerStop_;  // the fetcher's own stop check, back when the stage ends
};

// How the stages' requests of the task go out: HTTP/2 where https offers it, a busy server asked
// again after its Retry-After, and the task's login for the start host.
ExchangeOptions TaskExchangeOptions(const AppState& state);

// Appends a task-list row at AppState::nextRow and advances it. Returns the row's index.
int AppendTaskRow(CrawlContext& context, std::string_view title, std::string_view address,
                  std::string_view stateText);

}  // namespace harvanta
