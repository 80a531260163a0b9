#include "crawler/url_helpers.h"

#include <algorithm>

#include "platform/ascii_case.h"

namespace harvanta {
namespace {

constexpr std::string_view kScheme = "http://";

// Replaces every occurrence of `needle` (any case) by `replacement`, left to right.
std::string ReplaceFolded(std::string_view text, std::string_view needle,
                          std::string_view replacement) {
  if (needle.empty()) return std::string(text);
  std::string out;
  size_t from = 0;
  for (size_t at; (at = FindIgnoringAsciiCase(text, needle, from)) != std::string_view::npos;) {
    out.append(text.substr(from, at - from)).append(replacement);
    from = at + needle.size();
  }
  out.append(text.substr(from));
  return out;
}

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
  std::string path = ReplaceFolded(address, kScheme, "");
  return ReplaceFolded(path, state.startHost, state.projectFolder);
}

std::string DirectoryOf(std::string_view localPath) {
  size_t slash = localPath.rfind('/');
  return slash == std::string_view::npos ? std::string()
                                         : std::string(localPath.substr(0, slash + 1));
}

std::string ExtensionOf(std::string_view address) {
  std::string path(address);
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
  return state.visitedPages.ContainsFolded(address);
}

bool IsListedFile(const AppState& state, std::string_view address) {
  return state.fileList.ContainsFolded(address);
}

}  // namespace harvanta
