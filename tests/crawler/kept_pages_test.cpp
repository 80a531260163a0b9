#include "crawler/kept_pages.h"

#include <gtest/gtest.h>

#include <string>

#include "crawler/task_record.h"

namespace harvanta {
namespace {

TEST(KeptPages, FindsEachPageOfAnEarlierRecordByItsAddress) {
  TaskRecord record;
  for (int i = 0; i < 3000; ++i) {
    EntryRecord page;
    page.address = "http://h.test/p" + std::to_string(i) + ".html";
    page.state = EntryState::Done;
    page.etag = "\"" + std::to_string(i) + "\"";
    record.AddPage(page);
  }
  EntryRecord odd;
  odd.address = "http://h.test/a\tb\\c.html";  // bytes the record writes escaped
  odd.state = EntryState::Failed;
  record.AddPage(odd);
  EntryRecord again;  // a later line of the same page wins
  again.address = "https://h.test/p7.html";
  again.state = EntryState::Done;
  again.lastModified = "Sun, 06 Nov 1994 08:49:37 GMT";
  record.AddPage(again);

  const KeptPages kept(record.TakePageLines());
  for (int i = 0; i < 3000; i += 371) {
    const auto found = kept.Find("http://h.test/p" + std::to_string(i) + ".html");
    ASSERT_TRUE(found.has_value()) << i;
    EXPECT_EQ(found->etag, "\"" + std::to_string(i) + "\"");
  }
  // The http and https forms are one page.
  ASSERT_TRUE(kept.Find("https://h.test/p42.html").has_value());
  EXPECT_EQ(kept.Find("http://h.test/p7.html")->lastModified, again.lastModified);
  ASSERT_TRUE(kept.Find(odd.address).has_value());
  EXPECT_EQ(kept.Find(odd.address)->state, EntryState::Failed);
  EXPECT_FALSE(kept.Find("http://h.test/P1.html").has_value());
  EXPECT_FALSE(kept.Find("http://h.test/p3000.html").has_value());
  EXPECT_FALSE(KeptPages().Find("http://h.test/p1.html").has_value());
  // The record keeps no page once they are given away.
  bool anyPage = false;
  ParseTaskRecord(TaskRecordText(record))->ForEachPage([&anyPage](const EntryRecord&) {
    anyPage = true;
  });
  EXPECT_FALSE(anyPage);
}

}  // namespace
}  // namespace harvanta
