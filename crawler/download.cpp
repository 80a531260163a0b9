#include "crawler/download.h"

#include <charconv>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <system_error>

#include "crawler/copy_links.h"
#include "crawler/crawl_texts.h"
#include "crawler/local_disk.h"
#include "crawler/task_keeper.h"
#include "crawler/url_helpers.h"
#include "http/file_body.h"
#include "platform/disk_writer.h"

namespace harvanta {
namespace {

using Clock = std::chrono::steady_clock;

// How often rows and the progress change, and the bytes gathered in memory go to the disk,
// while bytes arrive.
constexpr auto kShowEvery = std::chrono::milliseconds(250);
// A file this large is noted in the task record as soon as it starts to arrive, so that a run
// cut while it arrives leaves what is needed to fetch only its rest.
constexpr std::uint64_t kNoteAtStart = 1 << 20;

// True when a Content-Range ("bytes 100-999/1000") carries the rest of a body from `from` on.
bool CarriesTheRestFrom(std::string_view contentRange, std::uint64_t from) {
  if (!contentRange.starts_with("bytes ")) return false;
  contentRange.remove_prefix(6);
  std::uint64_t first = 0;
  auto [end, error] =
      std::from_chars(contentRange.data(), contentRange.data() + contentRange.size(), first);
  return error == std::errc() && first == from &&
         end != contentRange.data() + contentRange.size() && *end == '-';
}

// One file on its way to the disk.
struct FileJob {
  int row = 0;
  std::string address;
  std::filesystem::path target;
  bool hadCopy = false;  // a copy was there when the file started
  std::unique_ptr<FileBody> body;
  std::unique_ptr<HttpExchange> exchange;
  std::string shownState;   // what its row says now
  bool noted = false;       // noted in the task record when it started to arrive
  bool wholeAsked = false;  // asked again for the whole file after a range was refused
};

class Download {
 public:
  explicit Download(CrawlContext& context)
      : context_(context),
        state_(context.state),
        texts_(Texts()),
        pool_(context.fetcher.Transfers()),
        started_(Clock::now()) {
    progress_.filesTotal = static_cast<int>(state_.fileList.size());
  }

  int Run() {
    const size_t count = state_.fileList.size();
    size_t next = 0;
    // Files start in the order of the list, each with its row, as slots come free; they end in
    // whatever order their bytes arrive. A file's slot is free again once its bytes are in; the
    // file ends when the writer has put it in place.
    for (;;) {
      writer_.RunFinished();
      while (next < count && pool_.HasFreeSlot() && !state_.stopRequested) StartFile(next++);
      Show(false);
      if (context_.keeper) context_.keeper->SaveIfDue();
      if (running_.empty() && (next >= count || state_.stopRequested)) break;
      // The stop command ends every running transfer at once. With no transfer left, only files
      // on their way to the disk are.
      if (!pool_.Step()) writer_.WaitForOne();
    }
    writer_.Finish();
    Show(true);
    return progress_.failed;
  }

 private:
  const EntryRecord* Known(const std::string& address) const {
    return context_.keeper ? context_.keeper->EarlierFile(address) : nullptr;
  }

  void StartFile(size_t index) {
    const std::string address(state_.fileList[index]);
    const auto target = WritableTarget(state_, LocalPathFor(state_, address), /*asPage=*/false);
    // Only a run over an earlier copy asks what is there already.
    std::error_code ec;
    const bool hadCopy =
        state_.mode != RunMode::Fresh && target && std::filesystem::is_regular_file(*target, ec);
    const EntryRecord* known = Known(address);
    // Continuing: a file that arrived whole in an earlier run is kept as it is.
    if (state_.mode == RunMode::Continue && hadCopy && known && known->state == EntryState::Done) {
      ++progress_.filesDone;
      return;
    }
    const int row = AppendTaskRow(context_, texts_.rowDownloaded, address, texts_.stateDownloading);
    if (!target) {
      EndFile(row, address, nullptr, false);
      return;
    }
    auto job = std::make_unique<FileJob>();
    job->row = row;
    job->address = address;
    job->target = *target;
    job->hadCopy = hadCopy;
    FileJob& file = *job;
    running_.emplace(row, std::move(job));
    Launch(file, /*whole=*/state_.mode == RunMode::Fresh);
  }

