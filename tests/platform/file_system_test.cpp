#include "platform/file_system.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace harvanta {
namespace {

namespace fs = std::filesystem;

TEST(IsPathWithin, ResolvesDotSegmentsBeforeComparing) {
  struct Case {
    const char* folder;
    const char* path;
    bool within;
  } cases[] = {
      {"/p/task/", "/p/task/a/b.html", true},
      {"/p/task", "/p/task/a", true},
      {"/p/task/", "/p/task/./a/../b", true},
      {"/p/task/", "/p/task/", false},  // the folder itself is no file below it
      {"/p/task/", "/p/task/a/..", false},
      {"/p/task/", "/p/task/../x", false},
      {"/p/task/", "/p/task/a/../../../etc/x", false},
      {"/p/task/", "/p/taskx/a", false},
      {"/p/task/", "/etc/x", false},
      {"/p/task/", "relative/x", false},
      {"/", "/x", true},
  };
  for (const auto& c : cases) EXPECT_EQ(IsPathWithin(c.folder, c.path), c.within) << c.path;
}

TEST(WriteFileAtomically, ReplacesWholeAndLeavesNoTemporaryFile) {
  test::TempDir dir;
  const fs::path target = dir / "f.bin";
  ASSERT_TRUE(WriteFileAtomically(target, "first"));
  ASSERT_TRUE(WriteFileAtomically(target, std::string("sec\0nd", 6)));
  EXPECT_EQ(test::ReadFile(target), std::string("sec\0nd", 6));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(WriteFileAtomically, FailsWithoutTouchingTheTargetWhenTheFolderIsMissing) {
  test::TempDir dir;
  EXPECT_FALSE(WriteFileAtomically(dir / "missing" / "f", "x"));
  EXPECT_FALSE(fs::exists(dir / "missing"));
  // A target that is a folder cannot be replaced by a file.
  fs::create_directory(dir / "sub");
  EXPECT_FALSE(WriteFileAtomically(dir / "sub", "x"));
  EXPECT_TRUE(fs::is_directory(dir / "sub"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(WriteFileCreatingFolders, MakesMissingFoldersAndTakesThemBackWhenTheWriteFails) {
  test::TempDir dir;
  ASSERT_TRUE(WriteFileCreatingFolders(dir / "a" / "b" / "f.html", "page"));
  EXPECT_EQ(test::ReadFile(dir / "a" / "b" / "f.html"), "page");
  ASSERT_TRUE(WriteFileCreatingFolders(dir / "a" / "g.html", "next"));  // the folder is there
  EXPECT_EQ(test::ReadFile(dir / "a" / "g.html"), "next");
  // A folder where the file belongs stays as it is.
  fs::create_directories(dir / "c" / "taken");
  EXPECT_FALSE(WriteFileCreatingFolders(dir / "c" / "taken", "x"));
  EXPECT_TRUE(fs::is_directory(dir / "c" / "taken"));
  // A file where a folder belongs stays as it is.
  test::WriteFile(dir / "z", "keep");
  EXPECT_FALSE(WriteFileCreatingFolders(dir / "z" / "p" / "q", "x"));
  EXPECT_EQ(test::ReadFile(dir / "z"), "keep");
  // A name the disk refuses: the folders made for it are gone again.
  EXPECT_FALSE(WriteFileCreatingFolders(dir / "new" / "deeper" / std::string(300, 'n'), "x"));
  EXPECT_FALSE(fs::exists(dir / "new"));
}

TEST(MakeSureDirectoryPathExists, CreatesNestedFolders) {
  test::TempDir dir;
  EXPECT_TRUE(MakeSureDirectoryPathExists(dir / "a" / "b" / "c"));
  EXPECT_TRUE(fs::is_directory(dir / "a" / "b" / "c"));
  EXPECT_TRUE(MakeSureDirectoryPathExists(dir / "a"));
  test::WriteFile(dir / "file", "x");
  EXPECT_FALSE(MakeSureDirectoryPathExists(dir / "file" / "sub"));
}

}  // namespace
}  // namespace harvanta
