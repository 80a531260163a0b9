#pragma once
// A list of texts in order of appending, with an index beside it whose hash
// and comparison fold ASCII letters, so that a case-insensitive membership
// test costs constant time instead of a walk over the list. Each text is held
// once: the index refers to the list's own copies, which never move.

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_set>

namespace harvanta {

class FoldedTextList {
 public:
  FoldedTextList() = default;
  // The index refers into entries_: a copy would refer into the original.
  FoldedTextList(const FoldedTextList&) = delete;
  FoldedTextList& operator=(const FoldedTextList&) = delete;

  void Append(std::string_view text);
  // True when some entry equals `text` with ASCII letters compared without case.
  bool ContainsFolded(std::string_view text) const;

  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  const std::string& operator[](size_t i) const { return entries_[i]; }

 private:
  struct FoldedHash {
    size_t operator()(std::string_view text) const;
  };
  struct FoldedEqual {
    bool operator()(std::string_view a, std::string_view b) const;
  };

  std::deque<std::string> entries_;  // a deque never moves its elements
  std::unordered_set<std::string_view, FoldedHash, FoldedEqual> index_;
};

}  // namespace harvanta
