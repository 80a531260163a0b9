// The updater's engine driven as its window drives it, without a window:
// a temporary installation, a release published with harvanta-publish and
// served on loopback, and the safety cases of a release that does not check.

#include "updater/update_session.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sodium.h>
#include <spawn.h>
#include <sys/time.h>
#include <sys/wait.h>

#include <chrono>
#include <random>
#include <thread>

#include "platform/code_page.h"
#include "platform/process.h"
#include "tests/support/temp_dir.h"
#include "tests/updater/range_server.h"
#include "tests/updater/same_bytes.h"
#include "tools/zip_writer.h"
#include "updater/network_test.h"
#include "updater/release_signature.h"
#include "updater/unpack.h"

extern char** environ;

namespace harvanta {
namespace {

using test::RandomBytes;
using test::SetModified;

namespace fs = std::filesystem;

std::string Gbk(std::string_view utf8) {
  return Utf8ToGbk(utf8);
}

// Runs harvanta-publish with `args`, waits for it, returns its exit status
// and what it printed.
int RunPublisher(const std::vector<std::string>& args, const fs::path& output) {
  std::vector<std::string> all = {HARVANTA_PUBLISH_PROGRAM};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Calls {
  std::vector<std::pair<std::string, int>> progress;    // local file, percent
  std::vector<std::pair<int, std::string>> completion;  // status, text
};

// An installation of release 1.0 and a release 2.0 published for it.
class UpdateSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::time_t t2012 = 1333557392;  // 2012-04-04 16:36:32 UTC
    const std::time_t t2013 = 1357084800;
    // The installed release: its main program is a real program so that it
    // can be running while the update goes on.
    fs::create_directories(install);
    fs::copy_file("/bin/sleep", install / "Brastell");
    test::WriteFile(install / "Tolvane", "updater 1");
    test::WriteFile(install / "readme.txt", "unchanged");
    test::WriteFile(install / "sub" / "data.txt", "old data");
    for (const char* f : {"Brastell", "Tolvane", "readme.txt", "sub/data.txt"}) {
      SetModified(install / f, t2012);
    }
    // Release 2.0: same dates for what did not change.
    test::WriteFile(release / "Brastell", RandomBytes(50000, 1));
    test::WriteFile(release / "Tolvane", "updater 1");
    test::WriteFile(release / "readme.txt", "unchanged");
    test::WriteFile(release / "sub" / "data.txt", "new data");
    test::WriteFile(release / "sub" / "big.bin", RandomBytes(70000, 2));
    test::WriteFile(release / "说明.txt", "new readme");
    for (const char* f : {"Tolvane", "readme.txt"}) SetModified(release / f, t2012);
    for (const char* f : {"Brastell", "sub/data.txt", "sub/big.bin", "说明.txt"}) {
      SetModified(release / f, t2013);
    }
    fs::permissions(release / "Brastell",
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);

    ASSERT_EQ(RunPublisher({"keygen", (dir / "release.key").string()}, dir / "keygen.out"), 0);
    const std::string printed = test::ReadFile(dir / "keygen.out");
    const size_t at = printed.find("public_key=");
    ASSERT_NE(at, std::string::npos) << printed;
    publicKey = printed.substr(at + 11, 64);
    ASSERT_EQ(RunPublisher({"publish", "--key", (dir / "release.key").string(), "--version", "2.0",
                            release.string(), served.string()},
                           dir / "publish.out"),
              0);

    server.ServeFolder(served);
    server.Start();
    WriteSettings(publicKey);
  }

  void WriteSettings(const std::string& key) {
    test::WriteFile(install / "tolvane.ini", "[updater]\r\nbase_address=" + server.url("/") +
                                                 "\r\npublic_key=" + key + "\r\n");
  }

  std::unique_ptr<UpdateSession> NewSession() {
    auto session = std::make_unique<UpdateSession>(
        install, LoadUpdaterSettings(install), downloader,
        [this](const std::string& path, std::int64_t, int, int percent) {
          calls.progress.emplace_back(fs::path(path).filename(), percent);
        },
        [this](const std::string&, int status, const std::string& text, int) {
          calls.completion.emplace_back(status, text);
        });
    session->SetBlockTimeLimit(5000);
    return session;
  }

