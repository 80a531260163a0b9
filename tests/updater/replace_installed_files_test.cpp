#include "updater/replace_installed_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>

#include "platform/code_page.h"
#include "tests/support/temp_dir.h"
#include "updater/release_signature.h"
#include "updater/update_manifest.h"

namespace harvanta {
namespace {

namespace fs = std::filesystem;

// A file's content, or a mark for a folder standing in its place.
std::string ContentOf(const fs::path& path) {
  return fs::is_directory(path) ? std::string("<folder>") : test::ReadFile(path);
}

std::string Sha256Of(std::string_view bytes) {
  Sha256 hash;
  hash.Add(bytes);
  return hash.FinishHex();
}

// An installation with three files to replace, their new copies unpacked in
// "update/", and the server manifest that lists them.
struct Installation {
  Installation() {
    AddFile("first.exe", "\\first.exe", "old first", "new first");
    AddFile("second.dll", "\\sub\\second.dll", "old second", "new second");
    AddFile("third.txt", "\\third.txt", "old third", "new third");
    test::WriteFile(folder / "up.dat", "installed manifest");
    test::WriteFile(folder / "update" / "up.dat", "unpacked server copy");
  }

  void AddFile(const std::string& name, const std::string& path, const std::string& oldBytes,
               const std::string& newBytes) {
    std::string relative = path.substr(1);
    std::replace(relative.begin(), relative.end(), '\\', '/');
    test::WriteFile(folder / relative, oldBytes);
    test::WriteFile(folder / "update" / name, newBytes);
    entries.push_back(
        {name, path, "2012年1月1日", std::to_string(newBytes.size()), Sha256Of(newBytes)});
    files.push_back(
        {name, std::to_string(newBytes.size()), static_cast<std::int64_t>(newBytes.size())});
  }

  UpdateManifest Server() const {
    UpdateManifest manifest;
    manifest.SetVersion("2.0");
    for (const auto& e : entries) manifest.AddFile(e);
    return manifest;
  }

