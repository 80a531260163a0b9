#include "crawler/extract_links.h"

#include <algorithm>
#include <array>

#include "crawler/site_address.h"

namespace harvanta {
namespace {

constexpr std::array<std::string_view, 3> kOpeners = {"src=\"", "href=\"", "background=\""};

char ToLowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool StartsWithFolded(std::string_view text, size_t at, std::string_view opener) {
  if (text.size() - at < opener.size()) return false;
  for (size_t k = 0; k < opener.size(); ++k) {
    if (ToLowerAscii(text[at + k]) != opener[k]) return false;
  }
  return true;
}

// What the scan must stop at: the first letter of an opener (either case),
// and every byte of 0x80 or above, which starts a two-byte character.
constexpr std::array<bool, 256> MakeStops() {
  std::array<bool, 256> stops{};
  for (int c = 0x80; c < 256; ++c) stops[c] = true;
  for (std::string_view opener : kOpeners) {
    stops[static_cast<unsigned char>(opener[0])] = true;
    stops[static_cast<unsigned char>(opener[0] - 'a' + 'A')] = true;
  }
  return stops;
}
constexpr std::array<bool, 256> kStops = MakeStops();

// Start positions of every match of each opener, in text order, found in one
// walk by whole characters, so that no match starts inside a two-byte character.
std::array<std::vector<size_t>, 3> FindOpeners(std::string_view text) {
  std::array<std::vector<size_t>, 3> found;
  const size_t n = text.size();
  for (size_t i = 0; i < n;) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (!kStops[c]) {
      ++i;
      continue;
    }
    if (c >= 0x80) {
      i += 2;
      continue;
    }
    for (size_t k = 0; k < kOpeners.size(); ++k) {
      if (ToLowerAscii(static_cast<char>(c)) == kOpeners[k][0] &&
          StartsWithFolded(text, i, kOpeners[k])) {
        found[k].push_back(i);
      }
    }
    ++i;
  }
  return found;
}

}  // namespace

std::vector<LinkValue> ScanLinkValues(std::string_view text) {
  text = text.substr(0, std::min(text.size(), text.find('\0')));
  std::vector<LinkValue> values;
  const auto found = FindOpeners(text);
  for (size_t k = 0; k < kOpeners.size(); ++k) {
    for (size_t at : found[k]) {
      LinkValue link;
      link.begin = at + kOpeners[k].size();
      const size_t quote = text.find('"', link.begin);
      link.end = quote == std::string_view::npos ? link.begin : quote;
      link.value = std::string(text.substr(link.begin, link.end - link.begin));
      std::replace(link.value.begin(), link.value.end(), '\\', '/');
      values.push_back(std::move(link));
    }
  }
  return values;
}

std::vector<std::string> ExtractLinks(std::string_view text, std::string_view pageAddress) {
  std::vector<std::string> links;
  const LinkResolver resolver(pageAddress);
  for (const LinkValue& found : ScanLinkValues(text)) {
    if (auto link = resolver.Resolve(found.value)) links.push_back(std::move(*link));
  }
  return links;
}

}  // namespace harvanta
