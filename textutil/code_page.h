#pragma once
// The code-page conversions of the text utilities. The ANSI code page is GBK.

#include <string>
#include <string_view>

namespace harvanta {

// GBK text to its UTF-8 bytes (no terminating zero). Empty in, empty out.
std::string AnsiToUtf8(std::string_view text);

// UTF-8 bytes to GBK text; characters GBK lacks become its default character "?".
std::string Utf8ToAnsi(std::string_view bytes);

}  // namespace harvanta
