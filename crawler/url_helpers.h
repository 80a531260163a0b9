#pragma once
// Address helpers of the crawl: plain text rules, no parsing into components.

#include <string>
#include <string_view>

#include "crawler/app_state.h"

namespace harvanta {

// The text after the first "http://" (any case) up to the next "/"; keeps case and port.
std::string HostPart(std::string_view address);

// The prefix a relative link on the page is appended to: the address up to
// its last "/" when its last segment has a ".", otherwise the whole address.
std::string BaseDirectory(std::string_view pageAddress);

// Local path of an address: every "http://" removed, the start host replaced
// by the project folder (any case), "/" kept as the separator. An empty start
// host replaces nothing.
std::string LocalPathFor(const AppState& state, std::string_view address);

// Up to and including the last "/"; empty when there is none.
std::string DirectoryOf(std::string_view localPath);

// Everything after the first "." of the last segment; empty without one.
std::string ExtensionOf(std::string_view address);

FileKind ClassifyLink(std::string_view address);

bool IsVisitedPage(const AppState& state, std::string_view address);
bool IsListedFile(const AppState& state, std::string_view address);

}  // namespace harvanta
