#include "crawler/link_rewrite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "crawler/complete_scan.h"

namespace harvanta {
namespace {

TEST(ApplyReplacements, ReplacesEachRangeAndKeepsEveryOtherByte) {
  struct Case {
    std::vector<Replacement> replacements;
    std::string result;
  } cases[] = {
      {{}, "0123456789"},
      {{{2, 4, "ab"}, {6, 6, "X"}, {8, 10, ""}}, "01ab45X67"},
      {{{0, 10, "all"}}, "all"},
      // Taken in order of begin, whatever order they come in.
      {{{8, 9, "b"}, {1, 2, "a"}}, "0a234567b9"},
      // Left out: reversed, past the end, overlapping the last one applied.
      {{{5, 3, "r"}, {8, 11, "p"}, {9, 10, "x"}}, "012345678x"},
      {{{0, 4, "a"}, {3, 5, "o"}, {5, 6, "b"}}, "a4b6789"},
      // Two insertions at one place both go in, in the order given; an insertion inside a range
      // already replaced does not.
      {{{3, 3, "a"}, {3, 3, "b"}, {3, 5, "c"}}, "012abc56789"},
      {{{3, 5, "c"}, {3, 3, "a"}, {4, 4, "i"}}, "012c56789"},
      {{{10, 10, "end"}}, "0123456789end"},
  };
  for (const Case& c : cases) EXPECT_EQ(ApplyReplacements("0123456789", c.replacements), c.result);
}

TEST(RelativeLinkPath, ClimbsAndDescendsFromTheFilesFolder) {
  struct Case {
    const char* from;
    const char* to;
    const char* reference;
  } cases[] = {
      {"/t/a.html", "/t/b.html", "b.html"},
      {"/t/a.html", "/t/a.html", "a.html"},
      {"/t/a.html", "/t/sub/b.html", "sub/b.html"},
      {"/t/d/a.html", "/t/b.html", "../b.html"},
      {"/t/d/e/a.html", "/t/x/y/b.html", "../../x/y/b.html"},
      {"/t/d/a.html", "/u/b.css", "../../u/b.css"},
      {"/t/d/../a.html", "/t/./sub//b.html", "sub/b.html"},
      // A folder as the target.
      {"/t/a.html", "/t/sub/", "sub/"},
      {"/t/a.html", "/t/", "./"},
      {"/t/d/a.html", "/t/", "../"},
  };
  for (const Case& c : cases) EXPECT_EQ(RelativeLinkPath(c.from, c.to), c.reference) << c.to;
}

TEST(RelativeLinkPath, EscapesWhatAPathCannotCarryLiterally) {
  struct Case {
    std::string to;
    std::string reference;
  } cases[] = {
      {"/t/q/p?x=1#y%.html", "q/p%3Fx=1%23y%25.html"},
      {"/t/a b\"c'd<e>f\\g.html", "a%20b%22c%27d%3Ce%3Ef%5Cg.html"},
      {"/t/^`{|}[].html", "%5E%60%7B%7C%7D%5B%5D.html"},
      {"/t/tab\there\x01\x7F.html", "tab%09here%01%7F.html"},
      {"/t/\xE4\xB8\xAD\xE6\x96\x87/\xE9\xA1\xB5.html", "%E4%B8%AD%E6%96%87/%E9%A1%B5.html"},
      {"/t/a-._~!$&()*+,;=:@.html", "a-._~!$&()*+,;=:@.html"},
      // A first segment that reads as a scheme is guarded; later ones need no guard.
      {"/t/a:b.html", "./a:b.html"},
      {"/t/c:/x.html", "./c:/x.html"},
      {"/t/1a:b.html", "1a:b.html"},
      {"/t/x/a:b.html", "x/a:b.html"},
  };
  for (const Case& c : cases) EXPECT_EQ(RelativeLinkPath("/t/index.html", c.to), c.reference);
  EXPECT_EQ(RelativeLinkPath("/t/d/index.html", "/t/a:b.html"), "../a:b.html");
}

TEST(EscapeForHtmlAttribute, EscapesWhatWouldEndOrChangeTheValue) {
  const std::string value = "a&b\"c'd<e>f=g`h i\tj\xD6\xD0";
  EXPECT_EQ(EscapeForHtmlAttribute(value, '"'), "a&amp;b&quot;c'd<e>f=g`h i\tj\xD6\xD0");
  EXPECT_EQ(EscapeForHtmlAttribute(value, '\''), "a&amp;b\"c&#39;d<e>f=g`h i\tj\xD6\xD0");
  EXPECT_EQ(EscapeForHtmlAttribute(value, 0),
            "a&amp;b&quot;c&#39;d&lt;e&gt;f&#61;g&#96;h&#32;i&#9;j\xD6\xD0");
  EXPECT_EQ(EscapeForHtmlAttribute("&amp;", '"'), "&amp;amp;");
}

TEST(EscapeForCssUrl, EscapesWhatWouldEndOrChangeTheValue) {
  const std::string value = "a\"b'c\\d(e) f\ng<h\xD6\xD0";
  EXPECT_EQ(EscapeForCssUrl(value, '"'), "a\\\"b'c\\\\d(e) f\\a g\\3c h\xD6\xD0");
  EXPECT_EQ(EscapeForCssUrl(value, '\''), "a\"b\\'c\\\\d(e) f\\a g\\3c h\xD6\xD0");
  EXPECT_EQ(EscapeForCssUrl(value, 0), "a\\\"b\\'c\\\\d\\(e\\)\\20 f\\a g\\3c h\xD6\xD0");
  // A "\" that is the second byte of a GBK character stays one byte.
  EXPECT_EQ(EscapeForCssUrl("\x95\x5C\\.png", 0), "\x95\x5C\\\\.png");
}

// Places a link can stand in, each holding one link whose value is "old".
struct Place {
  std::string text;
  bool css = false;        // a style sheet rather than a page
  bool holdsEmpty = true;  // an empty value can be written
};

const Place kPlaces[] = {
    {"<a href=\"old\">", false},
    {"<a href='old'>", false},
    {"<a title=x href=old>", false},
    {"<img srcset=\"old 1x, z.png 2x\">", false, false},
    {"<img srcset='z.png 1x,old 2x'>", false, false},
    {"<img srcset=old>", false, false},
    {"<meta http-equiv=refresh content=\"0; url=old\">", false},
    {"<meta http-equiv=refresh content=\"0; url='old'\">", false},
    {"<meta http-equiv=refresh content='0;URL=\"old\"'>", false},
    {"<meta http-equiv=refresh content=0;old>", false, false},
    {"<p style=\"background:url(old)\">", false},
    {"<p style='background:url(\"old\")'>", false},
    {"<p style=background:url('old')>", false},
    {"<style>p{background:url(old)}</style>", false},
    {"<style>@import 'old';</style>", false},
    {"a{b:url(old)}", true},
    {"a{b:url(\"old\")}", true},
    {"a{b:url('old')}", true},
    {"@import \"old\";", true},
    {"a{b:image-set(\"old\" 1x)}", true},
    // After a reference without ";", which a letter or digit right after it would change.
    {"<img srcset=\"z.png 1x,&#44old\">", false, false},
    {"<meta http-equiv=refresh content=\"0;&#32old\">", false, false},
    {"<p style=\"background:url(&#32old)\">", false},
};

std::vector<FoundLink> Scan(const Place& place, std::string_view text) {
  return place.css ? ScanCssLinks(text) : ScanHtmlLinks(text);
}

// The text of `place` with its "old" link written over with `reference`; the value the scan then
// reads where the link was, and that every other link is still found as before.
std::string Rewritten(const Place& place, std::string_view reference) {
  const std::vector<FoundLink> before = Scan(place, place.text);
  size_t index = 0;
  while (index < before.size() && before[index].value != "old") ++index;
  if (index == before.size()) {
    ADD_FAILURE() << "no link \"old\" in " << place.text;
    return {};
  }
  const FoundLink& link = before[index];
  const std::string text =
      ApplyReplacements(place.text, {{link.begin, link.end, EscapeForLink(link, reference)}});
  // Only the range changed.
  EXPECT_EQ(text.substr(0, link.begin), place.text.substr(0, link.begin));
  EXPECT_TRUE(text.ends_with(place.text.substr(link.end))) << text;
  const std::vector<FoundLink> after = Scan(place, text);
  if (after.size() != before.size()) {
    ADD_FAILURE() << "links changed: " << text;
    return {};
  }
  for (size_t i = 0; i < before.size(); ++i) {
    if (i == index) continue;
    EXPECT_EQ(after[i].value, before[i].value) << text;
  }
  return after[index].value;
}

TEST(EscapeForLink, KeepsEveryReferenceWholeInEveryPlace) {
  const std::string references[] = {
      "a&b=c.html?x=1&amp;y=2", "p(1)\\x<y>`;z,w.png",
      "\x95\x5C\xD6\xD0.png",  // GBK, a "\" as a second byte
      "</style><img/src=x>",    "../%E4%B8%AD/a%3Fb.html",
  };
  for (const Place& place : kPlaces) {
    for (const std::string& reference : references) {
      EXPECT_EQ(Rewritten(place, reference), reference) << place.text;
    }
  }
}

TEST(EscapeForLink, WritesQuotesBlanksAndEmptyValuesAsEachPlaceAllows) {
  // Quotes survive everywhere but inside a quoted refresh URL, which they would end.
  const std::string quotes = "q\"1'2.html";
  for (const Place& place : kPlaces) {
    const bool quotedRefresh = place.text.find("url='") != std::string::npos ||
                               place.text.find("URL=\"") != std::string::npos;
    if (quotedRefresh) continue;
    EXPECT_EQ(Rewritten(place, quotes), quotes) << place.text;
  }
  EXPECT_EQ(Rewritten(kPlaces[7], quotes), "q\"1%272.html");
  EXPECT_EQ(Rewritten(kPlaces[8], quotes), "q%221'2.html");

  // Blanks split a srcset candidate, and commas at its ends are separators.
  for (const Place& place : kPlaces) {
    const std::string reference = ",a b\tc,";
    const bool srcset = place.text.find("srcset") != std::string::npos;
    EXPECT_EQ(Rewritten(place, reference), srcset ? "%2Ca%20b%09c%2C" : reference) << place.text;
  }

  // A refresh URL that would read as "url=..." itself, or as quoted.
  EXPECT_EQ(Rewritten(kPlaces[6], "URL =x.html"), "./URL =x.html");
  EXPECT_EQ(Rewritten(kPlaces[9], "'q.html"), "%27q.html");
  EXPECT_EQ(Rewritten(kPlaces[9], "url=x.html"), "./url=x.html");

  // Empty values stay empty links; a srcset has no empty candidate, and a refresh URL without
  // "url=" would be no URL.
  for (const Place& place : kPlaces) {
    if (!place.holdsEmpty) continue;
    EXPECT_EQ(Rewritten(place, ""), "") << place.text;
  }
  const std::vector<FoundLink> links = ScanHtmlLinks(kPlaces[2].text);
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(EscapeForLink(links[0], ""), "\"\"");
}

TEST(EscapeForLink, KeepsAReferenceWithoutSemicolonBeforeTheValueAsItWas) {
  const std::string page = "<img srcset=\"z.png 1x,&#44old\">";
  const std::vector<FoundLink> links = ScanHtmlLinks(page);
  ASSERT_EQ(links.size(), 2u);
  EXPECT_FALSE(links[0].afterOpenReference);
  EXPECT_TRUE(links[1].afterOpenReference);
  // "&#44" + "1.png" would read as "&#441" and a ".png".
  EXPECT_EQ(EscapeForLink(links[1], "1.png"), "&#49;.png");
  EXPECT_EQ(EscapeForLink(links[1], "/1.png"), "/1.png");
}

TEST(EscapeForLink, RewritesAGbkPageWithoutTouchingItsOtherBytes) {
  const std::string page =
      "<html><head><title>\xD6\xD0\xCE\xC4</title>"
      "<link rel=stylesheet href='s.css'><style>p{background:url(\"\x95\x5C.png\")}</style></head>"
      "<body>\xB1\xED\x95\x5C<a href=\"http://h/\xD6\xD0.html?a=1&amp;b=2\">\xD6\xD0</a>"
      "<img src=i.gif alt=\xCE\xC4 srcset=\"a.png 1x, b.png 2x\"></body></html>";
  std::vector<Replacement> replacements;
  int n = 0;
  for (const FoundLink& link : ScanHtmlLinks(page)) {
    replacements.push_back({link.begin, link.end, EscapeForLink(link, "r" + std::to_string(n++))});
  }
  EXPECT_EQ(ApplyReplacements(page, replacements),
            "<html><head><title>\xD6\xD0\xCE\xC4</title>"
            "<link rel=stylesheet href='r0'><style>p{background:url(\"r1\")}</style></head>"
            "<body>\xB1\xED\x95\x5C<a href=\"r2\">\xD6\xD0</a>"
            "<img src=\"r3\" alt=\xCE\xC4 srcset=\"r4 1x, r5 2x\"></body></html>");
}

TEST(EscapeForLink, GivesAFileOfTheCopyItsRelativePath) {
  const std::string page = "<a href=\"http://h/q/p?x=1#top\"><img src='/\xE4\xB8\xAD.png'>";
  const std::vector<FoundLink> links = ScanHtmlLinks(page);
  ASSERT_EQ(links.size(), 2u);
  const std::vector<Replacement> replacements = {
      {links[0].begin, links[0].end,
       EscapeForLink(links[0],
                     RelativeLinkPath("/copy/h/d/index.html", "/copy/h/q/p?x=1.html") + "#top")},
      {links[1].begin, links[1].end,
       EscapeForLink(links[1],
                     RelativeLinkPath("/copy/h/d/index.html", "/copy/h/\xE4\xB8\xAD.png"))},
  };
  EXPECT_EQ(ApplyReplacements(page, replacements),
            "<a href=\"../q/p%3Fx=1.html#top\"><img src='../%E4%B8%AD.png'>");
}

}  // namespace
}  // namespace harvanta
