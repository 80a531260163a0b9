// ScanCssLinks: a CSS tokenizer reduced to what finds links. It knows comments, strings, names,
// escapes, url(...) and parentheses, and keeps the position of every value it reports.
#include <cstdint>

#include "crawler/complete_scan.h"
#include "crawler/scan_text.h"
#include "platform/ascii_case.h"

namespace harvanta {
namespace {

using scan::IsAsciiDigit;
using scan::IsAsciiLetter;
using scan::IsBlank;

bool IsLineEnd(char c) {
  return c == '\n' || c == '\r' || c == '\f';
}

bool IsHexDigit(char c) {
  return IsAsciiDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool IsHigh(char c) {
  return static_cast<unsigned char>(c) >= 0x80;
}

// Bytes a browser refuses inside an unquoted url(...).
bool IsNonPrintable(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b <= 0x08 || b == 0x0B || (b >= 0x0E && b <= 0x1F) || b == 0x7F;
}

class CssScanner {
 public:
  explicit CssScanner(std::string_view css) : css_(css) {}

  std::vector<FoundLink> Run() {
    while (pos_ < css_.size()) Step();
    return std::move(links_);
  }

 private:
  struct StringToken {
    bool ok = false;  // false: broken by a line end
    size_t begin = 0, end = 0;
    std::string value;
  };

  // A CSS byte that is the second byte of a GBK character rather than itself.
  bool IsSecondByte(size_t at) const {
    const auto b = static_cast<unsigned char>(css_[at]);
    return b >= 0x40 && b < 0x7F && at > 0 && IsHigh(css_[at - 1]) &&
           scan::IsGbkSecondByte(css_, at);
  }

  // A "\" at `at` that starts an escape: not a GBK second byte, not followed by a line end.
  bool StartsEscape(size_t at) const {
    return at < css_.size() && css_[at] == '\\' && !IsSecondByte(at) &&
           (at + 1 == css_.size() || !IsLineEnd(css_[at + 1]));
  }

  bool IsNameByteAt(size_t at) const {
    const char c = css_[at];
    return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '-' || c == '_' || IsHigh(c) ||
           IsSecondByte(at);
  }

  // Whether a name (identifier) starts at `at`, as opposed to a number or a lone "-".
  bool StartsName(size_t at) const {
    const char c = css_[at];
    if (IsAsciiLetter(c) || c == '_' || IsHigh(c)) return true;
    if (c == '\\') return StartsEscape(at);
    if (c != '-' || at + 1 >= css_.size()) return false;
    const char next = css_[at + 1];
    return IsAsciiLetter(next) || next == '_' || next == '-' || IsHigh(next) ||
           StartsEscape(at + 1);
  }

  // Decodes the escape at pos_ (StartsEscape holds) into `out` and moves past it.
  void ConsumeEscape(std::string& out) {
    ++pos_;
    if (pos_ == css_.size()) {
      scan::AppendUtf8(out, 0xFFFD);
      return;
    }
    if (!IsHexDigit(css_[pos_])) {
      out += css_[pos_++];
      return;
    }
    std::uint32_t codePoint = 0;
    for (int digits = 0; digits < 6 && pos_ < css_.size() && IsHexDigit(css_[pos_]); ++digits) {
      const char c = css_[pos_++];
      codePoint = codePoint * 16 + (IsAsciiDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10);
    }
    if (pos_ < css_.size() && IsBlank(css_[pos_])) {
      const bool crlf = css_[pos_] == '\r' && pos_ + 1 < css_.size() && css_[pos_ + 1] == '\n';
      pos_ += crlf ? 2 : 1;
    }
    scan::AppendUtf8(out, codePoint);
  }

  // A name from pos_, escapes decoded.
  std::string ConsumeName() {
    std::string name;
    while (pos_ < css_.size()) {
      if (css_[pos_] == '\\' && StartsEscape(pos_)) {
        ConsumeEscape(name);
      } else if (IsNameByteAt(pos_)) {
        name += css_[pos_++];
      } else {
        break;
      }
    }
    return name;
  }

  void SkipBlanks() {
    while (pos_ < css_.size() && IsBlank(css_[pos_])) ++pos_;
  }

  // A string from its opening quote at pos_.
  StringToken ConsumeString() {
    const char quote = css_[pos_++];
    StringToken token;
    token.begin = pos_;
    while (pos_ < css_.size()) {
      const char c = css_[pos_];
      if (c == quote) {
        token.ok = true;
        token.end = pos_++;
        return token;
      }
      if (IsLineEnd(c)) return token;  // a broken string; the line end is read again
      if (c == '\\' && !IsSecondByte(pos_)) {
        if (pos_ + 1 < css_.size() && IsLineEnd(css_[pos_ + 1])) {
          // An escaped line end continues the string and stands for nothing.
          const bool crlf =
              css_[pos_ + 1] == '\r' && pos_ + 2 < css_.size() && css_[pos_ + 2] == '\n';
          pos_ += crlf ? 3 : 2;
        } else if (pos_ + 1 == css_.size()) {
          ++pos_;
        } else {
          ConsumeEscape(token.value);
        }
        continue;
      }
      token.value += c;
      ++pos_;
    }
    token.ok = true;
    token.end = pos_;
    return token;
  }

  void Report(size_t begin, size_t end, std::string_view value, char quote) {
    FoundLink link;
    link.begin = begin;
    link.end = end;
    link.value = scan::TrimUrl(value);
    link.source = afterImport_ ? LinkSource::CssImport : LinkSource::CssUrl;
    link.styleSheet = afterImport_;
    link.requisite = true;
    link.quote = quote;
    links_.push_back(std::move(link));
    afterImport_ = false;
  }

  // The rest of a url(...) that a browser refuses: up to its ")".
  void SkipBadUrl() {
    while (pos_ < css_.size()) {
      if (css_[pos_] == ')') {
        ++pos_;
        return;
      }
      if (StartsEscape(pos_)) {
        std::string ignored;
        ConsumeEscape(ignored);
      } else {
        ++pos_;
      }
    }
  }

  // What follows "url(" (pos_ right after the parenthesis).
  void ConsumeUrl() {
    SkipBlanks();
    if (pos_ < css_.size() && (css_[pos_] == '"' || css_[pos_] == '\'')) {
      // url("x") is a function of one string: the string is the value, and the ")" closes it as
      // any parenthesis.
      const char quote = css_[pos_];
      const StringToken token = ConsumeString();
      if (token.ok) Report(token.begin, token.end, token.value, quote);
      afterImport_ = false;
      open_.push_back(false);
      return;
    }
    const size_t begin = pos_;
    std::string value;
    while (pos_ < css_.size()) {
      const char c = css_[pos_];
      if (c == ')') {
        Report(begin, pos_++, value, 0);
        return;
      }
      if (IsBlank(c)) {
        const size_t end = pos_;
        SkipBlanks();
        if (pos_ == css_.size() || css_[pos_] == ')') {
          Report(begin, end, value, 0);
          if (pos_ < css_.size()) ++pos_;
        } else {
          afterImport_ = false;
          SkipBadUrl();
        }
        return;
      }
      if (c == '"' || c == '\'' || c == '(' || IsNonPrintable(c)) {
        afterImport_ = false;
        SkipBadUrl();
        return;
      }
      if (c == '\\' && !IsSecondByte(pos_)) {
        if (!StartsEscape(pos_)) {
          afterImport_ = false;
          SkipBadUrl();
          return;
        }
        ConsumeEscape(value);
        continue;
      }
      value += c;
      ++pos_;
    }
    Report(begin, pos_, value, 0);
  }

  void Step() {
    const char c = css_[pos_];
    if (c == '/' && pos_ + 1 < css_.size() && css_[pos_ + 1] == '*') {
      const size_t close = css_.find("*/", pos_ + 2);
      pos_ = close == std::string_view::npos ? css_.size() : close + 2;
      return;
    }
    if (c == '"' || c == '\'') {
      const char quote = c;
      const StringToken token = ConsumeString();
      const bool inImageSet = !open_.empty() && open_.back();
      if (token.ok && (afterImport_ || inImageSet)) {
        Report(token.begin, token.end, token.value, quote);
      }
      afterImport_ = false;
      return;
    }
    if (IsBlank(c)) {
      ++pos_;
      return;
    }
    if (c == '@' && pos_ + 1 < css_.size() && StartsName(pos_ + 1)) {
      ++pos_;
      afterImport_ = EqualsIgnoringAsciiCase(ConsumeName(), "import");
      return;
    }
    if (StartsName(pos_)) {
      const std::string name = ConsumeName();
      const bool function = pos_ < css_.size() && css_[pos_] == '(';
      if (function) ++pos_;
      if (function && EqualsIgnoringAsciiCase(name, "url")) {
        ConsumeUrl();  // the URL of an @import just read, if any
        return;
      }
      afterImport_ = false;
      if (function) {
        open_.push_back(EqualsIgnoringAsciiCase(name, "image-set") ||
                        EqualsIgnoringAsciiCase(name, "-webkit-image-set"));
      }
      return;
    }
    if (IsAsciiDigit(c) || IsNameByteAt(pos_)) {
      // A number and its unit: never a function name.
      while (pos_ < css_.size() && (IsNameByteAt(pos_) || css_[pos_] == '.')) ++pos_;
      afterImport_ = false;
      return;
    }
    switch (c) {
      case '(':
        open_.push_back(false);
        break;
      case ')':
        if (!open_.empty()) open_.pop_back();
        break;
      case '{':
      case '}':
      case ';':
        open_.clear();
        afterImport_ = false;
        break;
      default:
        break;
    }
    ++pos_;
  }

  std::string_view css_;
  size_t pos_ = 0;
  std::vector<FoundLink> links_;
  std::vector<bool> open_;    // each open parenthesis: true when it is image-set(
  bool afterImport_ = false;  // @import read, its string or url(...) not yet
};

}  // namespace

std::vector<FoundLink> ScanCssLinks(std::string_view css) {
  return CssScanner(css).Run();
}

}  // namespace harvanta
