// harvanta copy --complete against a site on loopback with style sheets, srcset, a CDN on a second
// port, a folder behind a login and a page behind a cookie; the copy is then opened from disk in
// headless Chromium, which must load every page, image and style sheet without a failure and
// without a request to the network.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/cli/run_harvanta.h"
#include "tests/support/loopback_server.h"
#include "tests/support/temp_dir.h"

namespace harvanta {
namespace {

namespace fs = std::filesystem;

constexpr char kPassword[] = "s3cr3t-Passw0rd";
const std::string kGif(
    "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00!\xf9\x04\x01\x00"
    "\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02D\x01\x00;",
    43);

void Serve(test::LoopbackServer& server, const std::string& path, const std::string& body,
           const std::string& type) {
  server.server().Get(path, [body, type](const httplib::Request&, httplib::Response& res) {
    res.set_content(body, type);
  });
}

// Runs a command and gives what it printed; the exit status goes to `status`.
std::string Output(const std::string& command, int& status) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  status = pclose(pipe);
  return out;
}

TEST(OfflineCopy, OpensFromDiskWithNothingBroken) {
  test::LoopbackServer cdn;
  Serve(cdn, "/cdn.css", ".x{background:url(cdn.gif)}", "text/css");
  Serve(cdn, "/cdn.gif", kGif, "image/gif");
  Serve(cdn, "/lib.js", "var fromCdn = 1;", "application/javascript");
  Serve(cdn, "/page.html", "<p>a page of the CDN: never copied</p>", "text/html");
  cdn.Start();
  const std::string cdnHost = "127.0.0.1:" + std::to_string(cdn.port());

  test::LoopbackServer site;
  Serve(site, "/",
        "<html><head><link rel=\"stylesheet\" href=\"css/site.css\">"
        "<link rel=stylesheet href='http://" +
            cdnHost +
            "/cdn.css'>"
            "<script src='http://" +
            cdnHost +
            "/lib.js'></script></head><body>"
            "<img src=\"img/a.gif\" srcset=\"img/a.gif 1x, img/a2.gif 2x\">"
            "<a href=docs>docs</a> <a href='list.php?id=3'>list</a>"
            "<a href=\"private/secret.html\">private</a> <a href=\"members.html\">members</a>"
            "<a href=\"http://" +
            cdnHost +
            "/page.html\">cdn page</a>"
            "<div style=\"background:url(img/bg.gif)\">x</div></body></html>",
        "text/html");
  Serve(site, "/css/site.css", "@import url(\"more.css\"); body{background:url('../img/body.gif')}",
        "text/css");
  Serve(site, "/css/more.css", "p{background:url(../img/p.gif)}", "text/css");
  Serve(site, "/docs", "<p>docs</p><img src=\"img/d.gif\">", "text/html");
  Serve(site, "/list.php", "<p>list</p><img src=\"img/l.gif\">", "text/html");
  for (const char* image : {"a", "a2", "bg", "body", "p", "d", "l", "s", "m"})
    Serve(site, std::string("/img/") + image + ".gif", kGif, "image/gif");
  // A folder behind a login, a page behind a cookie.
  site.server().Get(
      "/private/secret.html", [](const httplib::Request& req, httplib::Response& res) {
        // "u:" + kPassword in Base64.
        if (req.get_header_value("Authorization") != "Basic dTpzM2NyM3QtUGFzc3cwcmQ=") {
          res.status = 401;
          res.set_header("WWW-Authenticate", "Basic realm=\"private\"");
          return;
        }
        res.set_content("<p>secret</p><img src=\"../img/s.gif\">", "text/html");
      });
  site.server().Get("/members.html", [](const httplib::Request& req, httplib::Response& res) {
    if (req.get_header_value("Cookie").find("session=ok") == std::string::npos) {
      res.status = 403;
      return;
    }
    res.set_content("<p>members</p><img src=\"img/m.gif\">", "text/html");
  });
  site.Start();

  test::TempDir dir;
  test::WriteFile(dir.path() / "cookies.txt",
                  "# Netscape HTTP Cookie File\n127.0.0.1\tFALSE\t/\tFALSE\t0\tsession\tok\n");
  const fs::path root = dir.path() / "root";
  const test::ProgramRun run =
      test::RunHarvanta({"copy", site.url("/"), "--task", "t", "--root", root.string(),
                         "--complete", "--requisite-hosts", cdnHost, "--user", "u", "--cookies",
                         (dir.path() / "cookies.txt").string()},
                        dir.path(), {}, {std::string("HARVANTA_PASSWORD=") + kPassword});
  ASSERT_EQ(run.exitStatus, 0) << run.out << run.err;

  const fs::path copy = root / "t";
  for (const std::string& name : std::vector<std::string>{
           "index.html", "css/site.css", "css/more.css", "docs.html", "list.php?id=3.html",
           "private/secret.html", "members.html", "img/a.gif", "img/a2.gif", "img/bg.gif",
           "img/body.gif", "img/p.gif", "img/d.gif", "img/l.gif", "img/s.gif", "img/m.gif",
           cdnHost + "/cdn.css", cdnHost + "/cdn.gif", cdnHost + "/lib.js"}) {
    EXPECT_TRUE(fs::is_regular_file(copy / name)) << name;
  }
  EXPECT_FALSE(fs::exists(copy / cdnHost / "page.html"));
  // A link to what was not copied leads to the web.
  EXPECT_NE(test::ReadFile(copy / "index.html").find("href=\"http://" + cdnHost + "/page.html\""),
            std::string::npos);

  // The password is nowhere: not in the copy, the task record or the output.
  EXPECT_EQ(run.out.find(kPassword), std::string::npos);
  EXPECT_EQ(run.err.find(kPassword), std::string::npos);
  for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
    if (entry.is_regular_file()) {
      EXPECT_EQ(test::ReadFile(entry.path()).find(kPassword), std::string::npos) << entry.path();
    }
  }

  // Every page of the copy opened from disk.
  std::string pages;
  for (const auto& entry : fs::recursive_directory_iterator(copy)) {
    if (entry.path().extension() == ".html") pages += " '" + entry.path().string() + "'";
  }
  int status = -1;
  const std::string report = Output(
      std::string("python3 ") + HARVANTA_SOURCE_DIR + "/tests/tools/offline_check.py" + pages,
      status);
  EXPECT_EQ(status, 0) << report;
  EXPECT_NE(report.find("\"pages\": 5"), std::string::npos) << report;
  EXPECT_NE(report.find("\"failed\": []"), std::string::npos) << report;
  EXPECT_NE(report.find("\"network\": []"), std::string::npos) << report;
}

}  // namespace
}  // namespace harvanta
