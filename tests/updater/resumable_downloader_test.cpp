#include "updater/resumable_downloader.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <random>

#include "tests/support/temp_dir.h"
#include "tests/updater/range_server.h"
#include "tests/updater/same_bytes.h"
#include "tests/updater/tls_server.h"

namespace harvanta {
namespace {

using test::RandomBytes;

namespace fs = std::filesystem;
using test::RangeServer;
using Misbehaviour = RangeServer::Misbehaviour;

struct Progress {
  std::int64_t total;
  int speed;
  int percent;
};

struct Completion {
  std::string path;
  int status = -1;
  std::string text;
  int percent = -1;
  int calls = 0;
};

// A downloader wired to record what its callbacks receive.
class DownloaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(downloader.Init(
        [this](const std::string&, std::int64_t total, int speed, int percent) {
          progress.push_back({total, speed, percent});
          if (onProgress) onProgress();
        },
        [this](const std::string& path, int status, const std::string& text, int percent) {
          completion = {path, status, text, percent, completion.calls + 1};
        }));
  }

  bool Fetch(const std::string& path = "/file.zip") {
    downloader.SetLocalFile(local);
    downloader.SetUrl(server.url(path), "");
    downloader.SetBlockSize(20);
    if (timeLimit > 0) downloader.SetTimeLimit(timeLimit);
    return downloader.Download();
  }

  std::vector<std::string> Ranges() const {
    std::vector<std::string> ranges;
    for (const auto& r : server.requests()) ranges.push_back(r.Header("Range"));
    return ranges;
  }

  test::TempDir dir;
  fs::path local = dir / "file.zip";
  RangeServer server;
  ResumableDownloader downloader;
  std::vector<Progress> progress;
  Completion completion;
  std::function<void()> onProgress;
  int timeLimit = 0;
};

TEST_F(DownloaderTest, FetchesFiftyThousandBytesInThreeRangedBlocks) {
  const std::string resource = RandomBytes(50000);
  server.SetFile("/file.zip", resource);
  server.Start();
  downloader.SetLocalFile(local);
  downloader.SetUrl(server.url("/file.zip"), "http://referer.test/page");
  EXPECT_EQ(downloader.SetBlockSize(20), 204800);

  EXPECT_TRUE(downloader.Download());

  EXPECT_EQ(Ranges(),
            (std::vector<std::string>{"bytes=0-20479", "bytes=20480-40959", "bytes=40960-61439"}));
  ASSERT_EQ(progress.size(), 3u);
  EXPECT_EQ(progress[0].percent, 40);
  EXPECT_EQ(progress[1].percent, 81);
  EXPECT_EQ(progress[2].percent, 100);
  for (const auto& p : progress) EXPECT_EQ(p.total, 50000);
  EXPECT_EQ(completion.calls, 1);
  EXPECT_EQ(completion.path, local.string());
  EXPECT_EQ(completion.status, 206);
  EXPECT_EQ(completion.text, "下载完毕");
  EXPECT_EQ(completion.percent, 100);
  EXPECT_TRUE(test::SameBytes(test::ReadFile(local), resource));
  // Back to idle, ready for the next file.
  EXPECT_FALSE(downloader.busy());
  EXPECT_EQ(downloader.received(), 0);
  EXPECT_EQ(downloader.total(), 0);
}

TEST_F(DownloaderTest, SendsTheRequestHeadersInTheirOrder) {
  server.SetFile("/file.zip", "0123456789");
  server.Start();
  downloader.SetLocalFile(local);
  downloader.SetUrl(server.url("/file.zip"), "http://referer.test/page");
  ASSERT_TRUE(downloader.Download());

  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].target, "/file.zip");
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"Referer", "http://referer.test/page"},
      {"Accept", "*/*"},
      {"User-Agent", "Mozilla/4.0 (compatible; MSIE 5.00; Windows 98)"},
      {"Range", "bytes=0-10239"},
      {"Content-Type", "application/octet-stream"},
      {"Pragma", "no-cache"},
      {"Cache-Control", "no-cache"},
  };
  std::vector<std::pair<std::string, std::string>> sent;
  for (const auto& header : requests[0].headers) {
    if (header.first != "Host") sent.push_back(header);
  }
  EXPECT_EQ(sent, expected);
}

TEST_F(DownloaderTest, CompleteLocalFileEndsAtOnceWith416) {
  const std::string resource = RandomBytes(50000);
  server.SetFile("/file.zip", resource);
  server.Start();
  test::WriteFile(local, resource);

  EXPECT_TRUE(Fetch());

  EXPECT_EQ(Ranges(), std::vector<std::string>{"bytes=50000-70479"});
  EXPECT_EQ(completion.status, 416);
  EXPECT_EQ(completion.text, "下载完毕");
  EXPECT_EQ(completion.percent, 100);
  EXPECT_TRUE(test::SameBytes(test::ReadFile(local), resource));
}