  // Replaces the served manifest archive with one holding these entries.
  void ServeManifestArchive(const std::vector<std::pair<std::string, std::string>>& entries) {
    ZipWriter zip(served / "up.dat.zip");
    for (const auto& [name, bytes] : entries) ASSERT_TRUE(zip.Add(name, bytes));
    ASSERT_TRUE(zip.Close());
  }

  std::string ServedFile(const std::string& name) {
    fs::remove_all(dir / "check");
    EXPECT_EQ(Unpack(served / (name + ".zip"), dir / "check"), 1);
    return test::ReadFile(dir / "check" / name);
  }

  // Every file of the installation outside the working folder, with the
  // digest of its content.
  std::map<std::string, std::string> Snapshot() {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(install)) {
      const std::string relative = e.path().lexically_relative(install);
      if (!e.is_regular_file() || relative.starts_with("update/")) continue;
      files[relative] = FileSha256Hex(e.path()).value_or("unreadable");
    }
    return files;
  }

  test::TempDir dir;
  fs::path install = dir / "installation";
  fs::path release = dir / "release";
  fs::path served = dir / "server";
  std::string publicKey;
  test::RangeServer server;
  ResumableDownloader downloader;
  Calls calls;
};

TEST_F(UpdateSessionTest, UpdatesTheInstallationEndToEnd) {
  const pid_t running = StartProgram(install / "Brastell", {"30"});
  ASSERT_GT(running, 0);
  auto session = NewSession();

  ASSERT_EQ(session->FetchList(), UpdateSession::ListOutcome::kChangesFound);

  const ManifestComparison& list = session->comparison();
  EXPECT_EQ(GbkToUtf8(list.installedVersion), "未知");  // produced, as none was installed
  EXPECT_EQ(list.serverVersion, "2.0");
  std::vector<std::string> names;
  for (const auto& f : list.files) names.push_back(f.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Brastell", Gbk("说明.txt"), "big.bin", "data.txt"}));
  EXPECT_EQ(list.totalSize, 50000 + 10 + 70000 + 8);
  EXPECT_TRUE(fs::exists(install / "up.dat"));

  session->EndRunningPrograms();
  int status = 0;
  EXPECT_EQ(waitpid(running, &status, 0), running);
  EXPECT_TRUE(WIFSIGNALED(status));

  for (const auto& file : list.files) EXPECT_TRUE(session->FetchFile(file)) << file.name;
  // big.bin came in four 20 KiB blocks.
  std::vector<int> bigPercents;
  for (const auto& [file, percent] : calls.progress) {
    if (file == "big.bin.zip") bigPercents.push_back(percent);
  }
  EXPECT_EQ(bigPercents.size(), 4u);
  EXPECT_EQ(bigPercents.back(), 100);

  const ReplaceResult result = session->ReplaceInstalledFiles();
  ASSERT_TRUE(result.replaced) << result.reason;

  for (const char* f :
       {"Brastell", "Tolvane", "readme.txt", "sub/data.txt", "sub/big.bin", "说明.txt"}) {
    EXPECT_TRUE(test::SameBytes(test::ReadFile(install / f), test::ReadFile(release / f))) << f;
  }
  EXPECT_EQ(fs::status(install / "Brastell").permissions() & fs::perms::owner_exec,
            fs::perms::owner_exec);
  EXPECT_EQ(test::ReadFile(install / "up.dat"), ServedFile("up.dat"));
  EXPECT_FALSE(fs::exists(install / "update"));
  EXPECT_TRUE(fs::exists(install / "tolvane.ini"));

  // A new run against the same server finds nothing to do.
  const size_t requestsBefore = server.requests().size();
  auto again = NewSession();
  EXPECT_EQ(again->FetchList(), UpdateSession::ListOutcome::kUpToDate);
  EXPECT_TRUE(again->comparison().files.empty());
  EXPECT_FALSE(fs::exists(install / "update"));
  const auto requests = server.requests();
  for (size_t i = requestsBefore; i < requests.size(); ++i) {
    EXPECT_EQ(requests[i].target, "/up.dat.zip");
  }
}

TEST_F(UpdateSessionTest, ServerListThatDoesNotVerifyIsNotUsed) {
  ASSERT_EQ(Unpack(served / "up.dat.zip", dir / "list"), 1);
  const std::string manifest = test::ReadFile(dir / "list" / "up.dat");
  const std::string signature = test::ReadFile(dir / "list" / "up.dat.sig");
  std::string altered = manifest;
  altered.replace(altered.find("2.0"), 3, "2.1");
  unsigned char otherPublic[crypto_sign_PUBLICKEYBYTES];
  unsigned char otherSecret[crypto_sign_SECRETKEYBYTES];
  crypto_sign_keypair(otherPublic, otherSecret);
  const std::string otherKey =
      HexText(std::string_view(reinterpret_cast<const char*>(otherPublic), sizeof otherPublic));

  using Outcome = UpdateSession::ListOutcome;
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> archive;
    std::string configuredKey;
    // Without a usable key nothing can be verified: the list is not even fetched.
    Outcome outcome = Outcome::kServerListUnverified;
  } cases[] = {
      {"altered manifest", {{"up.dat", altered}, {"up.dat.sig", signature}}, publicKey},
      {"signature missing", {{"up.dat", manifest}}, publicKey},
      {"signature cut short",
       {{"up.dat", manifest}, {"up.dat.sig", signature.substr(1)}},
       publicKey},
      {"signed by another key", {{"up.dat", manifest}, {"up.dat.sig", signature}}, otherKey},
      {"no public key configured",
       {{"up.dat", manifest}, {"up.dat.sig", signature}},
       "",
       Outcome::kNoPublicKey},
      {"configured key is no key",
       {{"up.dat", manifest}, {"up.dat.sig", signature}},
       "abc",
       Outcome::kNoPublicKey},
  };
  const auto before = Snapshot();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ServeManifestArchive(c.archive);
    WriteSettings(c.configuredKey);
    auto session = NewSession();

    EXPECT_EQ(session->FetchList(), c.outcome);
    EXPECT_TRUE(session->comparison().files.empty());
    EXPECT_EQ(UpdateSession::ServerListUnverifiedReason(),
              "    升级列表文件校验失败，请稍后再试！");
    EXPECT_EQ(UpdateSession::NoPublicKeyReason(), "    升级设置缺少签名公钥，无法校验升级列表！");
    const ReplaceResult result = session->ReplaceInstalledFiles();
    EXPECT_FALSE(result.replaced);
    EXPECT_EQ(result.reason, "    升级列表文件校验失败，请稍后再试！");
    auto after = Snapshot();
    after.erase("tolvane.ini");
    auto expected = before;
    expected.erase("tolvane.ini");
    EXPECT_EQ(after, expected);
  }
  // Nothing but the list was fetched.
  for (const auto& r : server.requests()) EXPECT_EQ(r.target, "/up.dat.zip");
}

