#pragma once
// Fields of line records (tab-separated, one record a line): a tab, line feed, carriage return
// or backslash inside a field is written as "\t", "\n", "\r" or "\\", so that every record stays
// one line with its fields where they belong.

#include <string>
#include <string_view>

namespace harvanta {

std::string EscapeRecordField(std::string_view text);
// Appends the escaped form of `text` to `out`.
void AppendRecordField(std::string& out, std::string_view text);
// The text an escaped field stands for; a backslash before any other byte stands for itself.
std::string UnescapeRecordField(std::string_view field);

}  // namespace harvanta
