#pragma once
// Percent escaping for query arguments and the UTF-8 query forms.

#include <string>
#include <string_view>

namespace harvanta {

// Appends `byte` as "%XX" (upper-case digits).
void AppendEscaped(std::string& out, unsigned char byte);

// The value of a hexadecimal digit (either letter case); -1 for any other character.
int HexValue(char c);

// Escapes every byte outside * , - . / 0-9 @ A-Z _ a-z as "%XX".
std::string PercentEscape(std::string_view text);

// Escapes a GBK search word for a query address: each two-byte character as
// its UTF-8 bytes in "%XX" form, ASCII punctuation, CR, LF and tab as "%XX",
// everything else (letters, digits, the space) unchanged.
std::string Utf8QueryEscape(std::string_view text);

// Resolves "%XX" escapes (either letter case) into their bytes. A "%" not followed by two
// hexadecimal digits is kept as it is.
std::string PercentUnescape(std::string_view text);

// Resolves "%XX" escapes (either letter case) and converts the UTF-8 result to GBK.
// A "%" not followed by two hexadecimal digits is kept as it is.
std::string Utf8Unescape(std::string_view text);

}  // namespace harvanta
