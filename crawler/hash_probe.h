#pragma once
// Open addressing with linear probing, shared by the compact address tables: a table of a power
// of two of slots, each either free or holding one key with the upper half of its hash as a tag.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace harvanta {

inline size_t HashOf(std::string_view key) {
  return std::hash<std::string_view>{}(key);
}

inline std::uint32_t HashTag(size_t hash) {
  return static_cast<std::uint32_t>(hash >> 32);
}

// The slot of a key: the first from its hash on that is free or holds it. `isFree(slot)` and
// `holdsKey(slot)` look at a slot; the key is compared only where the tag agrees.
template <typename Slot, typename IsFree, typename HoldsKey>
size_t ProbeSlot(const std::vector<Slot>& slots, size_t hash, IsFree&& isFree,
                 HoldsKey&& holdsKey) {
  const size_t mask = slots.size() - 1;
  const std::uint32_t tag = HashTag(hash);
  for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    const Slot& at = slots[slot];
    if (isFree(at) || (at.tag == tag && holdsKey(at))) return slot;
  }
}

}  // namespace harvanta
