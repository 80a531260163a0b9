// ScanHtmlLinks and the base address: a walk over a page's tags as a browser's tokenizer reads
// them (comments, raw text of script and style, quoted and unquoted attribute values), then the
// link attributes of each start tag.
#include "crawler/complete_scan.h"

#include <algorithm>
#include <array>
#include <tuple>

#include "crawler/scan_text.h"
#include "platform/ascii_case.h"

namespace harvanta {
namespace {

using scan::IsAsciiLetter;
using scan::IsBlank;

// The attributes the scan reads; every other attribute is tokenised and then forgotten.
constexpr std::array<std::string_view, 12> kKeptAttributes = {
    "href",   "xlink:href", "src", "background", "poster",     "data",
    "srcset", "style",      "rel", "type",       "http-equiv", "content"};

// Elements whose contents are text up to their own end tag, never tags; <style> content is CSS.
constexpr std::array<std::string_view, 8> kRawTextElements = {
    "script", "style", "textarea", "title", "xmp", "noembed", "noframes", "iframe"};

// Elements whose src the page needs to be shown (input only with type=image).
constexpr std::array<std::string_view, 9> kSrcRequisites = {
    "img", "script", "iframe", "frame", "embed", "video", "audio", "source", "track"};

template <size_t N>
bool IsOneOf(std::string_view name, const std::array<std::string_view, N>& names) {
  for (std::string_view n : names) {
    if (n == name) return true;
  }
  return false;
}

struct Attribute {
  std::string name;  // ASCII lower case
  size_t valueBegin = 0, valueEnd = 0;
  char quote = 0;
  bool hasValue = false;  // written with "=" (a bare name has no place to write a link into)
};

struct StartTag {
  std::string name;                   // ASCII lower case
  std::vector<Attribute> attributes;  // the kept ones, first of each name only
  // The contents of a <style> element, when this is one.
  bool hasStyleText = false;
  size_t styleBegin = 0, styleEnd = 0;
};

// Start tags of a page, one at a time, in document order.
class TagWalker {
 public:
  explicit TagWalker(std::string_view html) : html_(html) {}

  bool Next(StartTag& tag) {
    const size_t n = html_.size();
    while (pos_ < n) {
      const size_t open = html_.find('<', pos_);
      if (open == std::string_view::npos || open + 1 >= n) break;
      const char c = html_[open + 1];
      if (c == '!') {
        pos_ = html_.substr(open + 2).starts_with("--") ? CommentEnd(open + 4)
                                                        : BogusCommentEnd(open + 2);
      } else if (c == '?') {
        pos_ = BogusCommentEnd(open + 2);
      } else if (c == '/') {
        pos_ = EndTagEnd(open + 2);
      } else if (IsAsciLetterAt(open + 1)) {
        const size_t end = ReadTag(open + 1, tag);
        if (end == std::string_view::npos) break;  // a tag open at the end is dropped
        pos_ = end;
        AfterStartTag(tag);
        return true;
      } else {
        pos_ = open + 1;  // a "<" of text
      }
    }
    pos_ = n;
    return false;
  }

 private:
  bool IsAsciLetterAt(size_t at) const { return at < html_.size() && IsAsciiLetter(html_[at]); }

  // After "<!--": a comment ends at "-->" or "--!>"; "<!-->" and "<!--->" are empty ones.
  size_t CommentEnd(size_t at) const {
    const std::string_view rest = html_.substr(std::min(at, html_.size()));
    if (rest.starts_with(">")) return at + 1;
    if (rest.starts_with("->")) return at + 2;
    for (size_t dashes = rest.find("--"); dashes != std::string_view::npos;
         dashes = rest.find("--", dashes + 1)) {
      const std::string_view after = rest.substr(dashes + 2);
      if (after.starts_with(">")) return at + dashes + 3;
      if (after.starts_with("!>")) return at + dashes + 4;
    }
    return html_.size();
  }

  // "<!...>", "<?...>" and "</ ...>": everything up to the next ">" is a comment.
  size_t BogusCommentEnd(size_t at) const {
    const size_t close = html_.find('>', at);
    return close == std::string_view::npos ? html_.size() : close + 1;
  }

  // After "</": an end tag (its attributes tokenised so that a quoted ">" does not end it), "</>"
  // (nothing), or a bogus comment.
  size_t EndTagEnd(size_t at) const {
    if (at >= html_.size()) return html_.size();
    if (html_[at] == '>') return at + 1;
    if (!IsAsciiLetter(html_[at])) return BogusCommentEnd(at);
    StartTag ignored;
    const size_t end = ReadTag(at, ignored);
    return end == std::string_view::npos ? html_.size() : end;
  }

