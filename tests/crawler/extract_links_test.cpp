#include "crawler/extract_links.h"

#include <gtest/gtest.h>

namespace harvanta {
namespace {

using Links = std::vector<std::string>;

const std::string kBase = "http://H/dir/";

Links Extract(std::string_view text) {
  return ExtractLinks(text, kBase, "H");
}

TEST(ExtractLinks, ListsSrcThenHrefThenBackgroundInDocumentOrder) {
  const std::string page =
      "<a href=\"a.html\"><img src=\"1.gif\"></a><td background=\"bg.jpg\">"
      "<A HREF=\"/b.html\"><IMG Src=\"http://H/2.gif\">";
  EXPECT_EQ(Extract(page), (Links{"http://H/dir/1.gif", "http://H/2.gif", "http://H/dir/a.html",
                                  "http://H/b.html", "http://H/dir/bg.jpg"}));
}

TEST(ExtractLinks, FollowsTheTextRulesForValues) {
  struct Case {
    std::string page;
    Links links;
  } cases[] = {
      {"<a href='a.html'> <a href=a.html> <a href = \"a.html\">", {}},
      {"<img data-src=\"x.gif\"><img lowsrc=\"y.gif\">", {kBase + "x.gif", kBase + "y.gif"}},
      {"<!-- <a href=\"c.html\"> --><script>s='src=\"d.js\"'</script>",
       {kBase + "d.js", kBase + "c.html"}},
      {"<a href=\"\">", {kBase}},
      {"<a href=\"#top\">", {kBase + "#top"}},
      {"<a href=\"mailto:a@b\"><a href=\"javascript:go()\">",
       {kBase + "mailto:a@b", kBase + "javascript:go()"}},
      {"<a href=\"https://H/x\">", {kBase + "https://H/x"}},
      {"<a href=\"HTTP://H/x\">", {kBase + "HTTP://H/x"}},
      {"<a href=\"//cdn/x.js\">", {"http://H//cdn/x.js"}},
      {"<a href=\"../up.html\"><a href=\"./here.html\"><a href=\"/a/../b\">",
       {kBase + "./here.html"}},
      {"<img src=\"img\\a.gif\">", {kBase + "img/a.gif"}},
      {"<a href=\"never closed", {kBase}},
      {"<img src=\"a.gif\"><img src=\"a.gif\">", {kBase + "a.gif", kBase + "a.gif"}},
      {std::string("<img src=\"a.gif\">\0<img src=\"b.gif\">", 35), {kBase + "a.gif"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Extract(c.page), c.links) << c.page;
}

TEST(ExtractLinks, NeverMatchesInsideADoubleByteCharacter) {
  // 0x81 0x73 is one GBK character whose second byte is "s": the "src" after it
  // starts inside that character and is not an opener; the real one later is.
  const std::string page =
      "\x81"
      "src=\"no.gif\" \xD6\xD0src=\"yes.gif\"";
  EXPECT_EQ(Extract(page), (Links{kBase + "yes.gif"}));
}

}  // namespace
}  // namespace harvanta
