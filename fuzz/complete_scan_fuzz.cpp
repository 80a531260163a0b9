// The complete scan of pages and style sheets over any bytes: no crash or overread; every range
// inside the text, sorted and apart; the text given back whole when each range is written over with
// its own bytes; and a value written with EscapeForLink read back unchanged, every other link as
// before.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "crawler/complete_scan.h"
#include "crawler/link_rewrite.h"

namespace {

using harvanta::FoundLink;

void CheckRanges(std::string_view text, const std::vector<FoundLink>& links) {
  size_t previousEnd = 0;
  for (const FoundLink& link : links) {
    if (link.begin > link.end || link.end > text.size()) abort();
    if (link.begin < previousEnd) abort();
    previousEnd = link.end;
    // Values are trimmed as a browser trims a URL.
    if (!link.value.empty() && (static_cast<unsigned char>(link.value.front()) <= 0x20 ||
                                static_cast<unsigned char>(link.value.back()) <= 0x20))
      abort();
  }
}

// Every range written over with its own bytes gives the text back; with a marker, the bytes
// between the ranges are still there, in order.
void CheckReplacements(std::string_view text, const std::vector<FoundLink>& links) {
  std::vector<harvanta::Replacement> same, marked;
  size_t replaced = 0;
  for (const FoundLink& link : links) {
    same.push_back(
        {link.begin, link.end, std::string(text.substr(link.begin, link.end - link.begin))});
    marked.push_back({link.begin, link.end, "\x01"});
    replaced += link.end - link.begin;
  }
  if (harvanta::ApplyReplacements(text, same) != text) abort();
  const std::string withMarkers = harvanta::ApplyReplacements(text, marked);
  if (withMarkers.size() != text.size() - replaced + links.size()) abort();
  size_t at = 0, kept = 0;
  for (const FoundLink& link : links) {
    if (withMarkers.compare(at, link.begin - kept, text.substr(kept, link.begin - kept)) != 0)
      abort();
    at += link.begin - kept + 1;
    kept = link.end;
  }
  if (withMarkers.compare(at, std::string::npos, text.substr(kept)) != 0) abort();
}

// Each link written over with a reference full of bytes that need escaping in one place or
// another, then scanned again: the same links, that one with the new value.
template <typename Scan>
void CheckRewriting(std::string_view text, const std::vector<FoundLink>& links, Scan scan) {
  static const std::string kReference = "n&x=(1)\\<y>`;a,b";
  for (size_t i = 0; i < links.size() && i < 8; ++i) {
    const FoundLink& link = links[i];
    const std::string rewritten = harvanta::ApplyReplacements(
        text, {{link.begin, link.end, harvanta::EscapeForLink(link, kReference)}});
    const std::vector<FoundLink> again = scan(rewritten);
    if (again.size() != links.size()) abort();
    for (size_t k = 0; k < links.size(); ++k) {
      if (again[k].value != (k == i ? kReference : links[k].value)) abort();
      if (again[k].source != links[k].source) abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  const std::vector<FoundLink> html = harvanta::ScanHtmlLinks(text);
  CheckRanges(text, html);
  CheckReplacements(text, html);
  CheckRewriting(text, html, [](std::string_view t) { return harvanta::ScanHtmlLinks(t); });

  const std::vector<FoundLink> css = harvanta::ScanCssLinks(text);
  CheckRanges(text, css);
  CheckReplacements(text, css);
  CheckRewriting(text, css, [](std::string_view t) { return harvanta::ScanCssLinks(t); });

  if (auto base = harvanta::FindBaseHref(text)) {
    if (base->begin > base->end || base->end > size) abort();
    if (harvanta::BaseHref(text) != base->value) abort();
  }
  return 0;
}
