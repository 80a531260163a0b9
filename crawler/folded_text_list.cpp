#include "crawler/folded_text_list.h"

#include <cstdint>

#include "platform/ascii_case.h"

namespace harvanta {

size_t FoldedTextList::FoldedHash::operator()(std::string_view text) const {
  // FNV-1a over the folded bytes.
  uint64_t hash = 14695981039346656037ull;
  for (char c : text) {
    hash ^= static_cast<unsigned char>(ToLowerAscii(c));
    hash *= 1099511628211ull;
  }
  return static_cast<size_t>(hash);
}

bool FoldedTextList::FoldedEqual::operator()(std::string_view a, std::string_view b) const {
  return EqualsIgnoringAsciiCase(a, b);
}

void FoldedTextList::Append(std::string_view text) {
  entries_.emplace_back(text);
  index_.insert(entries_.back());
}

bool FoldedTextList::ContainsFolded(std::string_view text) const {
  return index_.find(text) != index_.end();
}

}  // namespace harvanta
