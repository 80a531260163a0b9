#include "crawler/address_list.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "crawler/site_address.h"

namespace harvanta {
namespace {

constexpr size_t kBlockSize = 256 * 1024;

size_t HashOf(std::string_view key) {
  return std::hash<std::string_view>{}(key);
}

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

size_t AddressList::SlotOf(std::string_view key) const {
  const size_t mask = slots_.size() - 1;
  for (size_t slot = HashOf(key) & mask;; slot = (slot + 1) & mask) {
    const std::uint32_t entry = slots_[slot];
    if (entry == kFree || AddressKey(entries_[entry]) == key) return slot;
  }
}

void AddressList::Grow() {
  // Kept at most half full, so that a probe ends soon.
  if (!slots_.empty() && (entries_.size() + 1) * 2 <= slots_.size()) return;
  std::vector<std::uint32_t> old = std::move(slots_);
  slots_.assign(old.empty() ? 64 : old.size() * 2, kFree);
  for (const std::uint32_t entry : old) {
    if (entry != kFree) slots_[SlotOf(AddressKey(entries_[entry]))] = entry;
  }
}

void AddressList::Append(std::string_view address) {
  Grow();
  const size_t slot = SlotOf(AddressKey(address));
  entries_.push_back(Store(address));
  if (slots_[slot] == kFree) slots_[slot] = static_cast<std::uint32_t>(entries_.size() - 1);
}

size_t AddressList::Intern(std::string_view address) {
  Grow();
  const size_t slot = SlotOf(AddressKey(address));
  if (slots_[slot] != kFree) return slots_[slot];
  entries_.push_back(Store(address));
  slots_[slot] = static_cast<std::uint32_t>(entries_.size() - 1);
  return slots_[slot];
}

std::optional<size_t> AddressList::Find(std::string_view address) const {
  if (slots_.empty()) return std::nullopt;
  const std::uint32_t entry = slots_[SlotOf(AddressKey(address))];
  if (entry == kFree) return std::nullopt;
  return entry;
}

void AddressList::Clear() {
  std::vector<std::unique_ptr<char[]>>().swap(blocks_);
  blockUsed_ = blockSize_ = 0;
  std::vector<std::string_view>().swap(entries_);
  std::vector<std::uint32_t>().swap(slots_);
}

}  // namespace harvanta