  void SkipBlanks(size_t& i) const {
    while (i < html_.size() && IsBlank(html_[i])) ++i;
  }

  // Reads a tag from its name at `at`; returns the position after its ">", npos when the text ends
  // first.
  size_t ReadTag(size_t at, StartTag& tag) const {
    const size_t n = html_.size();
    tag = StartTag();
    size_t i = at;
    while (i < n && !IsBlank(html_[i]) && html_[i] != '/' && html_[i] != '>') {
      tag.name += ToLowerAscii(html_[i++]);
    }
    while (true) {
      while (i < n && (IsBlank(html_[i]) || html_[i] == '/')) ++i;
      if (i >= n) return std::string_view::npos;
      if (html_[i] == '>') return i + 1;
      Attribute attribute;
      // The first byte of a name may be "=" ; the rest runs to a blank, "/", ">" or "=".
      attribute.name += ToLowerAscii(html_[i++]);
      while (i < n && !IsBlank(html_[i]) && html_[i] != '/' && html_[i] != '>' && html_[i] != '=') {
        attribute.name += ToLowerAscii(html_[i++]);
      }
      SkipBlanks(i);
      if (i < n && html_[i] == '=') {
        ++i;
        SkipBlanks(i);
        if (i >= n) return std::string_view::npos;
        attribute.hasValue = true;
        if (html_[i] == '"' || html_[i] == '\'') {
          attribute.quote = html_[i];
          const size_t close = html_.find(attribute.quote, i + 1);
          if (close == std::string_view::npos) return std::string_view::npos;
          attribute.valueBegin = i + 1;
          attribute.valueEnd = close;
          i = close + 1;
        } else {
          attribute.valueBegin = i;
          while (i < n && !IsBlank(html_[i]) && html_[i] != '>') ++i;
          attribute.valueEnd = i;
        }
      }
      if (IsOneOf(attribute.name, kKeptAttributes) && !Find(tag, attribute.name)) {
        tag.attributes.push_back(std::move(attribute));
      }
    }
  }

  // After a start tag: the raw text of script, style and the like is passed over up to their end
  // tag (kept for <style>); <plaintext> makes the rest of the page text.
  void AfterStartTag(StartTag& tag) {
    if (tag.name == "plaintext") {
      pos_ = html_.size();
      return;
    }
    if (!IsOneOf(tag.name, kRawTextElements)) return;
    const size_t close = RawTextEnd(tag.name);
    if (tag.name == "style") {
      tag.hasStyleText = true;
      tag.styleBegin = pos_;
      tag.styleEnd = close;
    }
    pos_ = close;
  }

  // Where the raw text from pos_ ends: at "</name" followed by a blank, "/" or ">", or at the end.
  size_t RawTextEnd(std::string_view name) const {
    const size_t n = html_.size();
    for (size_t at = html_.find("</", pos_); at != std::string_view::npos;
         at = html_.find("</", at + 1)) {
      const size_t after = at + 2 + name.size();
      if (after < n && StartsWithIgnoringAsciiCase(html_.substr(at + 2), name) &&
          (IsBlank(html_[after]) || html_[after] == '/' || html_[after] == '>')) {
        return at;
      }
    }
    return n;
  }

 public:
  static const Attribute* Find(const StartTag& tag, std::string_view name) {
    for (const Attribute& attribute : tag.attributes) {
      if (attribute.name == name) return &attribute;
    }
    return nullptr;
  }

 private:
  std::string_view html_;
  size_t pos_ = 0;
};

// What the links of one page are made of.
class LinkCollector {
 public:
  explicit LinkCollector(std::string_view html) : html_(html) {}

  std::vector<FoundLink> Run() {
    TagWalker walker(html_);
    StartTag tag;
    while (walker.Next(tag)) {
      for (const Attribute& attribute : tag.attributes) {
        if (attribute.hasValue) AddLinksOf(tag, attribute);
      }
      if (tag.hasStyleText) {
        for (FoundLink link :
             ScanCssLinks(html_.substr(tag.styleBegin, tag.styleEnd - tag.styleBegin))) {
          link.begin += tag.styleBegin;
          link.end += tag.styleBegin;
          links_.push_back(std::move(link));
        }
      }
    }
    return std::move(links_);
  }

