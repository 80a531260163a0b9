#pragma once
// A list of texts in order of appending, with an index of their ASCII
// lower-cased forms beside it, so that a case-insensitive membership test
// costs constant time instead of a walk over the list.

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace harvanta {

class FoldedTextList {
 public:
  void Append(std::string_view text);
  // True when some entry equals `text` with ASCII letters compared without case.
  bool ContainsFolded(std::string_view text) const;

  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  const std::string& operator[](size_t i) const { return entries_[i]; }
  const std::vector<std::string>& entries() const { return entries_; }

 private:
  std::vector<std::string> entries_;
  std::unordered_set<std::string> folded_;
};

// Lower-cases ASCII letters only; other bytes stay as they are.
std::string AsciiLower(std::string_view text);

}  // namespace harvanta
