#include "crawler/address_list.h"

#include <gtest/gtest.h>

#include <string>

namespace harvanta {
namespace {

TEST(AddressList, FindsEveryEntryByItsKeyAsItGrows) {
  AddressList list;
  EXPECT_FALSE(list.Contains("http://h/"));
  // Enough entries to grow the index many times, and one longer than a block of characters.
  const std::string longPath(300 * 1024, 'x');
  for (int i = 0; i < 20000; ++i) list.Append("http://h/p" + std::to_string(i) + ".html");
  list.Append("http://h/" + longPath);
  list.Append("http://h/after-the-long-one");
  ASSERT_EQ(list.size(), 20002u);
  for (int i = 0; i < 20000; i += 997) {
    const std::string address = "http://h/p" + std::to_string(i) + ".html";
    EXPECT_EQ(list.Find(address), std::optional<size_t>(i)) << address;
    EXPECT_EQ(list[i], address);
  }
  EXPECT_EQ(list.Find("https://h/" + longPath), std::optional<size_t>(20000));
  EXPECT_EQ(list[20001], "http://h/after-the-long-one");
  EXPECT_FALSE(list.Contains("http://h/p20000.html"));
  EXPECT_FALSE(list.Contains("http://h/P1.html"));

  list.Clear();
  EXPECT_TRUE(list.empty());
  EXPECT_FALSE(list.Contains("http://h/p1.html"));
  list.Append("http://h/again");
  EXPECT_TRUE(list.Contains("https://h/again"));
}

TEST(AddressList, InternKeepsTheFirstFormOfAnAddress) {
  AddressList list;
  EXPECT_EQ(list.Intern("https://h/a"), 0u);
  EXPECT_EQ(list.Intern("http://h/b"), 1u);
  EXPECT_EQ(list.Intern("http://h/a"), 0u);  // the same key: the entry that is there
  EXPECT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0], "https://h/a");
  // Append adds even a known key, which is still found as its first entry.
  list.Append("http://h/b");
  EXPECT_EQ(list.size(), 3u);
  EXPECT_EQ(list.Find("http://h/b"), std::optional<size_t>(1));
}

}  // namespace
}  // namespace harvanta
