#pragma once
// A list of addresses in order of appending, with an index beside it, so that a membership test
// costs constant time instead of a walk over the list. Addresses are compared byte for byte on
// what follows their scheme (AddressKey): the http and https forms of an address are one entry,
// "Index.html" and "index.html" are two. The index refers to the list's own copies, which never
// move.

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_set>

namespace harvanta {

class AddressList {
 public:
  AddressList() = default;
  // The index refers into entries_: a copy would refer into the original.
  AddressList(const AddressList&) = delete;
  AddressList& operator=(const AddressList&) = delete;

  void Append(std::string_view address);
  void Clear() {
    index_.clear();
    entries_.clear();
  }
  // True when some entry has the same key as `address`.
  bool Contains(std::string_view address) const;

  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  const std::string& operator[](size_t i) const { return entries_[i]; }

 private:
  std::deque<std::string> entries_;  // a deque never moves its elements
  std::unordered_set<std::string_view> index_;
};

}  // namespace harvanta
