#pragma once
// The command line's face of the crawl: rows, states, messages and the last
// status line as tab-separated UTF-8 lines; a live progress line on a terminal.

#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>

#include "crawler/app_state.h"
#include "crawler/crawl_front_end.h"

namespace harvanta {

class PageFetcher;

class CliFrontEnd : public CrawlFrontEnd {
 public:
  // `interrupted` is set by the Ctrl-C handler; `progress` is null when
  // standard error is no terminal.
  CliFrontEnd(AppState& state, const PageFetcher& fetcher,
              const volatile std::sig_atomic_t& interrupted, std::FILE* out, std::FILE* progress);

  void AppendRow(int row, std::string_view title, std::string_view address,
                 std::string_view state) override;
  void SetRowState(int row, std::string_view state) override;
  void ShowStatus(std::string_view text) override;
  void ShowMessage(std::string_view text) override;
  void DeliverPendingEvents() override;
  void StopTask() override;

  // Prints the last status line and clears the progress line: a stage has ended.
  void EndStage();

 private:
  void DrawProgress(bool force);
  void ClearProgress();

  AppState& state_;
  const PageFetcher& fetcher_;
  const volatile std::sig_atomic_t& interrupted_;
  std::FILE* out_;
  std::FILE* progress_;
  std::string lastStatus_;
  std::chrono::steady_clock::time_point lastDrawn_{};
  bool progressShown_ = false;
};

// A text of the engine (GBK) for a UTF-8 terminal.
std::string EngineTextToUtf8(std::string_view text);
// An address for a UTF-8 terminal: kept when it already is UTF-8, else taken as GBK.
std::string AddressToUtf8(std::string_view address);
// A field of an output record: tab, line feed, carriage return and backslash written as "\t",
// "\n", "\r" and "\\", so that every record stays one line with its fields where they belong.
std::string RecordField(std::string_view text);

}  // namespace harvanta
