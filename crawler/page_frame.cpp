#include "crawler/page_frame.h"

#include "crawler/crawl_scope.h"
#include "crawler/site_address.h"
#include "crawler/url_helpers.h"

namespace harvanta {

PageFrame::PageFrame(const AppState& state, const std::vector<std::string>& links) {
  entries_.reserve(links.size());
  for (const std::string& link : links) {
    Entry entry;
    const LinkRole role = RoleOf(state, link);
    entry.skipped = role == LinkRole::Skip || (role == LinkRole::File ? IsListedFile(state, link)
                                                                      : IsVisitedPage(state, link));
    if (!entry.skipped) {
      entry.secure = link.starts_with("https:");
      entry.whole = !IsOnSite(link, state.startHost);
      text_ += entry.whole ? std::string_view(link) : PathAndQueryOf(link);
    }
    entry.end = static_cast<std::uint32_t>(text_.size());
    entries_.push_back(entry);
  }
  text_.shrink_to_fit();
}

std::string PageFrame::AddressAt(const AppState& state, size_t i) const {
  const std::uint32_t begin = i == 0 ? 0 : entries_[i - 1].end;
  if (entries_[i].whole) return text_.substr(begin, entries_[i].end - begin);
  std::string address = entries_[i].secure ? "https://" : "http://";
  address += state.startHost;
  address.append(text_, begin, entries_[i].end - begin);
  return address;
}

std::string PageFrame::Take(const AppState& state) {
  return AddressAt(state, next_++);
}

}  // namespace harvanta
