#include "updater/unpack.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <random>

#include "tests/support/temp_dir.h"
#include "tests/updater/same_bytes.h"
#include "tools/zip_writer.h"

namespace harvanta {
namespace {

using test::RandomBytes;

namespace fs = std::filesystem;

struct ZipEntry {
  std::string name;
  std::string bytes;
  ZipEntryOptions options = {};
};

void MakeZip(const fs::path& archive, const std::vector<ZipEntry>& entries) {
  ZipWriter zip(archive);
  for (const auto& e : entries) ASSERT_TRUE(zip.Add(e.name, e.bytes, e.options));
  ASSERT_TRUE(zip.Close());
}

// Every path below `folder`, relative, sorted.
std::vector<std::string> Listing(const fs::path& folder) {
  std::vector<std::string> paths;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    paths.push_back(entry.path().lexically_relative(folder).string());
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

TEST(Unpack, ExtractsEveryEntryKeepingItsRelativePath) {
  test::TempDir dir;
  const std::string big = RandomBytes(300000, 11);
  ZipEntryOptions stored;
  stored.deflate = false;
  ZipEntryOptions program;
  program.unixMode = 0755;
  program.modified = 1333557392;  // 2012-04-04 16:36:32 UTC
  MakeZip(dir / "a.zip", {{"folder/", ""},
                          {"Brastell", "#!/bin/sh\n", program},
                          {"sub/deeper/data.bin", big, stored},
                          {"说明.txt", "text"}});
  // An existing read-only file of that name is replaced.
  test::WriteFile(dir / "out" / "说明.txt", "old");
  fs::permissions(dir / "out" / "说明.txt", fs::perms::owner_read);

  EXPECT_EQ(Unpack(dir / "a.zip", dir / "out"), 1);

  EXPECT_TRUE(fs::is_directory(dir / "out" / "folder"));
  EXPECT_EQ(test::ReadFile(dir / "out" / "Brastell"), "#!/bin/sh\n");
  EXPECT_TRUE(test::SameBytes(test::ReadFile(dir / "out" / "sub" / "deeper" / "data.bin"), big));
  EXPECT_EQ(test::ReadFile(dir / "out" / "说明.txt"), "text");
  struct stat st {};
  ASSERT_EQ(stat((dir / "out" / "Brastell").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0755u);
  // ZIP times have two-second steps.
  EXPECT_LE(std::abs(st.st_mtime - program.modified), 2);
  ASSERT_EQ(stat((dir / "out" / "说明.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

// Archives made on Windows keep no Unix mode: their files get 0644. Others
// keep their entry's bits, without write access for group and others.
TEST(Unpack, FilesTakeTheEntrysModeOr644) {
  test::TempDir dir;
  struct Case {
    const char* name;
    unsigned unixMode;
    bool msDosHost;
    unsigned expected;
  } cases[] = {
      {"windows", 0755, true, 0644}, {"private", 0600, false, 0600}, {"program", 0700, false, 0700},
      {"open", 0777, false, 0755},   {"no-bits", 0, false, 0644},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZipEntryOptions options;
    options.unixMode = c.unixMode;
    options.msDosHost = c.msDosHost;
    MakeZip(dir / "m.zip", {{c.name, "x", options}});
    ASSERT_EQ(Unpack(dir / "m.zip", dir / "out"), 1);
    struct stat st {};
    ASSERT_EQ(stat((dir / "out" / c.name).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, c.expected);
  }
}

TEST(Unpack, RefusesEntriesThatWouldLandOutsideTheDestination) {
  test::TempDir dir;
  fs::create_directories(dir / "outside");
  fs::create_directories(dir / "out");
  // A folder already in the destination that leads out of it.
  fs::create_directory_symlink(dir / "outside", dir / "out" / "escape");
  const std::string absolute = (dir / "outside" / "absolute.txt").string();
  ZipEntryOptions link;
  link.symbolicLink = true;
  struct Case {
    const char* what;
    ZipEntry entry;
  } cases[] = {
      {"parent segment", {"../evil.txt", "x"}},
      {"parent segment deeper down", {"sub/../../evil.txt", "x"}},
      {"backslash climbing", {"..\\evil.txt", "x"}},
      {"backslash climbing deeper down", {"sub\\..\\..\\evil.txt", "x"}},
      {"absolute path", {absolute, "x"}},
      {"absolute with backslash", {"\\evil.txt", "x"}},
      {"drive letter", {"C:\\evil.txt", "x"}},
      {"through a symbolic link on disk", {"escape/evil.txt", "x"}},
      {"folder through a symbolic link", {"escape/newfolder/", ""}},
      {"symbolic-link entry", {"link", (dir / "outside").string(), link}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path archive = dir / "slip.zip";
    MakeZip(archive, {{"before.txt", "1"}, c.entry, {"after.txt", "2"}});

    EXPECT_EQ(Unpack(archive, dir / "out"), -1);

    EXPECT_TRUE(fs::is_empty(dir / "outside"));
    EXPECT_EQ(Listing(dir / "out"),
              (std::vector<std::string>{"after.txt", "before.txt", "escape"}));
    EXPECT_EQ(Listing(dir.path()),
              (std::vector<std::string>{"out", "out/after.txt", "out/before.txt", "out/escape",
                                        "outside", "slip.zip"}));
    fs::remove(dir / "out" / "before.txt");
    fs::remove(dir / "out" / "after.txt");
  }
}

TEST(Unpack, FailsWithoutAnArchiveOrAWritableDestination) {
  test::TempDir dir;
  EXPECT_EQ(Unpack(dir / "missing.zip", dir / "out"), -1);
  test::WriteFile(dir / "garbage.zip", "this is no archive");
  EXPECT_EQ(Unpack(dir / "garbage.zip", dir / "out"), -1);
  MakeZip(dir / "a.zip", {{"x", "1"}});
  test::WriteFile(dir / "a-file", "");
  EXPECT_EQ(Unpack(dir / "a.zip", dir / "a-file" / "out"), -1);
}

TEST(Unpack, DamagedDataLeavesNeitherTargetNorTemporaryFile) {
  test::TempDir dir;
  ZipEntryOptions stored;
  stored.deflate = false;
  const std::string content(1000, 'A');
  MakeZip(dir / "a.zip", {{"first.txt", "ok"}, {"damaged.txt", content, stored}, {"z", "1"}});
  // Change one byte of the stored data: its checksum no longer matches.
  std::string bytes = test::ReadFile(dir / "a.zip");
  const size_t at = bytes.find(content);
  ASSERT_NE(at, std::string::npos);
  bytes[at + 500] = 'B';
  test::WriteFile(dir / "a.zip", bytes);
  test::WriteFile(dir / "out" / "damaged.txt", "previous");

  EXPECT_EQ(Unpack(dir / "a.zip", dir / "out"), -1);

  EXPECT_EQ(test::ReadFile(dir / "out" / "damaged.txt"), "previous");
  // The first failure ends the extraction: "z" is not written.
  EXPECT_EQ(Listing(dir / "out"), (std::vector<std::string>{"damaged.txt", "first.txt"}));
}

}  // namespace
}  // namespace harvanta