  test::TempDir dir;
  fs::path folder = dir / "app";
  std::vector<ManifestFileEntry> entries;
  std::vector<ChangedFile> files;
};

class ReplaceTest : public ::testing::Test, protected Installation {};

TEST_F(ReplaceTest, ReplacesEveryFileThenInstallsTheServerManifest) {
  const UpdateManifest server = Server();

  const ReplaceResult result = ReplaceInstalledFiles(folder, server, files);

  EXPECT_TRUE(result.replaced);
  EXPECT_EQ(result.reason, "");
  EXPECT_EQ(test::ReadFile(folder / "first.exe"), "new first");
  EXPECT_EQ(test::ReadFile(folder / "sub" / "second.dll"), "new second");
  EXPECT_EQ(test::ReadFile(folder / "third.txt"), "new third");
  // The verified bytes, not whatever "update/up.dat" holds.
  EXPECT_EQ(test::ReadFile(folder / "up.dat"), server.bytes());
  EXPECT_FALSE(fs::exists(folder / "update"));
}

mode_t ModeOf(const fs::path& file) {
  struct stat st {};
  return stat(file.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

// A replaced file keeps its own mode, whatever the unpacked copy has (an
// archive made on Windows gives 0644); a new file takes the unpacked one's;
// the two programs are always executable.
TEST(ReplaceInstalledFiles, KeepsTheModesThatMakeTheInstallationWork) {
  struct Case {
    const char* name;
    mode_t installed;  // 0: a new file
    mode_t unpacked;
    mode_t expected;
  } cases[] = {
      {"Brastell", 0755, 0644, 0755},  {"Tolvane", 0750, 0644, 0750}, {"tool.sh", 0700, 0644, 0700},
      {"notes.txt", 0600, 0755, 0600}, {"Brastell", 0, 0644, 0755},   {"new.txt", 0, 0640, 0640},
      {"Brastell", 0644, 0644, 0755},  // a program left unexecutable before is mended
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " installed " + std::to_string(c.installed));
    test::TempDir dir;
    const fs::path folder = dir / "app";
    if (c.installed != 0) {
      test::WriteFile(folder / c.name, "old");
      fs::permissions(folder / c.name, static_cast<fs::perms>(c.installed));
    }
    test::WriteFile(folder / "update" / c.name, "new");
    fs::permissions(folder / "update" / c.name, static_cast<fs::perms>(c.unpacked));
    UpdateManifest server;
    server.SetVersion("2.0");
    server.AddFile({c.name, std::string("\\") + c.name, "2012年1月1日", "3", Sha256Of("new")});
    fs::create_directories(folder);
    const ReplaceResult result = ReplaceInstalledFiles(folder, server, {{c.name, "3", 3}});
    ASSERT_TRUE(result.replaced) << result.reason;
    EXPECT_EQ(test::ReadFile(folder / c.name), "new");
    EXPECT_EQ(ModeOf(folder / c.name), c.expected);
  }
}

// Each case breaks the second file; the first stays replaced, the third
// untouched, and the installed manifest and working folder stay.
TEST(ReplaceInstalledFiles, StopsAtTheFirstFileThatCannotBePutInPlace) {
  const std::string replaceFailed =
      "    替换文件 'second.dll' 时出错，可能文件正在使用中，请检查！";
  const std::string digestFailed = "    文件 'second.dll' 校验失败，已停止替换！";
  struct Case {
    const char* what;
    std::function<void(Installation&)> breakIt;
    std::string reason;
  } cases[] = {
      {"target folder missing (a new subfolder)",
       [](Installation& t) { fs::remove_all(t.folder / "sub"); }, replaceFailed},
      {"target cannot be replaced (a folder stands there)",
       [](Installation& t) {
         fs::remove(t.folder / "sub" / "second.dll");
         test::WriteFile(t.folder / "sub" / "second.dll" / "inside", "x");
       },
       replaceFailed},
      {"unpacked file missing",
       [](Installation& t) { fs::remove(t.folder / "update" / "second.dll"); }, replaceFailed},
      {"content differs from its digest",
       [](Installation& t) { test::WriteFile(t.folder / "update" / "second.dll", "tampered"); },
       digestFailed},
      {"digest missing", [](Installation& t) { t.entries[1].hash.clear(); }, digestFailed},
      {"path reaching outside", [](Installation& t) { t.entries[1].path = "\\..\\second.dll"; },
       replaceFailed},
      {"path without its leading separator",
       [](Installation& t) { t.entries[1].path = "second.dll"; }, replaceFailed},
      {"folder that leads outside through a symbolic link",
       [](Installation& t) {
         fs::remove_all(t.folder / "sub");
         fs::create_directories(t.dir / "elsewhere");
         fs::create_directory_symlink(t.dir / "elsewhere", t.folder / "sub");
       },
       replaceFailed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Installation fresh;
    c.breakIt(fresh);
    const std::string secondBefore = ContentOf(fresh.folder / "sub" / "second.dll");

    const ReplaceResult result = ReplaceInstalledFiles(fresh.folder, fresh.Server(), fresh.files);

    EXPECT_FALSE(result.replaced);
    EXPECT_EQ(result.reason, c.reason);
    EXPECT_EQ(test::ReadFile(fresh.folder / "first.exe"), "new first");
    EXPECT_EQ(ContentOf(fresh.folder / "sub" / "second.dll"), secondBefore);
    EXPECT_EQ(test::ReadFile(fresh.folder / "third.txt"), "old third");
    EXPECT_EQ(test::ReadFile(fresh.folder / "up.dat"), "installed manifest");
    EXPECT_TRUE(fs::exists(fresh.folder / "update" / "up.dat"));
    if (fs::exists(fresh.dir / "elsewhere")) {
      EXPECT_TRUE(fs::is_empty(fresh.dir / "elsewhere"));
    }
    // No temporary file is left beside any target.
    for (const auto& e : fs::recursive_directory_iterator(fresh.folder)) {
      EXPECT_EQ(e.path().filename().string().find(".part-"), std::string::npos) << e.path();
    }
  }
}

TEST_F(ReplaceTest, RefusesANameThatIsNoPlainFileName) {
  files[1].name = "../second.dll";
  const ReplaceResult result = ReplaceInstalledFiles(folder, Server(), files);
  EXPECT_FALSE(result.replaced);
  EXPECT_EQ(result.reason, "    替换文件 '../second.dll' 时出错，可能文件正在使用中，请检查！");
  EXPECT_EQ(test::ReadFile(folder / "third.txt"), "old third");
}

TEST_F(ReplaceTest, MessageShowsAGbkNameReadably) {
  const std::string gbkName = Utf8ToGbk("数据.txt");
  files = {{gbkName, "1", 1}};
  const ReplaceResult result = ReplaceInstalledFiles(folder, Server(), files);
  EXPECT_EQ(result.reason, "    替换文件 '数据.txt' 时出错，可能文件正在使用中，请检查！");
}

}  // namespace
}  // namespace harvanta
