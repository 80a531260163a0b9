#pragma once
// The download stage: every listed file fetched into the mirrored folder tree.

#include "crawler/crawl_context.h"

namespace harvanta {

// Runs DownloadAll and tells how it ended. True when it ran to its end.
bool StartDownload(CrawlContext& context);

// Fetches the files listed when it starts, one after the other, each with a
// "下载取回" row appended before its fetch; a file that could not be fetched
// or written has its row's state changed to "下载失败".
void DownloadAll(CrawlContext& context);

}  // namespace harvanta
