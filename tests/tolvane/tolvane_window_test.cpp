// Tolvane's update screen driven through its buttons against a release
// published with the release tools and served on loopback: the whole update
// of a temporary installation, the up-to-date path, every reason of the error
// panel, the network test, Cancel in the middle of a transfer, and the layout.

#include "updater/tolvane_window.h"

#include <gtest/gtest.h>
#include <sys/time.h>

#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <random>
#include <thread>

#include "platform/private_profile.h"
#include "platform/process.h"
#include "tests/support/temp_dir.h"
#include "tests/updater/range_server.h"
#include "tests/updater/same_bytes.h"
#include "tools/release_publisher.h"
#include "tools/zip_writer.h"
#include "updater/picture_button.h"
#include "updater/unpack.h"

namespace harvanta {
namespace {

using test::RandomBytes;
using test::SetModified;

namespace fs = std::filesystem;

constexpr std::time_t kOldDate = 1333557392;  // 2012-04-04 16:36:32 UTC
constexpr std::time_t kNewDate = 1357084800;  // 2013-01-02 00:00:00 UTC
constexpr char kTestHost[] = "network-test.harvanta.test";

void CopyProgram(const fs::path& from, const fs::path& to) {
  fs::create_directories(to.parent_path());
  fs::copy_file(from, to, fs::copy_options::overwrite_existing);
  fs::permissions(to, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
}

QString Q(const char* utf8) {
  return QString::fromUtf8(utf8);
}

std::vector<QString> Rows(const QListWidget* column) {
  std::vector<QString> rows;
  for (int i = 0; i < column->count(); ++i) rows.push_back(column->item(i)->text());
  return rows;
}

// An installation of release 1 whose main program is a stand-in that records
// its starts, and release 2 published for it and served on loopback.
class TolvaneWindowTest : public testing::Test {
 public:
  void SetUp() override {
    CopyProgram(STANDIN_RELEASE_1, install / "Brastell");
    test::WriteFile(install / "readme.txt", "unchanged");
    test::WriteFile(install / "sub" / "data.txt", "old data");
    for (const char* f : {"Brastell", "readme.txt", "sub/data.txt"}) {
      SetModified(install / f, kOldDate);
    }

    // Release 2: a new main program, a changed file in a subfolder, two new
    // files (one with a Chinese name); readme.txt keeps its date.
    CopyProgram(STANDIN_RELEASE_2, release / "Brastell");
    test::WriteFile(release / "readme.txt", "unchanged");
    test::WriteFile(release / "sub" / "data.txt", "new data");
    test::WriteFile(release / "sub" / "big.bin", RandomBytes(70000, 2));
    test::WriteFile(release / "说明.txt", "new readme");
    SetModified(release / "readme.txt", kOldDate);
    for (const char* f : {"Brastell", "sub/data.txt", "sub/big.bin", "说明.txt"}) {
      SetModified(release / f, kNewDate);
    }

    std::string error;
    publicKey = GenerateReleaseKeys(dir / "release.key", error);
    ASSERT_FALSE(publicKey.empty()) << error;
    Publish();
    server.ServeFolder(served);
    server.Start();
    WriteSettings(publicKey);

    hooks.networkTest = [this](const std::string& host) {
      askedHosts.push_back(host);
      return networkUp;
    };
    hooks.startProgram = [this](const fs::path& program) {
      started.push_back(program);
      StartProgram(program);
    };
    hooks.endUpdater = [this](int code) { endCodes.push_back(code); };
  }

  void TearDown() override { screen.reset(); }

  void Publish() {
    fs::remove_all(served);
    const PublishResult result = PublishRelease({release, "2.0", dir / "release.key", served});
    ASSERT_TRUE(result.ok) << result.error;
  }

  void WriteSettings(const std::string& key) {
    test::WriteFile(install / "tolvane.ini", "[updater]\r\nbase_address=" + server.url("/") +
                                                 "\r\npublic_key=" + key +
                                                 "\r\nnetwork_test_host=" + kTestHost + "\r\n");
  }

  // Opens the update screen as the program does, over the installation.
  void OpenScreen() {
    objects.installationFolder = install;
    objects.settings = LoadUpdaterSettings(install);
    screen = std::make_unique<UpdateScreen>(objects, hooks);
    screen->SetBlockTimeLimit(5000);
    screen->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
  }

  const UpdateScreen::Controls& c() const { return screen->controls(); }
  void Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

  bool ShowsOkLook() const {
    return c().cancelButton->text() == Q("确定") &&
           c().cancelButton->Pictures().normal.toImage() == screen->okPictures().normal.toImage();
  }

  // The served copy of a file, unpacked from its archive.
  std::string Served(const std::string& name) {
    fs::remove_all(dir / "check");
    EXPECT_EQ(Unpack(served / (name + ".zip"), dir / "check"), 1);
    return test::ReadFile(dir / "check" / name);
  }

  // The lines the stand-in wrote, once it has had time to start.
  std::string StandInStarts(size_t expectedLines) {
    const fs::path marker = install / "brastell-started.txt";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    std::string lines;
    while (std::chrono::steady_clock::now() < deadline) {
      lines = test::ReadFile(marker);
      if (static_cast<size_t>(std::count(lines.begin(), lines.end(), '\n')) >= expectedLines) {
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return lines;
  }

  // Every file of the installation outside the working folder, with content.
  std::map<std::string, std::string> Snapshot() {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(install)) {
      const std::string relative = e.path().lexically_relative(install);
      if (e.is_regular_file() && !relative.starts_with("update/")) {
        files[relative] = test::ReadFile(e.path());
      }
    }
    return files;
  }

  test::TempDir dir;
  fs::path install = dir / "installation";
  fs::path release = dir / "release";
  fs::path served = dir / "server";
  std::string publicKey;
  test::RangeServer server;

  bool networkUp = true;
  std::vector<std::string> askedHosts;
  std::vector<fs::path> started;
  std::vector<int> endCodes;
  TolvaneHooks hooks;

  UpdaterObjects objects;
  std::unique_ptr<UpdateScreen> screen;
};

TEST_F(TolvaneWindowTest, UpdatesTheInstallationThroughNextAndCancel) {
  objects.offeredVersion = "2.0";
  ASSERT_NO_FATAL_FAILURE(OpenScreen());
  EXPECT_EQ(askedHosts, std::vector<std::string>{kTestHost});
  EXPECT_EQ(screen->updaterState(), UpdateScreen::kNetworkTested);
  ASSERT_TRUE(c().nextButton->isEnabled());

  // List phase.
  Click(c().nextButton);

  ASSERT_EQ(screen->updaterState(), UpdateScreen::kFilesListed)
      << c().reasonText->toPlainText().toStdString();
  // No installed manifest: one was produced, with the unknown version.
  EXPECT_EQ(c().functionLabel->text(), Q("当前版本：未知\n最新版本：2.0"));
  EXPECT_EQ(c().networkLabel->text(), Q("升级到最新版本，需要更新以下 4 个文件："));
  EXPECT_EQ(c().networkLabel->geometry(), QRect(116, 63, 292, 32));
  EXPECT_EQ(Rows(c().nameColumn),
            (std::vector<QString>{Q("Brastell"), Q("说明.txt"), Q("big.bin"), Q("data.txt")}));
  const std::vector<std::int64_t> sizes = {
      static_cast<std::int64_t>(fs::file_size(release / "Brastell")), 10, 70000, 8};
  std::vector<QString> sizeTexts;
  for (auto s : sizes) sizeTexts.push_back(QString::number(s));
  EXPECT_EQ(Rows(c().sizeColumn), sizeTexts);
  EXPECT_FALSE(c().listPanel->isHidden());
  EXPECT_TRUE(c().overallBarCanvas->isHidden());
  EXPECT_TRUE(c().retestButton->isHidden());
  EXPECT_EQ(c().guideLabel->text(), Q("点击下一步进行更新。"));
  EXPECT_EQ(c().guideLabel->geometry(), QRect(116, 217, 291, 24));
  EXPECT_TRUE(c().guideLabel->alignment() & Qt::AlignLeft);
  EXPECT_TRUE(c().nextButton->isEnabled());
  EXPECT_TRUE(c().errorPanel->isHidden());
  // The list's own transfer drove the overall bar.
  EXPECT_EQ(objects.overallBar.Position(), 100);

  // File phase: note both bars each time the next row is selected.
  std::vector<int> overallBefore, fileBefore;
  QObject::connect(c().nameColumn, &QListWidget::currentRowChanged, [&] {
    overallBefore.push_back(objects.overallBar.Position());
    fileBefore.push_back(objects.fileBar.Position());
  });
  Click(c().nextButton);

  EXPECT_TRUE(c().errorPanel->isHidden()) << c().reasonText->toPlainText().toStdString();
  for (const char* f : {"Brastell", "readme.txt", "sub/data.txt", "sub/big.bin", "说明.txt"}) {
    EXPECT_TRUE(test::SameBytes(test::ReadFile(install / f), test::ReadFile(release / f))) << f;
  }
  EXPECT_EQ(test::ReadFile(install / "up.dat"), Served("up.dat"));
  EXPECT_FALSE(fs::exists(install / "update"));

  const std::int64_t total = sizes[0] + sizes[1] + sizes[2] + sizes[3];
  std::vector<int> expectedOverall = {0};
  std::int64_t done = 0;
  for (size_t i = 0; i + 1 < sizes.size(); ++i) {
    done += sizes[i];
    expectedOverall.push_back(static_cast<int>(done * 100 / total));
  }
  EXPECT_EQ(overallBefore, expectedOverall);
  EXPECT_EQ(fileBefore, (std::vector<int>{0, 100, 100, 100}));
  EXPECT_EQ(objects.overallBar.Position(), 100);
  EXPECT_EQ(Rows(c().statusColumn),
            (std::vector<QString>{Q("完成"), Q("完成"), Q("完成"), Q("完成"), QString()}));
  EXPECT_EQ(c().statusColumn->currentRow(), 3);
  EXPECT_EQ(c().functionLabel->text(), Q("软件已经更新到最新版本。"));
  EXPECT_EQ(c().networkLabel->text(), Q("如果想了解最新的发布动态，请访问我们的官方网站！"));
  EXPECT_EQ(c().networkLabel->geometry().top(), 80);
  EXPECT_EQ(c().guideLabel->text(), Q("请点击确定，关闭更新窗口！"));
  EXPECT_TRUE(c().guideLabel->isVisible());
  EXPECT_TRUE(c().listPanel->isHidden());
  EXPECT_TRUE(c().fileBarCanvas->isHidden());
  EXPECT_TRUE(c().overallBarCanvas->isHidden());
  EXPECT_TRUE(c().nextButton->isHidden());
  EXPECT_TRUE(ShowsOkLook());
  EXPECT_TRUE(started.empty());
  // An update that replaced files notes no version to skip.
  EXPECT_FALSE(fs::exists(install / "harvanta.ini"));

  // Cancel, in its OK look, starts the new main program by its bare name
  // from the installation folder, without arguments, and ends the updater.
  Click(c().cancelButton);

  EXPECT_EQ(started, std::vector<fs::path>{install / "Brastell"});
  EXPECT_EQ(endCodes, std::vector<int>{0});
  EXPECT_EQ(StandInStarts(1), "release=2 arguments=0\n");
  EXPECT_TRUE(screen->ending());
  Click(c().cancelButton);  // an ending updater does nothing more
  EXPECT_EQ(endCodes.size(), 1u);
}

// The overall bar after each file: the sizes fetched so far over the sum of
// all, truncated; when the sizes add up to nothing, the files counted.
TEST_F(TolvaneWindowTest, OverallBarFollowsTheSizesOfTheFilesDone) {
  struct Case {
    std::vector<size_t> sizes;
    std::vector<int> beforeEachFile;
  } cases[] = {
      {{100, 300, 600}, {0, 10, 40}},
      {{0, 0}, {0, 50}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.sizes.size());
    screen.reset();
    // Only the new files of this case differ from the installation.
    fs::remove_all(release);
    fs::remove_all(install / "update");
    fs::remove(install / "up.dat");
    for (const auto& e : fs::recursive_directory_iterator(install)) {
      if (!e.is_regular_file()) continue;
      const fs::path copy = release / e.path().lexically_relative(install);
      fs::create_directories(copy.parent_path());
      fs::copy_file(e.path(), copy);
      fs::last_write_time(copy, fs::last_write_time(e.path()));
    }
    for (size_t i = 0; i < k.sizes.size(); ++i) {
      const fs::path file =
          release / ("part" + std::to_string(k.sizes.size()) + "-" + std::to_string(i) + ".bin");
      test::WriteFile(file, RandomBytes(k.sizes[i], static_cast<unsigned>(i)));
      SetModified(file, kNewDate);
    }
    Publish();
    ASSERT_NO_FATAL_FAILURE(OpenScreen());
    Click(c().nextButton);
    ASSERT_EQ(c().nameColumn->count(), static_cast<int>(k.sizes.size()));

    std::vector<int> overallBefore;
    QObject::connect(c().nameColumn, &QListWidget::currentRowChanged,
                     [&] { overallBefore.push_back(objects.overallBar.Position()); });
    Click(c().nextButton);

    EXPECT_EQ(overallBefore, k.beforeEachFile);
    EXPECT_EQ(objects.overallBar.Position(), 100);
    EXPECT_TRUE(ShowsOkLook()) << c().reasonText->toPlainText().toStdString();
  }
}

TEST_F(TolvaneWindowTest, EqualVersionsFetchNothingAndCancelReadsOk) {
  test::WriteFile(install / "up.dat", Served("up.dat"));
  test::WriteFile(install / "harvanta.ini", "; shipped settings\n[service]\nkey =\n");
  objects.offeredVersion = "40.18.0";  // what the main program was told
  ASSERT_NO_FATAL_FAILURE(OpenScreen());
  const auto before = Snapshot();

  Click(c().nextButton);

  EXPECT_EQ(screen->updaterState(), UpdateScreen::kListBeingFetched);
  EXPECT_EQ(c().functionLabel->text(), Q("您的软件已经是最新版本，不需要更新。"));
  EXPECT_EQ(c().networkLabel->text(), Q("如果想了解最新的发布动态，请访问我们的官方网站！"));
  EXPECT_EQ(c().networkLabel->geometry(), QRect(116, 80, 292, 32));
  EXPECT_TRUE(c().nextButton->isHidden());
  EXPECT_TRUE(c().overallBarCanvas->isHidden());
  EXPECT_TRUE(c().listPanel->isHidden());
  EXPECT_EQ(c().guideLabel->text(), Q("请点击确定，关闭更新窗口！"));
  EXPECT_EQ(c().guideLabel->geometry(), QRect(116, 217, 291, 24));
  EXPECT_TRUE(c().guideLabel->alignment() & Qt::AlignLeft);
  EXPECT_TRUE(ShowsOkLook());
  EXPECT_FALSE(fs::exists(install / "update"));
  // The main program's settings note the version there was nothing to do
  // for, and keep what they held.
  EXPECT_EQ(
      GetPrivateProfileString("update", "nothing_to_update_for", "", install / "harvanta.ini"),
      "40.18.0");
  EXPECT_EQ(GetPrivateProfileString("service", "key", "x", install / "harvanta.ini"), "");
  EXPECT_NE(test::ReadFile(install / "harvanta.ini").find("; shipped settings"), std::string::npos);
  auto after = Snapshot();
  after.erase("harvanta.ini");
  auto expected = before;
  expected.erase("harvanta.ini");
  EXPECT_EQ(after, expected);
  for (const auto& r : server.requests()) EXPECT_EQ(r.target, "/up.dat.zip");

  Click(c().cancelButton);

  EXPECT_EQ(endCodes, std::vector<int>{0});
  EXPECT_EQ(StandInStarts(1), "release=1 arguments=0\n");
}

// Each way an update can fail shows its reason on the error panel; the
// installation keeps its manifest and Cancel still starts the main program.
struct ErrorCase {
  const char* name;
  std::function<void(TolvaneWindowTest&)> arrange;
  bool networkUpAfterwards;
  bool failsInListPhase;
  const char* reason;
  // A file that failed its replacement leaves the rows before it replaced; a
  // file that did not arrive stops the update before anything is replaced.
  bool replacesEarlierRows = true;
  // The file whose row of the status column reads "失败"; the others read "完成".
  const char* failedFile = nullptr;
};

void PrintTo(const ErrorCase& c, std::ostream* os) {
  *os << c.name;
}

class ErrorPanelTest : public TolvaneWindowTest, public testing::WithParamInterface<ErrorCase> {};

TEST_P(ErrorPanelTest, ShowsTheReason) {
  const ErrorCase& k = GetParam();
  ASSERT_NO_FATAL_FAILURE(k.arrange(*this));
  ASSERT_NO_FATAL_FAILURE(OpenScreen());
  networkUp = k.networkUpAfterwards;

  Click(c().nextButton);
  // The list phase produced the installed manifest (none was installed)
  // unless it failed first.
  const std::string installedBefore = test::ReadFile(install / "up.dat");
  const auto snapshotBefore = Snapshot();
  EXPECT_EQ(installedBefore.empty(), k.failsInListPhase);
  if (!k.failsInListPhase) {
    ASSERT_EQ(screen->updaterState(), UpdateScreen::kFilesListed);
    ASSERT_TRUE(c().errorPanel->isHidden());
    Click(c().nextButton);
  }

  EXPECT_TRUE(c().errorPanel->isVisible());
  EXPECT_EQ(c().reasonText->toPlainText(), Q(k.reason));
  EXPECT_FALSE(c().nextButton->isEnabled());
  EXPECT_FALSE(ShowsOkLook());
  if (k.failsInListPhase) {
    EXPECT_EQ(screen->updaterState(), UpdateScreen::kListBeingFetched);
    EXPECT_TRUE(c().listPanel->isHidden());
    EXPECT_EQ(askedHosts.back(), kTestHost);  // the reason came from a fresh network test
  } else {
    // The installed manifest and the working folder stay for the next run.
    EXPECT_EQ(
        test::SameBytes(test::ReadFile(install / "Brastell"), test::ReadFile(release / "Brastell")),
        k.replacesEarlierRows);
    EXPECT_TRUE(fs::exists(install / "update"));
    for (int row = 0; row < c().nameColumn->count(); ++row) {
      const bool failed = k.failedFile && c().nameColumn->item(row)->text() == Q(k.failedFile);
      EXPECT_EQ(c().statusColumn->item(row)->text(), failed ? Q("失败") : Q("完成"))
          << c().nameColumn->item(row)->text().toStdString();
    }
  }
  EXPECT_EQ(test::ReadFile(install / "up.dat"), installedBefore);
  if (!k.replacesEarlierRows) {
    EXPECT_EQ(Snapshot(), snapshotBefore);
  }

  Click(c().cancelButton);
  EXPECT_EQ(endCodes, std::vector<int>{0});
  EXPECT_EQ(started, std::vector<fs::path>{install / "Brastell"});
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, ErrorPanelTest,
    testing::Values(
        ErrorCase{"ListNotFoundNetworkUp",
                  [](TolvaneWindowTest& t) { fs::remove(t.served / "up.dat.zip"); }, true, true,
                  "    获取升级列表文件失败，可能服务器正在维护中，请稍后再试！"},
        ErrorCase{"ListNotFoundNetworkGone",
                  [](TolvaneWindowTest& t) { fs::remove(t.served / "up.dat.zip"); }, false, true,
                  "    网络中断，请检查您的网络是否工作正常！"},
        ErrorCase{"ListNotAnswered",
                  [](TolvaneWindowTest& t) {
                    t.server.Misbehave(test::RangeServer::Misbehaviour::kDropConnection);
                  },
                  true, true, "    获取升级列表文件失败，可能服务器正在维护中，请稍后再试！"},
        ErrorCase{"ListSignedWithAnotherKey",
                  [](TolvaneWindowTest& t) {
                    std::string error;
                    ASSERT_FALSE(GenerateReleaseKeys(t.dir / "other.key", error).empty()) << error;
                    const PublishResult r =
                        PublishRelease({t.release, "2.0", t.dir / "other.key", t.dir / "other"});
                    ASSERT_TRUE(r.ok) << r.error;
                    fs::copy_file(t.dir / "other" / "up.dat.zip", t.served / "up.dat.zip",
                                  fs::copy_options::overwrite_existing);
                  },
                  true, true, "    升级列表文件校验失败，请稍后再试！"},
        ErrorCase{"FileDoesNotMatchTheList",
                  [](TolvaneWindowTest& t) {
                    ZipWriter zip(t.served / "data.txt.zip");
                    ASSERT_TRUE(zip.Add("data.txt", "tampered"));
                    ASSERT_TRUE(zip.Close());
                  },
                  true, false, "    文件 'data.txt' 校验失败，已停止替换！"},
        ErrorCase{"FileInAFolderTheInstallationLacks",
                  [](TolvaneWindowTest& t) {
                    test::WriteFile(t.release / "plugins" / "extra.txt", "extra");
                    SetModified(t.release / "plugins" / "extra.txt", kNewDate);
                    t.Publish();
                  },
                  true, false, "    替换文件 'extra.txt' 时出错，可能文件正在使用中，请检查！"},
        ErrorCase{"ArchiveNotFound",
                  [](TolvaneWindowTest& t) { fs::remove(t.served / "big.bin.zip"); }, true, false,
                  "    获取文件 'big.bin' 失败，请稍后再试！", false, "big.bin"},
        ErrorCase{"ArchiveDamaged",
                  [](TolvaneWindowTest& t) { test::WriteFile(t.served / "big.bin.zip", "no zip"); },
                  true, false, "    获取文件 'big.bin' 失败，请稍后再试！", false, "big.bin"},
        ErrorCase{"NoPublicKey", [](TolvaneWindowTest& t) { t.WriteSettings(""); }, true, true,
                  "    升级设置缺少签名公钥，无法校验升级列表！"}),
    [](const testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

TEST_F(TolvaneWindowTest, FailedNetworkTestThenPassingReTestEnablesNext) {
  networkUp = false;
  ASSERT_NO_FATAL_FAILURE(OpenScreen());

  EXPECT_EQ(c().networkLabel->text(), Q("连接Internet失败，请检查网络连接后重新测试。"));
  EXPECT_EQ(c().guideLabel->text(), Q("点击取消将退出在线升级。"));
  EXPECT_FALSE(c().nextButton->isEnabled());
  Click(c().nextButton);
  EXPECT_EQ(screen->updaterState(), UpdateScreen::kNetworkTested);
  EXPECT_TRUE(server.requests().empty());

  Click(c().retestButton);  // still down
  EXPECT_FALSE(c().nextButton->isEnabled());
  networkUp = true;
  Click(c().retestButton);

  EXPECT_EQ(askedHosts, std::vector<std::string>(3, kTestHost));
  EXPECT_EQ(c().networkLabel->text(), Q("连接Internet正常，可以进行在线升级操作。"));
  EXPECT_EQ(c().guideLabel->text(), Q("点击下一步将开始查询可用的更新。"));
  ASSERT_TRUE(c().nextButton->isEnabled());
  Click(c().nextButton);
  EXPECT_EQ(screen->updaterState(), UpdateScreen::kFilesListed);
}

// Cancel while the list's transfer waits for a server that never answers:
// the transfer stops at once, the main program is started, and the phase
// does nothing more (in particular it does not end the program just started).
TEST_F(TolvaneWindowTest, CancelDuringATransferEndsWithoutGoingOn) {
  server.Misbehave(test::RangeServer::Misbehaviour::kStall);
  ASSERT_NO_FATAL_FAILURE(OpenScreen());
  QTimer::singleShot(200, c().cancelButton, [this] { Click(c().cancelButton); });

  const auto t0 = std::chrono::steady_clock::now();
  Click(c().nextButton);
  const auto elapsed = std::chrono::steady_clock::now() - t0;

  EXPECT_LT(elapsed, std::chrono::milliseconds(4000));  // well before the 5 s block limit
  EXPECT_EQ(started, std::vector<fs::path>{install / "Brastell"});
  EXPECT_EQ(endCodes, std::vector<int>{0});
  EXPECT_EQ(screen->updaterState(), UpdateScreen::kListBeingFetched);
  EXPECT_TRUE(c().errorPanel->isHidden());
  EXPECT_TRUE(c().listPanel->isHidden());
  EXPECT_EQ(StandInStarts(1), "release=1 arguments=0\n");
}

TEST_F(TolvaneWindowTest, ClosingTheWindowDoesWhatCancelDoes) {
  ASSERT_NO_FATAL_FAILURE(OpenScreen());
  screen->close();
  EXPECT_EQ(started, std::vector<fs::path>{install / "Brastell"});
  EXPECT_EQ(endCodes, std::vector<int>{0});
  EXPECT_TRUE(screen->isVisible());  // the end hook decides when the program ends
}

// Every control at its place, with its size, text and visibility at start.
TEST_F(TolvaneWindowTest, ScreenLayoutAtStart) {
  ASSERT_NO_FATAL_FAILURE(OpenScreen());
  EXPECT_EQ(screen->windowTitle(), Q("Harvanta 在线更新"));
  EXPECT_EQ(screen->size(), QSize(418, 288));
  EXPECT_TRUE(screen->isModal());

  struct Row {
    const char* what;
    QWidget* widget;
    QWidget* container;
    QRect place;
    bool visible;
    const char* text;  // nullptr: no text to check
  };
  const auto& k = c();
  QWidget* s = screen.get();
  const Row rows[] = {
      {"left picture", k.leftPicture, s, {6, 5, 100, 240}, true, nullptr},
      {"welcome", k.welcomeLabel, s, {116, 8, 120, 16}, true, "欢迎使用在线升级"},
      {"function",
       k.functionLabel,
       s,
       {116, 31, 292, 31},
       true,
       "本程序可以帮助您升级软件到最新版本。"},
      {"network",
       k.networkLabel,
       s,
       {116, 80, 292, 32},
       true,
       "连接Internet正常，可以进行在线升级操作。"},
      {"re-test", k.retestButton, s, {289, 121, 104, 22}, true, nullptr},
      {"list panel", k.listPanel, s, {112, 87, 296, 98}, false, nullptr},
      {"name header", k.nameHeader, k.listPanel, {-1, -1, 184, 20}, true, "文 件 名 称"},
      {"size header", k.sizeHeader, k.listPanel, {179, -1, 63, 20}, true, "大小"},
      {"status header", k.statusHeader, k.listPanel, {240, -1, 55, 20}, true, " 状态"},
      {"name column", k.nameColumn, k.listPanel, {-1, 18, 296, 85}, true, nullptr},
      {"size column", k.sizeColumn, k.listPanel, {179, 18, 62, 768}, true, nullptr},
      {"status column", k.statusColumn, k.listPanel, {240, 18, 62, 768}, true, nullptr},
      {"left separator", k.listSeparatorLeft, k.listPanel, {179, -8, 2, 135}, true, nullptr},
      {"right separator", k.listSeparatorRight, k.listPanel, {240, -9, 2, 136}, true, nullptr},
      {"file bar canvas", k.fileBarCanvas, s, {112, 195, 297, 20}, false, nullptr},
      {"overall bar canvas", k.overallBarCanvas, s, {112, 219, 297, 20}, true, nullptr},
      {"guide", k.guideLabel, s, {116, 217, 291, 24}, true, "点击下一步将开始查询可用的更新。"},
      {"error panel", k.errorPanel, s, {112, 40, 300, 200}, false, nullptr},
      {"error title", k.errorTitle, k.errorPanel, {51, -1, 56, 24}, true, "出错提示"},
      {"explanation",
       k.errorExplanation,
       k.errorPanel,
       {4, 28, 288, 24},
       true,
       "    您正在安装的更新由于如下原因安装失败，请点击\n“取消”终止本次安装过程。"},
      {"reason caption", k.reasonCaption, k.errorPanel, {4, 85, 64, 24}, true, "出错原因："},
      {"reason text", k.reasonText, k.errorPanel, {0, 110, 295, 88}, true, nullptr},
      {"separator", k.buttonSeparator, s, {4, 244, 450, 2}, true, nullptr},
      {"next", k.nextButton, s, {249, 250, 72, 22}, true, "下一步"},
      {"cancel", k.cancelButton, s, {333, 250, 72, 22}, true, "取消"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    ASSERT_NE(r.widget, nullptr);
    EXPECT_EQ(r.widget->parentWidget(), r.container);
    EXPECT_EQ(r.widget->geometry(), r.place);
    EXPECT_EQ(!r.widget->isHidden(), r.visible);
    if (r.text == nullptr) continue;
    if (auto* label = qobject_cast<QLabel*>(r.widget)) {
      EXPECT_EQ(label->text(), Q(r.text));
    }
    if (auto* button = qobject_cast<QAbstractButton*>(r.widget)) {
      EXPECT_EQ(button->text(), Q(r.text));
    }
  }
  // The guide label lies over the still empty overall bar canvas; the error
  // panel, once shown, over everything it covers.
  EXPECT_EQ(s->childAt(200, 225), k.guideLabel);
  EXPECT_EQ(k.leftPicture->pixmap().size(), QSize(100, 240));
  // Every button face has the button's size.
  for (PictureButton* b : {k.retestButton, k.nextButton, k.cancelButton}) {
    const ButtonPictures& p = b->Pictures();
    for (const QPixmap* face : {&p.normal, &p.pressed, &p.hot, &p.disabled}) {
      EXPECT_EQ(face->size(), b->size());
    }
  }
}

TEST(TolvaneStartWindow, IsTitledAndOpensTheUpdateScreenModal) {
  test::TempDir dir;
  UpdaterObjects objects;
  objects.installationFolder = dir.path();
  objects.settings = LoadUpdaterSettings(dir.path());
  std::vector<std::string> asked;
  TolvaneHooks hooks;
  hooks.networkTest = [&](const std::string& host) {
    asked.push_back(host);
    return true;
  };
  hooks.startProgram = [](const fs::path&) {};
  hooks.endUpdater = [](int) {};

  TolvaneStartWindow start(objects, hooks);

  EXPECT_EQ(start.windowTitle(), Q("在线更新"));
  EXPECT_FALSE(start.isVisible());
  EXPECT_TRUE(start.screen().isVisible());
  EXPECT_TRUE(start.screen().isModal());
  EXPECT_EQ(start.screen().parentWidget(), &start);
  // The shipped test host, as no settings file lies in the folder.
  EXPECT_EQ(asked, std::vector<std::string>{UpdaterSettings{}.networkTestHost});
}

}  // namespace
}  // namespace harvanta
