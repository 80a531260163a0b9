#include "tools/release_publisher.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/code_page.h"
#include "tests/support/temp_dir.h"
#include "updater/release_signature.h"
#include "updater/unpack.h"
#include "updater/update_manifest.h"

namespace harvanta {
namespace {

namespace fs = std::filesystem;

std::string Gbk(std::string_view utf8) {
  return Utf8ToGbk(utf8);
}

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

class PublisherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    publicKey = GenerateReleaseKeys(dir / "release.key", error);
    ASSERT_FALSE(publicKey.empty()) << error;
    test::WriteFile(release / "Brastell", "program");
    test::WriteFile(release / "sub" / "data.txt", "data");
    test::WriteFile(release / "数据" / "说明.txt", "readme");
    test::WriteFile(release / "up.dat", "not published");
    test::WriteFile(release / "update" / "left-over", "not published");
  }

  PublishResult Publish(const std::string& version = "2.0") {
    return PublishRelease({release, version, dir / "release.key", output});
  }

  test::TempDir dir;
  fs::path release = dir / "release";
  fs::path output = dir / "server";
  std::string publicKey;
};

TEST_F(PublisherTest, WritesASignedManifestAndOneArchivePerFile) {
  const PublishResult result = Publish("2.0 测试版");
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.fileCount, 3);
  EXPECT_EQ(Names(output), (std::vector<std::string>{"Brastell.zip", "data.txt.zip", "up.dat.zip",
                                                     "说明.txt.zip"}));

  ASSERT_EQ(Unpack(output / "up.dat.zip", dir / "list"), 1);
  EXPECT_EQ(Names(dir / "list"), (std::vector<std::string>{"up.dat", "up.dat.sig"}));
  const std::string bytes = test::ReadFile(dir / "list" / "up.dat");
  auto key = ParseReleasePublicKey(publicKey);
  ASSERT_TRUE(key);
  EXPECT_TRUE(VerifyReleaseSignature(bytes, test::ReadFile(dir / "list" / "up.dat.sig"), *key));

  const auto manifest = UpdateManifest::FromBytes(bytes);
  EXPECT_EQ(GbkToUtf8(manifest.Version()), "2.0 测试版");
  EXPECT_EQ(manifest.NamesFromLines(),
            (std::vector<std::string>{"Brastell", "data.txt", Gbk("说明.txt")}));
  EXPECT_EQ(manifest.FilePath("data.txt"), "\\sub\\data.txt");
  EXPECT_EQ(manifest.FilePath(Gbk("说明.txt")), Gbk("\\数据\\说明.txt"));
  EXPECT_EQ(manifest.FileSizeText("Brastell"), "7");
  // SHA-256 of "program", upper-case hexadecimal.
  EXPECT_EQ(manifest.FileHash("Brastell"),
            "1310CA2C8932DBD118668BD97442558A3E1F546B5E15C69699DFBD6024F548D8");
  // GBK, CR LF, every name key at the start of its line.
  EXPECT_NE(bytes.find("\r\n" + Gbk("文件名") + "=" + Gbk("说明.txt") + "\r\n"), std::string::npos);
  EXPECT_EQ(bytes.find("\n\n"), std::string::npos);
  EXPECT_FALSE(IsValidUtf8(bytes));

  ASSERT_EQ(Unpack(output / "说明.txt.zip", dir / "file"), 1);
  EXPECT_EQ(Names(dir / "file"), std::vector<std::string>{"说明.txt"});
  EXPECT_EQ(test::ReadFile(dir / "file" / "说明.txt"), "readme");
}

TEST_F(PublisherTest, RefusesWhatTheUpdaterCouldNotTellApart) {
  test::WriteFile(release / "other" / "data.txt", "same name elsewhere");
  PublishResult result = Publish();
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.error.find("data.txt"), std::string::npos) << result.error;
  EXPECT_FALSE(fs::exists(output / "up.dat.zip"));
  fs::remove_all(release / "other");

  test::WriteFile(release / "smile-😀.txt", "no GBK form");
  EXPECT_FALSE(Publish().ok);
  fs::remove(release / "smile-😀.txt");

  EXPECT_FALSE(Publish("two\r\nlines").ok);
  EXPECT_FALSE(PublishRelease({release, "2.0", dir / "release.key", release / "out"}).ok);
  EXPECT_FALSE(PublishRelease({release, "2.0", dir / "missing.key", output}).ok);
  EXPECT_TRUE(Publish().ok);
}

TEST_F(PublisherTest, KeyFilesAreNeverOverwrittenAndStayPrivate) {
  std::string error;
  const std::string before = test::ReadFile(dir / "release.key");
  EXPECT_EQ(GenerateReleaseKeys(dir / "release.key", error), "");
  EXPECT_EQ(test::ReadFile(dir / "release.key"), before);
  struct stat st {};
  ASSERT_EQ(stat((dir / "release.key").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(ReleasePublicKeyOf(dir / "release.key", error), publicKey);
  test::WriteFile(dir / "bad.key", "not a key");
  EXPECT_EQ(ReleasePublicKeyOf(dir / "bad.key", error), "");
}

}  // namespace
}  // namespace harvanta
