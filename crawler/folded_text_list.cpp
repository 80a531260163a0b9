#include "crawler/folded_text_list.h"

namespace harvanta {

std::string AsciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

void FoldedTextList::Append(std::string_view text) {
  entries_.emplace_back(text);
  folded_.insert(AsciiLower(text));
}

bool FoldedTextList::ContainsFolded(std::string_view text) const {
  return folded_.count(AsciiLower(text)) != 0;
}

}  // namespace harvanta