  // Sends the request of a file: for the rest of a partial file when one is there (and `whole`
  // does not forbid it); in an update, only if the copy changed.
  void Launch(FileJob& file, bool whole) {
    file.body = std::make_unique<FileBody>(
        file.target, whole ? FileBody::Kind::Partial : FileBody::Kind::Resumable, &writer_);
    ExchangeOptions options = TaskExchangeOptions(state_);
    // Files over the task's size limit are not kept: their transfer ends when the limit is passed.
    if (state_.options.filter.maxKilobytes > 0)
      options.bodyLimit = state_.options.filter.maxKilobytes * 1024;
    const EntryRecord* known = Known(file.address);
    const std::uint64_t kept = file.body->kept();
    if (kept > 0) {
      options.extraHeaders = "Range: bytes=" + std::to_string(kept) + "-\r\n";
      // The rest is taken only if the file is still the one the part came from.
      if (known) options.extraHeaders += IfRangeLine(*known);
    } else if (state_.mode == RunMode::Update && file.hadCopy && known &&
               known->state == EntryState::Done) {
      options.extraHeaders = ConditionalLines(*known);
    }
    FileJob* job = &file;
    file.exchange = context_.fetcher.NewGet(
        file.address, options,
        [this, job, kept](std::string_view piece) { return Write(*job, kept, piece); });
    if (!file.exchange) {
      End(file, false);
      return;
    }
    pool_.Start(*file.exchange, [this, job](PooledTransfer&) { Arrived(*job); });
  }

  bool Write(FileJob& file, std::uint64_t kept, std::string_view piece) {
    if (!file.noted) {
      file.noted = true;
      const int status = file.exchange->liveStatus();
      if (kept > 0) {
        const bool rest = status == 206;
        // A range that does not start where the part ends would corrupt the file.
        if (rest && !CarriesTheRestFrom(file.exchange->liveResponse().contentRange, kept))
          return false;
        file.body->Continue(rest);
      }
      const std::uint64_t expected = file.exchange->report().expectedBytes;
      if (context_.keeper && expected + kept >= kNoteAtStart) {
        EntryRecord& entry = context_.keeper->record().File(file.address);
        const ResponseInfo& response = file.exchange->liveResponse();
        if (status == 200) KeepValidators(entry, response.lastModified, response.etag);
        context_.keeper->SaveIfDue(/*soon=*/true);
      }
    }
    return file.body->Write(piece);
  }

  void Arrived(FileJob& file) {
    const FetchReport& report = file.exchange->report();
    progress_.bytes += report.bytes;
    bytesOfEndedFiles_ += report.bytes;
    // The server refused the range (the part is as long as the file, or longer): ask for all.
    if (report.status == 416 && !file.wholeAsked && !report.aborted) {
      file.wholeAsked = true;
      file.body->Finish(false);
      Launch(file, /*whole=*/true);
      return;
    }
    if (report.connected && report.complete && report.status == 304) {
      file.body->Finish(false);  // the copy stays untouched
      ++state_.updateCounts.unchanged;
      std::error_code ec;
      const auto size = std::filesystem::file_size(file.target, ec);
      Note(file, EntryState::Done, /*keepValidators=*/true, ec ? 0 : size);
      End(file, true);
      return;
    }
    if (report.tooLarge) {
      file.body->Finish(false);
      ++progress_.filesDone;
      context_.frontEnd.SetRowState(file.row, texts_.stateSkipped);
      running_.erase(file.row);
      return;
    }
    FileJob* job = &file;
    file.body->Finish(report.Succeeded(),
                      [this, job](bool whole, std::uint64_t size) { Ended(*job, whole, size); });
  }

  // The file is in place (or not).
  void Ended(FileJob& file, bool whole, std::uint64_t size) {
    if (state_.mode == RunMode::Update) state_.updateCounts.CountWritten(whole, file.hadCopy);
    Note(file, whole ? EntryState::Done : EntryState::Failed, /*keepValidators=*/!whole, size);
    End(file, whole);
  }

