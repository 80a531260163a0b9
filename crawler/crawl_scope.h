#pragma once
// What the crawl does with an address it found: enter it as a page, crawl it as a style sheet,
// list it as a file, or leave it. The site of the task is crawled (pages and, in a complete copy,
// style sheets) and its files listed; in a complete copy the style sheets, scripts, images and
// fonts of the requisite hosts are fetched too, never their pages. Files pass the task's filter,
// and the site's robots.txt rules when the task keeps to them.

#include <string>
#include <string_view>
#include <vector>

#include "crawler/app_state.h"

namespace harvanta {

enum class LinkRole { Skip, Page, StyleSheet, File };

LinkRole RoleOf(const AppState& state, std::string_view address);

// True for what the walk enters: a page, or a style sheet of a complete copy.
inline bool WalkEnters(LinkRole role) {
  return role == LinkRole::Page || role == LinkRole::StyleSheet;
}

// True when a file passes the filter by its name (its kind and the patterns; the size is only
// known when it arrives).
bool PassesFilter(const FileFilter& filter, std::string_view address);

// The requisite hosts as the authorities of normalised addresses ("cdn.test", "cdn.test:8080");
// entries that name no host are left out.
std::vector<std::string> RequisiteAuthorities(const std::vector<std::string>& hosts);

// True when the address is on one of the requisite hosts.
bool IsOnRequisiteHost(const AppState& state, std::string_view address);

// True for an address the crawl enters as a page. A complete copy goes by the name's last
// extension, so that "logging.config.html" is a page too; otherwise the kind of ClassifyLink.
bool IsPageAddress(const AppState& state, std::string_view address);

// True for an address whose path ends in ".css" (any case).
bool IsStyleSheetAddress(std::string_view address);

}  // namespace harvanta
