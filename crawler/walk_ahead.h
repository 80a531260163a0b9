#pragma once
// The pages the depth-first walk will enter next, in the order it will reach them as far as that
// can be foreseen: the links of the page it is entering, then the links still to come of the
// frames on its stack, from the top down. A page that has already been fetched ahead is entered
// in thought, so that its own links come next: that is how the fetches keep ahead of a walk that
// goes deep.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "crawler/app_state.h"
#include "crawler/page_frame.h"
#include "crawler/page_source.h"

namespace harvanta {

// Up to `want` pages of the site, none entered yet and none held by `source`, nearest first;
// `entering` is the page the walk is entering (its frame is not on the stack yet), whose links
// come first once it has arrived. A page is sure when every page before it is known (entered,
// or held with its links); what comes after a page whose links are not known yet is a guess.
// Guesses only when `guesses`. At most a fixed number of links is looked at, so that a deep
// stack costs no more than a shallow one.
std::vector<PageSource::Next> PagesAhead(const AppState& state, const WalkLinks& table,
                                         const std::vector<PageFrame>& stack,
                                         const PageSource& source, std::string_view entering,
                                         size_t want, bool guesses);

}  // namespace harvanta