TEST_F(UpdateSessionTest, FileWhoseDigestDiffersIsNotInstalled) {
  {
    ZipWriter zip(served / "data.txt.zip");
    ASSERT_TRUE(zip.Add("data.txt", "tampered data"));
    ASSERT_TRUE(zip.Close());
  }
  auto session = NewSession();
  ASSERT_EQ(session->FetchList(), UpdateSession::ListOutcome::kChangesFound);
  for (const auto& file : session->comparison().files) session->FetchFile(file);

  const ReplaceResult result = session->ReplaceInstalledFiles();

  EXPECT_FALSE(result.replaced);
  EXPECT_EQ(result.reason, "    文件 'data.txt' 校验失败，已停止替换！");
  EXPECT_EQ(test::ReadFile(install / "sub" / "data.txt"), "old data");
  // Rows before it were replaced; the installed manifest stays the produced one.
  EXPECT_TRUE(
      test::SameBytes(test::ReadFile(install / "Brastell"), test::ReadFile(release / "Brastell")));
  EXPECT_NE(test::ReadFile(install / "up.dat"), ServedFile("up.dat"));
  EXPECT_TRUE(fs::exists(install / "update"));
}

TEST_F(UpdateSessionTest, MissingServerListIsReportedThroughTheCompletionCallback) {
  fs::remove(served / "up.dat.zip");
  auto session = NewSession();
  EXPECT_EQ(session->FetchList(), UpdateSession::ListOutcome::kServerListMissing);
  ASSERT_EQ(calls.completion.size(), 1u);
  EXPECT_EQ(calls.completion[0], (std::pair<int, std::string>{404, "Not Found"}));
  EXPECT_TRUE(session->comparison().files.empty());
  EXPECT_FALSE(session->ReplaceInstalledFiles().replaced);
}

