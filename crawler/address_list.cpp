#include "crawler/address_list.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "crawler/hash_probe.h"
#include "crawler/site_address.h"

namespace harvanta {
namespace {

constexpr size_t kBlockSize = 256 * 1024;

}  // namespace

std::string_view AddressList::Store(std::string_view address) {
  if (address.empty()) return {};
  if (blocks_.empty() || blockSize_ - blockUsed_ < address.size()) {
    // A block of its own for an address longer than a block.
    blockSize_ = std::max(kBlockSize, address.size());
    blocks_.push_back(std::make_unique<char[]>(blockSize_));
    blockUsed_ = 0;
  }
  char* at = blocks_.back().get() + blockUsed_;
  std::memcpy(at, address.data(), address.size());
  blockUsed_ += address.size();
  return {at, address.size()};
}

size_t AddressList::SlotOf(std::string_view key, size_t hash) const {
  return ProbeSlot(
      slots_, hash, [](const Slot& at) { return at.entry == kFree; },
      [&](const Slot& at) { return AddressKey(entries_[at.entry]) == key; });
}

void AddressList::Grow() {
  // Kept at most half full, so that a probe ends soon.
  if (!slots_.empty() && (entries_.size() + 1) * 2 <= slots_.size()) return;
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(old.empty() ? 64 : old.size() * 2, Slot());
  for (const Slot& at : old) {
    if (at.entry == kFree) continue;
    const std::string_view key = AddressKey(entries_[at.entry]);
    slots_[SlotOf(key, HashOf(key))] = at;
  }
}

size_t AddressList::Place(std::string_view address, bool always) {
  Grow();
  const std::string_view key = AddressKey(address);
  const size_t hash = HashOf(key);
  Slot& at = slots_[SlotOf(key, hash)];
  if (at.entry != kFree && !always) return at.entry;
  entries_.push_back(Store(address));
  const auto entry = static_cast<std::uint32_t>(entries_.size() - 1);
  if (at.entry == kFree) at = {entry, HashTag(hash)};
  return entry;
}

std::optional<size_t> AddressList::Find(std::string_view address) const {
  if (slots_.empty()) return std::nullopt;
  const std::string_view key = AddressKey(address);
  const std::uint32_t entry = slots_[SlotOf(key, HashOf(key))].entry;
  if (entry == kFree) return std::nullopt;
  return entry;
}

void AddressList::Clear() {
  std::vector<std::unique_ptr<char[]>>().swap(blocks_);
  blockUsed_ = blockSize_ = 0;
  std::vector<std::string_view>().swap(entries_);
  std::vector<Slot>().swap(slots_);
}

}  // namespace harvanta
