#include "crawler/robots_rules.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace harvanta {
namespace {

struct PathCase {
  std::string path;
  bool allowed;
};

struct RobotsCase {
  std::string robots;
  std::string path;
  bool allowed;
};

void ExpectVerdicts(const RobotsRules& rules, const std::vector<PathCase>& cases,
                    const std::string& context) {
  for (const PathCase& c : cases) EXPECT_EQ(rules.Allowed(c.path), c.allowed) << context << c.path;
}

void ExpectVerdicts(const std::vector<RobotsCase>& cases) {
  for (const RobotsCase& c : cases) {
    EXPECT_EQ(RobotsRules::Parse(c.robots, "Harvanta").Allowed(c.path), c.allowed)
        << c.robots << "\n-- path: " << c.path;
  }
}

// The example file of RFC 9309 5.1, with its closing "EOF" line (which is no record).
const std::string kSimpleExample =
    "User-Agent: *\n"
    "Disallow: *.gif$\n"
    "Disallow: /example/\n"
    "Allow: /publications/\n"
    "\n"
    "User-Agent: foobot\n"
    "Disallow:/\n"
    "Allow:/example/page.html\n"
    "Allow:/example/allowed.gif\n"
    "\n"
    "User-Agent: barbot\n"
    "User-Agent: bazbot\n"
    "Disallow: /example/page.html\n"
    "\n"
    "User-Agent: quxbot\n"
    "\n"
    "EOF\n";

TEST(RobotsRules, SimpleExampleGivesEachCrawlerItsGroup) {
  struct Case {
    const char* token;
    std::vector<PathCase> paths;
  } cases[] = {
      // No group names it: the "*" group.
      {"otherbot",
       {{"/", true},
        {"/publications/paper.html", true},
        {"/publications/image.gif", true},  // the longer allow rule wins
        {"/example/", false},
        {"/example/page.html", false},
        {"/image.gif", false},
        {"/a/b/image.gif", false},
        {"/image.gif?size=large", true},  // "$" anchors at the end of path and query
        {"/image.gifs", true}}},
      {"foobot",
       {{"/", false},
        {"/index.html", false},
        {"/publications/paper.html", false},
        {"/example/page.html", true},
        {"/example/allowed.gif", true},
        {"/example/other.gif", false}}},
      // Product tokens are matched without regard to case.
      {"FooBot", {{"/", false}, {"/example/page.html", true}}},
      {"barbot",
       {{"/example/page.html", false},
        {"/example/page.html?x=1", false},
        {"/example/other.html", true},
        {"/image.gif", true}}},  // its own group, not the rules of "*"
      {"bazbot", {{"/example/page.html", false}, {"/example/", true}}},
      // An empty group at the end still names quxbot: everything is allowed.
      {"quxbot", {{"/", true}, {"/example/page.html", true}, {"/image.gif", true}}},
  };
  for (const Case& c : cases) {
    ExpectVerdicts(RobotsRules::Parse(kSimpleExample, c.token), c.paths,
                   std::string(c.token) + ": ");
  }
}

TEST(RobotsRules, LongestMatchDecides) {
  // RFC 9309 5.2.
  const RobotsRules rules = RobotsRules::Parse(
      "User-Agent: foobot\n"
      "Allow: /example/page/\n"
      "Disallow: /example/page/disallowed.gif\n",
      "foobot");
  ExpectVerdicts(rules,
                 {{"/example/page/", true},
                  {"/example/page/disallowed.gif", false},
                  {"/example/page/disallowed.gif?v=2", false},
                  {"/example/page/allowed.gif", true},
                  {"/example/", true}},
                 "");

  ExpectVerdicts({
      // Allow wins a tie, whichever comes first.
      {"User-agent: *\nAllow: /page\nDisallow: /page\n", "/page", true},
      {"User-agent: *\nDisallow: /page\nAllow: /page\n", "/page", true},
      {"User-agent: *\nDisallow: /page\nAllow: /pag*\n", "/page.html", true},
      // Longer wins in either order and either direction.
      {"User-agent: *\nAllow: /folder\nDisallow: /folder/\n", "/folder/page", false},
      {"User-agent: *\nAllow: /folder\nDisallow: /folder/\n", "/folder", true},
      {"User-agent: *\nDisallow: /folder/\nAllow: /folder/public\n", "/folder/public/a", true},
      {"User-agent: *\nAllow: /$\nDisallow: /\n", "/", true},
      {"User-agent: *\nAllow: /$\nDisallow: /\n", "/page.htm", false},
      // Wildcards and "$" count as octets of the rule.
      {"User-agent: *\nDisallow: /*.htm\nAllow: /page\n", "/page.htm", false},
      {"User-agent: *\nDisallow: /p*\nAllow: /pa\n", "/page", true},
      {"User-agent: *\nDisallow: /page*\nAllow: /page$\n", "/page", true},
      {"User-agent: *\nDisallow: /page*\nAllow: /page$\n", "/pages", false},
  });
}

TEST(RobotsRules, ComparesPathsInOnePercentEncodedForm) {
  // RFC 9309 2.2.2: each path as written, and the form it is compared in. A rule written either
  // way matches a path written either way.
  const struct {
    std::string written;
    std::string compared;
  } forms[] = {
      {"/foo/bar?baz=quz", "/foo/bar?baz=quz"},
      {"/foo/bar?baz=https://foo.bar", "/foo/bar?baz=https%3A%2F%2Ffoo.bar"},
      {"/foo/bar/\xE3\x83\x84", "/foo/bar/%E3%83%84"},
      {"/foo/bar/%E3%83%84", "/foo/bar/%E3%83%84"},
      {"/foo/bar/%62%61%7A", "/foo/bar/baz"},
  };
  for (const auto& form : forms) {
    for (const auto& [rule, path] :
         {std::pair(form.written, form.compared), std::pair(form.compared, form.written)}) {
      const RobotsRules rules = RobotsRules::Parse("User-agent: *\nDisallow: " + rule + "$\n", "x");
      EXPECT_FALSE(rules.Allowed(path)) << rule << " against " << path;
      EXPECT_TRUE(rules.Allowed(path + "x")) << rule << " against " << path << "x";
    }
  }

  ExpectVerdicts({
      {"User-agent: *\nDisallow: /%7Euser/\n", "/~user/a.html", false},
      {"User-agent: *\nDisallow: /~user/\n", "/%7euser/a.html", false},
      {"User-agent: *\nDisallow: /foo/bar/%e3%83%84\n", "/foo/bar/%E3%83%84", false},
      // An escaped reserved character is not the character itself.
      {"User-agent: *\nDisallow: /a%2Fb\n", "/a/b", true},
      {"User-agent: *\nDisallow: /a/b\n", "/a%2fb", true},
      {"User-agent: *\nDisallow: /a%2Fb\n", "/a%2fb", false},
      {"User-agent: *\nDisallow: /search?q=a&b\n", "/search?q=a%26b", true},
      // Paths are compared with their letter case.
      {"User-agent: *\nDisallow: /Fish\n", "/fish", true},
      {"User-agent: *\nDisallow: /%E4%B8%AD\n", "/\xE4\xB8\xAD/x", false},
      {"User-agent: *\nDisallow: /\xE4\xB8\xAD\n", "/%e4%b8%ad", false},
      // A "%" that starts no escape, blanks and other characters that a URI escapes.
      {"User-agent: *\nDisallow: /100%\n", "/100%25", false},
      {"User-agent: *\nDisallow: /100%25\n", "/100%", false},
      {"User-agent: *\nDisallow: /a b\n", "/a%20b", false},
      {"User-agent: *\nDisallow: /a%7Cb\n", "/a|b", false},
  });
}

TEST(RobotsRules, StarMatchesAnyRunAndDollarAnchorsTheEnd) {
  ExpectVerdicts({
      // RFC 9309 2.2.3.
      {"User-agent: *\nDisallow: /\nAllow: /this/path/exactly$\n", "/this/path/exactly", true},
      {"User-agent: *\nDisallow: /\nAllow: /this/path/exactly$\n", "/this/path/exactly/", false},
      {"User-agent: *\nDisallow: /\nAllow: /this/*/exactly\n", "/this/a/b/exactly", true},
      {"User-agent: *\nDisallow: /\nAllow: /this/*/exactly\n", "/this/exactly", false},
      // A "*" or "$" written as an escape is matched as the character.
      {"User-agent: *\nDisallow: /path/file-with-a-%2A.html\n", "/path/file-with-a-*.html", false},
      {"User-agent: *\nDisallow: /path/file-with-a-%2A.html\n", "/path/file-with-a-b.html", true},
      {"User-agent: *\nDisallow: /path/foo-%24\n", "/path/foo-$", false},
      {"User-agent: *\nDisallow: /path/foo-%24\n", "/path/foo-", true},
      // Ours.
      {"User-agent: *\nDisallow: /fish*\n", "/fish", false},
      {"User-agent: *\nDisallow: /fish*\n", "/fishheads/catfish.php?x", false},
      {"User-agent: *\nDisallow: /*.php$\n", "/dir/index.php", false},
      {"User-agent: *\nDisallow: /*.php$\n", "/index.php?x=1", true},
      {"User-agent: *\nDisallow: /*.php$\n", "/index.php5", true},
      {"User-agent: *\nDisallow: /*?\n", "/list?page=2", false},
      {"User-agent: *\nDisallow: /*?\n", "/list", true},
      {"User-agent: *\nDisallow: /a*b*c$\n", "/axxbyyc", false},
      {"User-agent: *\nDisallow: /a*b*c$\n", "/axxbyycd", true},
      {"User-agent: *\nDisallow: /a*b*c$\n", "/acb", true},
      {"User-agent: *\nDisallow: /a*b*c$\n", "/abc", false},
      {"User-agent: *\nDisallow: /a**b\n", "/ab", false},
      {"User-agent: *\nDisallow: *\n", "/anything", false},
      // "$" before the end is a character of the path.
      {"User-agent: *\nDisallow: /a$b\n", "/a$b", false},
      {"User-agent: *\nDisallow: /a$b\n", "/a", true},
      // Rules written without their leading "/".
      {"User-agent: *\nDisallow: private/\n", "/private/a", false},
  });

  // Many wildcards against a long path that they do not match: no backtracking blow-up.
  std::string pattern = "/";
  for (int i = 0; i < 300; ++i) pattern += "*a";
  pattern += "b$";
  const RobotsRules rules = RobotsRules::Parse("User-agent: *\nDisallow: " + pattern, "x");
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(rules.Allowed("/" + std::string(20000, 'a')));
  EXPECT_FALSE(rules.Allowed("/" + std::string(20000, 'a') + "b"));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST(RobotsRules, ChoosesTheGroupsThatNameTheCrawlerElseThoseOfStar) {
  ExpectVerdicts({
      // The product token is the value's leading letters, "-" and "_", in any case.
      {"User-agent: Harvanta\nDisallow: /x\n", "/x", false},
      {"User-agent: HARVANTA\nDisallow: /x\n", "/x", false},
      {"User-agent: harvanta/2.0 (+http://h.test/bot)\nDisallow: /x\n", "/x", false},
      {"User-agent: HarvantaBot\nDisallow: /x\n", "/x", true},
      {"User-agent: Harvanta-Images\nDisallow: /x\n", "/x", true},
      {"User-agent: Harv\nDisallow: /x\n", "/x", true},
      {"User-agent: *\nDisallow: /x\n", "/x", false},
      {"user-agent:*\ndisallow:/x\n", "/x", false},
      {"User-agent: *bot\nDisallow: /x\n", "/x", true},
      // A named group, even a permissive one, keeps the crawler out of the "*" group.
      {"User-agent: *\nDisallow: /\n\nUser-agent: Harvanta\nDisallow: /private\n", "/page", true},
      {"User-agent: *\nDisallow: /\n\nUser-agent: Harvanta\nDisallow: /private\n", "/private",
       false},
      {"User-agent: *\nDisallow: /\n\nUser-agent: Harvanta\nDisallow:\n", "/any", true},
      {"User-agent: Other\nDisallow: /\n\nUser-agent: *\nDisallow: /x\n", "/page", true},
      {"User-agent: Other\nDisallow: /\n\nUser-agent: *\nDisallow: /x\n", "/x", false},
      // No group for the crawler and none for "*": nothing is forbidden.
      {"User-agent: Other\nDisallow: /\n", "/", true},
      // A group that names several agents, the crawler among them.
      {"User-agent: Other\nUser-agent: Harvanta\nDisallow: /x\n", "/x", false},
      {"User-agent: *\nUser-agent: Harvanta\nDisallow: /x\n\nUser-agent: *\nDisallow: /y\n", "/y",
       true},
      // A user-agent line after rules begins the next group.
      {"User-agent: Harvanta\nDisallow: /x\nUser-agent: Other\nDisallow: /y\n", "/y", true},
      {"User-agent: Other\nDisallow: /y\nUser-agent: Harvanta\nDisallow: /x\n", "/y", true},
      {"User-agent: Other\nDisallow: /y\nUser-agent: Harvanta\nDisallow: /x\n", "/x", false},
      // Other records end no group; rules before any user-agent line belong to none.
      {"User-agent: Harvanta\nCrawl-delay: 5\nDisallow: /x\nSitemap: http://h.test/s.xml\n"
       "Disallow: /y\n",
       "/y", false},
      {"User-agent: Other\nCrawl-delay: 5\nUser-agent: Harvanta\nDisallow: /x\n", "/x", false},
      {"Disallow: /x\nUser-agent: *\nDisallow: /y\n", "/x", true},
  });
}

TEST(RobotsRules, MergesEveryGroupOfTheSameCrawler) {
  const RobotsRules rules = RobotsRules::Parse(
      "User-agent: harvanta\n"
      "Disallow: /foo\n"
      "Disallow: /bar\n"
      "\n"
      "User-agent: Other\n"
      "Disallow: /other\n"
      "\n"
      "User-agent: Harvanta\n"
      "Disallow: /baz\n"
      "Allow: /bar/open\n"
      "\n"
      "User-agent: *\n"
      "Disallow: /star\n"
      "User-agent: *\n"  // a second "*" group: ignored, as the crawler has groups of its own
      "Disallow: /star2\n",
      "Harvanta");
  ExpectVerdicts(rules,
                 {{"/foo", false},
                  {"/bar/x", false},
                  {"/baz", false},
                  {"/bar/open/x", true},  // an allow of one group beats a disallow of another
                  {"/other", true},
                  {"/star", true},
                  {"/star2", true}},
                 "");

  const RobotsRules star = RobotsRules::Parse(
      "User-agent: *\nDisallow: /a\n\nUser-agent: x\nDisallow: /b\n\n"
      "User-agent: *\nDisallow: /c\n",
      "Harvanta");
  ExpectVerdicts(star, {{"/a", false}, {"/b", true}, {"/c", false}}, "");
}

TEST(RobotsRules, ReadsLinesInEveryFormAndSkipsWhatIsNoRecord) {
  const RobotsRules rules = RobotsRules::Parse(
      "\xEF\xBB\xBF"
      "User-agent: *\r\n"
      "Disallow: /crlf\r\n"
      "DISALLOW:/cr # comment after a rule\r"
      "\n\n"
      "  disallow :\t/spaced  \n"
      "# Disallow: /commented\n"
      "Disallow: /hash#tail\n"
      "Disallow /nocolon\n"
      "Dissallow: /misspelt\n"
      "Disallow: /last-without-newline",
      "Harvanta");
  ExpectVerdicts(rules,
                 {{"/crlf", false},
                  {"/cr", false},
                  {"/comment", true},
                  {"/spaced", false},
                  {"/commented", true},
                  {"/hash", false},
                  {"/nocolon", true},
                  {"/misspelt", true},
                  {"/last-without-newline", false},
                  {"/other", true}},
                 "");

  // Bytes that are no text: only the record lines among them count.
  const std::string binary = std::string("\x00\xFF\xFE\x01:\x02\n", 7) + "User-agent: *\n" +
                             std::string("Disallow: /\x00zero\n", 17) + "\x89PNG\r\n\x1A\n" +
                             "Disallow: /kept\n" + "user-agent\n:::\n" + "Allow: /kept/open\n";
  ExpectVerdicts(RobotsRules::Parse(binary, "Harvanta"),
                 {{"/kept", false}, {"/kept/open", true}, {"/%00zero", false}, {"/x", true}},
                 "binary: ");

  // A page served in place of robots.txt forbids nothing.
  EXPECT_TRUE(RobotsRules::Parse("<html><body><h1>Not Found</h1>Disallow: everything"
                                 "</body></html>",
                                 "Harvanta")
                  .Allowed("/everything"));
}

TEST(RobotsRules, EmptyDisallowAllowsEverything) {
  ExpectVerdicts({
      {"User-agent: *\nDisallow:\n", "/", true},
      {"User-agent: *\nDisallow:   # nothing\n", "/private", true},
      {"User-agent: *\nDisallow:\nDisallow: /x\n", "/x", false},
      {"User-agent: *\nAllow:\nDisallow: /\n", "/x", false},
      {"", "/", true},
  });
}

TEST(RobotsRules, ReadsOnlyTheFirst500KiB) {
  const std::string head = "User-agent: *\nDisallow: /early\n";
  const auto padTo = [&](std::size_t size) {
    std::string body = head;
    while (body.size() + 80 < size) body += "# " + std::string(77, '-') + "\n";
    body += "#" + std::string(size - body.size() - 2, '.') + "\n";
    return body;
  };

  // A rule that ends right at the limit is read; one after it is not.
  std::string body = padTo(RobotsRules::kMaxBytes - 16) + "Disallow: /edge\n";
  ASSERT_EQ(body.size(), RobotsRules::kMaxBytes);
  body += "Disallow: /late\n";
  ExpectVerdicts(RobotsRules::Parse(body, "Harvanta"),
                 {{"/early", false}, {"/edge", false}, {"/late", true}}, "");

  // A rule that the limit cuts in two is dropped, not read as its first half ("Disallow: /cut",
  // "Allow: /early").
  body = padTo(RobotsRules::kMaxBytes - 14) + "Disallow: /cut-in-two\n";
  ExpectVerdicts(RobotsRules::Parse(body, "Harvanta"),
                 {{"/early", false}, {"/cut", true}, {"/cut-in-two", true}}, "");
  body = padTo(RobotsRules::kMaxBytes - 13) + "Allow: /early-bird\n";
  EXPECT_FALSE(RobotsRules::Parse(body, "Harvanta").Allowed("/early"));
}

TEST(RobotsRules, RobotsTxtItselfIsAlwaysAllowed) {
  const RobotsRules none = RobotsRules::DisallowAll();
  const RobotsRules all = RobotsRules::AllowAll();
  ExpectVerdicts(none,
                 {{"/", false},
                  {"", false},
                  {"/index.html", false},
                  {"/a?b=c", false},
                  {"/robots.txt", true},
                  {"/robots.txt?v=1", true},
                  {"/robots%2Etxt", true},
                  {"/robots.txt.bak", false},
                  {"/dir/robots.txt", false}},
                 "disallow all: ");
  ExpectVerdicts(all, {{"/", true}, {"/any/thing?x=1", true}, {"/robots.txt", true}},
                 "allow all: ");

  ExpectVerdicts({
      {"User-agent: *\nDisallow: /\n", "/robots.txt", true},
      {"User-agent: *\nDisallow: /robots.txt\n", "/robots.txt", true},
      {"User-agent: *\nDisallow: /*.txt$\n", "/robots.txt", true},
      {"User-agent: *\nDisallow: /*.txt$\n", "/humans.txt", false},
  });
}

}  // namespace
}  // namespace harvanta
