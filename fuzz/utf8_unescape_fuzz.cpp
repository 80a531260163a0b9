// Utf8Unescape and Utf8QueryEscape over any text: no crash or overread, the
// escaped form is ASCII, and a word made of whole GBK characters unescapes
// back to itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "textutil/code_page.h"
#include "textutil/url_escape.h"

namespace {

// True when the escaper's walk (a byte of 0x80 or above takes the next byte
// with it) meets only complete characters that survive GBK -> UTF-8 -> GBK.
bool IsWholeGbk(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (static_cast<unsigned char>(text[i]) < 0x80) continue;
    if (i + 1 >= text.size()) return false;
    std::string pair(text.substr(i, 2));
    if (harvanta::Utf8ToAnsi(harvanta::AnsiToUtf8(pair)) != pair) return false;
    ++i;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  harvanta::Utf8Unescape(text);
  std::string escaped = harvanta::Utf8QueryEscape(text);
  for (unsigned char c : escaped) {
    if (c >= 0x80) abort();
  }
  if (IsWholeGbk(text) && harvanta::Utf8Unescape(escaped) != text) abort();
  return 0;
}
