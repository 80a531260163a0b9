// The task list: its columns, how they share the list's width, rows that are
// appended, and the cost of appending when the list is long.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QHeaderView>
#include <QScrollBar>
#include <QTreeView>
#include <cstdio>

#include "platform/code_page.h"
#include "tests/app/window_fixture.h"

namespace harvanta {
namespace {

class TaskListTest : public test::WindowFixture {
 protected:
  void SetUp() override {
    Create();
    window->NavigationItemClicked(MainWindow::kDownloadItem);
  }
};

TEST_F(TaskListTest, HasThreeColumnsAndTheAddressColumnGrowsWithTheWindow) {
  QTreeView* view = page().taskList();
  ASSERT_EQ(rows().columnCount(), 3);
  const std::pair<QString, int> columns[] = {{QStringLiteral("编号"), 80},
                                             {QStringLiteral("远程文件地址"), 300},
                                             {QStringLiteral("下载进度"), 150}};
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(rows().headerData(c, Qt::Horizontal).toString(), columns[c].first);
  }
  // At every width the title and state columns keep theirs and the address column takes the
  // rest of the list, never less than its own width.
  int previous = 0;
  for (int width : {window->minimumWidth(), 1000, 1400, 1900}) {
    window->resize(width, window->height());
    ASSERT_TRUE(test::WaitUntil([&] { return window->width() == width; }, 2000));
    QApplication::processEvents();
    EXPECT_EQ(view->columnWidth(0), 80) << width;
    EXPECT_EQ(view->columnWidth(2), 150) << width;
    EXPECT_GE(view->columnWidth(1), 300) << width;
    EXPECT_EQ(view->columnWidth(0) + view->columnWidth(1) + view->columnWidth(2),
              view->viewport()->width())
        << width;
    EXPECT_GT(view->columnWidth(1), previous) << width;
    previous = view->columnWidth(1);
  }
}

TEST_F(TaskListTest, EngineRowsShowInUtf8AndOnlyTheirStateChanges) {
  // Texts of the engine are GBK; an address stays as it is when it already is UTF-8.
  window->AppendRow(0, Utf8ToGbk("图片文件"), Utf8ToGbk("http://h/网.gif"), Utf8ToGbk("分析完毕"));
  window->AppendRow(1, Utf8ToGbk("下载取回"), "http://h/\xe5\x9b\xbe.png", Utf8ToGbk("下载完毕"));
  window->SetRowState(1, Utf8ToGbk("下载失败"));
  window->SetRowState(7, Utf8ToGbk("下载失败"));  // no such row: nothing changes
  ASSERT_EQ(rows().size(), 2);
  EXPECT_EQ(Row(0),
            (std::vector<QString>{QStringLiteral("图片文件"), QStringLiteral("http://h/网.gif"),
                                  QStringLiteral("分析完毕")}));
  EXPECT_EQ(Row(1),
            (std::vector<QString>{QStringLiteral("下载取回"), QStringLiteral("http://h/图.png"),
                                  QStringLiteral("下载失败")}));
  window->ShowStatus(Utf8ToGbk("已采集文件:1"));
  EXPECT_EQ(status(), QStringLiteral("已采集文件:1"));
}

TEST_F(TaskListTest, AppendingStaysCheapAtOneHundredThousandRows) {
  constexpr int kRows = 100000;
  constexpr int kBlock = 10000;
  const std::string title = Utf8ToGbk("图片文件");
  const std::string stateText = Utf8ToGbk("分析完毕");
  QElapsedTimer clock;
  clock.start();
  std::vector<qint64> blockMs;
  qint64 blockStart = 0;
  for (int i = 0; i < kRows; ++i) {
    window->AppendRow(i, title, "http://127.0.0.1:8080/images/photo" + std::to_string(i) + ".jpg",
                      stateText);
    // The stages let the window deliver its events between fetches.
    if (i % 50 == 0) window->DeliverPendingEvents();
    if ((i + 1) % kBlock == 0) {
      blockMs.push_back(clock.elapsed() - blockStart);
      blockStart = clock.elapsed();
    }
  }
  window->DeliverPendingEvents();
  const qint64 total = clock.elapsed();
  std::printf(
      "[ figure ] %d rows appended in %lld ms (first 10 000: %lld ms, last 10 000: %lld ms)\n",
      kRows, static_cast<long long>(total), static_cast<long long>(blockMs.front()),
      static_cast<long long>(blockMs.back()));
  RecordProperty("rows_100000_ms", static_cast<int>(total));
  EXPECT_EQ(rows().size(), kRows);
  EXPECT_EQ(rows().Cell(kRows - 1, 1),
            QStringLiteral("http://127.0.0.1:8080/images/photo99999.jpg"));
  // Appending does not grow with the length of the list: the last block of
  // rows costs about what the first did (a list that redid its layout per
  // row would take minutes here).
  EXPECT_LT(blockMs.back(), blockMs.front() * 4 + 400);
  EXPECT_LT(total, 30000);
  // The list followed its end.
  QScrollBar* bar = page().taskList()->verticalScrollBar();
  ASSERT_TRUE(test::WaitUntil(
      [&] { return rows().rowCount() == kRows && bar->value() == bar->maximum(); }, 2000));
  // What the list costs when it shows a new batch of rows at this length:
  // layout, scrolling to the end and painting.
  QElapsedTimer batch;
  batch.start();
  constexpr int kBatches = 20;
  for (int b = 0; b < kBatches; ++b) {
    for (int i = 0; i < 20; ++i)
      window->AppendRow(0, title, "http://127.0.0.1:8080/more", stateText);
    window->taskListModel().ShowPendingRows();
    page().taskList()->scrollToBottom();
    window->repaint();
    window->DeliverPendingEvents();
  }
  const double batchMs = batch.elapsed() / static_cast<double>(kBatches);
  std::printf("[ figure ] at %d rows one batch of new rows is shown and painted in %.1f ms\n",
              kRows, batchMs);
  EXPECT_LT(batchMs, 250.0);
}

}  // namespace
}  // namespace harvanta
