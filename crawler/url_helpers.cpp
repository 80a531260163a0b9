#include "crawler/url_helpers.h"

#include <algorithm>

#include "crawler/site_address.h"
#include "platform/ascii_case.h"

namespace harvanta {
namespace {

constexpr std::string_view kScheme = "http://";

// Start of the last segment: one past the last "/", or 0.
size_t LastSegmentStart(std::string_view address) {
  size_t slash = address.rfind('/');
  return slash == std::string_view::npos ? 0 : slash;
}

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

std::string LocalPathFor(const AppState& state, std::string_view address) {
  if (!IsOnSite(address, state.startHost)) return {};
  std::string_view path = PathAndQueryOf(address);
  if (path.starts_with("/")) path.remove_prefix(1);
  return state.projectFolder + std::string(path);
}

std::string DirectoryOf(std::string_view localPath) {
  size_t slash = localPath.rfind('/');
  return slash == std::string_view::npos ? std::string()
                                         : std::string(localPath.substr(0, slash + 1));
}

std::string ExtensionOf(std::string_view address) {
  std::string path(address.substr(0, address.find_first_of("?#")));
  std::replace(path.begin(), path.end(), '\\', '/');
  size_t dot = path.find('.', LastSegmentStart(path));
  return dot == std::string::npos ? std::string() : path.substr(dot + 1);
}

FileKind ClassifyLink(std::string_view address) {
  const std::string ext = ToLowerAscii(ExtensionOf(address));
  auto is = [&](std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), ext) != names.end();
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
