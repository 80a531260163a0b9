#pragma once
// The complete scan of a page or style sheet: every link a browser would follow or load, found by
// a small tokenizer of HTML tags and CSS, each with its byte range in the text so that the value
// can be rewritten in place.
//
// The scan works on bytes whatever the page's encoding: only ASCII bytes act as delimiters, and
// every byte of 0x80 or above is an ordinary character (in a tag name, an attribute name or value,
// a CSS name). A GBK character's second byte can be an ASCII byte from 0x40 up, but none of those
// delimits anything in HTML; in CSS, where "\" and "@" matter, it is recognised from the bytes
// before it (see ScanCssLinks).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace harvanta {

enum class LinkSource {
  Attribute,    // a URL-valued attribute: href, src, background, poster, data of <object>
  Srcset,       // one candidate URL of srcset (img/source)
  MetaRefresh,  // the URL part of <meta http-equiv="refresh" content="5; url=...">
  CssUrl,       // url(...) in a style sheet, <style> block or style="" attribute
  CssImport,    // @import "x.css" / @import url(x.css)
};

struct FoundLink {
  // Byte range of the raw value in the text: inside its quotes or parentheses, without them. For
  // a quoted attribute the whole inside of the quotes, blanks included; for a CSS url(x) without
  // quotes, the x without the blanks around it. Write the replacement over this range.
  size_t begin = 0, end = 0;
  // The value as a URL reference: character references decoded when it stands in an HTML
  // attribute, CSS escapes decoded when it stands in CSS, then bytes 0x00-0x20 cut from both ends
  // (as a browser does before reading a URL). Nothing else changes: "\" stays "\".
  std::string value;
  LinkSource source = LinkSource::Attribute;
  bool styleSheet = false;  // the target is a style sheet: <link rel=stylesheet href>, @import
  // Needed to show the page (as opposed to a link the reader may follow): images, scripts, style
  // sheets, icons, media, frames and iframes, object data, embed, input type=image, backgrounds,
  // posters, every srcset candidate and everything CSS names.
  bool requisite = false;
  // The quote that encloses the value: '"', '\'' or 0. An HTML attribute value (also a srcset
  // candidate) takes its attribute's quote; a meta refresh URL its own quote inside the content
  // ("0; url='x'"), 0 when it has none; a CSS value the quote of its string, 0 for url(x).
  char quote = 0;
  // The value stands inside an HTML attribute (every HTML link, and CSS of a style="" attribute);
  // `attributeQuote` is that attribute's quote. A CSS value inside an attribute is escaped for CSS
  // first, then for the attribute.
  bool inAttribute = false;
  char attributeQuote = 0;
  // The range stands right after a character reference written without ";" ("&quot", "&#44") in
  // the same attribute value: a replacement that began with a letter, digit or "=" would change
  // how that reference reads, so EscapeForLink writes such a first byte as a reference too.
  bool afterOpenReference = false;
};

// Every link of an HTML page in document order (within a tag, in the order of its attributes), the
// ranges sorted and never overlapping. Attributes are read as a browser tokenises a tag: values in
// double quotes, single quotes or unquoted, blanks around "=", names without ASCII case, the first
// of two attributes of one name kept. Links are the values of href (any element but <base>;
// "xlink:href" alike), src and background (any element), poster (<video>), data (<object>), every
// srcset candidate (<img>, <source>), the URL of <meta http-equiv=refresh content=...>, and the CSS
// links of <style> blocks and style="" attributes. Comments, <script>, <textarea>, <title>, <xmp>,
// <noembed>, <noframes> and <iframe> contents hold no links; <plaintext> ends the page; a tag left
// open at the end of the text is dropped, as a browser drops it. An attribute written without "="
// (<a href>) is not reported: it names the page itself and holds no value to rewrite. A zero byte
// is an ordinary byte.
std::vector<FoundLink> ScanHtmlLinks(std::string_view html);

// The href of the first <base> element that has one (found as ScanHtmlLinks finds links), as a
// link of source Attribute that is neither a style sheet nor requisite; nothing when there is none
// or it is a bare "href" without "=". A copy for reading from disk must neutralise it, or the
// browser resolves the rewritten relative links against it. Added to what the crawl needed.
std::optional<FoundLink> FindBaseHref(std::string_view html);

// The value of FindBaseHref: the href of the first <base href="..."> of the page, decoded and
// trimmed as a link value; nothing when there is none.
std::optional<std::string> BaseHref(std::string_view html);

// Every url(...) (quoted with ' or ", or not) and @import ("x", 'x' or url(x)) of a style sheet, in
// order, the ranges sorted and never overlapping; also the strings of image-set(...). Comments
// (/* */) and strings elsewhere are skipped; a name that merely ends in "url" (myurl(x)) is not
// url(). An unquoted url(...) that a browser refuses (a quote, "(" or a control byte inside, or
// more after blanks) is not reported; a string broken by a line end is not either. A string or
// url(...) left open at the end of the text runs to it.
//
// An ASCII byte from 0x40 up ("\", "@", a letter...) right after a run of bytes of 0x80 and above
// that is odd in length and not UTF-8 is the second byte of a GBK character: part of a name, never
// an escape or an at-rule. After UTF-8 text (or an even run) it is itself.
std::vector<FoundLink> ScanCssLinks(std::string_view css);

}  // namespace harvanta
