#pragma once
// A front end for the crawl tests that records what the engine shows, in UTF-8.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "crawler/app_state.h"
#include "crawler/crawl_front_end.h"
#include "platform/code_page.h"

namespace harvanta::test {

struct Row {
  std::string title, address, state;
  bool operator==(const Row&) const = default;
};

class RecordingFrontEnd : public CrawlFrontEnd {
 public:
  explicit RecordingFrontEnd(AppState& state) : state_(state) {}

  void AppendRow(int row, std::string_view title, std::string_view address,
                 std::string_view stateText) override {
    EXPECT_EQ(row, static_cast<int>(rows.size()));
    rows.push_back({GbkToUtf8(title), std::string(address), GbkToUtf8(stateText)});
    events.push_back("row " + std::string(address));
  }
  void SetRowState(int row, std::string_view stateText) override {
    rows.at(static_cast<size_t>(row)).state = GbkToUtf8(stateText);
  }
  void ShowStatus(std::string_view text) override {
    statuses.push_back(GbkToUtf8(text));
    events.push_back("status");
  }
  void ShowMessage(std::string_view text) override { messages.push_back(GbkToUtf8(text)); }
  void DeliverPendingEvents() override {
    ++pumped;
    if (onPump) onPump();
  }
  void StopTask() override {
    ++stopTasks;
    state_.stopRequested = 1;
  }

  std::vector<Row> RowsFrom(size_t first) const {
    return std::vector<Row>(rows.begin() + static_cast<long>(first), rows.end());
  }

  std::vector<Row> rows;
  std::vector<std::string> statuses;
  std::vector<std::string> messages;
  std::vector<std::string> events;
  int pumped = 0;
  int stopTasks = 0;
  std::function<void()> onPump;

 private:
  AppState& state_;
};

}  // namespace harvanta::test
