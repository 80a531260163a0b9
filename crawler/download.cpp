#include "crawler/download.h"

#include "crawler/crawl_texts.h"
#include "crawler/local_disk.h"
#include "crawler/url_helpers.h"

namespace harvanta {

int DownloadAll(CrawlContext& context) {
  AppState& state = context.state;
  const CrawlTexts& texts = Texts();
  const size_t count = state.fileList.size();
  int failed = 0;
  for (size_t i = 0; i < count; ++i) {
    const std::string address = state.fileList[i];
    const int row = AppendTaskRow(context, texts.rowDownloaded, address, texts.stateDownloaded);
    bool written = false;
    if (auto target = WritableTarget(state, LocalPathFor(state, address), /*asPage=*/false)) {
      // The body streams to a temporary file that replaces the target only when whole.
      written = context.fetcher.RequestToFile(address, *target).Succeeded();
    }
    if (!written) {
      ++failed;
      context.frontEnd.SetRowState(row, texts.stateDownloadFailed);
    }
    if (state.stopRequested) break;
  }
  return failed;
}

StageResult StartDownload(CrawlContext& context) {
  AppState& state = context.state;
  state.stopRequested = 0;
  StageResult result;
  {
    EventPumpDuringStage pump(context);
    result.failed = DownloadAll(context);
  }
  if (state.stopRequested) {
    context.frontEnd.ShowMessage(Texts().downloadStopped);
    result.end = StageEnd::Stopped;
    return result;
  }
  context.frontEnd.ShowMessage(Texts().downloadDone);
  if (result.failed > 0) context.frontEnd.ShowMessage(FilesFailedText(result.failed));
  context.frontEnd.ShowMessage(Texts().projectDone);
  context.frontEnd.StopTask();
  return result;
}

}  // namespace harvanta
