#include "crawler/walk_ahead.h"

#include <unordered_set>

#include "crawler/crawl_scope.h"
#include "crawler/site_address.h"
#include "crawler/url_helpers.h"

namespace harvanta {
namespace {

// How many links one look ahead goes through at most.
constexpr size_t kLinksLookedAt = 96;

class Foresight {
 public:
  Foresight(const AppState& state, const PageSource& source, size_t want)
      : state_(state), source_(source), want_(want) {}

  // False once enough has been found or looked at.
  bool Consider(const std::string& address) {
    if (budget_ == 0 || found_.size() >= want_) return false;
    --budget_;
    // Only what the walk itself would enter: a page or style sheet it may fetch (robots.txt and
    // the copy's own rules apply to what is fetched ahead as to the rest).
    const LinkRole role = RoleOf(state_, address);
    if (role != LinkRole::Page && role != LinkRole::StyleSheet) return true;
    if (IsVisitedPage(state_, address) || !seen_.insert(std::string(AddressKey(address))).second)
      return true;
    if (const std::vector<std::string>* links = source_.LinksOfFetched(address)) {
      for (const std::string& link : *links) {
        if (!Consider(link)) return false;
      }
      return true;
    }
    if (!source_.Held(address)) found_.push_back(address);
    return true;
  }

  std::vector<std::string> Found() { return std::move(found_); }

 private:
  const AppState& state_;
  const PageSource& source_;
  const size_t want_;
  size_t budget_ = kLinksLookedAt;
  std::unordered_set<std::string> seen_;  // pages entered in thought or found, by AddressKey
  std::vector<std::string> found_;
};

}  // namespace

std::vector<std::string> PagesAhead(const AppState& state, const WalkLinks& table,
                                    const std::vector<PageFrame>& stack, const PageSource& source,
                                    size_t want) {
  Foresight foresight(state, source, want);
  for (auto frame = stack.rbegin(); frame != stack.rend(); ++frame) {
    bool more = true;
    frame->VisitAhead(table, kLinksLookedAt, [&](const std::string& address) {
      more = foresight.Consider(address);
      return more;
    });
    if (!more) break;
  }
  return foresight.Found();
}

}  // namespace harvanta
