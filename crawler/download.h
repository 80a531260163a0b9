#pragma once
// The download stage: every listed file fetched into the mirrored folder tree.

#include "crawler/crawl_context.h"
#include "crawler/stage_result.h"

namespace harvanta {

// Runs DownloadAll and tells how it ended: the completion messages (with the number of files
// that failed, if any) or the stop message.
StageResult StartDownload(CrawlContext& context);

// Fetches the files listed when it starts, one after the other, each with a "下载取回" row
// appended before its fetch; a file that could not be fetched or written has its row's state
// changed to "下载失败". Returns the number of such files.
int DownloadAll(CrawlContext& context);

}  // namespace harvanta
