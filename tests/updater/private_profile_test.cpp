#include "platform/private_profile.h"

#include <gtest/gtest.h>

#include "platform/code_page.h"
#include "tests/support/temp_dir.h"

namespace harvanta {
namespace {

TEST(PrivateProfile, FindsSectionsAndKeysWithoutRegardToAsciiCase) {
  auto profile = PrivateProfile::FromBytes(
      "; comment\r\n[Main]\r\n  Name = value with blanks  \r\nother=1\n[second]\nname=2\r\n");
  EXPECT_EQ(profile.GetString("main", "NAME"), "value with blanks");
  EXPECT_EQ(profile.GetString("MAIN", "other"), "1");
  EXPECT_EQ(profile.GetString("Second", "name"), "2");
  EXPECT_EQ(profile.GetString("second", "other", "fallback"), "fallback");
  EXPECT_EQ(profile.GetString("third", "name", "fallback"), "fallback");
  EXPECT_FALSE(profile.HasKey("main", "comment"));
}

TEST(PrivateProfile, FoldsAsciiLettersButNeverTheSecondByteOfAGbkCharacter) {
  // 0xB0 0x41 and 0xB0 0x61 are two different GBK characters whose second
  // bytes happen to be "A" and "a".
  EXPECT_FALSE(EqualIgnoringAsciiCase("\xB0\x41", "\xB0\x61"));
  EXPECT_TRUE(EqualIgnoringAsciiCase("\xB0\x41x", "\xB0\x41X"));
  EXPECT_TRUE(EqualIgnoringAsciiCase("Up.Dat", "up.dat"));
  EXPECT_FALSE(EqualIgnoringAsciiCase("up.dat", "up.da"));
}

TEST(PrivateProfile, WritingKeepsOtherLinesAndWritesCrLf) {
  auto profile = PrivateProfile::FromBytes("[a]\nx=1\n\n[b]\ny=2\n");
  EXPECT_TRUE(profile.WriteString("A", "X", "10"));  // in place
  EXPECT_TRUE(profile.WriteString("a", "z", "3"));   // end of its section
  EXPECT_TRUE(profile.WriteString("c", "w", "4"));   // new section at the end
  EXPECT_EQ(profile.ToBytes(), "[a]\r\nX=10\r\nz=3\r\n\r\n[b]\r\ny=2\r\n\r\n[c]\r\nw=4\r\n");
}

TEST(PrivateProfile, RefusesTextsThatWouldBreakTheLineStructure) {
  PrivateProfile profile;
  EXPECT_FALSE(profile.WriteString("a", "k", "two\r\nlines"));
  EXPECT_FALSE(profile.WriteString("a", "k=v", "x"));
  EXPECT_FALSE(profile.WriteString("a]", "k", "x"));
  EXPECT_FALSE(profile.WriteString("", "k", "x"));
  EXPECT_FALSE(profile.WriteString("a", "", "x"));
  EXPECT_EQ(profile.ToBytes(), "");
}

TEST(PrivateProfile, FileIsCreatedOnTheFirstWriteAndReadBack) {
  test::TempDir dir;
  const auto file = dir / "up.dat";
  const std::string section = Utf8ToGbk("版本");
  const std::string key = Utf8ToGbk("版本号");
  EXPECT_EQ(GetPrivateProfileString(section, key, "none", file), "none");
  ASSERT_TRUE(WritePrivateProfileString(section, key, "1.0", file));
  ASSERT_TRUE(WritePrivateProfileString(section, key, "2.0", file));
  EXPECT_EQ(GetPrivateProfileString(section, key, "", file), "2.0");
  EXPECT_EQ(test::ReadFile(file), "[" + section + "]\r\n" + key + "=2.0\r\n");
}

}  // namespace
}  // namespace harvanta
