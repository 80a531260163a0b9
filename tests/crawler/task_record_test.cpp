#include "crawler/task_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/code_page.h"
#include "tests/support/temp_dir.h"

namespace harvanta {
namespace {

std::vector<EntryRecord> PagesOf(const TaskRecord& record) {
  std::vector<EntryRecord> pages;
  record.ForEachPage([&pages](const EntryRecord& page) { pages.push_back(page); });
  return pages;
}

TEST(TaskRecord, ReadsBackWhatWasWritten) {
  TaskRecord record;
  record.kind = Utf8ToGbk("动态任务");
  record.name = Utf8ToGbk("名字\twith a tab");
  record.startUrl = "http://h.test/start\nline";  // as typed, whatever it holds
  record.options.connections = 7;
  record.options.wait = std::chrono::milliseconds(1500);
  record.options.login = {"user", "secret"};
  record.options.complete = true;
  record.options.requisiteHosts = {"cdn.test", "static.test:8080"};
  record.options.filter.only = FileFilter::Only::Media;
  record.options.filter.patterns = {"*.jpg", "*.p?g"};
  record.options.filter.maxKilobytes = 512;
  record.options.robots = true;
  record.options.cookiesFile = "/home/u/cookies.txt";
  record.analysis = StageState::Finished;
  record.download = StageState::Stopped;
  EntryRecord page;
  page.address = "http://h.test/";
  page.state = EntryState::Done;
  page.size = 1234;
  page.etag = "\"abc\\def\"";
  page.lastModified = "Sun, 06 Nov 1994 08:49:37 GMT";
  record.AddPage(page);
  record.File("http://h.test/a.gif").state = EntryState::Failed;
  EntryRecord& big = record.File("https://h.test/big.zip");
  big.size = 5000000000ull;

  test::TempDir dir;
  ASSERT_TRUE(WriteTaskRecord(dir.path() / "t", record));
  const std::optional<TaskRecord> read = ReadTaskRecord(dir.path() / "t");
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->kind, record.kind);
  EXPECT_EQ(read->name, record.name);
  EXPECT_EQ(read->startUrl, record.startUrl);
  EXPECT_EQ(read->options.connections, 7);
  EXPECT_EQ(read->options.wait, std::chrono::milliseconds(1500));
  EXPECT_TRUE(read->options.complete);
  EXPECT_EQ(read->options.requisiteHosts, record.options.requisiteHosts);
  EXPECT_EQ(read->options.filter.only, FileFilter::Only::Media);
  EXPECT_EQ(read->options.filter.patterns, record.options.filter.patterns);
  EXPECT_EQ(read->options.filter.maxKilobytes, 512u);
  EXPECT_TRUE(read->options.robots);
  EXPECT_EQ(read->options.cookiesFile, "/home/u/cookies.txt");
  EXPECT_EQ(read->analysis, StageState::Finished);
  EXPECT_EQ(read->download, StageState::Stopped);
  const std::vector<EntryRecord> pages = PagesOf(*read);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].etag, page.etag);
  EXPECT_EQ(pages[0].lastModified, page.lastModified);
  EXPECT_EQ(pages[0].size, 1234u);
  ASSERT_EQ(read->files().size(), 2u);
  EXPECT_EQ(read->files()[0].state, EntryState::Failed);
  EXPECT_EQ(read->files()[1].size, 5000000000ull);
  // Found again by address, the http and https forms alike.
  ASSERT_NE(read->FindFile("http://h.test/big.zip"), nullptr);
  EXPECT_EQ(read->FindFile("http://h.test/big.zip")->size, 5000000000ull);
  // A login is never written.
  const std::string text = test::ReadFile(dir.path() / "t" / kTaskRecordName);
  EXPECT_EQ(text.find("secret"), std::string::npos);
  EXPECT_TRUE(read->options.login.empty());
}

TEST(TaskRecord, RefusesOtherTextsAndSkipsLinesItDoesNotKnow) {
  for (const char* text : {"", "harvanta-task\t2\n", "kind\tx\n", "harvanta-task\t1"})
    EXPECT_FALSE(ParseTaskRecord(text).has_value()) << text;
  const auto record = ParseTaskRecord(
      "harvanta-task\t1\nkind\tk\nfuture\tline\tof\tsome\tkind\nfile\tdone\tnot-a-number\t\t\tx\n"
      "file\tweird\t1\t\t\ty\nfile\tdone\t3\t\t\thttp://h/z\nconnections\t99\n"
      "filter-max-size-kb\t18014398509481985\nfilter-only\tsome\n");
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ(record->kind, "k");
  ASSERT_EQ(record->files().size(), 1u);
  EXPECT_EQ(record->files()[0].address, "http://h/z");
  EXPECT_EQ(record->options.connections, 16);
  // A size limit whose bytes would not fit in a number is no limit read.
  EXPECT_EQ(record->options.filter.maxKilobytes, 0u);
  EXPECT_EQ(record->options.filter.only, FileFilter::Only::All);
}

TEST(TaskRecord, PagesGoBackUnchangedAndCanStillBeVisited) {
  TaskRecord record;
  record.startUrl = "http://user:secret@h.test/";
  for (const char* address : {"http://h.test/", "http://h.test/a%09b.html", "http://h.test/c"}) {
    EntryRecord page;
    page.address = address;
    page.state = EntryState::Done;
    page.etag = "\"e\tf\"";
    record.AddPage(page);
  }
  record.File("http://h.test/x.gif");
  const std::string written = TaskRecordText(record);
  // The password of the start address is never written.
  EXPECT_EQ(written.find("secret"), std::string::npos);

  std::optional<TaskRecord> kept = ParseTaskRecord(written);
  ASSERT_TRUE(kept.has_value());
  std::vector<std::string> visited;
  kept->ForEachPage([&visited](const EntryRecord& page) { visited.push_back(page.address); });
  EXPECT_EQ(visited, (std::vector<std::string>{"http://h.test/", "http://h.test/a%09b.html",
                                               "http://h.test/c"}));
  // Adding files and writing again keeps every page as it was.
  kept->File("http://h.test/y.png").state = EntryState::Done;
  const std::optional<TaskRecord> again = ParseTaskRecord(TaskRecordText(*kept));
  ASSERT_TRUE(again.has_value());
  const std::vector<EntryRecord> pages = PagesOf(*again);
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages[1].address, "http://h.test/a%09b.html");
  EXPECT_EQ(pages[1].etag, "\"e\tf\"");
  EXPECT_EQ(again->files().size(), 2u);
  // Pages cleared for a fresh analysis are gone.
  kept->ClearPages();
  EXPECT_TRUE(PagesOf(*ParseTaskRecord(TaskRecordText(*kept))).empty());
}

}  // namespace
}  // namespace harvanta
