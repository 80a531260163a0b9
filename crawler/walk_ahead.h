#pragma once
// The pages the depth-first walk will enter next, in the order it will reach them as far as that
// can be foreseen: the links still to come of the frames on its stack, from the top down. A page
// that has already been fetched ahead is entered in thought, so that its own links come next:
// that is how the fetches keep ahead of a walk that goes deep.

#include <cstddef>
#include <string>
#include <vector>

#include "crawler/app_state.h"
#include "crawler/page_frame.h"
#include "crawler/page_source.h"

namespace harvanta {

// Up to `want` pages of the site, none entered yet and none held by `source`, nearest first.
// At most a fixed number of links is looked at, so that a deep stack costs no more than a
// shallow one.
std::vector<std::string> PagesAhead(const AppState& state, const WalkLinks& table,
                                    const std::vector<PageFrame>& stack, const PageSource& source,
                                    size_t want);

}  // namespace harvanta
