#pragma once
// The analysis stage: a depth-first crawl of the start host.

#include <string_view>

#include "crawler/crawl_context.h"

namespace harvanta {

// Sets the task folder and start host, crawls from the start address and
// tells how it ended. Returns true when it ran to its end, false when stopped.
bool StartAnalysis(CrawlContext& context);

// Enters the page and, depth first, every new same-host page reached from
// it; lists every new same-host file. Runs on an explicit stack, in the order
// and with the counters and rows a recursive walk would give.
void CrawlPage(CrawlContext& context, std::string_view pageAddress);

}  // namespace harvanta
