// The analysis and download stages against small sites on loopback.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>

#include "crawler/analysis.h"
#include "crawler/crawl_texts.h"
#include "crawler/download.h"
#include "crawler/fetch_page_links.h"
#include "crawler/task_record.h"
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
using Texts_ = std::vector<std::string>;

constexpr char kAnalysisDone[] = "分析任务已经完成，下面开始下载数据！";
constexpr char kStartFailed[] = "起始地址无法打开，分析任务已经停止！";

bool Finished(const StageResult& result) {
  return result.end == StageEnd::Finished && result.failed == 0;
}

class CrawlTest : public ::testing::Test {
 protected:
  void SetUp() override { site.Start(); }

  // Creates the task for a start address ("/" is the site root) and runs the analysis.
  StageResult Analyse(const std::string& start, const std::string& task = "t") {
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
  site.Add("/sub/d.php?id=3", "a page with a query");
  site.Add("/A.HTML", "not the same page as /a.html");
  site.Add("/upper.html", "the host's letter case does not matter");
  site.Add("/img/logo.gif", logo);

  // One transfer at a time: the requests follow the walk.
  state.options.connections = 1;
  ASSERT_TRUE(Finished(Analyse("/")));

  // Pages are entered depth first, each once; files are never fetched by the analysis. "../"
  // leads back to a page already entered; a query page is a page; "/A.HTML" is a page of its
  // own; the start host in capitals is the same host; another host (127.0.0.1) is skipped.
  EXPECT_EQ(site.requested(), (Targets{"/", "/a.html", "/sub/c.html", "/b.html", "/sub/d.php?id=3",
                                       "/A.HTML", "/upper.html"}));
  // The start page's src link comes first, its background link last: every
  // page reached through its href links is crawled completely in between.
  const std::vector<Row> rows = {
      {"图片文件", url("/img/logo.gif"), "分析完毕"},
      {"图片文件", url("/pic/x.JPG"), "分析完毕"},
      {"图片文件", url("/IMG/LOGO.GIF"), "分析完毕"},
      {"执行文件", url("/files/setup.exe"), "分析完毕"},
      {"压缩文件", url("/files/pack.zip"), "分析完毕"},
      {"媒体文件", url("/files/movie.swf"), "分析完毕"},
      {"未知文件", url("/files/style.css"), "分析完毕"},
      {"图片文件", url("/img/bg.jpg"), "分析完毕"},
  };
  EXPECT_EQ(frontEnd.rows, rows);
  EXPECT_EQ(state.counters.pages, 6);
  EXPECT_EQ(state.counters.images, 4);
  EXPECT_EQ(state.counters.others, 1);
  EXPECT_EQ(frontEnd.messages, Texts_{kAnalysisDone});
  EXPECT_EQ(frontEnd.stopTasks, 1);

  // Pages are saved byte for byte; the site root as index.html; the query is part of the name.
  EXPECT_EQ(test::ReadFile(TaskFile("index.html")).substr(0, 20), "<a href=\"a.html\">a</");
  EXPECT_TRUE(fs::exists(TaskFile("sub/c.html")));
  EXPECT_EQ(test::ReadFile(TaskFile("sub/d.php?id=3")), "a page with a query");
  EXPECT_EQ(test::ReadFile(TaskFile("A.HTML")), "not the same page as /a.html");
  EXPECT_FALSE(fs::exists(TaskFile("img/logo.gif")));
}

TEST_F(CrawlTest, ResolvesLinksAsABrowserDoes) {
  site.Add("/",
           "<a href=\"docs\">folder without slash</a>"
           "<a href=\"#top\"></a><a href=\"os.html#os.WEXITSTATUS\"></a><a href=\"os.html#x\"></a>"
           "<a href=\"mailto:a@b.test\"></a><a href=\"javascript:go()\"></a>"
           "<a href=\"file:///etc/passwd\"></a><a href=\"https://www.python.org/\"></a>"
           "<a href=\" index.html \"></a><a href=\"Index.html\"></a>");
  // A folder address that redirects to its slash form: its links resolve from there.
  site.AddRedirect("/docs", "/docs/");
  site.Add("/docs/",
           "<a href=\"../os.html\"></a><img src=\"img/a.gif\"><img src=\"../../top.gif\">");
  site.Add("/os.html", "os");
  site.Add("/index.html", "lower");
  site.Add("/Index.html", "upper");

  // Typed without the trailing slash.
  state.options.connections = 1;
  ASSERT_TRUE(Finished(Analyse(origin())));
  EXPECT_EQ(site.requested(),
            (Targets{"/", "/docs", "/docs/", "/os.html", "/index.html", "/Index.html"}));
  EXPECT_EQ(frontEnd.rows, (std::vector<Row>{{"图片文件", url("/docs/img/a.gif"), "分析完毕"},
                                             {"图片文件", url("/top.gif"), "分析完毕"}}));
  EXPECT_EQ(test::ReadFile(TaskFile("index.html")), "lower");
  EXPECT_EQ(test::ReadFile(TaskFile("Index.html")), "upper");
  // Nothing was made of the other schemes: only the task's own files are there.
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(TaskFile("")))
    names.push_back(fs::relative(entry.path(), TaskFile("")).string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{".harvanta-task", "Index.html", "docs", "index.html",
                                             "os.html"}));
  // The page reached through the redirect is saved under the address that named it.
  EXPECT_EQ(test::ReadFile(TaskFile("docs")).substr(0, 21), "<a href=\"../os.html\">");
}

