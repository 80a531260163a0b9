#pragma once
// Byte helpers shared by the HTML and CSS scans of the complete scan.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace harvanta::scan {

// HTML's blanks (also CSS's): tab, line feed, form feed, carriage return, space.
constexpr bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

constexpr bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

constexpr bool IsAsciiDigit(char c) {
  return c >= '0' && c <= '9';
}

// The UTF-8 bytes of a code point; 0, surrogates and values above 0x10FFFF give U+FFFD.
void AppendUtf8(std::string& out, std::uint32_t codePoint);

// The text without the bytes 0x00-0x20 at either end (what a browser cuts off a URL).
std::string TrimUrl(std::string_view text);

// One step of decoding an attribute value: a character reference or a single byte at `at`, the
// bytes it stands for and how many raw bytes it takes.
struct DecodedUnit {
  char bytes[4] = {};
  size_t size = 0;       // bytes used in `bytes`
  size_t rawLength = 0;  // raw bytes taken; more than 1 for a reference
};

// Decodes &amp; &quot; &apos; &lt; &gt; &nbsp; (also &AMP; &QUOT; &LT; &GT;) and numeric references
// (&#39; &#x27;, to UTF-8) as a browser does in an attribute value: the legacy names (all but
// &apos;) also without ";" unless a letter, digit or "=" follows; any other "&" stays as written.
DecodedUnit DecodeUnit(std::string_view raw, size_t at);

// The attribute value with its character references decoded.
std::string DecodeAttributeValue(std::string_view raw);

// Carries positions in a decoded attribute value back to the raw bytes of the page, walking the
// raw value forward once (no table per byte, so a huge value costs no more than its decoding):
// ask in increasing order of position for the cheap walk; going back starts the walk again.
class RawPositions {
 public:
  // `raw` is the value as written, beginning at `rawOffset` in the page.
  RawPositions(std::string_view raw, size_t rawOffset) : raw_(raw), offset_(rawOffset) {}

  // The raw range of the decoded range [begin, end): from the first raw byte of the unit that
  // gave `begin` to the last of the one that gave end-1. An empty range sits before the raw
  // bytes of `begin`, or at the end of the value.
  std::pair<size_t, size_t> RawRange(size_t begin, size_t end);

  // Whether the decoded byte before `begin` came from a reference written without ";".
  bool OpenReferenceBefore(size_t begin);

 private:
  // Moves to the unit that gave decoded byte `at`; false when the value ends before it.
  bool MoveTo(size_t at);

  std::string_view raw_;
  size_t offset_;
  size_t rawAt_ = 0, decodedAt_ = 0;  // where the current unit starts
  DecodedUnit unit_;
  bool started_ = false;
};

// True when the byte at `at` (an ASCII byte from 0x40 up) is the second byte of a GBK character:
// the bytes of 0x80 and above right before it are odd in number and do not form UTF-8.
bool IsGbkSecondByte(std::string_view text, size_t at);

}  // namespace harvanta::scan
