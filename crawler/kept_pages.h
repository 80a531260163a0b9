#pragma once
// The pages of a task's earlier record, for an update that asks for each page only if it changed:
// kept as their lines of text, with an index by address beside them, in a fraction of the memory
// that entries would take (a large site's record holds a hundred thousand pages).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "crawler/task_record.h"

namespace harvanta {

class KeptPages {
 public:
  KeptPages() = default;
  // `chunks` holds whole page lines, each ending with a line feed.
  explicit KeptPages(std::vector<std::string> chunks);

  // The page of an address (by AddressKey: its http and https forms alike); the last line of it
  // when there are several.
  std::optional<EntryRecord> Find(std::string_view address) const;

 private:
  static constexpr std::uint32_t kFree = 0xFFFFFFFFu;
  struct Slot {
    std::uint32_t chunk = kFree;
    std::uint32_t offset = 0;
    std::uint32_t tag = 0;  // the upper half of the key's hash
  };
  std::string_view LineAt(const Slot& slot) const;
  // The slot of the key: the one that holds its line, or the free one where it belongs.
  size_t SlotOf(std::string_view key, size_t hash) const;

  std::vector<std::string> chunks_;
  std::vector<Slot> slots_;
};

}  // namespace harvanta