TEST_F(CrawlTest, AStartThatCannotBeOpenedIsReportedAndEndsTheAnalysis) {
  test::LoopbackServer closed;
  closed.Start();
  const std::string refused = closed.origin() + "/";
  closed.Stop();
  site.Add("/missing-start.html", "gone", 404);
  const std::string cases[] = {
      refused,                     // nothing listens
      url("/missing-start.html"),  // an error status
      "ftp://localhost/",          // another scheme
      "",                          // no address at all
  };
  for (const std::string& start : cases) {
    frontEnd.messages.clear();
    frontEnd.stopTasks = 0;
    const StageResult result = Analyse(start);
    EXPECT_EQ(result.end, StageEnd::StartFailed) << start;
    EXPECT_EQ(frontEnd.messages, Texts_{kStartFailed}) << start;
    EXPECT_EQ(frontEnd.stopTasks, 0) << start;
  }
  EXPECT_FALSE(fs::exists(TaskFile("")));

  // A start page that arrives but cannot be written: a file stands where the task folder goes.
  site.Add("/", "<img src=\"x.gif\">");
  test::WriteFile(dir.path() / "工程项目" / "t", "not a folder");
  frontEnd.messages.clear();
  EXPECT_EQ(Analyse("/").end, StageEnd::StartFailed);
  EXPECT_EQ(frontEnd.messages, Texts_{kStartFailed});
  EXPECT_TRUE(frontEnd.rows.empty());
}

TEST_F(CrawlTest, CountsThePagesThatCouldNotBeOpenedOrWritten) {
  site.Add("/",
           "<a href=\"gone.html\"></a><a href=\"broken.html\"></a><a href=\"p3/q/r.html\"></a>"
           "<a href=\"fine.html\"></a>");
  site.Add("/broken.html", "<a href=\"hidden.gif\">server error page</a>", 500);
  site.Add("/p3/q/r.html", "<img src=\"still-found.gif\">");
  site.Add("/fine.html", "fine");
  test::WriteFile(TaskFile("p3/q"), "a file where a folder must be");
  test::WriteFile(TaskFile("broken.html"), "good old copy");

  const StageResult result = Analyse("/");
  EXPECT_EQ(result.end, StageEnd::Finished);
  EXPECT_EQ(result.failed, 3);
  EXPECT_EQ(frontEnd.messages, (Texts_{kAnalysisDone, "有 3 个页面无法打开。"}));
  EXPECT_EQ(frontEnd.stopTasks, 1);
  // A failed fetch keeps the old copy and yields no links; a page that could not be written
  // still leads on, and leaves no partial file.
  EXPECT_EQ(test::ReadFile(TaskFile("broken.html")), "good old copy");
  EXPECT_FALSE(fs::exists(TaskFile("gone.html")));
  EXPECT_EQ(frontEnd.rows,
            (std::vector<Row>{{"图片文件", url("/p3/q/still-found.gif"), "分析完毕"}}));
  EXPECT_EQ(test::ReadFile(TaskFile("fine.html")), "fine");
  for (const auto& entry : fs::recursive_directory_iterator(TaskFile("")))
    EXPECT_EQ(entry.path().filename().string().find(".part"), std::string::npos) << entry.path();
}

