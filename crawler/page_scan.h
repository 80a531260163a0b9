#pragma once
// The links of a fetched page or style sheet as the task reads them. A task of the literal kind
// reads a page's double-quoted src, href and background values only. A complete copy reads those
// first, in the same order, then every further link a browser would follow or load (the complete
// scan), all resolved against the page's <base href> when it has one; a style sheet (served as
// text/css, or named .css) is read for its url() and @import links.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "crawler/app_state.h"
#include "crawler/complete_scan.h"

namespace harvanta {

// One link where it stands in the text, and what it names.
struct LinkOccurrence {
  FoundLink found;
  std::optional<std::string> address;  // the normalised address it names; none for mailto: ...
  std::string fragment;                // its "#..." part, kept when it is written anew
};

struct ScannedPage {
  bool styleSheet = false;
  std::vector<LinkOccurrence> occurrences;  // in the order the walk takes them
  std::optional<FoundLink> baseHref;
};

// True when a body served with `contentType` from `address` is a style sheet: served as text/css,
// or named .css and not served as text/html.
bool IsStyleSheet(std::string_view address, std::string_view contentType);

ScannedPage ScanPage(const AppState& state, std::string_view body, std::string_view pageAddress,
                     std::string_view contentType);

// The addresses of a scan's links, in order (duplicates kept).
std::vector<std::string> AddressesOf(const ScannedPage& scanned);

// The addresses the walk goes through, in order (duplicates kept). The scan of a complete
// copy's page goes to `scan` when one is given, for rewriting the page later.
std::vector<std::string> LinksOfPage(const AppState& state, std::string_view body,
                                     std::string_view pageAddress, std::string_view contentType,
                                     std::optional<ScannedPage>* scan = nullptr);

}  // namespace harvanta
