#pragma once
// Conversion between the ANSI code page (fixed to GBK) and UTF-8.

#include <string>
#include <string_view>

namespace harvanta {

// The byte that stands for a character the target encoding cannot carry,
// and for input bytes that do not form a character of the source encoding.
inline constexpr char kDefaultChar = '?';

// GBK bytes to UTF-8. Bytes that are not GBK become kDefaultChar.
std::string GbkToUtf8(std::string_view gbk);

// GBK bytes to UTF-8, copying bytes that are not GBK unchanged (for file names).
std::string GbkToUtf8KeepingInvalid(std::string_view gbk);

// UTF-8 bytes to GBK. Malformed UTF-8 and characters GBK lacks become kDefaultChar.
std::string Utf8ToGbk(std::string_view utf8);

// True when the bytes form valid UTF-8 (no overlongs, no surrogates).
bool IsValidUtf8(std::string_view bytes);

}  // namespace harvanta
