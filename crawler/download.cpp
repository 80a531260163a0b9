#include "crawler/download.h"

#include "crawler/crawl_texts.h"
#include "crawler/local_disk.h"
#include "crawler/url_helpers.h"
#include "platform/file_system.h"

namespace harvanta {

void DownloadAll(CrawlContext& context) {
  AppState& state = context.state;
  const CrawlTexts& texts = Texts();
  const size_t count = state.fileList.size();
  for (size_t i = 0; i < count; ++i) {
    const std::string address = state.fileList[i];
    const int row = AppendTaskRow(context, texts.rowDownloaded, address, texts.stateDownloaded);
    bool written = false;
    if (auto target = WritableTarget(state, LocalPathFor(state, address), /*asPage=*/false)) {
      // The body streams to a temporary file that replaces the target only when whole.
      written = MakeSureDirectoryPathExists(target->parent_path()) &&
                context.fetcher.RequestToFile(address, *target).Succeeded();
    }
    if (!written) context.frontEnd.SetRowState(row, texts.stateDownloadFailed);
    if (state.stopRequested) break;
  }
}

bool StartDownload(CrawlContext& context) {
  AppState& state = context.state;
  state.stopRequested = 0;
  {
    EventPumpDuringStage pump(context);
    DownloadAll(context);
  }
  if (state.stopRequested) {
    context.frontEnd.ShowMessage(Texts().downloadStopped);
    return false;
  }
  context.frontEnd.ShowMessage(Texts().downloadDone);
  context.frontEnd.ShowMessage(Texts().projectDone);
  context.frontEnd.StopTask();
  return true;
}

}  // namespace harvanta
