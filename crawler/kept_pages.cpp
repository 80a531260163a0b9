#include "crawler/kept_pages.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "crawler/hash_probe.h"
#include "crawler/site_address.h"
#include "textutil/record_field.h"

namespace harvanta {
namespace {

// The address of a page line, still escaped: enough to find the line again.
std::string_view RawAddressOf(std::string_view line) {
  const size_t tab = line.rfind('\t');
  return tab == std::string_view::npos ? std::string_view() : line.substr(tab + 1);
}

}  // namespace

KeptPages::KeptPages(std::vector<std::string> chunks) : chunks_(std::move(chunks)) {
  size_t lines = 0;
  for (const std::string& chunk : chunks_) lines += std::count(chunk.begin(), chunk.end(), '\n');
  size_t size = 64;
  while (size < lines * 2) size *= 2;
  slots_.assign(size, Slot());
  for (size_t c = 0; c < chunks_.size(); ++c) {
    const std::string_view chunk = chunks_[c];
    for (size_t at = 0; at < chunk.size();) {
      const size_t end = std::min(chunk.find('\n', at), chunk.size());
      // Lines are indexed by their address as written, escaped; Find escapes the address it looks
      // for in the same way, so that the two compare byte for byte.
      const std::string_view key = AddressKey(RawAddressOf(chunk.substr(at, end - at)));
      const size_t hash = HashOf(key);
      slots_[SlotOf(key, hash)] = {static_cast<std::uint32_t>(c), static_cast<std::uint32_t>(at),
                                   HashTag(hash)};
      at = end + 1;
    }
  }
}

std::string_view KeptPages::LineAt(const Slot& slot) const {
  const std::string_view chunk = chunks_[slot.chunk];
  const size_t end = std::min(chunk.find('\n', slot.offset), chunk.size());
  return chunk.substr(slot.offset, end - slot.offset);
}

size_t KeptPages::SlotOf(std::string_view key, size_t hash) const {
  return ProbeSlot(
      slots_, hash, [](const Slot& at) { return at.chunk == kFree; },
      [&](const Slot& at) { return AddressKey(RawAddressOf(LineAt(at))) == key; });
}

std::optional<EntryRecord> KeptPages::Find(std::string_view address) const {
  if (slots_.empty()) return std::nullopt;
  const std::string key(AddressKey(EscapeRecordField(address)));
  const Slot& at = slots_[SlotOf(key, HashOf(key))];
  if (at.chunk == kFree) return std::nullopt;
  return ParsePageLine(LineAt(at));
}

}  // namespace harvanta
