#include "crawler/complete_scan.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace harvanta {
namespace {

// What a found link says, with its range shown as the raw bytes it covers.
struct Seen {
  std::string raw;
  std::string value;
  LinkSource source = LinkSource::Attribute;
  bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& seen, std::ostream* out) {
  *out << "{raw \"" << seen.raw << "\", value \"" << seen.value << "\", source "
       << static_cast<int>(seen.source) << "}";
}

using A = LinkSource;

// The links as raw bytes and values; fails when a range is not inside the text or the ranges are
// not in order and apart.
std::vector<Seen> Describe(std::string_view text, const std::vector<FoundLink>& links) {
  std::vector<Seen> seen;
  size_t previousEnd = 0;
  for (const FoundLink& link : links) {
    EXPECT_LE(link.begin, link.end);
    EXPECT_LE(link.end, text.size());
    EXPECT_LE(previousEnd, link.begin) << "ranges overlap or are out of order";
    previousEnd = link.end;
    if (link.begin > link.end || link.end > text.size()) continue;
    seen.push_back(
        {std::string(text.substr(link.begin, link.end - link.begin)), link.value, link.source});
  }
  return seen;
}

std::vector<Seen> Html(std::string_view page) {
  return Describe(page, ScanHtmlLinks(page));
}

std::vector<Seen> Css(std::string_view css) {
  return Describe(css, ScanCssLinks(css));
}

struct Case {
  std::string text;
  std::vector<Seen> links;
};

TEST(ScanHtmlLinks, ReadsAttributeValuesAsABrowserTokenisesTags) {
  const Case cases[] = {
      {"<a href=\"a.html\"><a href='b.html'><a href=c.html>",
       {{"a.html", "a.html"}, {"b.html", "b.html"}, {"c.html", "c.html"}}},
      {"<a href = \"d.html\"><A HREF= 'e.html' ><a\nhref\t=\nf.html>",
       {{"d.html", "d.html"}, {"e.html", "e.html"}, {"f.html", "f.html"}}},
      {"<IMG SRC=\"x.gif\"><Td BackGround=bg.jpg>", {{"x.gif", "x.gif"}, {"bg.jpg", "bg.jpg"}}},
      // An unquoted value runs to a blank or ">", "/" and quotes included.
      {"<a href=a.html/><a href=x'y\"z>", {{"a.html/", "a.html/"}, {"x'y\"z", "x'y\"z"}}},
      // The range is the whole inside of the quotes; the value is trimmed.
      {"<a href=\" a b.html \n\">", {{" a b.html \n", "a b.html"}}},
      // Other attributes are read whole, so what their values say is no link.
      {"<p title=\"src=x.gif\" data-x='href=y.html'>", {}},
      {"<img alt='a>b' src=ok.gif>", {{"ok.gif", "ok.gif"}}},
      {"<img alt=\"<img src=no.gif>\"src=yes.gif>", {{"yes.gif", "yes.gif"}}},
      {"<img data-src=lazy.gif lowsrc=low.gif srcx=no.gif>", {}},
      // The first of two attributes of one name counts, as in a browser.
      {"<img src=a.gif SRC=b.gif>", {{"a.gif", "a.gif"}}},
      {"<img/src=\"s.gif\"/><br/><img / src=t.gif>", {{"s.gif", "s.gif"}, {"t.gif", "t.gif"}}},
      // A bare attribute has no value to rewrite; "href=" with nothing after has an empty one.
      {"<a href><a href=><a href= >", {{"", ""}, {"", ""}}},
      {"<a href=\"\"><a href='  '>", {{"", ""}, {"  ", ""}}},
      // A zero byte is an ordinary byte.
      {std::string("<img src=\"a\0b.gif\"><img src=c.gif>", 34),
       {{std::string("a\0b.gif", 7), std::string("a\0b.gif", 7)}, {"c.gif", "c.gif"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(Html(c.text), c.links) << c.text;
}

TEST(ScanHtmlLinks, TakesOnlyTheAttributesThatNameLinks) {
  const Case cases[] = {
      {"<object data=o.swf><div data=no><video poster=p.jpg src=v.mp4><div poster=no>",
       {{"o.swf", "o.swf"}, {"p.jpg", "p.jpg"}, {"v.mp4", "v.mp4"}}},
      {"<base href=\"http://b/\"><form action=f.cgi><a href=a.html ping=p>",
       {{"a.html", "a.html"}}},
      {"<link rel=canonical href=c.html><svg><use xlink:href=\"s.svg#i\"/></svg>",
       {{"c.html", "c.html"}, {"s.svg#i", "s.svg#i"}}},
      {"<div srcset=\"no.png 1x\"><img srcset=\"yes.png 1x\">",
       {{"yes.png", "yes.png", A::Srcset}}},
  };
  for (const Case& c : cases) EXPECT_EQ(Html(c.text), c.links) << c.text;
}

TEST(ScanHtmlLinks, DecodesCharacterReferencesInValuesButKeepsTheRawRange) {
  const Case cases[] = {
      {"<a href=\"?a=1&amp;b=2&quot;&#39;&#x27;&lt;&gt;&apos;&nbsp;\">",
       {{"?a=1&amp;b=2&quot;&#39;&#x27;&lt;&gt;&apos;&nbsp;", "?a=1&b=2\"''<>'\xC2\xA0"}}},
      // Unknown names stay; a legacy name without ";" is not one before a letter, digit or "=".
      {"<a href='?x=1&copy=2&amp=3&ampx&amp;&AMP;&apos&lt'>",
       {{"?x=1&copy=2&amp=3&ampx&amp;&AMP;&apos&lt", "?x=1&copy=2&amp=3&ampx&&&apos<"}}},
      {"<a href=&#20013;&#X4E2D;&#;&#x;&#0;>",
       {{"&#20013;&#X4E2D;&#;&#x;&#0;", "\xE4\xB8\xAD\xE4\xB8\xAD&#;&#x;\xEF\xBF\xBD"}}},
      {"<a href=\"&#32;x.html&#9;\">", {{"&#32;x.html&#9;", "x.html"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(Html(c.text), c.links) << c.text;
}

TEST(ScanHtmlLinks, FindsNothingInCommentsScriptsAndOtherRawText) {
  const Case cases[] = {
      {"<!-- <img src=\"c.gif\"> --><img src=1.gif>", {{"1.gif", "1.gif"}}},
      {"<!--><img src=2.gif><!---><img src=3.gif><!-- x --!><img src=4.gif>",
       {{"2.gif", "2.gif"}, {"3.gif", "3.gif"}, {"4.gif", "4.gif"}}},
      {"<!-- never closed <img src=no.gif>", {}},
      {"<!DOCTYPE html><?xml version='1.0'?><img src=5.gif>", {{"5.gif", "5.gif"}}},
      {"<script>var s = \"<img src='s.gif'>\";</script ><img src=6.gif>", {{"6.gif", "6.gif"}}},
      {"<SCRIPT type=x>if (a</scripts) {}</Script><img src=7.gif>", {{"7.gif", "7.gif"}}},
      {"<script>document.write('<img src=no.gif>')", {}},
      {"<textarea><img src=t.gif></textarea><title><a href=t.html></title><img src=8.gif>",
       {{"8.gif", "8.gif"}}},
      {"<iframe src=f.html><img src=no.gif></iframe>", {{"f.html", "f.html"}}},
      // An end tag's quoted value may hold ">"; "< " and "<3" are text.
      {"</a title=\">\"><img src=9.gif> a < b <3 <img src=10.gif>",
       {{"9.gif", "9.gif"}, {"10.gif", "10.gif"}}},
      {"<plaintext><img src=no.gif>", {}},
      // A tag still open at the end of the text is dropped, as the browser drops it.
      {"<img src=a.gif><img src=\"b.gif", {{"a.gif", "a.gif"}}},
      {"<img src=a.gif><img src=b.gif", {{"a.gif", "a.gif"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(Html(c.text), c.links) << c.text;
}

TEST(ScanHtmlLinks, ReadsEveryCandidateOfASrcset) {
  const Case cases[] = {
      {"<img srcset=\"a.png 1x, b.png 2x\">",
       {{"a.png", "a.png", A::Srcset}, {"b.png", "b.png", A::Srcset}}},
      // Without a blank, a comma is part of the URL unless it ends it.
      {"<img srcset='a.png,b.png'><img srcset='c.png, d.png,,'>",
       {{"a.png,b.png", "a.png,b.png", A::Srcset},
        {"c.png", "c.png", A::Srcset},
        {"d.png", "d.png", A::Srcset}}},
      {"<source srcset=\"  data:image/png;base64,AAA= 1x , e,f.png 300w\">",
       {{"data:image/png;base64,AAA=", "data:image/png;base64,AAA=", A::Srcset},
        {"e,f.png", "e,f.png", A::Srcset}}},
      // A comma inside parentheses of the descriptors does not end the candidate.
      {"<img srcset=\"g.png (x, y) 1x, h.png\">",
       {{"g.png", "g.png", A::Srcset}, {"h.png", "h.png", A::Srcset}}},
      {"<img srcset=only.png><img srcset=\" , ,, \">", {{"only.png", "only.png", A::Srcset}}},
      {"<img srcset=\"i&amp;j.png 1x,&#32;k.png\">",
       {{"i&amp;j.png", "i&j.png", A::Srcset}, {"k.png", "k.png", A::Srcset}}},
      {"<img src=s.png srcset=\"m.png 2x\">", {{"s.png", "s.png"}, {"m.png", "m.png", A::Srcset}}},
  };
  for (const Case& c : cases) EXPECT_EQ(Html(c.text), c.links) << c.text;
}

TEST(ScanHtmlLinks, ReadsTheUrlOfAMetaRefresh) {
  const std::string meta = "<meta http-equiv=\"refresh\" content=";
  const Case cases[] = {
      {meta + "\"5; url=next.html\">", {{"next.html", "next.html", A::MetaRefresh}}},
      {meta + "\"0;URL='q.html'\">", {{"q.html", "q.html", A::MetaRefresh}}},
      {meta + "\"0; Url = &quot;d.html&quot; \">", {{"d.html", "d.html", A::MetaRefresh}}},
      {meta + "'3,http://h/x'>", {{"http://h/x", "http://h/x", A::MetaRefresh}}},
      {meta + "\"1 ; url=a b.html \">", {{"a b.html ", "a b.html", A::MetaRefresh}}},
      {"<META HTTP-EQUIV=Refresh CONTENT=0;url=u.html>", {{"u.html", "u.html", A::MetaRefresh}}},
      {meta + "\".5; url=dot.html\">", {{"dot.html", "dot.html", A::MetaRefresh}}},
      {meta + "\"0; url=a.html?x=1&amp;y=2\">",
       {{"a.html?x=1&amp;y=2", "a.html?x=1&y=2", A::MetaRefresh}}},
      // "url" not followed by "=" is the start of the URL itself.
      {meta + "\"0; urlx.html\">", {{"urlx.html", "urlx.html", A::MetaRefresh}}},
      {meta + "\"0; 'q.html\">", {{"q.html", "q.html", A::MetaRefresh}}},
      {meta + "\"0; url=\">", {{"", "", A::MetaRefresh}}},
      // No URL, no time, or not a refresh at all.
      {meta + "\"5\">" + meta + "\"5; \">" + meta + "\"x; url=a.html\">" + meta +
           "\"5x; url=b.html\">",
       {}},
      {"<meta name=refresh content=\"0; url=no.html\"><meta http-equiv=refresh>", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Html(c.text), c.links) << c.text;
}

TEST(ScanHtmlLinks, ReadsCssOfStyleBlocksAndStyleAttributes) {
  const Case cases[] = {
      {"<style>@import \"s.css\"; p{background:url(p.png)}</style><img src=i.png>",
       {{"s.css", "s.css", A::CssImport}, {"p.png", "p.png", A::CssUrl}, {"i.png", "i.png"}}},
      // Style content is CSS, not HTML: no character references, and "</style" ends it.
      {"<style>p{background:url(a&amp;b.png)}</style>",
       {{"a&amp;b.png", "a&amp;b.png", A::CssUrl}}},
      {"<STYLE>/* </style> */ p{background:url(after.png)}", {}},
      {"<style>p{background:url(open.png)}", {{"open.png", "open.png", A::CssUrl}}},
      // An attribute's CSS is read after its references are decoded; ranges map back to the page.
      {"<p style=\"background: url(&quot;a.png&quot;)\">", {{"a.png", "a.png", A::CssUrl}}},
      {"<div style='background:url(b&amp;c.png)'>", {{"b&amp;c.png", "b&c.png", A::CssUrl}}},
      {"<td STYLE=background:url(u.png) background=bg.gif>",
       {{"u.png", "u.png", A::CssUrl}, {"bg.gif", "bg.gif"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(Html(c.text), c.links) << c.text;
}

TEST(ScanHtmlLinks, KeepsMultiByteCharactersWholeAndTheirBytesInPlace) {
  // GBK second bytes run from 0x40 up: letters, "\", "@" and "[" are among them. None of them
  // delimits anything in a tag, so what precedes an attribute cannot break it.
  const Case cases[] = {
      {"<p>\xD6\xD0\xCE\xC4<img alt=\xD6\xD0\xCE\xC4 src=a.gif>", {{"a.gif", "a.gif"}}},
      {"<a title=\"\x95\x5C\" href=\"\xB1\xED.html\">", {{"\xB1\xED.html", "\xB1\xED.html"}}},
      // "\x81s" is one character: "\x81src" is an attribute of another name.
      {"<img \x81src=no.gif src=yes.gif>", {{"yes.gif", "yes.gif"}}},
      {"<p style=\"background:url(\x95\x5C.png)\">", {{"\x95\x5C.png", "\x95\x5C.png", A::CssUrl}}},
      // UTF-8 text is bytes of 0x80 and above throughout.
      {"<a href=\"\xE4\xB8\xAD.html\">\xE4\xB8\xAD</a><img src='\xE6\x96\x87.png'>",
       {{"\xE4\xB8\xAD.html", "\xE4\xB8\xAD.html"}, {"\xE6\x96\x87.png", "\xE6\x96\x87.png"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(Html(c.text), c.links) << c.text;
}

TEST(ScanHtmlLinks, SaysWhatEachLinkIsForAndHowItIsQuoted) {
  struct Kind {
    std::string page;
    bool requisite;
    bool styleSheet;
  };
  const Kind kinds[] = {
      {"<a href=x>", false, false},
      {"<area href=x>", false, false},
      {"<link rel=stylesheet href=x>", true, true},
      {"<link rel=\"alternate StyleSheet\" href=x>", true, true},
      {"<link rel=\"shortcut icon\" href=x>", true, false},
      {"<link rel=apple-touch-icon href=x>", true, false},
      {"<link rel=preload href=x>", true, false},
      {"<link rel=canonical href=x>", false, false},
      {"<link href=x>", false, false},
      {"<img src=x>", true, false},
      {"<script src=x>", true, false},
      {"<iframe src=x>", true, false},
      {"<frame src=x>", true, false},
      {"<embed src=x>", true, false},
      {"<audio src=x>", true, false},
      {"<track src=x>", true, false},
      {"<input type=IMAGE src=x>", true, false},
      {"<input type=text src=x>", false, false},
      {"<video poster=x>", true, false},
      {"<object data=x>", true, false},
      {"<table background=x>", true, false},
      {"<img srcset=x>", true, false},
      {"<svg><image href=x>", true, false},
      {"<meta http-equiv=refresh content=0;x>", false, false},
      {"<p style=background:url(x)>", true, false},
      {"<style>@import 'x';</style>", true, true},
  };
  for (const Kind& kind : kinds) {
    const std::vector<FoundLink> links = ScanHtmlLinks(kind.page);
    ASSERT_EQ(links.size(), 1u) << kind.page;
    EXPECT_EQ(links[0].value, "x") << kind.page;
    EXPECT_EQ(links[0].requisite, kind.requisite) << kind.page;
    EXPECT_EQ(links[0].styleSheet, kind.styleSheet) << kind.page;
  }

  struct Quoting {
    std::string page;
    char quote;
    bool inAttribute;
    char attributeQuote;
  };
  const Quoting quotings[] = {
      {"<a href=\"x\">", '"', true, '"'},
      {"<a href='x'>", '\'', true, '\''},
      {"<a href=x>", 0, true, 0},
      {"<img srcset='x 1x'>", '\'', true, '\''},
      {"<meta http-equiv=refresh content=\"0; url='x'\">", '\'', true, '"'},
      {"<meta http-equiv=refresh content='0; url=x'>", 0, true, '\''},
      {"<p style=\"background:url('x')\">", '\'', true, '"'},
      {"<p style='background:url(x)'>", 0, true, '\''},
      {"<style>p{background:url(\"x\")}</style>", '"', false, 0},
  };
  for (const Quoting& q : quotings) {
    const std::vector<FoundLink> links = ScanHtmlLinks(q.page);
    ASSERT_EQ(links.size(), 1u) << q.page;
    EXPECT_EQ(links[0].quote, q.quote) << q.page;
    EXPECT_EQ(links[0].inAttribute, q.inAttribute) << q.page;
    EXPECT_EQ(links[0].attributeQuote, q.attributeQuote) << q.page;
  }
}

TEST(ScanHtmlLinks, ListsEveryKindInDocumentOrder) {
  const std::string page =
      "<html><head><link rel=stylesheet href=s.css><style>b{background:url(1.png)}</style>"
      "<meta http-equiv=refresh content='9;url=r.html'></head>"
      "<body background=bg.gif><img src=i.gif srcset=\"a.png 1x, b.png 2x\" "
      "style=\"background:url(st.png)\"><a href=n.html>n</a></body></html>";
  EXPECT_EQ(Html(page), (std::vector<Seen>{{"s.css", "s.css"},
                                           {"1.png", "1.png", A::CssUrl},
                                           {"r.html", "r.html", A::MetaRefresh},
                                           {"bg.gif", "bg.gif"},
                                           {"i.gif", "i.gif"},
                                           {"a.png", "a.png", A::Srcset},
                                           {"b.png", "b.png", A::Srcset},
                                           {"st.png", "st.png", A::CssUrl},
                                           {"n.html", "n.html"}}));
}

TEST(BaseHref, IsTheFirstBaseWithAnHrefDecodedAndTrimmed) {
  struct BaseCase {
    std::string page;
    std::optional<std::string> base;
  } cases[] = {
      {"<head><base href=\"http://h/d/\"><a href=x>", "http://h/d/"},
      {"<BASE HREF=' http://h/?a=1&amp;b=2 '>", "http://h/?a=1&b=2"},
      {"<base target=_blank><base href=/one/><base href=/two/>", "/one/"},
      {"<p>no base</p>", std::nullopt},
      {"<!-- <base href=x> --><script><base href=y></script>", std::nullopt},
      // A bare href names the page itself, and a later base does not count.
      {"<base href><base href=/two/>", std::nullopt},
      {"<base href=\"open", std::nullopt},
  };
  for (const BaseCase& c : cases) EXPECT_EQ(BaseHref(c.page), c.base) << c.page;

  const std::string page = "<base  href = \"http://h/&amp;/\">";
  const std::optional<FoundLink> link = FindBaseHref(page);
  ASSERT_TRUE(link);
  EXPECT_EQ(page.substr(link->begin, link->end - link->begin), "http://h/&amp;/");
  EXPECT_EQ(link->value, "http://h/&/");
  EXPECT_EQ(link->quote, '"');
  EXPECT_FALSE(link->requisite);
  // The base is not one of the page's links.
  EXPECT_TRUE(ScanHtmlLinks(page).empty());
}

TEST(ScanCssLinks, ReadsEveryFormOfUrlAndImport) {
  const Case cases[] = {
      {"a{background:url(\"a.png\")} b{background:url('b.png')} c{background:url(c.png)}",
       {{"a.png", "a.png", A::CssUrl},
        {"b.png", "b.png", A::CssUrl},
        {"c.png", "c.png", A::CssUrl}}},
      // Blanks around an unquoted value are outside it; inside quotes they are trimmed.
      {"x{a:url( d.png );b:url(\n\"e.png\"\t);c:URL(f.png);d:Url(\" g.png \")}",
       {{"d.png", "d.png", A::CssUrl},
        {"e.png", "e.png", A::CssUrl},
        {"f.png", "f.png", A::CssUrl},
        {" g.png ", "g.png", A::CssUrl}}},
      {"x{a:url();b:url(\"\")}", {{"", "", A::CssUrl}, {"", "", A::CssUrl}}},
      {"@import \"x.css\";@import 'y.css' screen;@import url(z.css);@IMPORT url(\"w.css\") print;"
       "@import/* c */\"v.css\";",
       {{"x.css", "x.css", A::CssImport},
        {"y.css", "y.css", A::CssImport},
        {"z.css", "z.css", A::CssImport},
        {"w.css", "w.css", A::CssImport},
        {"v.css", "v.css", A::CssImport}}},
      {"@font-face{src:local(\"F\"),url(f.woff2) format(\"woff2\")}",
       {{"f.woff2", "f.woff2", A::CssUrl}}},
      {"a{b:image-set(\"i1.png\" 1x, url(i2.png) 2x);c:-webkit-image-set('i3.png' 1x)}",
       {{"i1.png", "i1.png", A::CssUrl},
        {"i2.png", "i2.png", A::CssUrl},
        {"i3.png", "i3.png", A::CssUrl}}},
      // Still open at the end: the value runs to it.
      {"a{b:url(end.png", {{"end.png", "end.png", A::CssUrl}}},
      {"a{b:url(\"end.png", {{"end.png", "end.png", A::CssUrl}}},
  };
  for (const Case& c : cases) EXPECT_EQ(Css(c.text), c.links) << c.text;
}

TEST(ScanCssLinks, SkipsCommentsStringsAndWhatIsNoUrl) {
  const Case cases[] = {
      {"/* url(no.png) @import 'no.css'; */ a{b:url(yes.png)}",
       {{"yes.png", "yes.png", A::CssUrl}}},
      {"/* url(no.png)", {}},
      {"a{content:\"url(no.png)\";quotes:'it\\'s url(no)'} b{c:url(yes.png)}",
       {{"yes.png", "yes.png", A::CssUrl}}},
      {"a{b:myurl(no.png);c:x-url(no.png);d:2url(no.png)}", {}},
      {"a{font-family:'no.css'} @media print{}", {}},
      // url(...) that a browser refuses, then the next one is read again.
      {"a{b:url(a b.png);c:url(a\"b.png);d:url(a(b.png);e:url(\x01.png);f:url(ok.png)}",
       {{"ok.png", "ok.png", A::CssUrl}}},
      // A string broken by a line end is not a value.
      {"a{b:url(\"no.png\n);c:url(ok.png)}", {{"ok.png", "ok.png", A::CssUrl}}},
      {"@import \"no.css\n;@import url(ok.css);", {{"ok.css", "ok.css", A::CssImport}}},
  };
  for (const Case& c : cases) EXPECT_EQ(Css(c.text), c.links) << c.text;
}

TEST(ScanCssLinks, DecodesEscapesButKeepsTheRawRange) {
  const Case cases[] = {
      {"a{b:url(a\\(1\\).png)}", {{"a\\(1\\).png", "a(1).png", A::CssUrl}}},
      {"a{b:url(\"q\\\"x.png\")}", {{"q\\\"x.png", "q\"x.png", A::CssUrl}}},
      // Hex escapes take one blank after them; an escaped line end in a string is nothing.
      {"a{b:url(\\66 oo\\2e png)}", {{"\\66 oo\\2e png", "foo.png", A::CssUrl}}},
      {"a{b:url(\"a\\\nb.png\")}", {{"a\\\nb.png", "ab.png", A::CssUrl}}},
      {"a{b:url(sp\\ ace.png)}", {{"sp\\ ace.png", "sp ace.png", A::CssUrl}}},
      {"a{b:u\\72l(esc.png)}", {{"esc.png", "esc.png", A::CssUrl}}},
      {"a{b:url(\\0 .png)}", {{"\\0 .png", "\xEF\xBF\xBD.png", A::CssUrl}}},
  };
  for (const Case& c : cases) EXPECT_EQ(Css(c.text), c.links) << c.text;
}

TEST(ScanCssLinks, TakesABackslashAfterAGbkFirstByteAsPartOfTheCharacter) {
  const Case cases[] = {
      // 0x95 0x5C is one GBK character: the string still ends at its quote.
      {"a{b:url(\"\x95\x5C\")} c{d:url(n.png)}",
       {{"\x95\x5C", "\x95\x5C", A::CssUrl}, {"n.png", "n.png", A::CssUrl}}},
      {"a{b:url(\xD6\xD0\x95\x5C.png)}",
       {{"\xD6\xD0\x95\x5C.png", "\xD6\xD0\x95\x5C.png", A::CssUrl}}},
      // After a whole GBK character, or after UTF-8 text, "\" escapes.
      {"a{b:url(\xD6\xD0\\28.png)}", {{"\xD6\xD0\\28.png", "\xD6\xD0(.png", A::CssUrl}}},
      {"a{b:url(\xE4\xB8\xAD\\28.png)}",
       {{"\xE4\xB8\xAD\\28.png", "\xE4\xB8\xAD(.png", A::CssUrl}}},
      // "\x81@" and "\x81u" are characters: no at-rule, no url().
      {"\x81@import \"no.css\"; a{b:\x81url(no.png)}", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Css(c.text), c.links) << c.text;
}

TEST(ScanCssLinks, MarksImportsAsStyleSheetsAndEverythingAsRequisite) {
  const std::vector<FoundLink> links = ScanCssLinks("@import 'a.css'; b{c:url(\"d.png\")}");
  ASSERT_EQ(links.size(), 2u);
  EXPECT_TRUE(links[0].styleSheet);
  EXPECT_EQ(links[0].quote, '\'');
  EXPECT_FALSE(links[1].styleSheet);
  EXPECT_EQ(links[1].quote, '"');
  for (const FoundLink& link : links) {
    EXPECT_TRUE(link.requisite);
    EXPECT_FALSE(link.inAttribute);
  }
}

}  // namespace
}  // namespace harvanta
