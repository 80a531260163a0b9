#pragma once
// The process-wide objects a crawl stage works with, handed in by the front end.

#include "crawler/app_state.h"
#include "crawler/crawl_front_end.h"
#include "http/page_fetcher.h"

namespace harvanta {

struct CrawlContext {
  AppState& state;
  PageFetcher& fetcher;
  CrawlFrontEnd& frontEnd;
};

// While it lives, the fetcher lets the front end deliver its pending events
// during every exchange, so that a stop command can run in the middle of a fetch.
class EventPumpDuringStage {
 public:
  explicit EventPumpDuringStage(CrawlContext& context);
  ~EventPumpDuringStage();
  EventPumpDuringStage(const EventPumpDuringStage&) = delete;
  EventPumpDuringStage& operator=(const EventPumpDuringStage&) = delete;

 private:
  PageFetcher& fetcher_;
};

// Appends a task-list row at AppState::nextRow and advances it. Returns the row's index.
int AppendTaskRow(CrawlContext& context, std::string_view title, std::string_view address,
                  std::string_view stateText);

}  // namespace harvanta
