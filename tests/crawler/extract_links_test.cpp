#include "crawler/extract_links.h"

#include <gtest/gtest.h>

namespace harvanta {
namespace {

using Links = std::vector<std::string>;

const std::string kPage = "http://h/dir/page.html";
const std::string kDir = "http://h/dir/";

Links Extract(std::string_view text) {
  return ExtractLinks(text, kPage);
}

TEST(ExtractLinks, ListsSrcThenHrefThenBackgroundInDocumentOrder) {
  const std::string page =
      "<a href=\"a.html\"><img src=\"1.gif\"></a><td background=\"bg.jpg\">"
      "<A HREF=\"/b.html\"><IMG Src=\"http://H/2.gif\">";
  EXPECT_EQ(Extract(page), (Links{kDir + "1.gif", "http://h/2.gif", kDir + "a.html",
                                  "http://h/b.html", kDir + "bg.jpg"}));
}

TEST(ExtractLinks, ScansOnlyDoubleQuotedOpenersAndResolvesWhatItFinds) {
  struct Case {
    std::string page;
    Links links;
  } cases[] = {
      {"<a href='a.html'> <a href=a.html> <a href = \"a.html\">", {}},
      {"<img data-src=\"x.gif\"><img lowsrc=\"y.gif\">", {kDir + "x.gif", kDir + "y.gif"}},
      {"<!-- <a href=\"c.html\"> --><script>s='src=\"d.js\"'</script>",
       {kDir + "d.js", kDir + "c.html"}},
      // Nothing left of a value once its fragment is cut: it names the page itself.
      {"<a href=\"\"><a href=\"#top\"><a href=\" # x\">", {}},
      {"<a href=\"mailto:a@b\"><a href=\"javascript:go()\"><a href=\"file:///etc\">", {}},
      {"<a href=\"https://H/x\"><a href=\"HTTP://H/y\">", {"https://h/x", "http://h/y"}},
      {"<a href=\"//cdn/x.js\">", {"http://cdn/x.js"}},
      {"<a href=\"../up.html\"><a href=\"./here.html\"><a href=\"/a/../b\">",
       {"http://h/up.html", kDir + "here.html", "http://h/b"}},
      {"<img src=\"img\\a.gif\"><img src=\"..\\b.gif\">", {kDir + "img/a.gif", "http://h/b.gif"}},
      {"<a href=\"never closed", {}},
      {"<img src=\"a.gif\"><img src=\"a.gif\">", {kDir + "a.gif", kDir + "a.gif"}},
      {std::string("<img src=\"a.gif\">\0<img src=\"b.gif\">", 35), {kDir + "a.gif"}},
      {"<a href=\"os.html#os.WEXITSTATUS\">", {kDir + "os.html"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Extract(c.page), c.links) << c.page;
}

TEST(ScanLinkValues, KeepsEachValuesPlaceInTheText) {
  const std::string page = "<a href=\"x\\y.html\"><img SRC=\"\">";
  const std::vector<LinkValue> values = ScanLinkValues(page);
  ASSERT_EQ(values.size(), 2u);
  EXPECT_EQ(values[0].value, "");
  EXPECT_EQ(page.substr(values[0].begin, values[0].end - values[0].begin), "");
  EXPECT_EQ(values[1].value, "x/y.html");
  EXPECT_EQ(page.substr(values[1].begin, values[1].end - values[1].begin), "x\\y.html");
}

TEST(ExtractLinks, NeverMatchesInsideADoubleByteCharacter) {
  // 0x81 0x73 is one GBK character whose second byte is "s": the "src" after it
  // starts inside that character and is not an opener; the real one later is.
  const std::string page =
      "\x81"
      "src=\"no.gif\" \xD6\xD0src=\"yes.gif\"";
  EXPECT_EQ(Extract(page), (Links{kDir + "yes.gif"}));
}

}  // namespace
}  // namespace harvanta
