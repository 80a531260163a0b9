#include "crawler/url_helpers.h"

#include <algorithm>

#include "crawler/crawl_scope.h"
#include "crawler/site_address.h"
#include "platform/ascii_case.h"

namespace harvanta {
namespace {

constexpr std::string_view kScheme = "http://";

}  // namespace

std::string HostPart(std::string_view address) {
  std::string rest(address);
  size_t at = FindIgnoringAsciiCase(rest, kScheme);
  if (at != std::string::npos) rest.erase(at, kScheme.size());
  size_t slash = rest.find('/');
  return slash == std::string::npos ? rest : rest.substr(0, slash);
}

std::string BaseDirectory(std::string_view pageAddress) {
  size_t slash = pageAddress.rfind('/');
  size_t from = slash == std::string_view::npos ? 0 : slash;
  if (pageAddress.find('.', from) == std::string_view::npos) return std::string(pageAddress);
  if (slash == std::string_view::npos) return {};
  return std::string(pageAddress.substr(0, slash + 1));
}

namespace {

// In a copy for reading from disk, a page whose name does not say it is HTML gets ".html", so
// that a browser opens it as a page: "list.php?id=3", "docs" and "a.asp" alike; not a folder's
// page (saved as index.html) nor a name ending in .htm or .html.
bool GetsHtmlName(const AppState& state, std::string_view address, std::string_view localPath) {
  if (localPath.empty() || localPath.back() == '/' || !IsPageAddress(state, address)) return false;
  // The whole name counts: "a.html?x=1" is opened by its ending, and needs ".html" too.
  const std::string_view path = localPath;
  return !(path.size() >= 4 && EqualsIgnoringAsciiCase(path.substr(path.size() - 4), ".htm")) &&
         !(path.size() >= 5 && EqualsIgnoringAsciiCase(path.substr(path.size() - 5), ".html"));
}

}  // namespace

std::string LocalPathFor(const AppState& state, std::string_view address) {
  std::string path;
  std::string_view rest = PathAndQueryOf(address);
  if (IsOnSite(address, state.startHost)) {
    if (rest.starts_with("/")) rest.remove_prefix(1);
    path = state.projectFolder + std::string(rest);
  } else if (state.options.complete && IsOnRequisiteHost(state, address)) {
    // Below a folder named after the host.
    path = state.projectFolder + std::string(AuthorityOfAddress(address)) + std::string(rest);
  } else {
    return {};
  }
  if (state.options.complete && GetsHtmlName(state, address, path)) path += ".html";
  return path;
}

std::string DirectoryOf(std::string_view localPath) {
  size_t slash = localPath.rfind('/');
  return slash == std::string_view::npos ? std::string()
                                         : std::string(localPath.substr(0, slash + 1));
}

std::string_view ExtensionOf(std::string_view address) {
  size_t end = 0;
  while (end < address.size() && address[end] != '?' && address[end] != '#') ++end;
  size_t segment = end;
  while (segment > 0 && address[segment - 1] != '/' && address[segment - 1] != '\\') --segment;
  for (size_t i = segment; i < end; ++i) {
    if (address[i] == '.') return address.substr(i + 1, end - i - 1);
  }
  return {};
}

FileKind ClassifyLink(std::string_view address) {
  // Looked at for every link of every page: no copy of the address is made.
  const std::string_view ext = ExtensionOf(address);
  auto is = [&](std::initializer_list<std::string_view> names) {
    return std::any_of(names.begin(), names.end(),
                       [&](std::string_view name) { return EqualsIgnoringAsciiCase(ext, name); });
  };
  if (is({"", "htm", "html", "asp", "php"})) return FileKind::Page;
  if (is({"bmp", "jpg", "gif"})) return FileKind::Image;
  if (is({"swf"})) return FileKind::Media;
  if (is({"zip", "rar"})) return FileKind::Archive;
  if (is({"exe", "cmd", "bat"})) return FileKind::Executable;
  return FileKind::Other;
}

bool IsVisitedPage(const AppState& state, std::string_view address) {
  return state.visitedPages.Contains(address);
}

bool IsListedFile(const AppState& state, std::string_view address) {
  return state.fileList.Contains(address);
}

}  // namespace harvanta
