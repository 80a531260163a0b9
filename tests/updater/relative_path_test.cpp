#include "updater/relative_path.h"

#include <gtest/gtest.h>

#include "platform/code_page.h"
#include "tests/support/temp_dir.h"

namespace harvanta {
namespace {

namespace fs = std::filesystem;

TEST(PlainFileDiskName, AcceptsPlainNamesOnly) {
  struct Case {
    std::string name;  // GBK
    bool plain;
  } cases[] = {
      {"Brastell", true},
      {"lib.so.1", true},
      {Utf8ToGbk("说明.txt"), true},
      {"\x81\x5C.txt", true},  // a GBK character whose second byte is "\"
      {"", false},
      {".", false},
      {"..", false},
      {"sub/a.txt", false},
      {"sub\\a.txt", false},
      {"/etc/passwd", false},
      {"\x81/../x", false},  // an invalid GBK byte must not hide a separator
      {"a\x01", false},
      {"up.dat", false},
      {"up.dat.sig", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PlainFileDiskName(c.name).has_value(), c.plain) << c.name;
  }
  EXPECT_EQ(PlainFileDiskName(Utf8ToGbk("说明.txt")), "说明.txt");
}

TEST(InstalledTargetPath, KeepsManifestPathsInsideTheFolder) {
  const fs::path folder = "/opt/app";
  struct Case {
    const char* path;
    const char* target;  // nullptr: refused
  } cases[] = {
      {"\\a.txt", "/opt/app/a.txt"},
      {"\\sub\\data.txt", "/opt/app/sub/data.txt"},
      {"/sub/data.txt", "/opt/app/sub/data.txt"},
      {"\\sub/mixed.txt", "/opt/app/sub/mixed.txt"},
      {"a.txt", nullptr},
      {"", nullptr},
      {"\\", nullptr},
      {"\\..\\a.txt", nullptr},
      {"\\sub\\..\\..\\a.txt", nullptr},
      {"\\sub\\.\\a.txt", nullptr},
      {"\\\\server\\share\\a.txt", nullptr},
      {"\\C:\\windows\\a.txt", nullptr},
      {"\\sub\\\\a.txt", nullptr},
  };
  for (const auto& c : cases) {
    auto target = InstalledTargetPath(folder, c.path);
    if (c.target == nullptr) {
      EXPECT_FALSE(target) << c.path;
    } else {
      ASSERT_TRUE(target) << c.path;
      EXPECT_EQ(target->string(), c.target);
    }
  }
}

TEST(ResolvesWithin, FollowsSymbolicLinksOutOfTheFolder) {
  test::TempDir dir;
  fs::create_directories(dir / "app" / "sub");
  fs::create_directories(dir / "elsewhere");
  fs::create_directory_symlink(dir / "elsewhere", dir / "app" / "escape");
  EXPECT_TRUE(ResolvesWithin(dir / "app", dir / "app"));
  EXPECT_TRUE(ResolvesWithin(dir / "app", dir / "app" / "sub"));
  EXPECT_TRUE(ResolvesWithin(dir / "app", dir / "app" / "sub" / "not-yet"));
  EXPECT_FALSE(ResolvesWithin(dir / "app", dir / "app" / "escape"));
  EXPECT_FALSE(ResolvesWithin(dir / "app", dir / "app" / "escape" / "x"));
}

}  // namespace
}  // namespace harvanta
