#pragma once
// What the crawl engine needs of the program that shows it: the window, the
// command line and the tests each implement this. All texts are GBK.

#include <string_view>

#include "crawler/download_progress.h"

namespace harvanta {

class CrawlFrontEnd {
 public:
  virtual ~CrawlFrontEnd() = default;

  // Appends row `row` of the task list with its three cells.
  virtual void AppendRow(int row, std::string_view title, std::string_view address,
                         std::string_view state) = 0;
  // Changes the state cell of an existing row.
  virtual void SetRowState(int row, std::string_view state) = 0;
  // Replaces the status line.
  virtual void ShowStatus(std::string_view text) = 0;
  // How far the download is; called a few times a second while it runs, and once at its end.
  virtual void ShowDownloadProgress(const DownloadProgress&) {}
  // An information box with a single OK button.
  virtual void ShowMessage(std::string_view text) = 0;
  // Lets the front end deliver its pending events (a stop command among them).
  virtual void DeliverPendingEvents() = 0;
  // The stop command: sets AppState::stopRequested to 1 and whatever the front
  // end shows for it (the window sets its toolbar states).
  virtual void StopTask() = 0;
};

}  // namespace harvanta
