#include "textutil/url_escape.h"

#include "textutil/code_page.h"

namespace harvanta {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

bool IsPercentSafe(unsigned char c) {
  return c == '*' || c == ',' || c == '-' || c == '.' || c == '/' || (c >= '0' && c <= '9') ||
         c == '@' || (c >= 'A' && c <= 'Z') || c == '_' || (c >= 'a' && c <= 'z');
}

// The 32 printable ASCII characters that are neither letters, digits nor the
// space, plus carriage return, line feed and tab.
bool IsQueryEscaped(unsigned char c) {
  return (c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) ||
         (c >= 0x7B && c <= 0x7E) || c == '\r' || c == '\n' || c == '\t';
}

}  // namespace

void AppendEscaped(std::string& out, unsigned char byte) {
  out.push_back('%');
  out.push_back(kHexDigits[byte >> 4]);
  out.push_back(kHexDigits[byte & 0x0F]);
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string PercentEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 3);
  for (unsigned char c : text) {
    if (IsPercentSafe(c)) {
      out.push_back(static_cast<char>(c));
    } else {
      AppendEscaped(out, c);
    }
  }
  return out;
}

std::string Utf8QueryEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 3);
  for (size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      if (i + 1 >= text.size()) {  // a cut two-byte character: its lead byte alone
        AppendEscaped(out, c);
        break;
      }
      for (unsigned char u : AnsiToUtf8(text.substr(i, 2))) AppendEscaped(out, u);
      i += 2;
    } else {
      if (IsQueryEscaped(c)) {
        AppendEscaped(out, c);
      } else {
        out.push_back(static_cast<char>(c));
      }
      ++i;
    }
  }
  return out;
}

std::string Utf8Unescape(std::string_view text) {
  return Utf8ToAnsi(PercentUnescape(text));
}

std::string PercentUnescape(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      int high = HexValue(text[i + 1]);
      int low = HexValue(text[i + 2]);
      if (high >= 0 && low >= 0) {
        bytes.push_back(static_cast<char>(high * 16 + low));
        i += 2;
        continue;
      }
    }
    bytes.push_back(text[i]);
  }
  return bytes;
}

}  // namespace harvanta
