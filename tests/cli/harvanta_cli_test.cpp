// The harvanta program itself, run as a child process against loopback sites.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include "tests/cli/run_harvanta.h"
#include "tests/crawler/site_server.h"
#include "tests/support/temp_dir.h"

namespace harvanta {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using test::ProgramRun;
using test::RunHarvanta;

class HarvantaCli : public ::testing::Test {
 protected:
  void SetUp() override { site.Start(); }
  std::string url(const std::string& target) {
    return "http://127.0.0.1:" + std::to_string(site.port()) + target;
  }
  test::TempDir dir;
  test::SiteServer site;
};

TEST_F(HarvantaCli, CopyMirrorsTheSiteAndPrintsEveryRowMessageAndStatus) {
  site.Add("/", "<img src=\"a.gif\"><a href=\"p.html\"></a><a href=\"gone.zip\"></a>");
  site.Add("/p.html", "<img src=\"/img/b.jpg\">");
  site.Add("/a.gif", std::string("GIF\0\1", 5));
  site.Add("/img/b.jpg", "jpeg bytes");
  const std::string host = "127.0.0.1:" + std::to_string(site.port());

  const ProgramRun run = RunHarvanta({"copy", url("/")}, dir.path());
  EXPECT_EQ(run.exitStatus, 1) << run.err;  // one file failed
  const std::string status = "已采集文件:1 图片:2 FLASH:0 压缩文件:0 执行文件:0 文件其它:0";
  EXPECT_EQ(run.lines(), (Lines{
                             "ROW\t静态任务\t" + url("/") + "\t等待开始",
                             "ROW\t图片文件\t" + url("/a.gif") + "\t分析完毕",
                             "ROW\t图片文件\t" + url("/img/b.jpg") + "\t分析完毕",
                             "ROW\t压缩文件\t" + url("/gone.zip") + "\t分析完毕",
                             "MESSAGE\t分析任务已经完成，下面开始下载数据！",
                             "STATUS\t" + status,
                             "ROW\t下载取回\t" + url("/a.gif") + "\t下载完毕",
                             "ROW\t下载取回\t" + url("/img/b.jpg") + "\t下载完毕",
                             "ROW\t下载取回\t" + url("/gone.zip") + "\t下载完毕",
                             "STATE\t6\t下载失败",
                             "MESSAGE\t下载任务已经完成！",
                             "MESSAGE\t有 1 个文件下载失败。",
                             "MESSAGE\t工程项目已经全部完成。",
                             "STATUS\t" + status,
                         }));
  // Default root ./工程项目/ and default task name: the start host.
  const fs::path task = dir.path() / "工程项目" / host;
  EXPECT_EQ(test::ReadFile(task / "a.gif"), std::string("GIF\0\1", 5));
  EXPECT_EQ(test::ReadFile(task / "img" / "b.jpg"), "jpeg bytes");
  EXPECT_EQ(test::ReadFile(task / "p.html"), "<img src=\"/img/b.jpg\">");
  EXPECT_TRUE(fs::exists(task / "index.html"));
  EXPECT_FALSE(fs::exists(task / "gone.zip"));
}

TEST_F(HarvantaCli, CopiesARealisticSiteAndTellsWhatFailed) {
  site.Add("/",
           "<img src=\"docs/../img/logo.gif\"><img src=\"nofile.gif\">"
           "<a href=\"docs/a.html#frag\"></a><a href=\"mailto:x@y.test\"></a>"
           "<a href=\"javascript:go()\"></a><a href=\"https://elsewhere.invalid/\"></a>"
           "<a href=\"Page.html\"></a><a href=\"page.html\"></a><a href=\"missing.html\"></a>"
           "<a href=\"tab\there.zip\"></a><a href=\"line\nbreak.zip\"></a>");
  site.Add("/docs/a.html", "<img src=\"../img/pic.jpg\"><a href=\"../#top\">home</a>");
  site.Add("/Page.html", "upper");
  site.Add("/page.html", "lower");
  site.Add("/img/logo.gif", "logo");
  site.Add("/img/pic.jpg", "pic");
  site.Add("/tab%09here.zip", "tab");
  const std::string origin = url("");  // typed without the trailing slash

  // One connection: the requests follow the walk.
  const ProgramRun run =
      RunHarvanta({"copy", origin, "--task", "t", "--connections", "1"}, dir.path());
  EXPECT_EQ(run.exitStatus, 1) << run.err;
  const std::string status = "已采集文件:4 图片:3 FLASH:0 压缩文件:1 执行文件:0 文件其它:0";
  EXPECT_EQ(run.lines(), (Lines{
                             "ROW\t静态任务\t" + origin + "\t等待开始",
                             "ROW\t图片文件\t" + url("/img/logo.gif") + "\t分析完毕",
                             "ROW\t图片文件\t" + url("/nofile.gif") + "\t分析完毕",
                             "ROW\t图片文件\t" + url("/img/pic.jpg") + "\t分析完毕",
                             "ROW\t压缩文件\t" + url("/tab\\there.zip") + "\t分析完毕",
                             "ROW\t压缩文件\t" + url("/line\\nbreak.zip") + "\t分析完毕",
                             "MESSAGE\t分析任务已经完成，下面开始下载数据！",
                             "MESSAGE\t有 1 个页面无法打开。",
                             "STATUS\t" + status,
                             "ROW\t下载取回\t" + url("/img/logo.gif") + "\t下载完毕",
                             "ROW\t下载取回\t" + url("/nofile.gif") + "\t下载完毕",
                             "STATE\t7\t下载失败",
                             "ROW\t下载取回\t" + url("/img/pic.jpg") + "\t下载完毕",
                             "ROW\t下载取回\t" + url("/tab\\there.zip") + "\t下载完毕",
                             "ROW\t下载取回\t" + url("/line\\nbreak.zip") + "\t下载完毕",
                             "STATE\t10\t下载失败",
                             "MESSAGE\t下载任务已经完成！",
                             "MESSAGE\t有 2 个文件下载失败。",
                             "MESSAGE\t工程项目已经全部完成。",
                             "STATUS\t" + status,
                         }));
  // Each page requested once, no fragment and no other scheme sent.
  Lines requested = site.requested();
  Lines pages(requested.begin(), requested.begin() + 5);
  EXPECT_EQ(pages, (Lines{"/", "/docs/a.html", "/Page.html", "/page.html", "/missing.html"}));
  for (const auto& target : requested) EXPECT_EQ(target.find('#'), std::string::npos) << target;
  std::sort(requested.begin(), requested.end());
  EXPECT_EQ(std::adjacent_find(requested.begin(), requested.end()), requested.end());

  const fs::path task = dir.path() / "工程项目" / "t";
  EXPECT_EQ(test::ReadFile(task / "Page.html"), "upper");
  EXPECT_EQ(test::ReadFile(task / "page.html"), "lower");
  EXPECT_EQ(test::ReadFile(task / "img" / "logo.gif"), "logo");
  EXPECT_EQ(test::ReadFile(task / "img" / "pic.jpg"), "pic");
  EXPECT_EQ(test::ReadFile(task / "tab\there.zip"), "tab");
  EXPECT_TRUE(fs::exists(task / "docs" / "a.html"));
  EXPECT_FALSE(fs::exists(task / "nofile.gif"));
  EXPECT_FALSE(fs::exists(task / "line\nbreak.zip"));
  EXPECT_FALSE(fs::exists(task / "missing.html"));
  EXPECT_FALSE(fs::exists(dir.path() / "工程项目" / "t" / "https:"));
}

TEST_F(HarvantaCli, OneConnectionOrFourGiveTheSameOutputAndFiles) {
  // Pages with files of many sizes, some slow and some failing, so that transfers end out of
  // order when they run side by side.
  std::string home;
  for (int page = 0; page < 6; ++page) {
    std::string body;
    for (int file = 0; file < 8; ++file) {
      const int n = page * 8 + file;
      const std::string name = "/f/" + std::to_string(n) + (n % 3 ? ".gif" : ".zip");
      body += "<img src=\"" + name + "\">";
      if (n % 7 == 3) continue;  // not on the server: fails
      site.Add(name, test::RandomBytes(static_cast<size_t>(100 + 7919 * (n % 5)), n), 200,
               std::chrono::milliseconds(n % 4 == 0 ? 60 : 0));
    }
    body += "<a href=\"/p" + std::to_string(page + 1) + ".html\"></a>";
    site.Add("/p" + std::to_string(page) + ".html", body);
    home += "<a href=\"p" + std::to_string(page) + ".html\"></a>";
  }
  site.Add("/", home);

  auto copy = [&](const std::string& connections) {
    const std::string task = "n" + connections;
    ProgramRun run =
        RunHarvanta({"copy", url("/"), "--task", task, "--connections", connections}, dir.path());
    std::map<std::string, std::string> files;
    const fs::path folder = dir.path() / "工程项目" / task;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
      if (entry.is_regular_file() && entry.path().filename() != ".harvanta-task")
        files[fs::relative(entry.path(), folder).string()] = test::ReadFile(entry.path());
    return std::make_pair(run, files);
  };
  const auto [one, oneFiles] = copy("1");
  const auto [four, fourFiles] = copy("4");
  EXPECT_EQ(one.exitStatus, 1);
  EXPECT_EQ(four.exitStatus, 1);
  EXPECT_EQ(four.out, one.out);
  EXPECT_EQ(fourFiles, oneFiles);
  EXPECT_EQ(oneFiles.size(), 6u + 1 + 48 - 7);  // pages, the start page, the files there
}

TEST_F(HarvantaCli, ABusyServerIsAskedAgainOnceAfterItsRetryAfter) {
  std::atomic<int> asked{0};
  test::LoopbackServer busy;
  busy.server().Get("/", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("<img src=\"a.gif\"><img src=\"b.gif\"><img src=\"c.gif\">", "text/html");
  });
  busy.server().Get("/a.gif", [&](const httplib::Request&, httplib::Response& res) {
    if (asked++ == 0) {  // busy the first time only
      res.status = 503;
      res.set_header("Retry-After", "1");
      return;
    }
    res.set_content("a", "image/gif");
  });
  busy.server().Get("/b.gif", [](const httplib::Request&, httplib::Response& res) {
    res.status = 429;  // busy for good
    res.set_header("Retry-After", "0");
  });
  busy.server().Get("/c.gif", [](const httplib::Request&, httplib::Response& res) {
    res.status = 503;  // asks for too long a pause: not waited for
    res.set_header("Retry-After", "3600");
  });
  busy.Start();
  const auto started = std::chrono::steady_clock::now();
  const ProgramRun run = RunHarvanta({"copy", busy.url("/"), "--task", "b"}, dir.path());
  const auto took = std::chrono::steady_clock::now() - started;
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(asked, 2);
  EXPECT_GE(took, std::chrono::milliseconds(1000));
  EXPECT_LT(took, std::chrono::milliseconds(5000));
  EXPECT_EQ(test::ReadFile(dir.path() / "工程项目" / "b" / "a.gif"), "a");
  EXPECT_NE(run.out.find("MESSAGE\t有 2 个文件下载失败。"), std::string::npos) << run.out;
}

