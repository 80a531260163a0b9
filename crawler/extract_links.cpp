#include "crawler/extract_links.h"

#include <algorithm>
#include <array>


namespace harvanta {
namespace {

constexpr std::array<std::string_view, 3> kOpeners = {"src=\"", "href=\"", "background=\""};

char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool StartsWithFolded(std::string_view text, size_t at, std::string_view opener) {
  if (text.size() - at < opener.size()) return false;
  for (size_t k = 0; k < opener.size(); ++k) {
    if (Lower(text[at + k]) != opener[k]) return false;
  }
  return true;
}

// Next match of `opener` at or after `from`, stepping over two-byte characters whole.
size_t FindOpener(std::string_view text, std::string_view opener, size_t from) {
  for (size_t i = from; i < text.size(); i += static_cast<unsigned char>(text[i]) >= 0x80 ? 2 : 1) {
    if (StartsWithFolded(text, i, opener)) return i;
  }
  return std::string_view::npos;
}

}  // namespace

std::vector<std::string> ExtractLinks(std::string_view text, std::string_view base,
                                      std::string_view startHost) {
  text = text.substr(0, std::min(text.size(), text.find('\0')));
  std::vector<std::string> links;
  for (std::string_view opener : kOpeners) {
    for (size_t at = FindOpener(text, opener, 0); at != std::string_view::npos;
         at = FindOpener(text, opener, at + 1)) {
      const size_t start = at + opener.size();
      const size_t quote = text.find('"', start);
      std::string value = quote == std::string_view::npos
                              ? std::string()
                              : std::string(text.substr(start, quote - start));
      std::replace(value.begin(), value.end(), '\\', '/');
      std::string link;
      if (!value.empty() && value[0] == '/') {
        link = "http://" + std::string(startHost) + value;
      } else if (value.compare(0, 7, "http://") != 0) {
        link = std::string(base) + value;
      } else {
        link = std::move(value);
      }
      if (link.find("..") == std::string::npos) links.push_back(std::move(link));
    }
  }
  return links;
}

}  // namespace harvanta
