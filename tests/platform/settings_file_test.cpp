#include "platform/settings_file.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace harvanta {
namespace {

TEST(SettingsFile, ReadsSectionsAndKeysWithoutRegardToCase) {
  SettingsFile settings = SettingsFile::Parse(
      "ignored = before any section\r\n"
      "; a comment\r\n"
      "[Service]\r\n"
      "  Address =  http://svc.test/s.php?a=b  \r\n"
      "# another comment\r\n"
      "key=\"  spaced key  \"\r\n"
      "empty =\r\n"
      "no equals sign\r\n"
      "address = second one loses\r\n"
      "[ update ]\n"
      "address=http://up.test/\n");
  EXPECT_EQ(settings.Value("service", "ADDRESS"), "http://svc.test/s.php?a=b");
  EXPECT_EQ(settings.Value("SERVICE", "key"), "  spaced key  ");
  EXPECT_TRUE(settings.Has("service", "empty"));
  EXPECT_EQ(settings.Value("service", "empty", "fallback"), "");
  EXPECT_EQ(settings.Value("update", "address"), "http://up.test/");
  EXPECT_FALSE(settings.Has("service", "ignored"));
  EXPECT_FALSE(settings.Has("service", "no equals sign"));
  EXPECT_EQ(settings.Value("service", "missing", "fallback"), "fallback");
  EXPECT_EQ(settings.Value("nosection", "address", "x"), "x");
}

TEST(SettingsFile, MissingFileFallsBackAndAWrittenFileIsRead) {
  test::TempDir dir;
  EXPECT_EQ(SettingsFile::Read(dir / "none.ini").Value("a", "b", "default"), "default");
  test::WriteFile(dir / kSettingsFileName, "[a]\nb = from file\n");
  EXPECT_EQ(SettingsFile::Read(dir / kSettingsFileName).Value("a", "b", "default"), "from file");
}

// The user's file overrides the shipped one key by key, even with an empty
// value; whatever it leaves out keeps the shipped value.
TEST(SettingsFile, TheUsersFileOverridesTheShippedOneKeyByKey) {
  test::TempDir dir;
  test::WriteFile(dir / "shipped.ini", "[service]\naddress = http://shipped/\ncode = 1\nkey =\n");
  test::WriteFile(dir / "user.ini", "[Service]\nKEY = 123456789\ncode =\n[keywords]\nx = y\n");
  const SettingsFile settings = SettingsFile::Read(dir / "shipped.ini", dir / "user.ini");
  EXPECT_EQ(settings.Value("service", "key"), "123456789");
  EXPECT_EQ(settings.Value("service", "code", "7"), "");
  EXPECT_EQ(settings.Value("service", "address"), "http://shipped/");
  EXPECT_EQ(settings.Value("keywords", "x"), "y");
  EXPECT_TRUE(settings.Has("keywords", "x"));
  // A user's file that does not exist changes nothing.
  EXPECT_EQ(SettingsFile::Read(dir / "shipped.ini", dir / "none.ini").Value("service", "code"),
            "1");
}

}  // namespace
}  // namespace harvanta