  void Note(FileJob& file, EntryState stateOfFile, bool keepValidators, std::uint64_t size) {
    if (context_.keeper == nullptr) return;
    EntryRecord& entry = context_.keeper->record().File(file.address);
    entry.state = stateOfFile;
    if (stateOfFile == EntryState::Done) entry.size = size;
    if (!keepValidators) {
      const ResponseInfo& response = file.exchange->response();
      KeepValidators(entry, response.lastModified, response.etag);
    }
    context_.keeper->SaveIfDue();
  }

  void End(FileJob& file, bool whole) { EndFile(file.row, file.address, &file, whole); }

  void EndFile(int row, const std::string& address, FileJob* job, bool whole) {
    ++progress_.filesDone;
    if (!whole) ++progress_.failed;
    if (job == nullptr && context_.keeper) {
      context_.keeper->record().File(address).state = EntryState::Failed;
    }
    context_.frontEnd.SetRowState(row, whole ? texts_.stateDownloaded : texts_.stateDownloadFailed);
    running_.erase(row);  // ends the job: the pool no longer refers to it
  }

  void Show(bool now) {
    const Clock::time_point at = Clock::now();
    if (!now && at - shownAt_ < kShowEvery) return;
    shownAt_ = at;
    progress_.bytes = bytesOfEndedFiles_;
    for (auto& [row, job] : running_) {
      if (job->body) job->body->Flush();
      if (!job->exchange) continue;
      const FetchReport& report = job->exchange->report();
      progress_.bytes += report.bytes;
      std::string state = DownloadingText(report.bytes, report.expectedBytes);
      if (state != job->shownState) {
        job->shownState = state;
        context_.frontEnd.SetRowState(row, state);
      }
    }
    const double seconds = std::chrono::duration<double>(at - started_).count();
    progress_.bytesPerSecond = seconds > 0 ? static_cast<double>(progress_.bytes) / seconds : 0;
    progress_.timeLeft.reset();
    if (progress_.filesDone > 0) {
      const double left =
          seconds * (progress_.filesTotal - progress_.filesDone) / progress_.filesDone;
      progress_.timeLeft = std::chrono::seconds(static_cast<long long>(left + 0.5));
    }
    context_.frontEnd.ShowDownloadProgress(progress_);
  }

  CrawlContext& context_;
  AppState& state_;
  const CrawlTexts& texts_;
  TransferPool& pool_;
  const Clock::time_point started_;
  DownloadProgress progress_;
  std::uint64_t bytesOfEndedFiles_ = 0;
  // Before the files: a file that goes unfinished hands its removal to the writer.
  DiskWriter writer_;
  std::map<int, std::unique_ptr<FileJob>> running_;  // by row
  Clock::time_point shownAt_{};
};

}  // namespace

int DownloadAll(CrawlContext& context) {
  return Download(context).Run();
}

StageResult StartDownload(CrawlContext& context) {
  AppState& state = context.state;
  state.stopRequested = 0;
  TaskKeeper keeper(state);
  keeper.record().download = StageState::Running;
  keeper.Save();
  context.keeper = &keeper;
  StageResult result;
  {
    StageTransfers transfers(context);
    result.failed = DownloadAll(context);
  }
  context.keeper = nullptr;
  if (state.stopRequested) result.end = StageEnd::Stopped;
  keeper.record().download = StageStateOf(result.end);
  keeper.Save();
  // The files are in (or not): a complete copy's links now lead to what it holds.
  if (state.options.complete) FitCopyForDisk(state, keeper.record());

  if (result.end == StageEnd::Stopped) {
    context.frontEnd.ShowMessage(Texts().downloadStopped);
    return result;
  }
  context.frontEnd.ShowMessage(Texts().downloadDone);
  if (result.failed > 0) context.frontEnd.ShowMessage(FilesFailedText(result.failed));
  if (state.mode == RunMode::Update)
    context.frontEnd.ShowMessage(UpdateCountsText(state.updateCounts));
  context.frontEnd.ShowMessage(Texts().projectDone);
  context.frontEnd.StopTask();
  return result;
}

}  // namespace harvanta
