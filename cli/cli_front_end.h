#pragma once
// The command line's face of the crawl: rows, states, messages and the last
// status line as tab-separated UTF-8 lines; a live progress line on a terminal.

#include <chrono>
#include <csignal>
#include <cstdio>
#include <deque>
#include <optional>
#include <string>

#include "crawler/app_state.h"
#include "crawler/crawl_front_end.h"

namespace harvanta {

class CliFrontEnd : public CrawlFrontEnd {
 public:
  // `interrupted` is set by the Ctrl-C handler; `progress` is null when
  // standard error is no terminal.
  CliFrontEnd(AppState& state, const volatile std::sig_atomic_t& interrupted, std::FILE* out,
              std::FILE* progress);

  // Rows are printed in their order, each once its state is final: a file row that is still
  // downloading holds back the rows after it, so the output is the same however many transfers
  // run at once. A file row prints as "ROW ... 下载完毕", followed by "STATE row 下载失败" when
  // the file failed.
  void AppendRow(int row, std::string_view title, std::string_view address,
                 std::string_view state) override;
  void SetRowState(int row, std::string_view state) override;
  void ShowStatus(std::string_view text) override;
  void ShowDownloadProgress(const DownloadProgress& progress) override;
  void ShowMessage(std::string_view text) override;
  void DeliverPendingEvents() override;
  void StopTask() override;

  // Prints the last status line and clears the progress line: a stage has ended.
  void EndStage();

 private:
  struct HeldRow {
    int row;
    std::string title, address, state;  // UTF-8
    bool downloading;                   // appended while its file was still arriving
  };
  void PrintRow(const HeldRow& row);
  // Prints the held rows from the first on, as long as their state is final (all with `all`).
  void PrintHeldRows(bool all);
  void FlushSoon();
  void DrawProgress(bool force);
  void ClearProgress();

  AppState& state_;
  const volatile std::sig_atomic_t& interrupted_;
  std::FILE* out_;
  std::FILE* progress_;
  std::deque<HeldRow> held_;
  std::optional<DownloadProgress> download_;  // while the download runs
  std::string lastStatus_;                    // GBK
  std::chrono::steady_clock::time_point lastDrawn_{};
  std::chrono::steady_clock::time_point lastTrimmed_ = std::chrono::steady_clock::now();
  // Rows go out in batches: written at most every tenth of a second (and at every message and
  // stage end), not one system call a row.
  std::chrono::steady_clock::time_point lastFlushed_{};
  bool unflushed_ = false;
  bool progressShown_ = false;
};

// A text of the engine (GBK) for a UTF-8 terminal.
std::string EngineTextToUtf8(std::string_view text);
// An address for a UTF-8 terminal: kept when it already is UTF-8, else taken as GBK.
std::string AddressToUtf8(std::string_view address);

}  // namespace harvanta
