#include "crawler/page_frame.h"

#include "crawler/crawl_scope.h"
#include "crawler/site_address.h"
#include "crawler/url_helpers.h"

namespace harvanta {

PageFrame::PageFrame(const AppState& state, WalkLinks& table,
                     const std::vector<std::string>& links) {
  entries_.reserve(links.size());
  for (const std::string& link : links) {
    const LinkRole role = RoleOf(state, link);
    const bool skipped =
        role == LinkRole::Skip ||
        (role == LinkRole::File ? IsListedFile(state, link) : IsVisitedPage(state, link));
    if (skipped) {
      entries_.push_back(kSkipped);
      continue;
    }
    // The table holds the form of an address it met first; the scheme of this link is kept here.
    std::uint32_t entry = static_cast<std::uint32_t>(table.Intern(link)) & kNumber;
    if (link.starts_with("https:")) entry |= kSecure;
    if (role == LinkRole::File) entry |= kFile;
    entries_.push_back(entry);
  }
}

std::string PageFrame::AddressAt(const WalkLinks& table, size_t i) const {
  const std::uint32_t entry = entries_[i];
  std::string address = (entry & kSecure) != 0 ? "https:" : "http:";
  address += AddressKey(table[entry & kNumber]);
  return address;
}

}  // namespace harvanta
