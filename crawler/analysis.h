#pragma once
// The analysis stage: a depth-first crawl of the start address's site.

#include <string_view>

#include "crawler/crawl_context.h"
#include "crawler/stage_result.h"
#include "crawler/task_record.h"

namespace harvanta {

// Sets the task folder and the start host, crawls from the start address and tells how it
// ended: the completion message (with the number of pages that failed, if any), the stop
// message, or the message that the start address cannot be opened.
StageResult StartAnalysis(CrawlContext& context);

// Takes up the analysis an earlier run recorded, instead of running it again: the task folder,
// the site of the start address, and the file list with the counters of its kinds.
void LoadAnalysedTask(AppState& state, const TaskRecord& record);

// The rules of the start host's robots.txt: read from a 2xx answer; everything allowed after a
// 4xx answer other than 429; nothing allowed after any other answer or none.
RobotsRules FetchRobotsRules(CrawlContext& context, std::string_view startAddress);

struct CrawlOutcome {
  bool firstPageFailed = false;  // the page crawl started from could not be fetched or written
  int failedPages = 0;           // other pages entered that could not be fetched or written
};

// Enters the page (a normalised address) and, depth first, every new page of the site reached
// from it; lists every new file of the site. Nothing more happens when the first page fails.
// Runs on an explicit stack, in the order and with the counters and rows a recursive walk gives.
CrawlOutcome CrawlPage(CrawlContext& context, std::string_view pageAddress);

}  // namespace harvanta
