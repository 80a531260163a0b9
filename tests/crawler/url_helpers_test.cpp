#include "crawler/url_helpers.h"

#include <gtest/gtest.h>

namespace harvanta {
namespace {

struct TextCase {
  std::string in;
  std::string out;
};

TEST(HostPart, RemovesTheSchemeInAnyCaseAndKeepsTheHostsCase) {
  const TextCase cases[] = {
      {"http://H/a/b.html", "H"},
      {"http://H:8080/x", "H:8080"},
      {"H/x", "H"},
      {"HTTP://Ab.Cd/x", "Ab.Cd"},
      {"http://ab.com", "ab.com"},
      {"", ""},
      {"/etc/x", ""},
      {"https://h/x", "https:"},
      {"x/http://h/y", "x"},
  };
  for (const auto& c : cases) EXPECT_EQ(HostPart(c.in), c.out) << c.in;
}

TEST(BaseDirectory, CutsAfterTheLastSlashOnlyWhenTheLastSegmentHasADot) {
  const TextCase cases[] = {
      {"http://H/dir/page.html", "http://H/dir/"},
      {"http://H/dir/", "http://H/dir/"},
      {"http://H/dir", "http://H/dir"},
      {"http://ab.com", "http://"},
      {"http://localhost", "http://localhost"},
      {"page.html", ""},
      {"page", "page"},
  };
  for (const auto& c : cases) EXPECT_EQ(BaseDirectory(c.in), c.out) << c.in;
}

TEST(LocalPathFor, PutsThePathAndQueryOfTheSiteBelowTheTaskFolder) {
  AppState state;
  state.startHost = "h.com:8080";
  state.projectFolder = "/app/工程项目/t/";
  const TextCase cases[] = {
      {"http://h.com:8080/img/a.gif", "/app/工程项目/t/img/a.gif"},
      {"https://h.com:8080/img/a.gif", "/app/工程项目/t/img/a.gif"},
      {"http://h.com:8080/", "/app/工程项目/t/"},
      {"http://h.com:8080/a.php?id=3&h.com:8080=1", "/app/工程项目/t/a.php?id=3&h.com:8080=1"},
      {"http://h.com:8080/Index.html", "/app/工程项目/t/Index.html"},
      {"http://h.com/a.gif", ""},
      {"http://other.org/a.gif", ""},
      {"ftp://h.com:8080/a.gif", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(LocalPathFor(state, c.in), c.out) << c.in;

  // An empty start host has no site.
  state.startHost = "";
  EXPECT_EQ(LocalPathFor(state, "http:///etc/x"), "");
}

TEST(DirectoryOf, KeepsTheTrailingSeparator) {
  EXPECT_EQ(DirectoryOf("/a/b/c.gif"), "/a/b/");
  EXPECT_EQ(DirectoryOf("/a/b/"), "/a/b/");
  EXPECT_EQ(DirectoryOf("c.gif"), "");
}

TEST(ExtensionOf, TakesEverythingAfterTheFirstDotOfTheLastSegment) {
  const TextCase cases[] = {
      {"/img/Photo.JPG", "JPG"},
      {"/a.tar.gz", "tar.gz"},
      {"/index.php?id=3", "php"},
      {"/list.php?file=a.gif", "php"},
      {"/a.html#top", "html"},
      {"/news/", ""},
      {"/news", ""},
      {"http://ab.com", "com"},
      {"\\dir.x\\file", ""},
      {"/v1.2/file", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ExtensionOf(c.in), c.out) << c.in;
}

TEST(ClassifyLink, ClassifiesByLowerCasedExtension) {
  const std::pair<const char*, FileKind> cases[] = {
      {"/a/B.HTML", FileKind::Page},      {"/a/", FileKind::Page},
      {"/a/news", FileKind::Page},        {"/x.asp", FileKind::Page},
      {"/x.php", FileKind::Page},         {"/x.htm", FileKind::Page},
      {"/a/logo.png", FileKind::Other},   {"/a/p.jpeg", FileKind::Other},
      {"/x.css", FileKind::Other},        {"/page.php?id=3", FileKind::Page},
      {"/a.html#top", FileKind::Page},    {"/get?f=a.gif", FileKind::Page},
      {"http://ab.com", FileKind::Other}, {"/a/b.JPG", FileKind::Image},
      {"/b.bmp", FileKind::Image},        {"/c.gif", FileKind::Image},
      {"/a/movie.swf", FileKind::Media},  {"/d.zip", FileKind::Archive},
      {"/d.RAR", FileKind::Archive},      {"/setup.EXE", FileKind::Executable},
      {"/run.cmd", FileKind::Executable}, {"/run.bat", FileKind::Executable},
  };
  for (const auto& [address, kind] : cases) EXPECT_EQ(ClassifyLink(address), kind) << address;
}

TEST(Membership, ComparesAddressesByteForByteWhateverTheirScheme) {
  AppState state;
  EXPECT_FALSE(IsListedFile(state, "http://h/x.gif"));
  state.fileList.Append("http://h/x.gif");
  state.visitedPages.Append("https://h/Index.html");
  EXPECT_TRUE(IsListedFile(state, "http://h/x.gif"));
  EXPECT_TRUE(IsListedFile(state, "https://h/x.gif"));
  EXPECT_FALSE(IsListedFile(state, "http://h/X.GIF"));
  EXPECT_FALSE(IsListedFile(state, "http://h/x.gif/"));
  EXPECT_TRUE(IsVisitedPage(state, "http://h/Index.html"));
  EXPECT_FALSE(IsVisitedPage(state, "http://h/index.html"));
  EXPECT_FALSE(IsVisitedPage(state, "http://h/x.gif"));
}

}  // namespace
}  // namespace harvanta