 private:
  std::string_view Raw(const Attribute& attribute) const {
    return html_.substr(attribute.valueBegin, attribute.valueEnd - attribute.valueBegin);
  }

  std::string Value(const StartTag& tag, std::string_view name) const {
    const Attribute* attribute = TagWalker::Find(tag, name);
    return attribute ? ToLowerAscii(scan::DecodeAttributeValue(Raw(*attribute))) : std::string();
  }

  FoundLink Base(const Attribute& attribute, LinkSource source) const {
    FoundLink link;
    link.source = source;
    link.quote = attribute.quote;
    link.inAttribute = true;
    link.attributeQuote = attribute.quote;
    return link;
  }

  void AddWhole(const Attribute& attribute, bool requisite, bool styleSheet = false) {
    FoundLink link = Base(attribute, LinkSource::Attribute);
    link.begin = attribute.valueBegin;
    link.end = attribute.valueEnd;
    link.value = scan::TrimUrl(scan::DecodeAttributeValue(Raw(attribute)));
    link.requisite = requisite;
    link.styleSheet = styleSheet;
    links_.push_back(std::move(link));
  }

  // A part [begin, end) of a decoded attribute value as a link.
  void AddPart(std::string_view decoded, scan::RawPositions& positions, size_t begin, size_t end,
               FoundLink link) {
    link.afterOpenReference = positions.OpenReferenceBefore(begin);
    std::tie(link.begin, link.end) = positions.RawRange(begin, end);
    link.value = scan::TrimUrl(decoded.substr(begin, end - begin));
    links_.push_back(std::move(link));
  }

  void AddLinksOf(const StartTag& tag, const Attribute& attribute) {
    const std::string_view name = attribute.name;
    const std::string_view element = tag.name;
    if (name == "href" || name == "xlink:href") {
      if (element == "base") return;
      if (element == "link") {
        AddLinkElementHref(tag, attribute);
      } else {
        // SVG pictures and symbols drawn in the page; a and area are for the reader to follow.
        AddWhole(attribute, element == "image" || element == "use" || element == "feimage");
      }
    } else if (name == "src") {
      const bool image = element == "input" && Value(tag, "type") == "image";
      AddWhole(attribute, image || IsOneOf(element, kSrcRequisites));
    } else if (name == "background") {
      AddWhole(attribute, true);
    } else if (name == "poster" && element == "video") {
      AddWhole(attribute, true);
    } else if (name == "data" && element == "object") {
      AddWhole(attribute, true);
    } else if (name == "srcset" && (element == "img" || element == "source")) {
      AddSrcset(attribute);
    } else if (name == "content" && element == "meta" &&
               scan::TrimUrl(Value(tag, "http-equiv")) == "refresh") {
      AddRefresh(attribute);
    } else if (name == "style") {
      AddStyle(attribute);
    }
  }

  // <link href>: what rel says decides whether the page needs the target.
  void AddLinkElementHref(const StartTag& tag, const Attribute& attribute) {
    bool styleSheet = false, requisite = false;
    const std::string rel = Value(tag, "rel");
    for (size_t i = 0; i < rel.size();) {
      while (i < rel.size() && IsBlank(rel[i])) ++i;
      const size_t begin = i;
      while (i < rel.size() && !IsBlank(rel[i])) ++i;
      const std::string_view token = std::string_view(rel).substr(begin, i - begin);
      if (token == "stylesheet") styleSheet = true;
      // icon, shortcut icon, apple-touch-icon(-precomposed), mask-icon; preloaded files.
      if (token.find("icon") != std::string_view::npos || token == "preload" ||
          token == "modulepreload") {
        requisite = true;
      }
    }
    AddWhole(attribute, requisite || styleSheet, styleSheet);
  }

  // Every candidate URL of a srcset: candidates are separated by "," after a URL and its
  // descriptors; a URL runs to a blank and may hold commas, except at its end.
  void AddSrcset(const Attribute& attribute) {
    const std::string text = scan::DecodeAttributeValue(Raw(attribute));
    scan::RawPositions positions(Raw(attribute), attribute.valueBegin);
    const size_t n = text.size();
    size_t i = 0;
    while (true) {
      while (i < n && (IsBlank(text[i]) || text[i] == ',')) ++i;
      if (i >= n) return;
      const size_t begin = i;
      while (i < n && !IsBlank(text[i])) ++i;
      size_t end = i;
      FoundLink link = Base(attribute, LinkSource::Srcset);
      link.requisite = true;
      if (text[end - 1] == ',') {
        while (end > begin && text[end - 1] == ',') --end;
        AddPart(text, positions, begin, end, std::move(link));
        continue;
      }
      AddPart(text, positions, begin, end, std::move(link));
      // Descriptors up to a "," that is not inside parentheses.
      bool inParentheses = false;
      while (i < n) {
        const char c = text[i++];
        if (c == '(') {
          inParentheses = true;
        } else if (c == ')') {
          inParentheses = false;
        } else if (c == ',' && !inParentheses) {
          break;
        }
      }
    }
  }