TEST_F(CrawlTest, StopsReadingAPageThatNeverEnds) {
  test::LoopbackServer endless;
  endless.server().Get("/", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("<a href=\"endless.html\"></a>", "text/html");
  });
  endless.server().Get("/endless.html", [](const httplib::Request&, httplib::Response& response) {
    response.set_chunked_content_provider("text/html", [](size_t, httplib::DataSink& sink) {
      static const std::string chunk(1 << 16, 'x');
      return sink.write(chunk.data(), chunk.size());
    });
  });
  endless.Start();
  const StageResult result = Analyse(endless.url("/"));
  EXPECT_EQ(result.failed, 1);
  EXPECT_FALSE(fs::exists(dir.path() / "工程项目" / "t" / "endless.html"));
}

TEST_F(CrawlTest, ShowsTheStatusLineBeforeEveryLink) {
  site.Add("/", "<a href=\"a.html\"></a><a href=\"x.gif\"></a><a href=\"y.zip\"></a>");
  site.Add("/a.html", "no links");
  ASSERT_TRUE(Finished(Analyse("/")));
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
  ASSERT_TRUE(Finished(Analyse("/")));
  EXPECT_TRUE(frontEnd.rows.empty());
  EXPECT_EQ(state.counters.pages + state.counters.images + state.counters.others, 0);
  EXPECT_EQ(frontEnd.messages, Texts_{kAnalysisDone});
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

TEST_F(CrawlTest, StopEndsTheRunningFetchAtOnce) {
  std::atomic<bool> slowStarted{false};
  site.onRequest = [&](const std::string& target) {
    if (target == "/slow.html") slowStarted = true;
  };
  site.Add("/", "<a href=\"slow.html\"></a><a href=\"later.html\"></a><a href=\"late.gif\"></a>");
  site.Add("/slow.html", "<img src=\"never.gif\">", 200, std::chrono::milliseconds(2000));
  site.Add("/later.html", "later");
  frontEnd.onPump = [&] {
    if (slowStarted && !state.stopRequested) frontEnd.StopTask();
  };
  state.options.connections = 1;
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(Analyse("/").end, StageEnd::Stopped);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1000));
  EXPECT_EQ(site.requested(), (Targets{"/", "/slow.html"}));
  EXPECT_FALSE(fs::exists(TaskFile("slow.html")));  // the running fetch ends unsaved
  EXPECT_TRUE(frontEnd.rows.empty());
  EXPECT_EQ(frontEnd.messages, (std::vector<std::string>{"分析任务已经停止！"}));
  EXPECT_EQ(frontEnd.stopTasks, 1);  // only the stop command itself
}

TEST_F(CrawlTest, StopEndsTheRunningFetchAtOnceAfterRobotsTxtWasRead) {
  // robots.txt is read with the fetcher's own request, before the walk: the stop command still
  // reaches every transfer of the walk after it.
  std::atomic<bool> slowStarted{false};
  site.onRequest = [&](const std::string& target) {
    if (target == "/slow.html") slowStarted = true;
  };
  site.Add("/robots.txt", "User-agent: *\nDisallow: /private/\n");
  site.Add("/", "<a href=\"slow.html\"></a>");
  site.Add("/slow.html", "slow", 200, std::chrono::milliseconds(2000));
  frontEnd.onPump = [&] {
    if (slowStarted && !state.stopRequested) frontEnd.StopTask();
  };
  state.options.robots = true;
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(Analyse("/").end, StageEnd::Stopped);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1000));
  EXPECT_FALSE(fs::exists(TaskFile("slow.html")));
}