TEST_F(HarvantaCli, WaitPausesBetweenRequests) {
  std::mutex mutex;
  std::vector<std::chrono::steady_clock::time_point> times;
  site.onRequest = [&](const std::string&) {
    std::lock_guard lock(mutex);
    times.push_back(std::chrono::steady_clock::now());
  };
  site.Add("/", "<img src=\"a.gif\"><img src=\"b.gif\"><a href=\"p.html\"></a>");
  site.Add("/p.html", "page");
  site.Add("/a.gif", "a");
  site.Add("/b.gif", "b");
  const ProgramRun run = RunHarvanta(
      {"copy", url("/"), "--task", "w", "--connections", "1", "--wait", "0.25"}, dir.path());
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  ASSERT_EQ(times.size(), 4u);
  for (size_t i = 1; i < times.size(); ++i)
    EXPECT_GE(times[i] - times[i - 1], std::chrono::milliseconds(240)) << i;
}

TEST_F(HarvantaCli, AStartThatCannotBeOpenedExitsWith4) {
  site.Add("/gone.html", "not here", 404);
  test::LoopbackServer closed;
  closed.Start();
  const std::string refused = closed.url("/");
  closed.Stop();
  for (const std::string& start :
       {refused, url("/gone.html"), std::string("ftp://127.0.0.1/"), std::string("/etc/passwd")}) {
    const ProgramRun run = RunHarvanta({"copy", start}, dir.path());
    EXPECT_EQ(run.exitStatus, 4) << start;
    EXPECT_EQ(run.lines(), (Lines{"ROW\t静态任务\t" + start + "\t等待开始",
                                  "MESSAGE\t起始地址无法打开，分析任务已经停止！", "STATUS\t"}))
        << start;
  }
  EXPECT_FALSE(fs::exists(dir.path() / "工程项目"));
}

