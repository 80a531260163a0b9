#include "crawler/folded_text_list.h"

#include <cstdint>

namespace harvanta {
namespace {

char Fold(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::string AsciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = Fold(c);
  return out;
}

size_t FoldedTextList::FoldedHash::operator()(std::string_view text) const {
  // FNV-1a over the folded bytes.
  uint64_t hash = 14695981039346656037ull;
  for (char c : text) {
    hash ^= static_cast<unsigned char>(Fold(c));
    hash *= 1099511628211ull;
  }
  return static_cast<size_t>(hash);
}

bool FoldedTextList::FoldedEqual::operator()(std::string_view a, std::string_view b) const {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Fold(a[i]) != Fold(b[i])) return false;
  }
  return true;
}

void FoldedTextList::Append(std::string_view text) {
  entries_.emplace_back(text);
  index_.insert(entries_.back());
}

bool FoldedTextList::ContainsFolded(std::string_view text) const {
  return index_.find(text) != index_.end();
}

}  // namespace harvanta
