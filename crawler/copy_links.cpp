#include "crawler/copy_links.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "crawler/crawl_scope.h"
#include "crawler/link_rewrite.h"
#include "crawler/local_disk.h"
#include "crawler/site_address.h"
#include "crawler/url_helpers.h"
#include "platform/file_system.h"
#include "textutil/uri_reference.h"
#include "textutil/url_escape.h"

namespace harvanta {
namespace {

namespace fs = std::filesystem;

// Where the copy keeps (or will keep) an address; nothing when it keeps no such thing.
std::optional<fs::path> FileInCopy(const AppState& state, std::string_view address) {
  const LinkRole role = RoleOf(state, address);
  if (role == LinkRole::Skip) return std::nullopt;
  return WritableTarget(state, LocalPathFor(state, address), /*asPage=*/role != LinkRole::File);
}

// The address a file of the copy was saved for: the inverse of LocalPathFor, as far as it can be
// told (".html" that a page got is taken off again). Nothing for a file outside the task folder.
std::optional<std::string> AddressOfFile(const AppState& state, const fs::path& file) {
  const fs::path folder = DiskPathOf(state.projectFolder);
  const fs::path relative = file.lexically_normal().lexically_relative(folder.lexically_normal());
  if (relative.empty() || *relative.begin() == "..") return std::nullopt;
  std::string rest = relative.generic_string();
  std::string address;
  const std::string first = relative.begin()->string();
  const bool onRequisiteHost =
      std::find(state.requisiteAuthorities.begin(), state.requisiteAuthorities.end(), first) !=
      state.requisiteAuthorities.end();
  if (onRequisiteHost) {
    address = "http://" + rest;
  } else {
    const auto start = NormalizeStartAddress(state.startUrl);
    const std::string scheme = start && start->starts_with("https:") ? "https://" : "http://";
    address = scheme + state.startHost + "/" + rest;
  }
  if (address.ends_with(".html") &&
      LocalPathFor(state, address.substr(0, address.size() - 5)).ends_with(".html"))
    address.resize(address.size() - 5);
  return address;
}

// What a link should read in the copy as it stands now on disk, or nothing to leave it.
std::optional<std::string> LinkNow(const AppState& state, const fs::path& file,
                                   const LinkResolver& page, std::string_view value) {
  const size_t hash = value.find('#');
  const std::string fragment(hash == std::string_view::npos ? "" : value.substr(hash));
  const std::string_view reference = value.substr(0, hash);
  if (reference.empty()) return std::nullopt;
  std::error_code ec;
  if (!HasUriScheme(reference) && !reference.starts_with("/")) {
    // A relative path written into the copy: keep it while its file is there.
    const fs::path target = (file.parent_path() / PercentUnescape(reference)).lexically_normal();
    if (fs::exists(target, ec)) return std::nullopt;
    auto address = AddressOfFile(state, target);
    if (!address) return std::nullopt;
    return *address + fragment;
  }
  const auto address = page.Resolve(reference);
  if (!address) return std::nullopt;
  const auto target = FileInCopy(state, *address);
  if (!target || !fs::exists(*target, ec)) return std::nullopt;
  return RelativeLinkPath(file, *target) + fragment;
}

}  // namespace

std::string TextForCopy(const AppState& state, std::string_view body, const ScannedPage& page,
                        const fs::path& file) {
  std::vector<Replacement> replacements;
  for (const LinkOccurrence& occurrence : page.occurrences) {
    if (!occurrence.address) continue;  // mailto:, javascript: ... stay as they are
    std::string reference;
    if (auto target = FileInCopy(state, *occurrence.address)) {
      reference = RelativeLinkPath(file, *target) + occurrence.fragment;
    } else {
      reference = *occurrence.address + occurrence.fragment;
    }
    replacements.push_back(
        {occurrence.found.begin, occurrence.found.end, EscapeForLink(occurrence.found, reference)});
  }
  if (page.baseHref)
    replacements.push_back(
        {page.baseHref->begin, page.baseHref->end, EscapeForLink(*page.baseHref, "")});
  return ApplyReplacements(body, std::move(replacements));
}

void FitCopyForDisk(const AppState& state, const TaskRecord& record) {
  record.ForEachPage([&state](const EntryRecord& entry) {
    if (entry.state != EntryState::Done) return;
    const auto file = WritableTarget(state, LocalPathFor(state, entry.address), /*asPage=*/true);
    if (!file) return;
    const auto text = ReadWholeFile(*file);
    if (!text) return;
    const LinkResolver page(entry.address);
    const bool styleSheet = IsStyleSheetAddress(entry.address);
    std::vector<FoundLink> links = styleSheet ? ScanCssLinks(*text) : ScanHtmlLinks(*text);
    std::vector<Replacement> replacements;
    for (const FoundLink& link : links) {
      if (auto now = LinkNow(state, *file, page, link.value))
        replacements.push_back({link.begin, link.end, EscapeForLink(link, *now)});
    }
    if (!replacements.empty())
      WriteFileAtomically(*file, ApplyReplacements(*text, std::move(replacements)));
  });
}

}  // namespace harvanta
