#include "crawler/site_address.h"

#include <gtest/gtest.h>

#include <optional>

namespace harvanta {
namespace {

struct LinkCase {
  const char* base;
  const char* link;
  std::optional<std::string> address;  // nothing: the link is skipped
};

const std::nullopt_t kSkipped = std::nullopt;

// RFC 3986 section 5.4 against its base "http://a/b/c/d;p?q", as the crawl reads links: the
// fragment is cut first, so "#s" and "" name the page itself and are skipped, and a scheme
// other than http or https is skipped.
constexpr char kRfcBase[] = "http://a/b/c/d;p?q";
const LinkCase kRfcCases[] = {
    // 5.4.1, normal examples
    {kRfcBase, "g:h", kSkipped},
    {kRfcBase, "g", "http://a/b/c/g"},
    {kRfcBase, "./g", "http://a/b/c/g"},
    {kRfcBase, "g/", "http://a/b/c/g/"},
    {kRfcBase, "/g", "http://a/g"},
    {kRfcBase, "//g", "http://g/"},
    {kRfcBase, "?y", "http://a/b/c/d;p?y"},
    {kRfcBase, "g?y", "http://a/b/c/g?y"},
    {kRfcBase, "#s", kSkipped},
    {kRfcBase, "g#s", "http://a/b/c/g"},
    {kRfcBase, "g?y#s", "http://a/b/c/g?y"},
    {kRfcBase, ";x", "http://a/b/c/;x"},
    {kRfcBase, "g;x", "http://a/b/c/g;x"},
    {kRfcBase, "g;x?y#s", "http://a/b/c/g;x?y"},
    {kRfcBase, "", kSkipped},
    {kRfcBase, ".", "http://a/b/c/"},
    {kRfcBase, "./", "http://a/b/c/"},
    {kRfcBase, "..", "http://a/b/"},
    {kRfcBase, "../", "http://a/b/"},
    {kRfcBase, "../g", "http://a/b/g"},
    {kRfcBase, "../..", "http://a/"},
    {kRfcBase, "../../", "http://a/"},
    {kRfcBase, "../../g", "http://a/g"},
    // 5.4.2, abnormal examples
    {kRfcBase, "../../../g", "http://a/g"},
    {kRfcBase, "../../../../g", "http://a/g"},
    {kRfcBase, "/./g", "http://a/g"},
    {kRfcBase, "/../g", "http://a/g"},
    {kRfcBase, "g.", "http://a/b/c/g."},
    {kRfcBase, ".g", "http://a/b/c/.g"},
    {kRfcBase, "g..", "http://a/b/c/g.."},
    {kRfcBase, "..g", "http://a/b/c/..g"},
    {kRfcBase, "./../g", "http://a/b/g"},
    {kRfcBase, "./g/.", "http://a/b/c/g/"},
    {kRfcBase, "g/./h", "http://a/b/c/g/h"},
    {kRfcBase, "g/../h", "http://a/b/c/h"},
    {kRfcBase, "g;x=1/./y", "http://a/b/c/g;x=1/y"},
    {kRfcBase, "g;x=1/../y", "http://a/b/c/y"},
    {kRfcBase, "g?y/./x", "http://a/b/c/g?y/./x"},
    {kRfcBase, "g?y/../x", "http://a/b/c/g?y/../x"},
    {kRfcBase, "g#s/./x", "http://a/b/c/g"},
    {kRfcBase, "g#s/../x", "http://a/b/c/g"},
    {kRfcBase, "http:g", kSkipped},  // strict: a scheme without a host names nothing to fetch
};

const LinkCase kCrawlCases[] = {
    // Fragments are never sent; blanks at the ends are not part of the link.
    {"http://h/os.html", "#os.WEXITSTATUS", kSkipped},
    {"http://h/os.html", "  \t\r\n\f ", kSkipped},
    {"http://h/os.html", " #top ", kSkipped},
    {"http://h/d/os.html", "\n  path.html#x \t", "http://h/d/path.html"},
    // Other schemes are skipped, http and https kept in any letter case.
    {"http://h/", "mailto:a@b.test", kSkipped},
    {"http://h/", "javascript:go()", kSkipped},
    {"http://h/", "file:///etc/passwd", kSkipped},
    {"http://h/", "ftp://h/x.zip", kSkipped},
    {"http://h/", "data:image/gif;base64,R0lG", kSkipped},
    {"http://h/", "tel:+100", kSkipped},
    {"http://h/distutils/", "https://www.python.org/", "https://www.python.org/"},
    {"http://h/", "HTTPS://H.Test:443/A", "https://h.test/A"},
    {"http://h/", "Http://h:80", "http://h/"},
    // Normalised: host and scheme lower case, default port gone, escapes and path case kept.
    {"http://h/", "http://H:8080/Index.html?Q=%7E#x", "http://h:8080/Index.html?Q=%7E"},
    {"https://h/a/", "//cdn.test/x.js", "https://cdn.test/x.js"},
    {"https://h:8443/a/b", "c", "https://h:8443/a/c"},
    {"http://h/", "http://user:secret@h/x", "http://h/x"},
    {"http://h/", "http://h:/x", "http://h/x"},
    // A folder address without its trailing slash resolves as RFC 3986 says.
    {"http://h/dir", "a.html", "http://h/a.html"},
    {"http://h/", "list.php?id=3", "http://h/list.php?id=3"},
    // No usable host or port: skipped.
    {"http://h/", "http://h:99999/", kSkipped},
    {"http://h/", "http://h:8x/", kSkipped},
    {"http://h/", "http://bad host/", kSkipped},
    {"http://h/", "http:///x", kSkipped},
};

TEST(ResolveLink, FollowsRfc3986AndTheCrawlRules) {
  for (const LinkCase& c : kRfcCases)
    EXPECT_EQ(ResolveLink(c.base, c.link), c.address) << c.base << " + " << c.link;
  for (const LinkCase& c : kCrawlCases)
    EXPECT_EQ(ResolveLink(c.base, c.link), c.address) << c.base << " + [" << c.link << "]";
}

TEST(NormalizeStartAddress, TrimsAddsTheSchemeAndNormalises) {
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"http://host", "http://host/"},
      {"  HTTP://Host.Test  ", "http://host.test/"},
      {"host.test/docs", "http://host.test/docs"},
      {"localhost:8080/x", "http://localhost:8080/x"},
      {"https://h:443", "https://h/"},
      {"http://h/a/../b/./c", "http://h/b/c"},
      {"http://h/#top", "http://h/"},
      {"ftp://h/", kSkipped},
      {"mailto:a@b", kSkipped},
      {"", kSkipped},
      {"http://", kSkipped},
  };
  for (const auto& [typed, address] : cases)
    EXPECT_EQ(NormalizeStartAddress(typed), address) << "[" << typed << "]";
}

