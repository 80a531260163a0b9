#pragma once
// Byte helpers shared by the HTML and CSS scans of the complete scan.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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

// An attribute value with its character references decoded, and for each byte of the result the
// range of raw bytes it came from (a reference's bytes all come from the whole reference), so that
// a range found in the decoded text can be carried back onto the page.
struct DecodedValue {
  std::string text;
  std::vector<size_t> from, to;  // raw positions, offset by the `rawOffset` given to Decode...

  // The raw range of the decoded range [begin, end); an empty range sits before the raw bytes of
  // `begin`, or at `rawEnd` when it is at the end.
  std::pair<size_t, size_t> RawRange(size_t begin, size_t end, size_t rawEnd) const;

  // Whether the decoded byte before `begin` came from a reference without ";" (in `page`, the
  // text the raw positions index).
  bool OpenReferenceBefore(size_t begin, std::string_view page) const;
};

// Decodes &amp; &quot; &apos; &lt; &gt; &nbsp; (also &AMP; &QUOT; &LT; &GT;) and numeric references
// (&#39; &#x27;, to UTF-8) as a browser does in an attribute value: the legacy names (all but
// &apos;) also without ";" unless a letter, digit or "=" follows; any other "&" stays as written.
DecodedValue DecodeCharacterReferences(std::string_view raw, size_t rawOffset);

// The decoded text only.
std::string DecodeAttributeValue(std::string_view raw);

// True when the byte at `at` (an ASCII byte from 0x40 up) is the second byte of a GBK character:
// the bytes of 0x80 and above right before it are odd in number and do not form UTF-8.
bool IsGbkSecondByte(std::string_view text, size_t at);

}  // namespace harvanta::scan
