#include "cli/cli_front_end.h"

#include "http/page_fetcher.h"
#include "platform/code_page.h"

namespace harvanta {

std::string EngineTextToUtf8(std::string_view text) {
  return GbkToUtf8(text);
}

std::string AddressToUtf8(std::string_view address) {
  return IsValidUtf8(address) ? std::string(address) : GbkToUtf8(address);
}

std::string RecordField(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\\':
        out += "\\\\";
        break;
      default:
        out += c;
    }
  }
  return out;
}

CliFrontEnd::CliFrontEnd(AppState& state, const PageFetcher& fetcher,
                         const volatile std::sig_atomic_t& interrupted, std::FILE* out,
                         std::FILE* progress)
    : state_(state), fetcher_(fetcher), interrupted_(interrupted), out_(out), progress_(progress) {}

void CliFrontEnd::AppendRow(int, std::string_view title, std::string_view address,
                            std::string_view state) {
  ClearProgress();
  std::fprintf(out_, "ROW\t%s\t%s\t%s\n", RecordField(EngineTextToUtf8(title)).c_str(),
               RecordField(AddressToUtf8(address)).c_str(),
               RecordField(EngineTextToUtf8(state)).c_str());
  std::fflush(out_);
}

void CliFrontEnd::SetRowState(int row, std::string_view state) {
  ClearProgress();
  std::fprintf(out_, "STATE\t%d\t%s\n", row, RecordField(EngineTextToUtf8(state)).c_str());
  std::fflush(out_);
}

void CliFrontEnd::ShowStatus(std::string_view text) {
  lastStatus_ = EngineTextToUtf8(text);
  DrawProgress(false);
}

void CliFrontEnd::ShowMessage(std::string_view text) {
  ClearProgress();
  std::fprintf(out_, "MESSAGE\t%s\n", RecordField(EngineTextToUtf8(text)).c_str());
  std::fflush(out_);
}

void CliFrontEnd::DeliverPendingEvents() {
  if (interrupted_ && !state_.stopRequested) StopTask();
  DrawProgress(false);
}

void CliFrontEnd::StopTask() {
  state_.stopRequested = 1;
}

void CliFrontEnd::EndStage() {
  ClearProgress();
  std::fprintf(out_, "STATUS\t%s\n", RecordField(lastStatus_).c_str());
  std::fflush(out_);
}

void CliFrontEnd::DrawProgress(bool force) {
  if (progress_ == nullptr) return;
  const auto now = std::chrono::steady_clock::now();
  if (!force && now - lastDrawn_ < std::chrono::milliseconds(100)) return;
  lastDrawn_ = now;
  const CrawlCounters& c = state_.counters;
  const std::string current = AddressToUtf8(fetcher_.CurrentAddress());
  const std::string address =
      current.size() > 60 ? "..." + current.substr(current.size() - 57) : current;
  std::fprintf(progress_,
               "\r\033[Kpages %d  images %d  media %d  archives %d  executables %d  others %d  "
               "rows %d  %s  %llu bytes",
               c.pages, c.images, c.media, c.archives, c.executables, c.others, state_.nextRow,
               address.c_str(), static_cast<unsigned long long>(fetcher_.LastReport().bytes));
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
