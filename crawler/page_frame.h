#pragma once
// The links of one entered page that the depth-first walk still has to handle. A deep walk holds
// a frame for every page on its path, so a frame keeps its links compactly: a link the walk will
// skip whatever happens before it reaches it (another site, a page already entered, a file
// already listed) is only counted, so that the status line is still shown before it; every
// other link of the task's site is kept as its path and query with one byte for its scheme, and
// a link to a requisite host of a complete copy as it is.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "crawler/app_state.h"

namespace harvanta {

class PageFrame {
 public:
  // The frame of a page whose links (normalised addresses, in the scan's order) are `links`.
  PageFrame(const AppState& state, const std::vector<std::string>& links);

  // Links not yet handled.
  bool AtEnd() const { return next_ == entries_.size(); }
  // True when the next link is one that is only counted.
  bool NextIsSkipped() const { return entries_[next_].skipped; }
  // Moves past the next link.
  void Skip() { ++next_; }
  // The next link as an address, and moves past it. Not for a counted link.
  std::string Take(const AppState& state);

  // Walks the kept links from the next one on: calls `visit` with each address until it
  // returns false or `budget` links (counted ones included) have been looked at. Returns what
  // is left of the budget.
  template <typename Visit>
  size_t VisitAhead(const AppState& state, size_t budget, Visit&& visit) const {
    std::string address;
    for (size_t i = next_; i < entries_.size() && budget > 0; ++i, --budget) {
      if (entries_[i].skipped) continue;
      address = AddressAt(state, i);
      if (!visit(address)) return 0;
    }
    return budget;
  }

 private:
  struct Entry {
    std::uint32_t end = 0;  // where its path ends in text_
    bool skipped = false;
    bool secure = false;
    bool whole = false;  // kept as the whole address (another host)
  };
  std::string AddressAt(const AppState& state, size_t i) const;

  std::string text_;  // the kept links' paths and queries, one after the other
  std::vector<Entry> entries_;
  size_t next_ = 0;
};

}  // namespace harvanta