TEST_F(HarvantaCli, AnalyzeOnlyListsAndHonoursTaskAndRoot) {
  site.Add("/", "<img src=\"a.gif\">");
  const ProgramRun run =
      RunHarvanta({"analyze", url("/"), "--task", "名字", "--root", "out/root"}, dir.path());
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.lines().size(), 4u);
  EXPECT_EQ(run.lines().back().rfind("STATUS\t", 0), 0u);
  EXPECT_TRUE(fs::exists(dir.path() / "out" / "root" / "名字" / "index.html"));
  EXPECT_FALSE(fs::exists(dir.path() / "out" / "root" / "名字" / "a.gif"));
}

TEST_F(HarvantaCli, CtrlCStopsTheRunningFetchAndExitsWith130) {
  std::atomic<bool> slowStarted{false};
  site.onRequest = [&](const std::string& target) {
    if (target == "/slow.html") slowStarted = true;
  };
  site.Add("/", "<a href=\"slow.html\"></a><a href=\"next.html\"></a>");
  site.Add("/slow.html", "<img src=\"x.gif\">", 200, std::chrono::milliseconds(3000));
  const auto started = std::chrono::steady_clock::now();
  const ProgramRun run = RunHarvanta({"copy", url("/"), "--task", "t"}, dir.path(), [&](pid_t pid) {
    while (!slowStarted) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    kill(pid, SIGINT);
  });
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(2500));
  EXPECT_EQ(run.exitStatus, 130);
  const Lines lines = run.lines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "MESSAGE\t分析任务已经停止！");
  EXPECT_FALSE(fs::exists(dir.path() / "工程项目" / "t" / "slow.html"));
  for (const auto& line : lines) EXPECT_EQ(line.find("下载取回"), std::string::npos);
}

