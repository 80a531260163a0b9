// The analysis and download stages against small sites on loopback.
#include <gtest/gtest.h>

#include <atomic>

#include "crawler/analysis.h"
#include "crawler/crawl_texts.h"
#include "crawler/download.h"
#include "http/cookie_store.h"
#include "http/page_fetcher.h"
#include "tests/crawler/recording_front_end.h"
#include "tests/crawler/site_server.h"
#include "tests/support/temp_dir.h"

namespace harvanta {
namespace {

namespace fs = std::filesystem;
using test::Row;
using Targets = std::vector<std::string>;

class CrawlTest : public ::testing::Test {
 protected:
  void SetUp() override { site.Start(); }

  // Creates the task for a start address ("/" is the site root) and runs the analysis.
  bool Analyse(const std::string& start, const std::string& task = "t") {
    state.projectRoot = (dir.path() / "工程项目").string() + "/";
    state.projectFolder = state.projectRoot;
    state.taskName = task;
    state.startUrl = start.rfind("/", 0) == 0 ? origin() + start : start;
    return StartAnalysis(context);
  }

  std::string origin() { return "http://localhost:" + std::to_string(site.port()); }
  std::string url(const std::string& target) { return origin() + target; }
  fs::path TaskFile(const std::string& relative) {
    return dir.path() / "工程项目" / "t" / relative;
  }

