#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>

#include "platform/code_page.h"
#include "tests/support/temp_dir.h"
#include "updater/manifest_date.h"
#include "updater/manifest_operations.h"
#include "updater/update_manifest.h"

namespace harvanta {
namespace {

namespace fs = std::filesystem;

std::string Gbk(std::string_view utf8) {
  return Utf8ToGbk(utf8);
}

// Sets a file's modification time to a UTC calendar time (tests run in UTC).
void SetModified(const fs::path& file, int year, int month, int day, int h, int m, int s) {
  test::SetModified(file, test::UtcTime(year, month, day, h, m, s));
}

TEST(ManifestDateText, ShortensTheTimePartFromTheRight) {
  struct Case {
    int h, m, s;
    const char* text;
  } cases[] = {
      {16, 36, 32, "2012年4月4日16时36分32秒"}, {16, 36, 0, "2012年4月4日16时36分"},
      {16, 0, 0, "2012年4月4日16时"},           {0, 0, 0, "2012年4月4日"},
      {0, 0, 5, "2012年4月4日0时0分5秒"},       {0, 5, 0, "2012年4月4日0时5分"},
      {16, 0, 9, "2012年4月4日16时0分9秒"},
  };
  for (const auto& c : cases) {
    std::tm t{};
    t.tm_year = 112;
    t.tm_mon = 3;
    t.tm_mday = 4;
    t.tm_hour = c.h;
    t.tm_min = c.m;
    t.tm_sec = c.s;
    EXPECT_EQ(GbkToUtf8(ManifestDateText(t)), c.text);
  }
}

TEST(ProduceInstalledManifest, WalksFilesBeforeSubfoldersAndSkipsTheUpdatersOwn) {
  test::TempDir dir;
  const fs::path& root = dir.path();
  test::WriteFile(root / "b.txt", "b");
  test::WriteFile(root / "a.txt", "a");
  test::WriteFile(root / "up.dat.bak", "kept");
  test::WriteFile(root / "sub" / "c.txt", "c");
  test::WriteFile(root / "sub" / "up.dat", "skipped: named up.dat");
  test::WriteFile(root / "sub" / "update" / "d.txt", "skipped: below a folder update");
  test::WriteFile(root / "update" / "e.txt", "skipped: the working folder");
  test::WriteFile(root / "x" / "same.txt", "first");
  test::WriteFile(root / "y" / "same.txt", "last visited");
  test::WriteFile(root / "数据" / "说明.txt", "GBK names");
  SetModified(root / "a.txt", 2012, 4, 4, 16, 36, 32);
  SetModified(root / "y" / "same.txt", 2013, 1, 2, 0, 0, 0);
  int pumped = 0;

  ASSERT_TRUE(ProduceInstalledManifest(root, [&] { ++pumped; }));

  auto manifest = UpdateManifest::Load(root / "up.dat");
  ASSERT_TRUE(manifest);
  EXPECT_EQ(GbkToUtf8(manifest->Version()), "未知");
  EXPECT_EQ(manifest->FilePath("a.txt"), "\\a.txt");
  EXPECT_EQ(GbkToUtf8(manifest->FileDate("a.txt")), "2012年4月4日16时36分32秒");
  EXPECT_EQ(manifest->FilePath("c.txt"), "\\sub\\c.txt");
  EXPECT_EQ(manifest->FilePath("same.txt"), "\\y\\same.txt");
  EXPECT_EQ(GbkToUtf8(manifest->FileDate("same.txt")), "2013年1月2日");
  EXPECT_EQ(manifest->FilePath(Gbk("说明.txt")), Gbk("\\数据\\说明.txt"));
  EXPECT_EQ(manifest->FileSizeText("a.txt"), "");  // only the server copy has sizes
  for (const char* skipped : {"up.dat", "d.txt", "e.txt"}) {
    EXPECT_EQ(manifest->FilePath(skipped), "") << skipped;
  }
  EXPECT_EQ(manifest->NamesFromLines(),
            (std::vector<std::string>{"a.txt", "b.txt", "up.dat.bak", "c.txt", "same.txt",
                                      Gbk("说明.txt")}));
  // Before each subfolder: sub, sub/update, update, x, y, 数据.
  EXPECT_EQ(pumped, 6);
  // GBK, CR LF, and the name key at the start of its line.
  const std::string bytes = test::ReadFile(root / "up.dat");
  EXPECT_NE(bytes.find("\r\n" + Gbk("文件名") + "=a.txt\r\n"), std::string::npos);
  EXPECT_EQ(bytes.find("\n\n"), std::string::npos);
}

// A server copy written as a publisher writes it.
std::string ServerCopy(std::string_view utf8Body) {
  return Utf8ToGbk(utf8Body);
}

TEST(CompareManifests, ListsFilesWhoseDatesDifferInLineOrder) {
  const auto server = UpdateManifest::FromBytes(ServerCopy(
      "[版本]\r\n版本号=2.0\r\n"
      "[c.dll]\r\n文件名=c.dll\r\n文件路径=\\c.dll\r\n文件日期=2012年5月1日\r\n文件尺寸=600\r\n"
      "[a.exe]\r\n文件名=a.exe\r\n文件路径=\\a.exe\r\n文件日期=2012年4月4日16时\r\n文件尺寸=100\r\n"
      "[same.txt]\r\n文件名=same.txt\r\n文件路径=\\same.txt\r\n文件日期=2012年1月1日\r\n文件尺寸="
      "7\r\n"
      "[new.txt]\r\n文件名=new.txt\r\n文件路径=\\sub\\new.txt\r\n文件日期=2012年1月1日\r\n文件尺寸="
      "300\r\n"));
  const auto installed = UpdateManifest::FromBytes(
      ServerCopy("[版本]\r\n版本号=1.0\r\n"
                 "[a.exe]\r\n文件名=a.exe\r\n文件日期=2012年4月4日16时0分\r\n"
                 "[c.dll]\r\n文件名=c.dll\r\n文件日期=2012年4月1日\r\n"
                 "[same.txt]\r\n文件名=same.txt\r\n文件日期=2012年1月1日\r\n"));

  const ManifestComparison result = CompareManifests(server, installed);

  EXPECT_FALSE(result.versionsEqual);
  EXPECT_EQ(result.serverVersion, "2.0");
  EXPECT_EQ(result.installedVersion, "1.0");
  ASSERT_EQ(result.files.size(), 3u);
  // Dates are compared as texts: "16时" and "16时0分" differ.
  EXPECT_EQ(result.files[0].name, "c.dll");
  EXPECT_EQ(result.files[1].name, "a.exe");
  EXPECT_EQ(result.files[2].name, "new.txt");  // unknown to the installed copy
  EXPECT_EQ(result.files[2].sizeText, "300");
  EXPECT_EQ(result.totalSize, 1000);
}

TEST(CompareManifests, EqualVersionsListNothing) {
  const auto server = UpdateManifest::FromBytes(
      ServerCopy("[版本]\r\n版本号=2.0\r\n[a]\r\n文件名=a\r\n文件日期=x\r\n"));
  const auto installed = UpdateManifest::FromBytes(ServerCopy("[版本]\r\n版本号=2.0\r\n"));
  const auto result = CompareManifests(server, installed);
  EXPECT_TRUE(result.versionsEqual);
  EXPECT_TRUE(result.files.empty());
  EXPECT_EQ(result.totalSize, 0);
}

TEST(CompareManifests, FindsNamesByScanningLinesNotSections) {
  // A key after a leading blank still counts, and its name is taken from the
  // eighth byte of the line on, so it comes out wrong: "=abc", whose dates
  // are then looked up in sections of that wrong name.
  const auto server = UpdateManifest::FromBytes(
      ServerCopy("[版本]\r\n版本号=2\r\n[abc]\r\n 文件名=abc\r\n文件日期=1\r\n文件尺寸=5\r\n"));
  const auto installed =
      UpdateManifest::FromBytes(ServerCopy("[版本]\r\n版本号=1\r\n[=abc]\r\n文件日期=0\r\n"));
  const auto result = CompareManifests(server, installed);
  ASSERT_EQ(result.files.size(), 1u);
  EXPECT_EQ(result.files[0].name, "=abc");
  EXPECT_EQ(result.files[0].sizeText, "");
}

TEST(CompareManifests, MissingInstalledCopyIsProducedWithVersionUnknown) {
  test::TempDir dir;
  test::WriteFile(dir / "a.exe", "old");
  SetModified(dir / "a.exe", 2012, 4, 4, 16, 36, 32);
  test::WriteFile(dir / "b.dll", "old");
  SetModified(dir / "b.dll", 2011, 1, 1, 0, 0, 0);
  ASSERT_TRUE(ProduceInstalledManifest(dir.path(), {}));
  auto installed = UpdateManifest::Load(dir / "up.dat");
  ASSERT_TRUE(installed);
  const auto server = UpdateManifest::FromBytes(
      ServerCopy("[版本]\r\n版本号=2.0\r\n"
                 "[a.exe]\r\n文件名=a.exe\r\n文件日期=2012年4月4日16时36分32秒\r\n文件尺寸=10\r\n"
                 "[b.dll]\r\n文件名=b.dll\r\n文件日期=2012年1月1日\r\n文件尺寸=20\r\n"));

  const auto result = CompareManifests(server, *installed);

  EXPECT_EQ(GbkToUtf8(result.installedVersion), "未知");
  ASSERT_EQ(result.files.size(), 1u);
  EXPECT_EQ(result.files[0].name, "b.dll");
  EXPECT_EQ(result.totalSize, 20);
}

TEST(ManifestSizeValue, ReadsLeadingDigits) {
  struct Case {
    const char* text;
    std::int64_t value;
  } cases[] = {{"1234", 1234},
               {" 56", 56},
               {"78kb", 78},
               {"", 0},
               {"abc", 0},
               {"-5", 0},
               {"99999999999999999999999", INT64_MAX}};
  for (const auto& c : cases) EXPECT_EQ(ManifestSizeValue(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace harvanta