TEST_F(CrawlTest, FetchingAheadChangesOnlyTheOrderOfTheRequests) {
  // A site whose walk goes deep and comes back: every page links four others.
  const int pages = 60;
  for (int i = 0; i < pages; ++i) {
    std::string body = "<img src=\"/img/" + std::to_string(i % 7) + ".gif\">";
    for (int k : {1, 7, 13, 29})
      body += "<a href=\"/p" + std::to_string((i * k + 3) % pages) + ".html\">";
    if (i % 5 == 0) body += "<a href=\"/gone" + std::to_string(i) + ".html\">";
    site.Add("/p" + std::to_string(i) + ".html", body);
  }
  site.Add("/", "<a href=\"p0.html\"></a>");

  struct Run {
    std::vector<Row> rows;
    std::vector<std::string> statuses, messages;
    std::map<std::string, std::string> files;
    std::vector<std::string> requests;
  };
  auto run = [&](int connections, const std::string& task) {
    AppState fresh;
    test::RecordingFrontEnd recorder{fresh};
    CrawlContext freshContext{fresh, fetcher, recorder};
    fresh.projectRoot = (dir.path() / "工程项目").string() + "/";
    fresh.taskName = task;
    fresh.startUrl = origin() + "/";
    fresh.options.connections = connections;
    const size_t before = site.requested().size();
    EXPECT_GT(StartAnalysis(freshContext).failed, 0);
    Run result{recorder.rows, recorder.statuses, recorder.messages, {}, {}};
    const fs::path folder = dir.path() / "工程项目" / task;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
      if (entry.is_regular_file() && entry.path().filename() != kTaskRecordName)
        result.files[fs::relative(entry.path(), folder).string()] = test::ReadFile(entry.path());
    const auto all = site.requested();
    result.requests.assign(all.begin() + static_cast<long>(before), all.end());
    return result;
  };
  const Run one = run(1, "one");
  const Run four = run(4, "four");
  EXPECT_EQ(four.rows, one.rows);
  EXPECT_EQ(four.statuses, one.statuses);
  EXPECT_EQ(four.messages, one.messages);
  EXPECT_EQ(four.files, one.files);
  // The same requests, each once, in another order.
  auto sorted = [](std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
  };
  EXPECT_EQ(sorted(four.requests), sorted(one.requests));
  EXPECT_NE(four.requests, one.requests);
}

class DownloadTest : public CrawlTest {};

TEST_F(DownloadTest, MirrorsTheListedFilesAndCountsTheFailedOnes) {
  std::string image(70000, '\0');
  for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<char>(i * 31);
  site.Add("/",
           "<img src=\"img/a.gif\"><img src=\"deep/er/b.bmp\"><a href=\"missing.zip\"></a>"
           "<a href=\"setup.exe\"></a><img src=\"gone/deeper/x.gif\"><img src=\"blocked/y.gif\">");
  site.Add("/img/a.gif", image);
  site.Add("/deep/er/b.bmp", std::string("BM\0\0", 4));
  site.Add("/setup.exe", "MZ", 503);
  site.Add("/blocked/y.gif", "arrives, but cannot be written");
  ASSERT_TRUE(Finished(Analyse("/")));
  test::WriteFile(TaskFile("blocked"), "a file where a folder must be");
  const size_t rowsBefore = frontEnd.rows.size();

  const StageResult result = StartDownload(context);
  EXPECT_EQ(result.end, StageEnd::Finished);
  EXPECT_EQ(result.failed, 4);
  EXPECT_EQ(test::ReadFile(TaskFile("img/a.gif")), image);
  EXPECT_EQ(test::ReadFile(TaskFile("deep/er/b.bmp")), std::string("BM\0\0", 4));
  // A file that could not be fetched or written is not there, nor are folders made for it,
  // and its row says so.
  EXPECT_FALSE(fs::exists(TaskFile("missing.zip")));
  EXPECT_FALSE(fs::exists(TaskFile("setup.exe")));
  EXPECT_FALSE(fs::exists(TaskFile("gone")));
  EXPECT_EQ(frontEnd.RowsFrom(rowsBefore), (std::vector<Row>{
                                               {"下载取回", url("/img/a.gif"), "下载完毕"},
                                               {"下载取回", url("/deep/er/b.bmp"), "下载完毕"},
                                               {"下载取回", url("/gone/deeper/x.gif"), "下载失败"},
                                               {"下载取回", url("/blocked/y.gif"), "下载失败"},
                                               {"下载取回", url("/missing.zip"), "下载失败"},
                                               {"下载取回", url("/setup.exe"), "下载失败"},
                                           }));
  EXPECT_EQ(state.nextRow, 12);
  EXPECT_EQ(frontEnd.messages, (Texts_{kAnalysisDone, "下载任务已经完成！", "有 4 个文件下载失败。",
                                       "工程项目已经全部完成。"}));
  // No temporary file is left behind.
  for (const auto& entry : fs::recursive_directory_iterator(TaskFile(""))) {
    EXPECT_EQ(entry.path().filename().string().find(".part"), std::string::npos) << entry.path();
  }
}

