// A task taken up again through harvanta: continued after the program was killed in the middle of
// a large file, and brought up to date after the site changed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

#include "crawler/task_record.h"
#include "tests/cli/run_harvanta.h"
#include "tests/http/raw_http_server.h"
#include "tests/support/temp_dir.h"

namespace harvanta {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::RawHttpServer;
using test::RawReply;
using test::RawRequest;

// The value of a request's header line, or "" when it has none.
std::string HeaderOf(const RawRequest& request, const std::string& name) {
  for (const std::string& line : request.headerLines) {
    if (line.size() > name.size() && strncasecmp(line.c_str(), name.c_str(), name.size()) == 0 &&
        line[name.size()] == ':') {
      size_t value = line.find_first_not_of(' ', name.size() + 1);
      return value == std::string::npos ? std::string() : line.substr(value);
    }
  }
  return {};
}

std::string PathOf(const RawRequest& request) {
  const size_t first = request.requestLine.find(' ');
  return request.requestLine.substr(first + 1, request.requestLine.rfind(' ') - first - 1);
}

// A site whose files carry an ETag that changes with their content; conditional and ranged
// requests are answered as a web server answers them. Every request is logged.
class VersionedSite {
 public:
  VersionedSite() : server_([this](const RawRequest& request) { return Answer(request); }) {}

  void Set(const std::string& path, std::string body) {
    std::lock_guard lock(mutex_);
    files_[path] = std::move(body);
  }
  std::string Get(const std::string& path) const {
    std::lock_guard lock(mutex_);
    return files_.at(path);
  }
  void Remove(const std::string& path) {
    std::lock_guard lock(mutex_);
    files_.erase(path);
  }
  // The first request of `path` that asks for the whole file gets only its first `bytes`, then
  // the connection stays silent.
  void CutFirstAnswer(const std::string& path, size_t bytes) {
    std::lock_guard lock(mutex_);
    cut_[path] = bytes;
  }
  void Start() { server_.Start(); }
  std::string url(const std::string& path) const { return server_.url(path); }
  std::vector<RawRequest> Requests() const { return server_.Requests(); }

  static std::string ETagOf(const std::string& body) {
    return "\"" + std::to_string(std::hash<std::string>()(body)) + "\"";
  }

 private:
  RawReply Answer(const RawRequest& request) {
    std::lock_guard lock(mutex_);
    const std::string path = PathOf(request);
    auto it = files_.find(path);
    if (it == files_.end()) return RawHttpServer::Reply(404, "gone");
    const std::string& body = it->second;
    const std::string etag = ETagOf(body);
    const std::string tag = "ETag: " + etag + "\r\n";
    if (HeaderOf(request, "If-None-Match") == etag) {
      RawReply reply;
      reply.bytes = "HTTP/1.1 304 Not Modified\r\n" + tag + "\r\n";
      return reply;
    }
    const std::string range = HeaderOf(request, "Range");
    const std::string ifRange = HeaderOf(request, "If-Range");
    if (range.rfind("bytes=", 0) == 0 && (ifRange.empty() || ifRange == etag)) {
      const size_t from = std::stoul(range.substr(6));
      if (from >= body.size()) return RawHttpServer::Reply(416, "", tag);
      return RawHttpServer::Reply(206, body.substr(from),
                                  tag + "Content-Range: bytes " + std::to_string(from) + "-" +
                                      std::to_string(body.size() - 1) + "/" +
                                      std::to_string(body.size()) + "\r\n");
    }
    if (auto cut = cut_.find(path); cut != cut_.end()) {
      RawReply reply;
      reply.bytes = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" +
                    tag + "\r\n" + body.substr(0, cut->second);
      reply.hang = true;
      cut_.erase(cut);
      return reply;
    }
    return RawHttpServer::Reply(200, body, tag);
  }

