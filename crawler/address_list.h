#pragma once
// A list of addresses in order of appending, with an index beside it, so that a membership test
// costs constant time instead of a walk over the list. Addresses are compared byte for byte on
// what follows their scheme (AddressKey): the http and https forms of an address are one entry,
// "Index.html" and "index.html" are two.
//
// A large crawl holds hundreds of thousands of addresses, so the list keeps them compactly: the
// characters one after the other in large blocks that never move, a view of each entry, and an
// open-addressed table of entry numbers as the index (some 70 bytes an address all told).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace harvanta {

class AddressList {
 public:
  AddressList() = default;
  // The entries refer into the list's own blocks.
  AddressList(const AddressList&) = delete;
  AddressList& operator=(const AddressList&) = delete;

  // Adds an entry. An address whose key is already listed is added too, but found as the first.
  void Append(std::string_view address) { Place(address, /*always=*/true); }
  // The number of the entry with the key of `address`, added when missing.
  size_t Intern(std::string_view address) { return Place(address, /*always=*/false); }
  // The number of the first entry with the key of `address`.
  std::optional<size_t> Find(std::string_view address) const;
  // True when some entry has the same key as `address`.
  bool Contains(std::string_view address) const { return Find(address).has_value(); }
  // Empties the list and hands its memory back.
  void Clear();

  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  std::string_view operator[](size_t i) const { return entries_[i]; }

 private:
  static constexpr std::uint32_t kFree = 0xFFFFFFFFu;
  std::string_view Store(std::string_view address);
  // Adds the address when its key is missing or `always` says so; the number of its entry.
  size_t Place(std::string_view address, bool always);
  struct Slot {
    std::uint32_t entry = kFree;
    std::uint32_t tag = 0;  // the upper half of the key's hash: most other keys differ in it
  };
  // The slot of the key: the one that holds its entry, or the free one where it belongs.
  size_t SlotOf(std::string_view key, size_t hash) const;
  void Grow();

  std::vector<std::unique_ptr<char[]>> blocks_;
  size_t blockUsed_ = 0;
  size_t blockSize_ = 0;
  std::vector<std::string_view> entries_;
  std::vector<Slot> slots_;
};

}  // namespace harvanta
