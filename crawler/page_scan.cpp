#include "crawler/page_scan.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "crawler/crawl_scope.h"
#include "crawler/extract_links.h"
#include "crawler/site_address.h"
#include "platform/ascii_case.h"

namespace harvanta {
namespace {

LinkOccurrence Occurrence(const LinkResolver& resolver, FoundLink found) {
  LinkOccurrence occurrence;
  std::string value = found.value;
  std::replace(value.begin(), value.end(), '\\', '/');  // as a browser reads a web address
  if (const size_t hash = value.find('#'); hash != std::string::npos)
    occurrence.fragment = value.substr(hash);
  occurrence.address = resolver.Resolve(value);
  occurrence.found = std::move(found);
  return occurrence;
}

}  // namespace

bool IsStyleSheet(std::string_view address, std::string_view contentType) {
  // Served as CSS, or named .css and not served as a page (servers send .css files as all sorts).
  return StartsWithIgnoringAsciiCase(contentType, "text/css") ||
         (IsStyleSheetAddress(address) && !StartsWithIgnoringAsciiCase(contentType, "text/html"));
}

ScannedPage ScanPage(const AppState& state, std::string_view body, std::string_view pageAddress,
                     std::string_view contentType) {
  ScannedPage page;
  if (state.options.complete && IsStyleSheet(pageAddress, contentType)) {
    page.styleSheet = true;
    const LinkResolver resolver(pageAddress);
    for (FoundLink& found : ScanCssLinks(body))
      page.occurrences.push_back(Occurrence(resolver, std::move(found)));
    return page;
  }
  // A <base href> of a complete copy's page sets what its links are resolved against.
  std::string base(pageAddress);
  std::vector<FoundLink> complete;
  if (state.options.complete) {
    page.baseHref = FindBaseHref(body);
    if (page.baseHref) {
      if (auto address = ResolveLink(pageAddress, page.baseHref->value)) base = *address;
    }
    complete = ScanHtmlLinks(body);
  }
  const LinkResolver resolver(base);
  std::unordered_map<size_t, size_t> completeAt;  // begin -> index in `complete`
  for (size_t i = 0; i < complete.size(); ++i) completeAt.emplace(complete[i].begin, i);
  std::vector<bool> taken(complete.size(), false);
  for (const LinkValue& value : ScanLinkValues(body)) {
    // The href of <base> names no page: it sets what the others are resolved against.
    if (page.baseHref && value.begin == page.baseHref->begin) continue;
    FoundLink found;
    if (auto it = completeAt.find(value.begin); it != completeAt.end()) {
      // Found by both scans: the complete scan knows its quoting and decodes its references.
      found = complete[it->second];
      taken[it->second] = true;
    } else {
      found.begin = value.begin;
      found.end = value.end;
      found.value = value.value;
      found.quote = '"';
      found.inAttribute = true;
      found.attributeQuote = '"';
    }
    page.occurrences.push_back(Occurrence(resolver, std::move(found)));
  }
  for (size_t i = 0; i < complete.size(); ++i) {
    if (!taken[i]) page.occurrences.push_back(Occurrence(resolver, std::move(complete[i])));
  }
  return page;
}

std::vector<std::string> LinksOfPage(const AppState& state, std::string_view body,
                                     std::string_view pageAddress, std::string_view contentType,
                                     std::optional<ScannedPage>* scan) {
  if (!state.options.complete) return ExtractLinks(body, pageAddress);
  ScannedPage scanned = ScanPage(state, body, pageAddress, contentType);
  std::vector<std::string> links = AddressesOf(scanned);
  if (scan != nullptr) *scan = std::move(scanned);
  return links;
}

std::vector<std::string> AddressesOf(const ScannedPage& scanned) {
  std::vector<std::string> links;
  links.reserve(scanned.occurrences.size());
  for (const LinkOccurrence& occurrence : scanned.occurrences) {
    if (occurrence.address) links.push_back(*occurrence.address);
  }
  return links;
}

}  // namespace harvanta
