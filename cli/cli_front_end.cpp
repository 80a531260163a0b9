#include "cli/cli_front_end.h"

#include <algorithm>

#include "crawler/crawl_texts.h"
#include "platform/code_page.h"
#include "platform/memory_trim.h"
#include "textutil/record_field.h"

namespace harvanta {

std::string EngineTextToUtf8(std::string_view text) {
  return GbkToUtf8(text);
}

std::string AddressToUtf8(std::string_view address) {
  return IsValidUtf8(address) ? std::string(address) : GbkToUtf8(address);
}

CliFrontEnd::CliFrontEnd(AppState& state, const volatile std::sig_atomic_t& interrupted,
                         std::FILE* out, std::FILE* progress)
    : state_(state), interrupted_(interrupted), out_(out), progress_(progress) {}

namespace {

bool IsDownloading(std::string_view state) {
  return state.starts_with(Texts().stateDownloading);
}

}  // namespace

void CliFrontEnd::AppendRow(int row, std::string_view title, std::string_view address,
                            std::string_view state) {
  held_.push_back({row, EngineTextToUtf8(title), AddressToUtf8(address), std::string(state),
                   IsDownloading(state)});
  PrintHeldRows(false);
}

void CliFrontEnd::SetRowState(int row, std::string_view state) {
  // Rows are held in their order: the one asked for is found by its number.
  auto it = std::lower_bound(held_.begin(), held_.end(), row,
                             [](const HeldRow& held, int r) { return held.row < r; });
  if (it != held_.end() && it->row == row) {
    it->state = std::string(state);
    PrintHeldRows(false);
    return;
  }
  ClearProgress();
  std::fprintf(out_, "STATE\t%d\t%s\n", row, EscapeRecordField(EngineTextToUtf8(state)).c_str());
  std::fflush(out_);
}

void CliFrontEnd::PrintRow(const HeldRow& row) {
  const CrawlTexts& texts = Texts();
  const std::string shown = row.downloading ? texts.stateDownloaded : row.state;
  std::fprintf(out_, "ROW\t%s\t%s\t%s\n", EscapeRecordField(row.title).c_str(),
               EscapeRecordField(row.address).c_str(),
               EscapeRecordField(EngineTextToUtf8(shown)).c_str());
  if (row.state != shown) {
    std::fprintf(out_, "STATE\t%d\t%s\n", row.row,
                 EscapeRecordField(EngineTextToUtf8(row.state)).c_str());
  }
}

void CliFrontEnd::PrintHeldRows(bool all) {
  bool printed = false;
  while (!held_.empty() && (all || !IsDownloading(held_.front().state))) {
    if (!printed) ClearProgress();
    printed = true;
    PrintRow(held_.front());
    held_.pop_front();
  }
  if (printed) unflushed_ = true;
  FlushSoon();
}

void CliFrontEnd::FlushSoon() {
  if (!unflushed_) return;
  const auto now = std::chrono::steady_clock::now();
  if (now - lastFlushed_ < std::chrono::milliseconds(100)) return;
  lastFlushed_ = now;
  unflushed_ = false;
  std::fflush(out_);
}

void CliFrontEnd::ShowStatus(std::string_view text) {
  // Shown before every link: kept as it is, converted only when printed.
  lastStatus_.assign(text);
  DrawProgress(false);
}

void CliFrontEnd::ShowDownloadProgress(const DownloadProgress& progress) {
  download_ = progress;
  DrawProgress(false);
}

void CliFrontEnd::ShowMessage(std::string_view text) {
  PrintHeldRows(true);
  ClearProgress();
  std::fprintf(out_, "MESSAGE\t%s\n", EscapeRecordField(EngineTextToUtf8(text)).c_str());
  std::fflush(out_);
}

void CliFrontEnd::DeliverPendingEvents() {
  if (interrupted_ && !state_.stopRequested) StopTask();
  FlushSoon();
  DrawProgress(false);
  // A long run frees much of what it took (pages, bodies): hand it back now and then, as the
  // window does, so that the resident memory follows what is in use.
  const auto now = std::chrono::steady_clock::now();
  if (now - lastTrimmed_ >= std::chrono::seconds(3)) {
    lastTrimmed_ = now;
    TrimWorkingSet();
  }
}

void CliFrontEnd::StopTask() {
  state_.stopRequested = 1;
}

void CliFrontEnd::EndStage() {
  PrintHeldRows(true);
  download_.reset();
  ClearProgress();
  std::fprintf(out_, "STATUS\t%s\n", EscapeRecordField(EngineTextToUtf8(lastStatus_)).c_str());
  std::fflush(out_);
}

void CliFrontEnd::DrawProgress(bool force) {
  if (progress_ == nullptr) return;
  const auto now = std::chrono::steady_clock::now();
  if (!force && now - lastDrawn_ < std::chrono::milliseconds(100)) return;
  lastDrawn_ = now;
  if (download_) {
    std::fprintf(progress_, "\r\033[K%s", EngineTextToUtf8(DownloadStatusLine(*download_)).c_str());
  } else {
    const CrawlCounters& c = state_.counters;
    const AddressList& pages = state_.visitedPages;
    const std::string current =
        pages.empty() ? std::string() : AddressToUtf8(pages[pages.size() - 1]);
    const std::string address =
        current.size() > 60 ? "..." + current.substr(current.size() - 57) : current;
    std::fprintf(progress_,
                 "\r\033[Kpages %d  images %d  media %d  archives %d  executables %d  others %d  "
                 "rows %d  %s",
                 c.pages, c.images, c.media, c.archives, c.executables, c.others, state_.nextRow,
                 address.c_str());
  }
  std::fflush(progress_);
  progressShown_ = true;
}

void CliFrontEnd::ClearProgress() {
  if (progress_ == nullptr || !progressShown_) return;
  std::fputs("\r\033[K", progress_);
  std::fflush(progress_);
  progressShown_ = false;
}

}  // namespace harvanta