// Answers a transfer must not assemble a file from.
TEST_F(DownloaderTest, RefusesAnswersThatDoNotFitTheFile) {
  struct Case {
    const char* what;
    Misbehaviour how;
    int fromRequest;
    const char* text;
    int status;
    size_t lengthAfter;  // bytes in the local file afterwards
  } cases[] = {
      {"200 to a range", Misbehaviour::kIgnoreRange, 1, "服务器不支持断点续传！", 200, 0},
      {"200 to the second range", Misbehaviour::kIgnoreRange, 2, "服务器不支持断点续传！", 200,
       20480},
      {"Content-Range at the wrong start", Misbehaviour::kWrongStart, 2, "服务器不支持断点续传！",
       206, 20480},
      {"a total other than the first", Misbehaviour::kChangeTotal, 2, "服务器不支持断点续传！", 206,
       20480},
      {"206 without Content-Range", Misbehaviour::kNoContentRange, 1, "文件长度未知！", 206, 0},
      {"206 without Content-Range later on", Misbehaviour::kNoContentRange, 3, "文件长度未知！",
       206, 40960},
  };
  const std::string resource = RandomBytes(50000);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RangeServer misbehaving;
    misbehaving.SetFile("/file.zip", resource);
    misbehaving.Misbehave(c.how, c.fromRequest);
    misbehaving.Start();
    fs::remove(local);
    downloader.SetLocalFile(local);
    downloader.SetUrl(misbehaving.url("/file.zip"), "");
    downloader.SetBlockSize(20);

    EXPECT_FALSE(downloader.Download());

    EXPECT_EQ(completion.text, c.text);
    EXPECT_EQ(completion.status, c.status);
    EXPECT_TRUE(test::SameBytes(test::ReadFile(local), resource.substr(0, c.lengthAfter)));
    EXPECT_EQ(misbehaving.requests().size(), static_cast<size_t>(c.fromRequest));
  }
}

TEST_F(DownloaderTest, MissingFileReportsTheServersStatusText) {
  server.Start();
  EXPECT_FALSE(Fetch("/missing.zip"));
  EXPECT_EQ(completion.calls, 1);
  EXPECT_EQ(completion.status, 404);
  EXPECT_EQ(completion.text, "Not Found");
  EXPECT_EQ(completion.percent, 0);
  EXPECT_TRUE(progress.empty());
  EXPECT_TRUE(test::SameBytes(test::ReadFile(local), ""));
}

TEST_F(DownloaderTest, StalledBlockTimesOutAfterTheBlockTimeLimit) {
  const std::string resource = RandomBytes(50000);
  server.SetFile("/file.zip", resource);
  server.Misbehave(Misbehaviour::kStall, 2);
  server.Start();
  timeLimit = 300;

  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_FALSE(Fetch());
  const auto elapsed = std::chrono::steady_clock::now() - t0;

  EXPECT_EQ(completion.text, "数据下载超时，建议重试。");
  EXPECT_GE(elapsed, std::chrono::milliseconds(300));
  EXPECT_LT(elapsed, std::chrono::seconds(5));
  EXPECT_TRUE(test::SameBytes(test::ReadFile(local), resource.substr(0, 20480)));
  EXPECT_FALSE(downloader.busy());
}

TEST_F(DownloaderTest, ResumesFromTheBytesOnDiskAfterADroppedConnection) {
  const std::string resource = RandomBytes(50000);
  server.SetFile("/file.zip", resource);
  server.Misbehave(Misbehaviour::kDropConnection, 2, 1);
  server.Start();

  EXPECT_FALSE(Fetch());
  EXPECT_NE(completion.text, "下载完毕");
  EXPECT_FALSE(completion.text.empty());
  // Half a block arrived and was not kept: the file holds whole blocks only.
  EXPECT_TRUE(test::SameBytes(test::ReadFile(local), resource.substr(0, 20480)));

  EXPECT_TRUE(Fetch());
  EXPECT_TRUE(test::SameBytes(test::ReadFile(local), resource));
  const auto ranges = Ranges();
  ASSERT_EQ(ranges.size(), 4u);
  EXPECT_EQ(ranges[2], "bytes=20480-40959");
  EXPECT_EQ(ranges[3], "bytes=40960-61439");
  EXPECT_EQ(completion.percent, 100);
}

TEST_F(DownloaderTest, AbortFromTheProgressCallbackStopsAfterThatBlock) {
  const std::string resource = RandomBytes(50000);
  server.SetFile("/file.zip", resource);
  server.Start();
  onProgress = [this] { downloader.Abort(); };

  EXPECT_FALSE(Fetch());
  EXPECT_EQ(completion.text, "用户中止了下载");
  EXPECT_EQ(server.requests().size(), 1u);
  EXPECT_TRUE(test::SameBytes(test::ReadFile(local), resource.substr(0, 20480)));
}