TEST_F(HarvantaCli, BadArgumentsGiveUsageAndStatus2) {
  const Lines cases[] = {
      {},
      {"fetch", url("/")},
      {"copy"},
      {"copy", url("/"), "--task"},
      {"copy", url("/"), "--task", "../up"},
      {"copy", url("/"), "--task", "a/b"},
      {"copy", url("/"), "--root", ""},
      {"copy", url("/"), url("/x")},
      {"copy", url("/"), "--depth", "3"},
      {"copy", url("/"), "--connections", "0"},
      {"copy", url("/"), "--connections", "17"},
      {"copy", url("/"), "--connections", "four"},
      {"copy", url("/"), "--wait", "-1"},
      {"copy", url("/"), "--wait", "1e3"},
      {"copy", url("/"), "--wait"},
      {"copy", url("/"), "--requisite-hosts", "cdn.example.com"},
      {"copy", url("/"), "--complete", "--requisite-hosts", "http://cdn.example.com/"},
      {"copy", url("/"), "--complete", "--requisite-hosts", "cdn.example.com:99999"},
      {"copy", url("/"), "--complete", "--requisite-hosts"},
      {"copy", url("/"), "--max-size", "-1"},
      {"copy", url("/"), "--max-size", "lots"},
      {"copy", url("/"), "--max-size", "99999999999"},
      {"copy", url("/"), "--max-size"},
      {"copy", url("/"), "--only", "pictures"},
      {"copy", url("/"), "--only"},
      {"copy", url("/"), "--accept"},
      {"copy", url("/"), "--complete=no"},
      {"copy", url("/"), "--robots=yes"},
      {"copy", url("/"), "--user"},
      {"copy", url("/"), "--user", "a:b"},
      {"copy", url("/"), "--password", "pw"},
      {"copy", url("/"), "--user", "u", "--password"},
      {"copy", url("/"), "--cookies", "missing-cookies.txt"},
      {"copy", url("/"), "--cookies", "."},
      {"copy", url("/"), "--cookies"},
  };
  for (const auto& args : cases) {
    const ProgramRun run = RunHarvanta(args, dir.path());
    EXPECT_EQ(run.exitStatus, 2) << testing::PrintToString(args);
    EXPECT_NE(run.err.find("Usage: harvanta"), std::string::npos) << testing::PrintToString(args);
    EXPECT_EQ(run.out, "");
  }
  EXPECT_TRUE(site.requested().empty());
  EXPECT_FALSE(fs::exists(dir.path() / "工程项目"));
}

