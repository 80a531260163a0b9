#pragma once
// The links of one entered page that the depth-first walk still has to handle. A deep walk holds
// a frame for every page on its path, so a frame keeps its links compactly: a link the walk will
// skip whatever happens before it reaches it (another site, a page already entered, a file
// already listed) is only counted, so that the status line is still shown before it; every
// other link is kept as its number in the walk's table of links (WalkLinks), which holds each
// address once however many frames name it, one bit for its scheme, and one that says whether it
// is a file to list or a page to enter (its role does not change during the walk).

#include <cstdint>
#include <string>
#include <vector>

#include "crawler/address_list.h"
#include "crawler/app_state.h"

namespace harvanta {

// Every link the frames of one walk keep, each address once.
using WalkLinks = AddressList;

class PageFrame {
 public:
  // The frame of a page whose links (normalised addresses, in the scan's order) are `links`.
  PageFrame(const AppState& state, WalkLinks& table, const std::vector<std::string>& links);

  // Links not yet handled.
  bool AtEnd() const { return next_ == entries_.size(); }
  // True when the next link is one that is only counted.
  bool NextIsSkipped() const { return (entries_[next_] & kSkipped) != 0; }
  // True when the next link is a file to list; otherwise it is a page or style sheet to enter.
  bool NextIsFile() const { return (entries_[next_] & kFile) != 0; }
  // Moves past the next link.
  void Skip() { ++next_; }
  // The next link as an address, and moves past it. Not for a counted link.
  std::string Take(const WalkLinks& table) { return AddressAt(table, next_++); }

  // Walks the links to enter from the next one on: calls `visit` with each address until it
  // returns false or `budget` links (counted ones and files included) have been looked at.
  // Returns what is left of the budget.
  template <typename Visit>
  size_t VisitAhead(const WalkLinks& table, size_t budget, Visit&& visit) const {
    std::string address;
    for (size_t i = next_; i < entries_.size() && budget > 0; ++i, --budget) {
      if ((entries_[i] & (kSkipped | kFile)) != 0) continue;
      address = AddressAt(table, i);
      if (!visit(address)) return 0;
    }
    return budget;
  }

 private:
  static constexpr std::uint32_t kSkipped = 1u << 31;
  static constexpr std::uint32_t kSecure = 1u << 30;
  static constexpr std::uint32_t kFile = 1u << 29;
  static constexpr std::uint32_t kNumber = kFile - 1;
  std::string AddressAt(const WalkLinks& table, size_t i) const;

  std::vector<std::uint32_t> entries_;  // a link's number in the table, with the bits above
  size_t next_ = 0;
};

}  // namespace harvanta