  test::TempDir dir;
  test::SiteServer site;
  AppState state;
  CookieStore cookies;
  PageFetcher fetcher{cookies};
  test::RecordingFrontEnd frontEnd{state};
  CrawlContext context{state, fetcher, frontEnd};
};

TEST_F(CrawlTest, WalksTheSiteDepthFirstAndListsEveryFileOnce) {
  const std::string logo = std::string("GIF89a\0\x01\x02", 9);
  site.Add("/",
           "<a href=\"a.html\">a</a><img src=\"/img/logo.gif\"><td background=\"/img/bg.jpg\">"
           "<a href=\"b.html\">b</a>");
  site.Add("/a.html",
           "<img src=\"/img/logo.gif\"><img src=\"pic/x.JPG\"><a href=\"a.html\">self</a>"
           "<a href=\"sub/c.html\">c</a><a href=\"http://LOCALHOST:" +
               std::to_string(site.port()) + "/upper.html\">case</a><a href=\"http://127.0.0.1:" +
               std::to_string(site.port()) + "/ip.html\">ip</a>");
  site.Add("/sub/c.html",
           "<img src=\"/IMG/LOGO.GIF\"><a href=\"/b.html\">b</a><a href=\"../a.html\">up</a>"
           "<a href=\"d.php?id=3\">query</a><a href=\"/A.HTML\">case</a>");
  site.Add("/b.html",
           "<a href=\"files/setup.exe\">e</a><a href=\"files/pack.zip\">z</a>"
           "<a href=\"files/movie.swf\">m</a><a href=\"files/style.css\">s</a>");
  site.Add("/img/logo.gif", logo);

  ASSERT_TRUE(Analyse("/"));

  // Pages are entered depth first, each once; files are never fetched by the analysis.
  EXPECT_EQ(site.requested(), (Targets{"/", "/a.html", "/sub/c.html", "/b.html"}));
  // The start page's src link comes first, its background link last: every
  // page reached through its href links is crawled completely in between.
  const std::vector<Row> rows = {
      {"图片文件", url("/img/logo.gif"), "分析完毕"},
      {"图片文件", url("/pic/x.JPG"), "分析完毕"},
      {"执行文件", url("/files/setup.exe"), "分析完毕"},
      {"压缩文件", url("/files/pack.zip"), "分析完毕"},
      {"媒体文件", url("/files/movie.swf"), "分析完毕"},
      {"未知文件", url("/files/style.css"), "分析完毕"},
      {"未知文件", url("/sub/d.php?id=3"), "分析完毕"},
      {"图片文件", url("/img/bg.jpg"), "分析完毕"},
  };
  EXPECT_EQ(frontEnd.rows, rows);
  EXPECT_EQ(state.counters.pages, 3);
  EXPECT_EQ(state.counters.images, 3);
  EXPECT_EQ(state.counters.others, 2);
  EXPECT_EQ(frontEnd.messages, (std::vector<std::string>{"分析任务已经完成，下面开始下载数据！"}));
  EXPECT_EQ(frontEnd.stopTasks, 1);

  // Pages are saved byte for byte; the site root as index.html.
  EXPECT_EQ(test::ReadFile(TaskFile("index.html")).substr(0, 20), "<a href=\"a.html\">a</");
  EXPECT_TRUE(fs::exists(TaskFile("sub/c.html")));
  EXPECT_FALSE(fs::exists(TaskFile("img/logo.gif")));
}

TEST_F(CrawlTest, ShowsTheStatusLineBeforeEveryLink) {
  site.Add("/", "<a href=\"a.html\"></a><a href=\"x.gif\"></a><a href=\"y.zip\"></a>");
  site.Add("/a.html", "no links");
  ASSERT_TRUE(Analyse("/"));
  EXPECT_EQ(frontEnd.events, (std::vector<std::string>{"status", "status", "row " + url("/x.gif"),
                                                       "status", "row " + url("/y.zip")}));
  // The last line does not yet count the last link.
  EXPECT_EQ(frontEnd.statuses.back(),
            "已采集文件:1 图片:1 FLASH:0 压缩文件:0 执行文件:0 文件其它:0");
  EXPECT_EQ(StatusLine(state.counters),
            Utf8ToGbk("已采集文件:1 图片:1 FLASH:0 压缩文件:1 执行文件:0 文件其它:0"));
}

TEST_F(CrawlTest, FollowsNothingOnAnotherHost) {
  site.Add("/", "<a href=\"http://elsewhere.invalid/a.html\"></a><img src=\"http://other/x.gif\">");
  ASSERT_TRUE(Analyse("/"));
  EXPECT_TRUE(frontEnd.rows.empty());
  EXPECT_EQ(state.counters.pages + state.counters.images + state.counters.others, 0);
  EXPECT_EQ(frontEnd.messages.size(), 1u);
}

TEST_F(CrawlTest, AFailedPageBecomesNoFileAndYieldsNoLinks) {
  site.Add("/", "<a href=\"broken.html\"></a><a href=\"gone.html\"></a>");
  site.Add("/broken.html", "<a href=\"hidden.gif\">server error page</a>", 500);
  test::WriteFile(TaskFile("broken.html"), "good old copy");
  ASSERT_TRUE(Analyse("/"));
  EXPECT_EQ(test::ReadFile(TaskFile("broken.html")), "good old copy");
  EXPECT_FALSE(fs::exists(TaskFile("gone.html")));
  EXPECT_TRUE(frontEnd.rows.empty());
}

TEST_F(CrawlTest, NeverWritesOutsideTheTaskFolder) {
  site.Add("/../../escape.html", "<a href=\"x.gif\"></a>");
  // A start address that climbs out of the task folder: fetched, never written.
  Analyse(url("/../../escape.html"));
  EXPECT_FALSE(fs::exists(dir.path() / "escape.html"));
  EXPECT_FALSE(fs::exists(dir.path() / "工程项目" / "escape.html"));

  // A start address without a host: nothing is replaced, nothing written at /etc/x.
  AppState fresh;
  test::RecordingFrontEnd freshFrontEnd{fresh};
  CrawlContext freshContext{fresh, fetcher, freshFrontEnd};
  fresh.projectRoot = (dir.path() / "工程项目").string() + "/";
  fresh.taskName = "t2";
  fresh.startUrl = (dir.path() / "outside.html").string();
  StartAnalysis(freshContext);
  EXPECT_FALSE(fs::exists(dir.path() / "outside.html"));
}

TEST_F(CrawlTest, StopDuringAPageFetchEndsTheAnalysisAfterThatFetch) {
  std::atomic<bool> slowStarted{false};
  site.onRequest = [&](const std::string& target) {
    if (target == "/slow.html") slowStarted = true;
  };
  site.Add("/", "<a href=\"slow.html\"></a><a href=\"later.html\"></a><a href=\"late.gif\"></a>");
  site.Add("/slow.html", "<img src=\"never.gif\">", 200, std::chrono::milliseconds(300));
  site.Add("/later.html", "later");
  frontEnd.onPump = [&] {
    if (slowStarted && !state.stopRequested) frontEnd.StopTask();
  };
  EXPECT_FALSE(Analyse("/"));
  EXPECT_EQ(site.requested(), (Targets{"/", "/slow.html"}));
  EXPECT_TRUE(fs::exists(TaskFile("slow.html")));  // the running fetch still completes
  EXPECT_TRUE(frontEnd.rows.empty());
  EXPECT_EQ(frontEnd.messages, (std::vector<std::string>{"分析任务已经停止！"}));
  EXPECT_EQ(frontEnd.stopTasks, 1);  // only the stop command itself
}

class DownloadTest : public CrawlTest {};

TEST_F(DownloadTest, MirrorsTheListedFilesByteForByte) {
  std::string image(70000, '\0');
  for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<char>(i * 31);
  site.Add("/",
           "<img src=\"img/a.gif\"><img src=\"deep/er/b.bmp\"><a href=\"missing.zip\"></a>"
           "<a href=\"setup.exe\"></a>");
  site.Add("/img/a.gif", image);
  site.Add("/deep/er/b.bmp", std::string("BM\0\0", 4));
  site.Add("/setup.exe", "MZ", 503);
  ASSERT_TRUE(Analyse("/"));
  const size_t rowsBefore = frontEnd.rows.size();

  ASSERT_TRUE(StartDownload(context));
  EXPECT_EQ(test::ReadFile(TaskFile("img/a.gif")), image);
  EXPECT_EQ(test::ReadFile(TaskFile("deep/er/b.bmp")), std::string("BM\0\0", 4));
  // A file that could not be fetched is not written and its row says so.
  EXPECT_FALSE(fs::exists(TaskFile("missing.zip")));
  EXPECT_FALSE(fs::exists(TaskFile("setup.exe")));
  EXPECT_EQ(frontEnd.RowsFrom(rowsBefore), (std::vector<Row>{
                                               {"下载取回", url("/img/a.gif"), "下载完毕"},
                                               {"下载取回", url("/deep/er/b.bmp"), "下载完毕"},
                                               {"下载取回", url("/missing.zip"), "下载失败"},
                                               {"下载取回", url("/setup.exe"), "下载失败"},
                                           }));
  EXPECT_EQ(state.nextRow, 8);
  EXPECT_EQ(frontEnd.messages,
            (std::vector<std::string>{"分析任务已经完成，下面开始下载数据！", "下载任务已经完成！",
                                      "工程项目已经全部完成。"}));
  // No temporary file is left behind.
  for (const auto& entry : fs::recursive_directory_iterator(TaskFile(""))) {
    EXPECT_EQ(entry.path().filename().string().find(".part"), std::string::npos) << entry.path();
  }
}

TEST_F(DownloadTest, AnEmptyListEndsAtOnce) {
  site.Add("/", "nothing to list");
  ASSERT_TRUE(Analyse("/"));
  ASSERT_TRUE(StartDownload(context));
  EXPECT_TRUE(frontEnd.rows.empty());
  EXPECT_EQ(state.nextRow, 0);
  EXPECT_EQ(frontEnd.messages.back(), "工程项目已经全部完成。");
  EXPECT_EQ(frontEnd.stopTasks, 2);
}

TEST_F(DownloadTest, StopDuringAFetchEndsTheLoopAfterThatFile) {
  std::atomic<bool> firstStarted{false};
  site.onRequest = [&](const std::string& target) {
    if (target == "/1.gif") firstStarted = true;
  };
  site.Add("/", "<img src=\"1.gif\"><img src=\"2.gif\"><img src=\"3.gif\">");
  site.Add("/1.gif", "one", 200, std::chrono::milliseconds(300));
  site.Add("/2.gif", "two");
  ASSERT_TRUE(Analyse("/"));
  const size_t rowsBefore = frontEnd.rows.size();
  frontEnd.onPump = [&] {
    if (firstStarted && !state.stopRequested) frontEnd.StopTask();
  };
  EXPECT_FALSE(StartDownload(context));
  EXPECT_EQ(test::ReadFile(TaskFile("1.gif")), "one");
  EXPECT_FALSE(fs::exists(TaskFile("2.gif")));
  EXPECT_EQ(frontEnd.RowsFrom(rowsBefore),
            (std::vector<Row>{{"下载取回", url("/1.gif"), "下载完毕"}}));
  EXPECT_EQ(frontEnd.messages.back(), "下载任务已经停止！");
}

}  // namespace
}  // namespace harvanta
