#include "crawler/walk_ahead.h"

#include <algorithm>
#include <functional>

#include "crawler/crawl_scope.h"
#include "crawler/site_address.h"
#include "crawler/url_helpers.h"

namespace harvanta {
namespace {

// How many links one look ahead goes through at most.
constexpr size_t kLinksLookedAt = 96;

class Foresight {
 public:
  Foresight(const AppState& state, const PageSource& source, size_t want, bool guesses)
      : state_(state), source_(source), want_(want), guesses_(guesses) {}

  // The links of a page entered in thought, once it has arrived; until then, what comes after
  // it is a guess. False once enough has been found or looked at.
  bool ConsiderLinksOf(std::string_view page) {
    const std::vector<std::string>* links = source_.LinksOfFetched(page);
    if (links == nullptr) {
      sure_ = false;
      return true;
    }
    for (const std::string& link : *links) {
      if (!Consider(link)) return false;
    }
    return true;
  }

  // A link of a page fetched ahead. False once enough has been found or looked at.
  bool Consider(const std::string& address) {
    if (!Going()) return false;
    --budget_;
    // Only what the walk itself would enter: a page or style sheet it may fetch (robots.txt and
    // the copy's own rules apply to what is fetched ahead as to the rest).
    if (!WalkEnters(RoleOf(state_, address))) return true;
    return Enter(address);
  }

  // A link of a frame that the walk will enter, if it is not entered by then.
  bool ConsiderPage(const std::string& address) {
    if (!Going()) return false;
    --budget_;
    return Enter(address);
  }

  std::vector<PageSource::Next> Found() { return std::move(found_); }

 private:
  bool Going() const { return budget_ > 0 && found_.size() < want_ && (sure_ || guesses_); }

  // Pages are told apart by the hash of their key: two that shared one would only make the
  // guess less good, and a look ahead sees at most a few dozen.
  bool FirstSeen(std::string_view address) {
    const size_t hash = std::hash<std::string_view>()(AddressKey(address));
    if (std::find(seen_.begin(), seen_.end(), hash) != seen_.end()) return false;
    seen_.push_back(hash);
    return true;
  }

  bool Enter(const std::string& address) {
    if (IsVisitedPage(state_, address) || !FirstSeen(address)) return true;
    // Entered in thought: its own links come next. A page found, or on its way, leads to pages
    // not known yet, which come before what follows it.
    if (!source_.Held(address)) {
      found_.push_back({address, sure_});
      sure_ = false;
      return true;
    }
    return ConsiderLinksOf(address);
  }

  const AppState& state_;
  const PageSource& source_;
  const size_t want_;
  const bool guesses_;  // else only a sure page is looked for
  size_t budget_ = kLinksLookedAt;
  std::vector<size_t> seen_;  // pages entered in thought or found, by FirstSeen
  std::vector<PageSource::Next> found_;
  bool sure_ = true;  // every page so far is known
};

}  // namespace

std::vector<PageSource::Next> PagesAhead(const AppState& state, const WalkLinks& table,
                                         const std::vector<PageFrame>& stack,
                                         const PageSource& source, std::string_view entering,
                                         size_t want, bool guesses) {
  Foresight foresight(state, source, want, guesses);
  if (!foresight.ConsiderLinksOf(entering)) return foresight.Found();
  for (auto frame = stack.rbegin(); frame != stack.rend(); ++frame) {
    bool more = true;
    frame->VisitAhead(table, kLinksLookedAt, [&](const std::string& address) {
      more = foresight.ConsiderPage(address);
      return more;
    });
    if (!more) break;
  }
  return foresight.Found();
}

}  // namespace harvanta