// A correctly signed list whose entries try to reach outside the
// installation: names are not fetched, paths are not written.
TEST_F(UpdateSessionTest, SignedListCannotSteerFilesOutOfTheInstallation) {
  unsigned char publicBytes[crypto_sign_PUBLICKEYBYTES];
  unsigned char secret[crypto_sign_SECRETKEYBYTES];
  crypto_sign_keypair(publicBytes, secret);
  WriteSettings(HexText(std::string_view(reinterpret_cast<const char*>(publicBytes), 32)));
  Sha256 digest;
  digest.Add("evil");
  const std::string evilDigest = digest.FinishHex();
  {
    ZipWriter zip(served / "evil.txt.zip");
    ASSERT_TRUE(zip.Add("evil.txt", "evil"));
    ASSERT_TRUE(zip.Close());
  }
  struct Case {
    const char* what;
    ManifestFileEntry entry;
  } cases[] = {
      {"name with a parent segment", {"../evil.txt", "\\evil.txt", "d", "4", evilDigest}},
      {"path with a parent segment", {"evil.txt", "\\..\\evil.txt", "d", "4", evilDigest}},
      {"absolute path", {"evil.txt", "\\" + (dir / "evil.txt").string(), "d", "4", evilDigest}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    UpdateManifest manifest;
    manifest.SetVersion("3.0");
    manifest.AddFile(c.entry);
    unsigned char signature[crypto_sign_BYTES];
    crypto_sign_detached(signature, nullptr,
                         reinterpret_cast<const unsigned char*>(manifest.bytes().data()),
                         manifest.bytes().size(), secret);
    ServeManifestArchive(
        {{"up.dat", manifest.bytes()},
         {"up.dat.sig", std::string(reinterpret_cast<const char*>(signature), sizeof signature)}});
    auto session = NewSession();
    ASSERT_EQ(session->FetchList(), UpdateSession::ListOutcome::kChangesFound);
    ASSERT_EQ(session->comparison().files.size(), 1u);
    const size_t requestsBefore = server.requests().size();
    const bool fetched = session->FetchFile(session->comparison().files[0]);
    const bool nameRefused = c.entry.name != "evil.txt";
    EXPECT_EQ(fetched, !nameRefused);
    EXPECT_EQ(server.requests().size(), requestsBefore + (nameRefused ? 0 : 1));

    const ReplaceResult result = session->ReplaceInstalledFiles();

    EXPECT_FALSE(result.replaced);
    EXPECT_EQ(result.reason,
              "    替换文件 '" + c.entry.name + "' 时出错，可能文件正在使用中，请检查！");
    EXPECT_FALSE(fs::exists(dir / "evil.txt"));
    EXPECT_FALSE(fs::exists(install / "evil.txt"));
  }
}

TEST(UpdaterSettings, ShippedValuesUnlessTheFileSetsThem) {
  test::TempDir dir;
  const UpdaterSettings shipped = LoadUpdaterSettings(dir.path());
  EXPECT_EQ(shipped.publicKey, "");
  EXPECT_FALSE(shipped.baseAddress.empty());
  EXPECT_EQ(shipped.baseAddress.back(), '/');
  EXPECT_FALSE(shipped.networkTestHost.empty());

  test::WriteFile(dir / "tolvane.ini",
                  "[Updater]\nBase_Address = http://127.0.0.1:8080/release\npublic_key=AB\n");
  const UpdaterSettings set = LoadUpdaterSettings(dir.path());
  EXPECT_EQ(set.baseAddress, "http://127.0.0.1:8080/release/");
  EXPECT_EQ(set.publicKey, "AB");
  EXPECT_EQ(set.networkTestHost, shipped.networkTestHost);
}

TEST(NetworkWorks, ResolvesAHostName) {
  EXPECT_TRUE(NetworkWorks("localhost"));  // from the hosts file, no network needed
  EXPECT_FALSE(NetworkWorks(""));
}

TEST(EscapeUrlSegment, EscapesEverythingButUnreservedCharacters) {
  EXPECT_EQ(EscapeUrlSegment("a-b_c.d~e"), "a-b_c.d~e");
  EXPECT_EQ(EscapeUrlSegment("a b#?/%"), "a%20b%23%3F%2F%25");
  EXPECT_EQ(EscapeUrlSegment("说"), "%E8%AF%B4");
}

}  // namespace
}  // namespace harvanta
