// The pieces of a complete copy: what a link is to the crawl, where the copy keeps it, the order
// the walk takes a page's links in, and how a saved page's links are written.
#include <gtest/gtest.h>

#include "crawler/copy_links.h"
#include "crawler/crawl_scope.h"
#include "crawler/page_scan.h"
#include "crawler/url_helpers.h"
#include "tests/support/temp_dir.h"

namespace harvanta {
namespace {

namespace fs = std::filesystem;

// A complete copy of http://h.test/ with two requisite hosts, below `folder`.
void MakeCompleteTask(AppState& state, const std::string& folder) {
  state.options.complete = true;
  state.options.requisiteHosts = {"cdn.test", "fonts.test:8443"};
  state.requisiteAuthorities = RequisiteAuthorities(state.options.requisiteHosts);
  state.startUrl = "http://h.test/";
  state.startHost = "h.test";
  state.projectRoot = folder + "/";
  state.taskName = "t";
  state.projectFolder = folder + "/t/";
}

TEST(CompleteCopy, RolesOfAddresses) {
  AppState state;
  MakeCompleteTask(state, "/copies");
  state.options.filter.patterns = {"*.gif", "*.css", "*.woff2", "*.js"};
  const std::pair<const char*, LinkRole> cases[] = {
      {"http://h.test/a.html", LinkRole::Page},
      {"https://h.test/list.php?id=3", LinkRole::Page},
      {"http://h.test/s/site.css", LinkRole::StyleSheet},
      {"http://h.test/i/a.gif", LinkRole::File},
      {"http://h.test/i/a.png", LinkRole::Skip},  // left out by the patterns
      {"http://cdn.test/lib.js", LinkRole::File},
      {"http://cdn.test/theme.css", LinkRole::StyleSheet},
      {"http://cdn.test/page.html", LinkRole::Skip},  // never a requisite host's pages
      {"http://cdn.test/pic.png", LinkRole::Skip},    // a requisite, but left out by the patterns
      {"http://fonts.test:8443/f.woff2", LinkRole::File},
      {"http://fonts.test/f.woff2", LinkRole::Skip},  // another port
      {"http://elsewhere.test/a.gif", LinkRole::Skip},
  };
  for (const auto& [address, role] : cases) EXPECT_EQ(RoleOf(state, address), role) << address;

  // The literal copy knows no requisite hosts and lists style sheets as files.
  state.options.complete = false;
  EXPECT_EQ(RoleOf(state, "http://cdn.test/lib.js"), LinkRole::Skip);
  EXPECT_EQ(RoleOf(state, "http://h.test/s/site.css"), LinkRole::File);
}

TEST(CompleteCopy, FiltersByKindAndPattern) {
  FileFilter filter;
  const std::tuple<FileFilter::Only, std::vector<std::string>, const char*, bool> cases[] = {
      {FileFilter::Only::All, {}, "http://h/x.exe", true},
      {FileFilter::Only::Text, {}, "http://h/s.CSS", true},
      {FileFilter::Only::Text, {}, "http://h/p.jpg", false},
      {FileFilter::Only::Media, {}, "http://h/p.JPEG?x=1", true},
      {FileFilter::Only::Media, {}, "http://h/movie.mp4", true},
      {FileFilter::Only::Media, {}, "http://h/s.css", false},
      {FileFilter::Only::All, {"*.jpg", "*.png"}, "http://h/d/A.PNG", true},
      {FileFilter::Only::All, {"*.jpg", "*.png"}, "http://h/d/a.png.zip", false},
      {FileFilter::Only::All, {"a?c.*"}, "http://h/abc.gif", true},
      {FileFilter::Only::All, {"a?c.*"}, "http://h/abbc.gif", false},
  };
  for (const auto& [only, patterns, address, passes] : cases) {
    filter.only = only;
    filter.patterns = patterns;
    EXPECT_EQ(PassesFilter(filter, address), passes) << address;
  }
}

TEST(CompleteCopy, WhereTheCopyKeepsAnAddress) {
  AppState state;
  MakeCompleteTask(state, "/copies");
  const std::pair<const char*, const char*> cases[] = {
      {"http://h.test/", "/copies/t/"},
      {"http://h.test/a.html", "/copies/t/a.html"},
      {"http://h.test/docs", "/copies/t/docs.html"},
      {"http://h.test/list.php?id=3", "/copies/t/list.php?id=3.html"},
      {"http://h.test/B.HTM", "/copies/t/B.HTM"},
      {"http://h.test/s/site.css", "/copies/t/s/site.css"},
      {"http://h.test/i/a.gif", "/copies/t/i/a.gif"},
      {"http://cdn.test/lib/x.js", "/copies/t/cdn.test/lib/x.js"},
      {"http://fonts.test:8443/f.woff2", "/copies/t/fonts.test:8443/f.woff2"},
      {"http://elsewhere.test/a.gif", ""},
  };
  for (const auto& [address, path] : cases)
    EXPECT_EQ(LocalPathFor(state, address), path) << address;
}

TEST(CompleteCopy, TheLiteralLinksComeFirstThenTheOthersAgainstTheBase) {
  AppState state;
  MakeCompleteTask(state, "/copies");
  const std::string page =
      "<html><head><base href=\"/base/\"><link rel=stylesheet href='s.css'>"
      "<style>body{background:url(bg.png)}</style></head>"
      "<body><img src=\"a.gif\" srcset=\"b.gif 1x, c.gif 2x\"><a href=x.html>x</a>"
      "<a href=\"#top\"></a><a href=\"mailto:a@b.test\"></a></body></html>";
  EXPECT_EQ(LinksOfPage(state, page, "http://h.test/dir/p.html", "text/html"),
            (std::vector<std::string>{"http://h.test/base/a.gif", "http://h.test/base/s.css",
                                      "http://h.test/base/bg.png", "http://h.test/base/b.gif",
                                      "http://h.test/base/c.gif", "http://h.test/base/x.html"}));
  // A style sheet is read for its url() and @import, against its own address.
  EXPECT_EQ(LinksOfPage(state, "@import 'more.css'; p{background:url(\"../i/p.gif\")}",
                        "http://cdn.test/css/theme.css", "text/css; charset=utf-8"),
            (std::vector<std::string>{"http://cdn.test/css/more.css", "http://cdn.test/i/p.gif"}));
  // Not a complete copy: the three double-quoted openers only; <base> is just another href.
  state.options.complete = false;
  EXPECT_EQ(LinksOfPage(state, page, "http://h.test/dir/p.html", "text/html"),
            (std::vector<std::string>{"http://h.test/dir/a.gif", "http://h.test/base/"}));
}

TEST(CompleteCopy, SavedLinksLeadToTheCopyOrToTheWeb) {
  test::TempDir dir;
  AppState state;
  MakeCompleteTask(state, dir.path().string());
  const std::string page =
      "<base href=\"http://h.test/\">\xD6\xD0<a href=\"list.php?id=3#r\">l</a>"
      "<img src='i/a b.gif'><a href=other.html>o</a><a href=\"http://elsewhere.test/x\">e</a>"
      "<script src=\"http://cdn.test/lib/x.js\"></script><a href=\"mailto:a@b.test\">m</a>"
      "<div style=\"background:url('i/bg.png')\"></div>";
  const fs::path file = dir.path() / "t" / "dir" / "p.html";
  const ScannedPage scanned = ScanPage(state, page, "http://h.test/dir/p.html", "text/html");
  EXPECT_EQ(TextForCopy(state, page, scanned, file),
            "<base href=\"\">\xD6\xD0<a href=\"../list.php%3Fid=3.html#r\">l</a>"
            "<img src='../i/a%20b.gif'><a href=\"../other.html\">o</a>"
            "<a href=\"http://elsewhere.test/x\">e</a>"
            "<script src=\"../cdn.test/lib/x.js\"></script><a href=\"mailto:a@b.test\">m</a>"
            "<div style=\"background:url('../i/bg.png')\"></div>");
}

TEST(CompleteCopy, GoingOverTheCopyAgainFollowsWhatArrived) {
  test::TempDir dir;
  AppState state;
  MakeCompleteTask(state, dir.path().string());
  const fs::path folder = dir.path() / "t";
  // A saved page whose links were written before the files arrived: one arrived, one did not;
  // a link written to the web now has its file in the copy.
  test::WriteFile(folder / "p.html",
                  "<img src=\"i/here.gif\"><img src=\"i/gone.gif\">"
                  "<img src=\"http://h.test/i/late.gif\"><a href=\"list.php%3Fid=3.html\">l</a>");
  test::WriteFile(folder / "i" / "here.gif", "gif");
  test::WriteFile(folder / "i" / "late.gif", "gif");
  TaskRecord record;
  EntryRecord page;
  page.address = "http://h.test/p.html";
  page.state = EntryState::Done;
  record.AddPage(page);
  FitCopyForDisk(state, record);
  EXPECT_EQ(test::ReadFile(folder / "p.html"),
            "<img src=\"i/here.gif\"><img src=\"http://h.test/i/gone.gif\">"
            "<img src=\"i/late.gif\"><a href=\"http://h.test/list.php?id=3\">l</a>");
}

}  // namespace
}  // namespace harvanta