  // The URL of a refresh: "time", then ";" or "," or blanks, then "url=" (any letter case, blanks
  // around "=") or not, then the URL, which may be quoted; read as a browser reads it.
  void AddRefresh(const Attribute& attribute) {
    const std::string text = scan::DecodeAttributeValue(Raw(attribute));
    scan::RawPositions positions(Raw(attribute), attribute.valueBegin);
    const size_t n = text.size();
    auto skipBlanks = [&text, n](size_t& i) {
      while (i < n && IsBlank(text[i])) ++i;
    };
    auto isLetter = [&text, n](size_t i, char lower) {
      return i < n && ToLowerAscii(text[i]) == lower;
    };
    size_t i = 0;
    skipBlanks(i);
    const size_t digits = i;
    while (i < n && scan::IsAsciiDigit(text[i])) ++i;
    if (i == digits && !(i < n && text[i] == '.')) return;
    while (i < n && (scan::IsAsciiDigit(text[i]) || text[i] == '.')) ++i;
    if (i < n) {
      if (text[i] != ';' && text[i] != ',' && !IsBlank(text[i])) return;
      skipBlanks(i);
      if (i < n && (text[i] == ';' || text[i] == ',')) ++i;
      skipBlanks(i);
    }
    if (i >= n) return;  // no URL: the page refreshes itself

    const size_t whole = i;  // where the URL starts when "url=" is not complete
    bool quotesAllowed = true;
    if (isLetter(i, 'u')) {
      ++i;
      if (isLetter(i, 'r') && isLetter(i + 1, 'l')) {
        i += 2;
        skipBlanks(i);
        if (i < n && text[i] == '=') {
          ++i;
          skipBlanks(i);
        } else {
          i = whole;
          quotesAllowed = false;
        }
      } else {
        i = whole;
        quotesAllowed = false;
      }
    }
    FoundLink link = Base(attribute, LinkSource::MetaRefresh);
    link.quote = 0;
    size_t end = n;
    if (quotesAllowed && i < n && (text[i] == '"' || text[i] == '\'')) {
      link.quote = text[i++];
      end = std::min(n, text.find(link.quote, i));
    }
    AddPart(text, positions, i, end, std::move(link));
  }

  // The CSS of a style="" attribute, read after its character references are decoded.
  void AddStyle(const Attribute& attribute) {
    scan::RawPositions positions(Raw(attribute), attribute.valueBegin);
    for (FoundLink link : ScanCssLinks(scan::DecodeAttributeValue(Raw(attribute)))) {
      link.afterOpenReference = positions.OpenReferenceBefore(link.begin);
      std::tie(link.begin, link.end) = positions.RawRange(link.begin, link.end);
      link.inAttribute = true;
      link.attributeQuote = attribute.quote;
      links_.push_back(std::move(link));
    }
  }

  std::string_view html_;
  std::vector<FoundLink> links_;
};

}  // namespace

std::vector<FoundLink> ScanHtmlLinks(std::string_view html) {
  return LinkCollector(html).Run();
}

std::optional<FoundLink> FindBaseHref(std::string_view html) {
  TagWalker walker(html);
  StartTag tag;
  while (walker.Next(tag)) {
    if (tag.name != "base") continue;
    const Attribute* href = TagWalker::Find(tag, "href");
    if (!href) continue;
    // The first base with an href decides; a bare "href" names the page's own address.
    if (!href->hasValue) return std::nullopt;
    FoundLink link;
    link.begin = href->valueBegin;
    link.end = href->valueEnd;
    link.value = scan::TrimUrl(scan::DecodeAttributeValue(
        html.substr(href->valueBegin, href->valueEnd - href->valueBegin)));
    link.quote = href->quote;
    link.inAttribute = true;
    link.attributeQuote = href->quote;
    return link;
  }
  return std::nullopt;
}

std::optional<std::string> BaseHref(std::string_view html) {
  if (auto link = FindBaseHref(html)) return std::move(link->value);
  return std::nullopt;
}

}  // namespace harvanta
