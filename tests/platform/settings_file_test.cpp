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

}  // namespace
}  // namespace harvanta