TEST_F(HarvantaCli, HelpExplainsEveryOption) {
  const ProgramRun run = RunHarvanta({"--help"}, dir.path());
  EXPECT_EQ(run.exitStatus, 0);
  for (const char* word : {"copy",
                           "analyze",
                           "--task",
                           "--root",
                           "--help",
                           "130",
                           "Exit status",
                           "\\t",
                           "--complete",
                           "--requisite-hosts",
                           "--max-size",
                           "--accept",
                           "--only text|media|all",
                           "--user",
                           "--password",
                           "HARVANTA_PASSWORD",
                           "--cookies",
                           "cookies.txt",
                           "--robots",
                           "--connections",
                           "--wait",
                           "[filters]"}) {
    EXPECT_NE(run.out.find(word), std::string::npos) << word;
  }
}

// Every file below `folder`.
std::vector<fs::path> FilesBelow(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) files.push_back(entry.path());
  return files;
}

std::string CommandLineOf(pid_t pid) {
  std::string text = test::ReadFile("/proc/" + std::to_string(pid) + "/cmdline");
  std::replace(text.begin(), text.end(), '\0', ' ');
  return text;
}

TEST_F(HarvantaCli, ThePasswordIsNeverPrintedShownInTheProcessListOrWritten) {
  const std::string password = "Zq7-never-shown-8Wx";
  std::atomic<bool> slowStarted{false};
  site.onRequest = [&](const std::string& target) {
    if (target == "/slow.html") slowStarted = true;
  };
  site.Add("/", "<a href=\"slow.html\"></a><img src=\"a.gif\">");
  site.Add("/slow.html", "slow", 200, std::chrono::milliseconds(300));
  site.Add("/a.gif", "gif");
  test::WriteFile(dir / "cookies.txt", "# Netscape HTTP Cookie File\n");

  // A whole copy with the password on the command line, then from the environment.
  const struct {
    Lines args;
    Lines environment;
  } runs[] = {
      {{"copy", url("/"), "--task", "given", "--complete", "--user", "admin", "--password",
        password, "--cookies", "cookies.txt"},
       {}},
      {{"copy", url("/"), "--task", "inline", "--user=admin", "--password=" + password}, {}},
      {{"copy", url("/"), "--task", "env", "--user", "admin"}, {"HARVANTA_PASSWORD=" + password}},
  };
  for (const auto& r : runs) {
    SCOPED_TRACE(testing::PrintToString(r.args));
    slowStarted = false;
    std::string commandLine;
    const ProgramRun run = RunHarvanta(
        r.args, dir.path(),
        [&](pid_t pid) {
          // Once the analysis runs, the arguments have been read.
          while (!slowStarted) std::this_thread::sleep_for(std::chrono::milliseconds(5));
          commandLine = CommandLineOf(pid);
        },
        r.environment);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_NE(commandLine.find("admin"), std::string::npos) << commandLine;
    EXPECT_EQ(commandLine.find(password), std::string::npos) << commandLine;
    EXPECT_EQ(run.out.find(password), std::string::npos);
    EXPECT_EQ(run.err.find(password), std::string::npos);
  }
  ASSERT_TRUE(fs::exists(dir / "工程项目" / "env" / "a.gif"));
  for (const fs::path& file : FilesBelow(dir.path()))
    EXPECT_EQ(test::ReadFile(file).find(password), std::string::npos) << file;

  // Command lines that are refused: the message and the usage never show it.
  const Lines refused[] = {
      {"copy", url("/"), "--password", password},
      {"copy", "--user", "u", "--password", password},
      {"copy", url("/"), "--user", "u", "--password", password, "--wait", password},
      {"copy", url("/"), "--user", "u", "--password=" + password, "--max-size", password + "0"},
      {"copy", url("/"), "--user", "u", "--password", password, "--only", password},
      {"copy", url("/"), "--user", "u", "--password", password, "--cookies", password},
      {"copy", url("/"), "--user", "u", "--password=" + password, "--" + password},
      {"copy", url("/"), "--user", "u", "--password=" + password, "--task", "a/" + password},
      {"copy", url("/"), "--connections", "--password=" + password},
  };
  for (const Lines& args : refused) {
    const ProgramRun run = RunHarvanta(args, dir.path());
    EXPECT_EQ(run.exitStatus, 2) << testing::PrintToString(args);
    EXPECT_NE(run.err.find("Usage: harvanta"), std::string::npos);
    EXPECT_EQ(run.err.find(password), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find(password), std::string::npos) << run.out;
  }
}

}  // namespace
}  // namespace harvanta