TEST_F(DownloadTest, AnEmptyListEndsAtOnce) {
  site.Add("/", "nothing to list");
  ASSERT_TRUE(Finished(Analyse("/")));
  ASSERT_TRUE(Finished(StartDownload(context)));
  EXPECT_TRUE(frontEnd.rows.empty());
  EXPECT_EQ(state.nextRow, 0);
  EXPECT_EQ(frontEnd.messages.back(), "工程项目已经全部完成。");
  EXPECT_EQ(frontEnd.stopTasks, 2);
}

TEST_F(DownloadTest, StopEndsEveryRunningFileAtOnceAndLeavesNoPartOfThem) {
  std::atomic<int> slowStarted{0};
  site.onRequest = [&](const std::string& target) {
    if (target.rfind("/slow", 0) == 0) ++slowStarted;
  };
  site.Add("/",
           "<img src=\"fast.gif\"><img src=\"slow1.gif\"><img src=\"slow2.gif\">"
           "<img src=\"slow3.gif\"><img src=\"slow4.gif\"><img src=\"slow5.gif\">");
  site.Add("/fast.gif", "fast");
  for (const char* slow : {"/slow1.gif", "/slow2.gif", "/slow3.gif", "/slow4.gif", "/slow5.gif"})
    site.Add(slow, std::string(1000, 'x'), 200, std::chrono::milliseconds(3000));
  ASSERT_TRUE(Finished(Analyse("/")));
  const size_t rowsBefore = frontEnd.rows.size();
  // Stop once the fast file is in and four slow ones are being answered on the four slots.
  std::chrono::steady_clock::time_point stoppedAt;
  frontEnd.onPump = [&] {
    if (slowStarted == 4 && fs::exists(TaskFile("fast.gif")) && !state.stopRequested) {
      stoppedAt = std::chrono::steady_clock::now();
      frontEnd.StopTask();
    }
  };
  EXPECT_EQ(StartDownload(context).end, StageEnd::Stopped);
  EXPECT_LT(std::chrono::steady_clock::now() - stoppedAt, std::chrono::milliseconds(500));
  EXPECT_EQ(test::ReadFile(TaskFile("fast.gif")), "fast");
  for (const char* name : {"slow1.gif", "slow2.gif", "slow3.gif", "slow4.gif", "slow5.gif"})
    EXPECT_FALSE(fs::exists(TaskFile(name))) << name;
  // While the slow files waited, the slot of the fast one went on with the next file; the file
  // that never started got no row.
  EXPECT_EQ(frontEnd.RowsFrom(rowsBefore), (std::vector<Row>{
                                               {"下载取回", url("/fast.gif"), "下载完毕"},
                                               {"下载取回", url("/slow1.gif"), "下载失败"},
                                               {"下载取回", url("/slow2.gif"), "下载失败"},
                                               {"下载取回", url("/slow3.gif"), "下载失败"},
                                               {"下载取回", url("/slow4.gif"), "下载失败"},
                                           }));
  EXPECT_EQ(frontEnd.messages.back(), "下载任务已经停止！");
  for (const auto& entry : fs::recursive_directory_iterator(TaskFile("")))
    EXPECT_EQ(entry.path().filename().string().find(".part"), std::string::npos) << entry.path();
}

}  // namespace
}  // namespace harvanta

