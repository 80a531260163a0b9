#include "crawler/local_disk.h"

#include <gtest/gtest.h>

#include "crawler/url_helpers.h"
#include "platform/code_page.h"
#include "tests/support/temp_dir.h"

namespace harvanta {
namespace {

namespace fs = std::filesystem;

TEST(DiskPathOf, ConvertsGbkSegmentsAndKeepsUtf8Ones) {
  const std::string gbkName = Utf8ToGbk("中文");
  EXPECT_EQ(DiskPathOf("/a/" + gbkName + "/b.gif").string(), "/a/中文/b.gif");
  EXPECT_EQ(DiskPathOf("/a/中文/b.gif").string(), "/a/中文/b.gif");
  // A byte that is neither UTF-8 nor GBK stays as it is.
  EXPECT_EQ(DiskPathOf("/a/x\xFF.gif").string(), "/a/x\xFF.gif");
  EXPECT_EQ(DiskPathOf("/t//img/a.gif").string(), "/t//img/a.gif");
}

TEST(WritableTarget, KeepsEveryWriteBelowTheTaskFolder) {
  test::TempDir dir;
  AppState state;
  state.startHost = "h";
  state.projectFolder = (dir.path() / "t").string() + "/";
  const std::string task = state.projectFolder;

  auto target = [&](const std::string& address, bool asPage) {
    return WritableTarget(state, LocalPathFor(state, address), asPage);
  };
  EXPECT_EQ(target("http://h/img/a.gif", false), fs::path(task + "img/a.gif"));
  // A folder address is saved as index.html when it is a page, never as a file.
  EXPECT_EQ(target("http://h/", true), fs::path(task + "index.html"));
  EXPECT_EQ(target("http://h/news/", true), fs::path(task + "news/index.html"));
  EXPECT_EQ(target("http://h", true), fs::path(task + "index.html"));
  EXPECT_EQ(target("http://h", false), std::nullopt);
  // Climbing out of the task folder, or a path that is not below it at all.
  EXPECT_EQ(target("http://h/../../x", true), std::nullopt);
  EXPECT_EQ(target("http://h/a?x=/../../../y", true), std::nullopt);
  EXPECT_EQ(target("http://h/a/../../../x.gif", false), std::nullopt);
  EXPECT_EQ(target("http://other/x.gif", false), std::nullopt);
  // The task's record is never a site's file.
  EXPECT_EQ(target("http://h/.harvanta-task", false), std::nullopt);
  EXPECT_EQ(target("http://h/.harvanta-task", true), std::nullopt);
  EXPECT_EQ(target("http://h/d/.harvanta-task", false), fs::path(task + "d/.harvanta-task"));
  state.startHost = "";
  EXPECT_EQ(target("/etc/x", true), std::nullopt);

  // An existing folder is written into as a page, never replaced.
  state.startHost = "h";
  fs::create_directories(task + "/dir");
  EXPECT_EQ(target("http://h/dir", true), fs::path(task + "dir/index.html"));
  EXPECT_EQ(target("http://h/dir", false), std::nullopt);
}

TEST(WritableTarget, WritesNothingForATaskFolderOutsideTheProjectRoot) {
  test::TempDir dir;
  const std::string root = (dir.path() / "工程项目").string() + "/";
  const std::pair<std::string, bool> names[] = {
      {"site", true},     {Utf8ToGbk("模板文件"), true},
      {" ", true},        {"a/b", true},
      {"..", false},      {"../x", false},
      {"a/../..", false}, {"", false},
  };
  for (const auto& [name, writable] : names) {
    AppState state;
    state.startHost = "h";
    state.projectRoot = root;
    state.projectFolder = root + name + "/";
    EXPECT_EQ(WritableTarget(state, LocalPathFor(state, "http://h/Brastell"), true).has_value(),
              writable)
        << "task name '" << name << "'";
  }
}

}  // namespace
}  // namespace harvanta