TEST(SiteAddress, APasswordInAnAddressIsNeverShown) {
  const std::pair<const char*, const char*> cases[] = {
      {"http://user:secret@h.test/x", "http://user:***@h.test/x"},
      {"https://u:p@ss@h.test:8080", "https://u:***@h.test:8080"},
      {"http://user@h.test/a:b@c", "http://user@h.test/a:b@c"},
      {"http://h.test/?u=a:b@c", "http://h.test/?u=a:b@c"},
      {"h.test/x", "h.test/x"},
  };
  for (const auto& [address, shown] : cases) EXPECT_EQ(WithoutPassword(address), shown) << address;
}

TEST(SiteAddress, SiteIsHostAndPortUnderEitherScheme) {
  EXPECT_TRUE(IsOnSite("http://h/x", "h"));
  EXPECT_TRUE(IsOnSite("https://h/x", "h"));
  EXPECT_FALSE(IsOnSite("http://h:81/x", "h"));
  EXPECT_FALSE(IsOnSite("http://sub.h/x", "h"));
  EXPECT_FALSE(IsOnSite("http://h.evil/x", "h"));
  EXPECT_FALSE(IsOnSite("ftp://h/x", "h"));
  EXPECT_FALSE(IsOnSite("http://h/x", ""));
  EXPECT_TRUE(IsOnSite("http://h:8080/", "h:8080"));

  EXPECT_EQ(AuthorityOfAddress("https://h:8080/a?b"), "h:8080");
  EXPECT_EQ(AuthorityOfAddress("http://h?x"), "h");
  EXPECT_EQ(PathAndQueryOf("http://h:1/a/b?c=/d"), "/a/b?c=/d");
  EXPECT_EQ(AddressKey("https://h/x"), AddressKey("http://h/x"));
  EXPECT_NE(AddressKey("http://h/Index.html"), AddressKey("http://h/index.html"));
}

}  // namespace
}  // namespace harvanta
