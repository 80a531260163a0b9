#include "http/request_target.h"

#include <gtest/gtest.h>

namespace harvanta {
namespace {

TEST(EscapeRequestTarget, EscapesOnlyWhatARequestLineCannotCarry) {
  struct Case {
    std::string path;
    std::string sent;
  } cases[] = {
      {"/a/./b/../c?x=1&y=%2F", "/a/./b/../c?x=1&y=%2F"},
      {"/p#top", "/p%23top"},
      {"/a b", "/a%20b"},
      {"/\xD6\xD0\xCE\xC4.html", "/%D6%D0%CE%C4.html"},
      {std::string("/\x00\x1F\x7F", 4), "/%00%1F%7F"},
      {"/!$&'()*+,;=:@~[]|{}^`\"<>\\", "/!$&'()*+,;=:@~[]|{}^`\"<>\\"},
      {"/%", "/%"},
  };
  for (const Case& c : cases) EXPECT_EQ(EscapeRequestTarget(c.path), c.sent) << c.path;
}

TEST(ResolveLocation, ResolvesReferencesAgainstTheRequest) {
  const FetchTarget base{false, "h.test", 8080, "/a/b/c.html?q=1#frag"};
  struct Case {
    const char* location;
    bool secure;
    const char* host;
    int port;
    const char* path;
  } cases[] = {
      {"d.html", false, "h.test", 8080, "/a/b/d.html"},
      {"../d", false, "h.test", 8080, "/a/d"},
      {"../../../../d", false, "h.test", 8080, "/d"},
      {"./", false, "h.test", 8080, "/a/b/"},
      {"/x/./y/../z?k=v#f", false, "h.test", 8080, "/x/z?k=v"},
      {"?only=query", false, "h.test", 8080, "/a/b/c.html?only=query"},
      {"#frag2", false, "h.test", 8080, "/a/b/c.html?q=1"},
      {"//Other.Test/p", false, "other.test", 80, "/p"},
      {"http://Other.Test", false, "other.test", 80, "/"},
      {"HTTP://user:pw@other.test:81/p?x", false, "other.test", 81, "/p?x"},
      {"https://secure.test/s", true, "secure.test", 443, "/s"},
      {"https://secure.test:8443", true, "secure.test", 8443, "/"},
      {"  /spaced  ", false, "h.test", 8080, "/spaced"},
      {"/a b", false, "h.test", 8080, "/a b"},  // escaped when sent
  };
  for (const Case& c : cases) {
    std::optional<FetchTarget> target = ResolveLocation(base, c.location);
    ASSERT_TRUE(target.has_value()) << c.location;
    EXPECT_EQ(target->secure, c.secure) << c.location;
    EXPECT_EQ(target->host, c.host) << c.location;
    EXPECT_EQ(target->port, c.port) << c.location;
    EXPECT_EQ(target->path, c.path) << c.location;
  }
}

TEST(ResolveLocation, RefusesOtherSchemesAndBrokenAuthorities) {
  const FetchTarget base{true, "h.test", 443, "/"};
  for (const char* location :
       {"", "   ", "ftp://h.test/x", "file:///etc/passwd", "javascript:alert(1)", "mailto:a@b",
        "http:relative", "http://", "http://h.test:0/", "http://h.test:99999/", "http://h.test:8x/",
        "http://bad host/", "http://[::1]/"}) {
    EXPECT_FALSE(ResolveLocation(base, location).has_value()) << location;
  }
  // A reference without a scheme keeps the request's https.
  EXPECT_TRUE(ResolveLocation(base, "//cdn.test/x")->secure);
}

TEST(AbsoluteRequestTarget, LeavesOutTheDefaultPort) {
  EXPECT_EQ(AbsoluteRequestTarget({false, "h.test", 80, "/a b#c"}), "http://h.test/a%20b%23c");
  EXPECT_EQ(AbsoluteRequestTarget({false, "h.test", 8080, "/"}), "http://h.test:8080/");
  EXPECT_EQ(AbsoluteRequestTarget({true, "h.test", 443, "/"}), "https://h.test/");
}

}  // namespace
}  // namespace harvanta
