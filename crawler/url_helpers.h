#pragma once
// Address helpers of the crawl: host, base folder, local path, extension, kind, membership.

#include <string>
#include <string_view>

#include "crawler/app_state.h"

namespace harvanta {

// The text after the first "http://" (any case) up to the next "/"; keeps case and port.
std::string HostPart(std::string_view address);

// The prefix a relative link on the page is appended to: the address up to
// its last "/" when its last segment has a ".", otherwise the whole address.
std::string BaseDirectory(std::string_view pageAddress);

// Local path of an address of the site: the task folder followed by the address's path and query
// (without the path's first "/"), "/" kept as the separator. In a complete copy, an address of a
// requisite host goes below a folder named after the host, and a page whose name does not end in
// .htm or .html gets ".html". Empty for an address that is neither.
std::string LocalPathFor(const AppState& state, std::string_view address);

// Up to and including the last "/"; empty when there is none.
std::string DirectoryOf(std::string_view localPath);

// Everything after the first "." of the last path segment ("\" counting as "/"); empty without
// one. The query and fragment are not part of the path: "list.php?id=3" has the extension "php".
std::string_view ExtensionOf(std::string_view address);

FileKind ClassifyLink(std::string_view address);

// Membership in AppState::visitedPages and AppState::fileList, byte for byte on AddressKey.
bool IsVisitedPage(const AppState& state, std::string_view address);
bool IsListedFile(const AppState& state, std::string_view address);

}  // namespace harvanta
