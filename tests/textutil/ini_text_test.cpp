#include "textutil/ini_text.h"

#include <gtest/gtest.h>

namespace harvanta {
namespace {

TEST(IniText, RefusesBlankSectionsAndKeys) {
  IniText table;
  EXPECT_FALSE(table.SetValue("host", "   ", "v"));
  EXPECT_FALSE(table.SetValue("", "key", "v"));
  EXPECT_FALSE(table.SetValue("  ", "key", "v"));
  EXPECT_TRUE(table.Entries().empty());
  EXPECT_EQ(table.GetValue("", "key"), "");
  // Only spaces count as blanks.
  EXPECT_TRUE(table.SetValue("host", "\t", "v"));
}

TEST(IniText, ReplacesInPlaceAndKeepsFirstStoredOrder) {
  IniText table;
  ASSERT_TRUE(table.SetValue("a.com", "sid", "1"));
  ASSERT_TRUE(table.SetValue("a.com", "user", "u"));
  ASSERT_TRUE(table.SetValue("a.com", "sid", "2"));
  ASSERT_EQ(table.Entries().size(), 2u);
  EXPECT_EQ(table.Entries()[0].key, "sid");
  EXPECT_EQ(table.Entries()[0].value, "2");
  EXPECT_EQ(table.GetValue("a.com", "sid"), "2");
}

TEST(IniText, ComparesNamesExactly) {
  IniText table;
  ASSERT_TRUE(table.SetValue("Host", "Key", "v"));
  ASSERT_TRUE(table.SetValue(" Host", "Key", "w"));
  ASSERT_TRUE(table.SetValue("Host", "empty", ""));
  EXPECT_EQ(table.GetValue("host", "Key"), "");
  EXPECT_EQ(table.GetValue("Host", "key"), "");
  EXPECT_EQ(table.GetValue("Host", "Key"), "v");
  EXPECT_EQ(table.GetValue(" Host", "Key"), "w");
  EXPECT_EQ(table.GetValue("Host", "empty"), "");
  EXPECT_EQ(table.Entries().size(), 3u);
}

TEST(IniText, KeyNamesListsEachKeyOnceInFirstStoredOrder) {
  IniText table;
  std::vector<std::string> names = {"stale"};
  EXPECT_EQ(table.KeyNames(names), 0);
  EXPECT_TRUE(names.empty());

  table.SetValue("a.com", "userid", "1");
  table.SetValue("b.com", "sid", "2");
  table.SetValue("a.com", "id", "3");
  table.SetValue("a.com", "sid", "4");
  EXPECT_EQ(table.KeyNames(names), 3);
  EXPECT_EQ(names, (std::vector<std::string>{"userid", "sid", "id"}));
}

}  // namespace
}  // namespace harvanta