  mutable std::mutex mutex_;
  std::map<std::string, std::string> files_;
  std::map<std::string, size_t> cut_;
  RawHttpServer server_;
};

// Waits until `done` holds, at most `limit`.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

class TaskAgainTest : public ::testing::Test {
 protected:
  fs::path TaskFolder() const { return dir.path() / "root" / "t"; }
  test::TempDir dir;
  VersionedSite site;
};

TEST_F(TaskAgainTest, ContinueAfterAKillFetchesOnlyTheRestOfTheCutFile) {
  const std::string big = test::RandomBytes(3 << 20, 5);
  site.Set("/", "<img src=\"a.gif\"><img src=\"b.gif\"><a href=\"big.bin\"></a>");
  site.Set("/a.gif", "GIF a");
  site.Set("/b.gif", "GIF b");
  site.Set("/big.bin", big);
  site.CutFirstAnswer("/big.bin", 1 << 20);
  site.Start();

  const fs::path partial = TaskFolder() / ".big.bin.partial";
  const std::string etag = VersionedSite::ETagOf(big);
  const test::ProgramRun killed = test::RunHarvanta(
      {"copy", site.url("/"), "--task", "t", "--root", (dir.path() / "root").string()}, dir.path(),
      [&](pid_t pid) {
        // Killed once the first megabyte is on disk and the record knows which file it is.
        const bool cut = WaitFor([&] {
          std::error_code ec;
          return fs::file_size(partial, ec) == (1u << 20) && !ec &&
                 test::ReadFile(TaskFolder() / kTaskRecordName).find(etag) != std::string::npos;
        });
        EXPECT_TRUE(cut);
        kill(pid, SIGKILL);
      });
  EXPECT_EQ(killed.exitStatus, 128 + SIGKILL);
  EXPECT_EQ(test::ReadFile(TaskFolder() / "a.gif"), "GIF a");
  EXPECT_FALSE(fs::exists(TaskFolder() / "big.bin"));
  const size_t before = site.Requests().size();

  const test::ProgramRun run = test::RunHarvanta({"continue", TaskFolder().string()}, dir.path());
  EXPECT_EQ(run.exitStatus, 0) << run.out << run.err;
  EXPECT_EQ(test::ReadFile(TaskFolder() / "big.bin"), big);
  EXPECT_EQ(test::ReadFile(TaskFolder() / "b.gif"), "GIF b");
  EXPECT_FALSE(fs::exists(partial));
  // Only the cut file was asked for again, and only for its rest, if it is still the same file.
  const auto requests = site.Requests();
  ASSERT_EQ(requests.size(), before + 1);
  const RawRequest& again = requests.back();
  EXPECT_EQ(PathOf(again), "/big.bin");
  EXPECT_EQ(HeaderOf(again, "Range"), "bytes=1048576-");
  EXPECT_EQ(HeaderOf(again, "If-Range"), etag);
  EXPECT_NE(run.out.find("ROW\t下载取回\t" + site.url("/big.bin") + "\t下载完毕"),
            std::string::npos)
      << run.out;
}

TEST_F(TaskAgainTest, UpdateKeepsWhatIsUnchangedAndNeverLosesACopy) {
  site.Set("/", "<a href=\"p.html\"></a><img src=\"a.gif\"><img src=\"b.gif\"><img src=\"c.gif\">");
  site.Set("/p.html", "<img src=\"a.gif\">");
  site.Set("/a.gif", "GIF a");
  site.Set("/b.gif", "GIF b, first");
  site.Set("/c.gif", "GIF c");
  site.Start();
  const test::ProgramRun copy = test::RunHarvanta(
      {"copy", site.url("/"), "--task", "t", "--root", (dir.path() / "root").string()}, dir.path());
  ASSERT_EQ(copy.exitStatus, 0) << copy.out << copy.err;

  struct stat a {
  }, index{};
  ASSERT_EQ(stat((TaskFolder() / "a.gif").c_str(), &a), 0);
  ASSERT_EQ(stat((TaskFolder() / "index.html").c_str(), &index), 0);
  std::this_thread::sleep_for(20ms);  // a rewrite would show in the times

  // The site changes: b.gif changes, c.gif vanishes, p.html now shows a new d.gif.
  site.Set("/b.gif", "GIF b, second");
  site.Remove("/c.gif");
  site.Set("/p.html", "<img src=\"a.gif\"><img src=\"d.gif\">");
  site.Set("/d.gif", "GIF d");
  const size_t before = site.Requests().size();

  const test::ProgramRun run = test::RunHarvanta({"update", TaskFolder().string()}, dir.path());
  EXPECT_EQ(run.exitStatus, 1) << run.out << run.err;  // c.gif failed
  EXPECT_NE(run.out.find("MESSAGE\t更新结果：新增 1 个，已更改 2 个，未改变 2 个，失败 1 个。"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(test::ReadFile(TaskFolder() / "b.gif"), "GIF b, second");
  EXPECT_EQ(test::ReadFile(TaskFolder() / "c.gif"), "GIF c");  // the old copy stays
  EXPECT_EQ(test::ReadFile(TaskFolder() / "d.gif"), "GIF d");
  EXPECT_EQ(test::ReadFile(TaskFolder() / "p.html"), "<img src=\"a.gif\"><img src=\"d.gif\">");
  // Unchanged files were answered 304 and not touched at all.
  for (const auto& [name, before] : {std::pair{"a.gif", a}, std::pair{"index.html", index}}) {
    struct stat now {};
    ASSERT_EQ(stat((TaskFolder() / name).c_str(), &now), 0);
    EXPECT_EQ(now.st_ino, before.st_ino) << name;
    EXPECT_EQ(now.st_mtim.tv_sec, before.st_mtim.tv_sec) << name;
    EXPECT_EQ(now.st_mtim.tv_nsec, before.st_mtim.tv_nsec) << name;
  }
  const auto requests = site.Requests();
  std::map<std::string, std::string> conditional;
  for (size_t i = before; i < requests.size(); ++i)
    conditional[PathOf(requests[i])] = HeaderOf(requests[i], "If-None-Match");
  EXPECT_EQ(conditional["/a.gif"], VersionedSite::ETagOf("GIF a"));
  EXPECT_EQ(conditional["/b.gif"], VersionedSite::ETagOf("GIF b, first"));
  EXPECT_EQ(conditional["/d.gif"], "");  // new: nothing to compare with

  // What was unchanged keeps its validators: a second update asks on the same condition again.
  const size_t beforeSecond = site.Requests().size();
  const test::ProgramRun again = test::RunHarvanta({"update", TaskFolder().string()}, dir.path());
  EXPECT_NE(again.out.find("MESSAGE\t更新结果：新增 0 个，已更改 0 个，未改变 5 个，失败 1 个。"),
            std::string::npos)
      << again.out;
  const auto second = site.Requests();
  conditional.clear();
  for (size_t i = beforeSecond; i < second.size(); ++i)
    conditional[PathOf(second[i])] = HeaderOf(second[i], "If-None-Match");
  EXPECT_EQ(conditional["/"], VersionedSite::ETagOf(site.Get("/")));
  EXPECT_EQ(conditional["/a.gif"], VersionedSite::ETagOf("GIF a"));
  EXPECT_EQ(conditional["/p.html"], VersionedSite::ETagOf(site.Get("/p.html")));
}

TEST_F(TaskAgainTest, ATaskFolderWithoutARecordIsRefused) {
  fs::create_directories(TaskFolder());
  const test::ProgramRun run = test::RunHarvanta({"continue", TaskFolder().string()}, dir.path());
  EXPECT_EQ(run.exitStatus, 2);
  EXPECT_NE(run.err.find("holds no task"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace harvanta
