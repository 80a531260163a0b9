#include "crawler/crawl_scope.h"

#include <algorithm>
#include <initializer_list>

#include "crawler/site_address.h"
#include "crawler/url_helpers.h"
#include "platform/ascii_case.h"

namespace harvanta {
namespace {

// The last segment of the address's path, without query and fragment.
std::string_view FileName(std::string_view address) {
  std::string_view path = address.substr(0, std::min(address.find_first_of("?#"), address.size()));
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view ExtensionOfName(std::string_view name) {
  const size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
}

bool IsOneOf(std::string_view extension, std::initializer_list<std::string_view> names) {
  return std::any_of(names.begin(), names.end(), [&](std::string_view name) {
    return EqualsIgnoringAsciiCase(extension, name);
  });
}

bool IsTextFile(std::string_view extension) {
  return IsOneOf(extension, {"css", "js", "mjs", "txt", "xml", "json", "csv", "md", "rss", "atom"});
}

bool IsMediaFile(std::string_view extension) {
  return IsOneOf(extension,
                 {"bmp", "jpg",  "jpeg", "jpe", "gif", "png", "webp", "svg", "ico",  "avif",
                  "tif", "tiff", "xbm",  "swf", "mp3", "mp4", "m4a",  "m4v", "ogg",  "oga",
                  "ogv", "wav",  "webm", "avi", "mov", "flv", "wmv",  "mpg", "mpeg", "mid"});
}

// What a page needs from another host: style sheets, scripts, images and fonts.
bool IsRequisiteFile(std::string_view extension) {
  return IsOneOf(extension, {"css", "js", "mjs", "png", "jpg", "jpeg", "gif", "webp", "svg", "ico",
                             "bmp", "avif", "woff", "woff2", "ttf", "otf", "eot"});
}

// "*" any run of bytes, "?" one byte, ASCII letters without case.
bool Matches(std::string_view pattern, std::string_view name) {
  size_t p = 0, n = 0, star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() &&
        (pattern[p] == '?' || ToLowerAscii(pattern[p]) == ToLowerAscii(name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace

bool PassesFilter(const FileFilter& filter, std::string_view address) {
  const std::string_view name = FileName(address);
  const std::string_view extension = ExtensionOfName(name);
  if (filter.only == FileFilter::Only::Text && !IsTextFile(extension)) return false;
  if (filter.only == FileFilter::Only::Media && !IsMediaFile(extension)) return false;
  if (!filter.patterns.empty() &&
      std::none_of(filter.patterns.begin(), filter.patterns.end(),
                   [&](const std::string& pattern) { return Matches(pattern, name); }))
    return false;
  return true;
}

std::vector<std::string> RequisiteAuthorities(const std::vector<std::string>& hosts) {
  std::vector<std::string> authorities;
  for (const std::string& host : hosts) {
    if (host.empty() || host.find_first_of("/?#@") != std::string::npos) continue;
    if (auto address = NormalizeStartAddress("http://" + host))
      authorities.emplace_back(AuthorityOfAddress(*address));
  }
  return authorities;
}

bool IsOnRequisiteHost(const AppState& state, std::string_view address) {
  return std::any_of(state.requisiteAuthorities.begin(), state.requisiteAuthorities.end(),
                     [&](const std::string& authority) { return IsOnSite(address, authority); });
}

bool IsStyleSheetAddress(std::string_view address) {
  return EqualsIgnoringAsciiCase(ExtensionOfName(FileName(address)), "css");
}

bool IsPageAddress(const AppState& state, std::string_view address) {
  if (!state.options.complete) return ClassifyLink(address) == FileKind::Page;
  const std::string_view name = FileName(address);
  if (name.find('.') == std::string_view::npos) return true;
  return IsOneOf(ExtensionOfName(name), {"htm", "html", "asp", "php"});
}

LinkRole RoleOf(const AppState& state, std::string_view address) {
  const bool complete = state.options.complete;
  if (IsOnSite(address, state.startHost)) {
    if (state.robots && !state.robots->Allowed(PathAndQueryOf(address))) return LinkRole::Skip;
    if (complete && IsStyleSheetAddress(address))
      return PassesFilter(state.options.filter, address) ? LinkRole::StyleSheet : LinkRole::Skip;
    if (IsPageAddress(state, address)) return LinkRole::Page;
    return PassesFilter(state.options.filter, address) ? LinkRole::File : LinkRole::Skip;
  }
  if (complete && IsOnRequisiteHost(state, address)) {
    const std::string_view extension = ExtensionOfName(FileName(address));
    if (!IsRequisiteFile(extension) || !PassesFilter(state.options.filter, address))
      return LinkRole::Skip;
    return IsStyleSheetAddress(address) ? LinkRole::StyleSheet : LinkRole::File;
  }
  return LinkRole::Skip;
}

}  // namespace harvanta