TEST_F(DownloaderTest, AbortFromTheEventPumpEndsAWaitingBlock) {
  server.SetFile("/file.zip", RandomBytes(50000));
  server.Misbehave(Misbehaviour::kStall);
  server.Start();
  int pumped = 0;
  downloader.SetEventPump([&] {
    if (++pumped == 3) downloader.Abort();
  });

  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_FALSE(Fetch());
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(3));
  EXPECT_EQ(completion.text, "用户中止了下载");
  EXPECT_GE(pumped, 3);
}

TEST_F(DownloaderTest, DownloadWhileBusyIsRefusedAndTheRunningOneGoesOn) {
  const std::string resource = RandomBytes(50000);
  server.SetFile("/file.zip", resource);
  server.Start();
  std::vector<std::string> texts;
  onProgress = [&] {
    if (progress.size() == 1) {
      EXPECT_FALSE(downloader.Download());
      texts.push_back(completion.text);
    }
  };
  EXPECT_TRUE(Fetch());
  EXPECT_EQ(texts, std::vector<std::string>{"正在下载中……"});
  EXPECT_EQ(completion.text, "下载完毕");
  EXPECT_TRUE(test::SameBytes(test::ReadFile(local), resource));
}

TEST_F(DownloaderTest, LocalFileThatCannotBeOpenedIsReported) {
  server.SetFile("/file.zip", "x");
  server.Start();
  local = dir / "no-such-folder" / "file.zip";
  EXPECT_FALSE(Fetch());
  EXPECT_EQ(completion.text, "本地文件无法打开");
  EXPECT_TRUE(server.requests().empty());
}

TEST(ResumableDownloader, VerifiesTheCertificateOfAnHttpsServer) {
  test::TlsServer server("hello");
  server.Start();
  // The server itself works: a client that does not verify gets the body.
  CURL* plain = curl_easy_init();
  curl_easy_setopt(plain, CURLOPT_URL, server.url("/file.zip").c_str());
  curl_easy_setopt(plain, CURLOPT_SSL_VERIFYPEER, 0L);
  curl_easy_setopt(plain, CURLOPT_SSL_VERIFYHOST, 0L);
  curl_easy_setopt(plain, CURLOPT_NOPROXY, "*");
  std::string body;
  curl_easy_setopt(
      plain, CURLOPT_WRITEFUNCTION, +[](char* data, size_t size, size_t n, void* out) {
        static_cast<std::string*>(out)->append(data, size * n);
        return size * n;
      });
  curl_easy_setopt(plain, CURLOPT_WRITEDATA, &body);
  ASSERT_EQ(curl_easy_perform(plain), CURLE_OK);
  curl_easy_cleanup(plain);
  ASSERT_EQ(body, "hello");
  ASSERT_EQ(server.answered(), 1);

  test::TempDir dir;
  ResumableDownloader downloader;
  std::string text;
  ASSERT_TRUE(downloader.Init(
      nullptr, [&](const std::string&, int, const std::string& t, int) { text = t; }));
  downloader.SetLocalFile(dir / "file.zip");
  downloader.SetUrl(server.url("/file.zip"), "");

  EXPECT_FALSE(downloader.Download());

  EXPECT_NE(text, "下载完毕");
  EXPECT_FALSE(text.empty());
  EXPECT_EQ(server.answered(), 1);  // the handshake was refused: no request sent
  EXPECT_EQ(test::ReadFile(dir / "file.zip"), "");
}

TEST(ResumableDownloader, BlockSizeAndTimeLimit) {
  ResumableDownloader downloader;
  EXPECT_EQ(downloader.SetBlockSize(20), 0);  // not initialised
  ASSERT_TRUE(downloader.Init(nullptr, nullptr));
  EXPECT_FALSE(downloader.Init(nullptr, nullptr));
  EXPECT_EQ(downloader.blockSize(), 10240);
  EXPECT_EQ(downloader.timeout(), 102400);
  EXPECT_EQ(downloader.SetBlockSize(0), 40960);
  EXPECT_EQ(downloader.blockSize(), 4096);
  EXPECT_EQ(downloader.SetBlockSize(255), 2611200);
  EXPECT_EQ(downloader.blockSize(), 261120);
  EXPECT_TRUE(downloader.SetTimeLimit(250));
  EXPECT_EQ(downloader.timeout(), 250);
  EXPECT_FALSE(downloader.SetTimeLimit(0));

  downloader.Close();
  EXPECT_FALSE(downloader.initialised());
  EXPECT_EQ(downloader.blockSize(), 0);
  EXPECT_TRUE(downloader.Init(nullptr, nullptr));
}

TEST(ResumableDownloader, DownloadWithoutInitReportsIt) {
  ResumableDownloader downloader;
  EXPECT_FALSE(downloader.Download());
  EXPECT_EQ(downloader.statusText(), "没有初始化");
}

}  // namespace
}  // namespace harvanta
