#include "crawler/download.h"

#include <chrono>
#include <map>
#include <memory>

#include "crawler/crawl_texts.h"
#include "crawler/local_disk.h"
#include "crawler/url_helpers.h"
#include "http/file_body.h"

namespace harvanta {
namespace {

using Clock = std::chrono::steady_clock;

// How often rows and the progress change while bytes arrive.
constexpr auto kShowEvery = std::chrono::milliseconds(250);

// One file on its way to the disk.
struct FileJob {
  FileJob(int row, std::filesystem::path target) : row(row), body(std::move(target)) {}
  int row;
  FileBody body;
  std::unique_ptr<HttpExchange> exchange;
  std::string shownState;  // what its row says now
};

ExchangeOptions FileExchangeOptions() {
  ExchangeOptions options;
  options.http2 = true;
  options.retryWhenBusy = true;
  return options;
}

}  // namespace

int DownloadAll(CrawlContext& context) {
  AppState& state = context.state;
  const CrawlTexts& texts = Texts();
  TransferPool& pool = context.fetcher.Transfers();
  const size_t count = state.fileList.size();
  const Clock::time_point started = Clock::now();

  DownloadProgress progress;
  progress.filesTotal = static_cast<int>(count);
  std::uint64_t bytesOfEndedFiles = 0;
  std::map<int, std::unique_ptr<FileJob>> running;  // by row
  Clock::time_point shownAt{};

  auto endFile = [&](int row, bool whole) {
    ++progress.filesDone;
    if (!whole) ++progress.failed;
    context.frontEnd.SetRowState(row, whole ? texts.stateDownloaded : texts.stateDownloadFailed);
  };
  auto show = [&](bool now) {
    const Clock::time_point at = Clock::now();
    if (!now && at - shownAt < kShowEvery) return;
    shownAt = at;
    progress.bytes = bytesOfEndedFiles;
    for (auto& [row, job] : running) {
      const FetchReport& report = job->exchange->report();
      progress.bytes += report.bytes;
      std::string state = DownloadingText(report.bytes, report.expectedBytes);
      if (state != job->shownState) {
        job->shownState = state;
        context.frontEnd.SetRowState(row, state);
      }
    }
    const double seconds = std::chrono::duration<double>(at - started).count();
    progress.bytesPerSecond = seconds > 0 ? static_cast<double>(progress.bytes) / seconds : 0;
    progress.timeLeft.reset();
    if (progress.filesDone > 0) {
      const double left = seconds * (progress.filesTotal - progress.filesDone) / progress.filesDone;
      progress.timeLeft = std::chrono::seconds(static_cast<long long>(left + 0.5));
    }
    context.frontEnd.ShowDownloadProgress(progress);
  };

  // Files start in the order of the list, each with its row, as slots come free; they end in
  // whatever order their bytes arrive.
  size_t next = 0;
  for (;;) {
    while (next < count && pool.HasFreeSlot() && !state.stopRequested) {
      const std::string address = state.fileList[next++];
      const int row = AppendTaskRow(context, texts.rowDownloaded, address, texts.stateDownloading);
      auto target = WritableTarget(state, LocalPathFor(state, address), /*asPage=*/false);
      if (!target) {
        endFile(row, false);
        continue;
      }
      auto job = std::make_unique<FileJob>(row, *target);
      FileJob* file = job.get();
      file->shownState = texts.stateDownloading;
      file->exchange = context.fetcher.NewGet(
          address, FileExchangeOptions(),
          [file](std::string_view piece) { return file->body.Write(piece); });
      if (!file->exchange) {
        endFile(row, false);
        continue;
      }
      running.emplace(row, std::move(job));
      pool.Start(*file->exchange, [&, file](PooledTransfer&) {
        const FetchReport& report = file->exchange->report();
        bytesOfEndedFiles += report.bytes;
        endFile(file->row, file->body.Finish(report.Succeeded()));
        running.erase(file->row);
      });
    }
    show(false);
    if (running.empty() && (next >= count || state.stopRequested)) break;
    pool.Step();  // the stop command ends every running file at once
  }
  show(true);
  return progress.failed;
}

StageResult StartDownload(CrawlContext& context) {
  AppState& state = context.state;
  state.stopRequested = 0;
  StageResult result;
  {
    StageTransfers transfers(context);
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