namespace harvanta {
namespace {

class TaskOptionsTest : public CrawlTest {};

TEST_F(TaskOptionsTest, RobotsTxtKeepsTheCrawlOutOfWhatItForbids) {
  site.Add("/robots.txt", "User-agent: *\nDisallow: /private/\nDisallow: /*.zip$\n");
  site.Add("/",
           "<a href=\"private/p.html\"></a><a href=\"open.html\"></a><a href=\"x.zip\"></a>"
           "<img src=\"private/i.gif\"><img src=\"i.gif\">");
  site.Add("/open.html", "open");
  state.options.robots = true;
  ASSERT_TRUE(Finished(Analyse("/")));
  const auto requested = site.requested();
  EXPECT_EQ(std::count(requested.begin(), requested.end(), "/private/p.html"), 0);
  EXPECT_EQ(std::count(requested.begin(), requested.end(), "/open.html"), 1);
  EXPECT_EQ(frontEnd.rows, (std::vector<Row>{{"图片文件", url("/i.gif"), "分析完毕"}}));

  // A robots.txt that cannot be had because the server fails keeps the crawl to the start page,
  // which the user asked for.
  site.Add("/robots.txt", "busy", 503);
  frontEnd.rows.clear();
  const size_t before = site.requested().size();
  Analyse("/", "t2");
  EXPECT_EQ(site.requested().size(), before + 2);  // robots.txt and "/"
  EXPECT_TRUE(frontEnd.rows.empty());
}

TEST_F(TaskOptionsTest, RobotsTxtHoldsForPagesFetchedAhead) {
  // While the walk is still in a.html, b.html and the links it holds are fetched ahead on the
  // free slots: the forbidden page among them is no more fetched than by the walk itself.
  site.Add("/robots.txt", "User-agent: *\nDisallow: /private/\n");
  site.Add("/", "<a href=\"a.html\"></a><a href=\"b.html\"></a>");
  site.Add("/a.html", "a", 200, std::chrono::milliseconds(300));  // b.html is in by then
  site.Add("/b.html", "<a href=\"private/d.html\"></a><a href=\"c.html\"></a>");
  site.Add("/c.html", "c");
  site.Add("/private/d.html", "d");
  state.options.robots = true;
  state.options.connections = 4;
  ASSERT_TRUE(Finished(Analyse("/")));
  const auto requested = site.requested();
  EXPECT_EQ(std::count(requested.begin(), requested.end(), "/private/d.html"), 0);
  EXPECT_EQ(std::count(requested.begin(), requested.end(), "/c.html"), 1);
}

TEST_F(TaskOptionsTest, FilesOverTheSizeLimitAreSkippedNotFailed) {
  site.Add("/", "<img src=\"small.gif\"><img src=\"big.gif\">");
  site.Add("/small.gif", std::string(1000, 's'));
  site.Add("/big.gif", std::string(5000, 'b'));
  state.options.filter.maxKilobytes = 2;
  ASSERT_TRUE(Finished(Analyse("/")));
  const size_t rowsBefore = frontEnd.rows.size();
  const StageResult result = StartDownload(context);
  EXPECT_EQ(result.end, StageEnd::Finished);
  EXPECT_EQ(result.failed, 0);
  EXPECT_EQ(frontEnd.RowsFrom(rowsBefore), (std::vector<Row>{
                                               {"下载取回", url("/small.gif"), "下载完毕"},
                                               {"下载取回", url("/big.gif"), "已跳过"},
                                           }));
  EXPECT_FALSE(fs::exists(TaskFile("big.gif")));
  EXPECT_EQ(test::ReadFile(TaskFile("small.gif")), std::string(1000, 's'));
}

}  // namespace
}  // namespace harvanta
