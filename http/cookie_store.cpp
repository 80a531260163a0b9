#include "http/cookie_store.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <limits>

#include "http/cookie_date.h"
#include "platform/ascii_case.h"

namespace harvanta {
namespace {

std::int64_t Now() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

bool IsIpAddress(std::string_view host) {
  return !host.empty() && std::all_of(host.begin(), host.end(), [](char c) {
    return (c >= '0' && c <= '9') || c == '.' || c == ':';
  });
}

// True when `host` is `domain` or a host below it.
bool DomainMatches(std::string_view host, std::string_view domain) {
  if (host == domain) return true;
  if (IsIpAddress(host) || host.size() <= domain.size()) return false;
  return host.substr(host.size() - domain.size()) == domain &&
         host[host.size() - domain.size() - 1] == '.';
}

// The directory of the request path (RFC 6265, 5.1.4).
std::string DefaultPath(std::string_view requestPath) {
  requestPath = requestPath.substr(0, requestPath.find_first_of("?#"));
  if (requestPath.empty() || requestPath.front() != '/') return "/";
  size_t last = requestPath.rfind('/');
  if (last == 0) return "/";
  return std::string(requestPath.substr(0, last));
}

bool PathMatches(std::string_view requestPath, std::string_view cookiePath) {
  if (requestPath == cookiePath) return true;
  if (requestPath.substr(0, cookiePath.size()) != cookiePath) return false;
  return cookiePath.back() == '/' || requestPath[cookiePath.size()] == '/';
}

}  // namespace

bool CookieStore::Store(std::string_view host, std::string_view requestPath, std::string_view name,
                        std::string_view data) {
  name = TrimSpacesAndTabs(name);
  if (name.empty()) return false;
  const std::string lowHost = ToLowerAscii(host);

  Cookie cookie;
  cookie.name = std::string(name);
  cookie.domain = lowHost;
  cookie.path = DefaultPath(requestPath);

  size_t semicolon = data.find(';');
  cookie.value = std::string(TrimSpacesAndTabs(data.substr(0, semicolon)));
  std::optional<std::int64_t> expires;
  std::optional<std::int64_t> maxAge;
  std::string domainAttribute;
  while (semicolon != std::string_view::npos) {
    data = data.substr(semicolon + 1);
    semicolon = data.find(';');
    std::string_view attribute = data.substr(0, semicolon);
    size_t equals = attribute.find('=');
    std::string attrName = ToLowerAscii(TrimSpacesAndTabs(attribute.substr(0, equals)));
    std::string_view attrValue = equals == std::string_view::npos
                                     ? std::string_view()
                                     : TrimSpacesAndTabs(attribute.substr(equals + 1));
    if (attrName == "expires") {
      if (auto when = ParseCookieDate(attrValue)) expires = when;
    } else if (attrName == "max-age") {
      std::int64_t seconds = 0;
      auto [end, error] =
          std::from_chars(attrValue.data(), attrValue.data() + attrValue.size(), seconds);
      if (error == std::errc() && end == attrValue.data() + attrValue.size()) {
        // Zero or less expires at once; a huge number never expires in practice.
        std::int64_t limit = std::numeric_limits<std::int64_t>::max() / 2;
        maxAge = seconds <= 0 ? std::numeric_limits<std::int64_t>::min() / 2
                              : Now() + std::min(seconds, limit);
      } else if (error == std::errc::result_out_of_range && !attrValue.empty()) {
        maxAge = attrValue.front() == '-' ? std::numeric_limits<std::int64_t>::min() / 2
                                          : std::numeric_limits<std::int64_t>::max() / 2;
      }
    } else if (attrName == "domain") {
      std::string_view domain = attrValue;
      if (!domain.empty() && domain.front() == '.') domain.remove_prefix(1);
      domainAttribute = ToLowerAscii(domain);
    } else if (attrName == "path") {
      if (!attrValue.empty() && attrValue.front() == '/') cookie.path = std::string(attrValue);
    } else if (attrName == "secure") {
      cookie.secure = true;
    }
  }
  cookie.expires = maxAge ? maxAge : expires;
  if (cookie.name.size() + cookie.value.size() > kMaxCookieBytes) return false;

  if (!domainAttribute.empty() && domainAttribute != lowHost) {
    // A domain the host belongs to, and not a bare top-level name.
    if (!DomainMatches(lowHost, domainAttribute) || domainAttribute.find('.') == std::string::npos)
      return false;
    cookie.domain = domainAttribute;
    cookie.hostOnly = false;
  } else if (!domainAttribute.empty()) {
    cookie.hostOnly = IsIpAddress(lowHost);
  }
  return Keep(std::move(cookie));
}

bool CookieStore::StoreCookie(const CookieEntry& entry) {
  std::string_view domain = TrimSpacesAndTabs(entry.domain);
  const bool leadingDot = domain.starts_with('.');
  if (leadingDot) domain.remove_prefix(1);
  const std::string_view name = TrimSpacesAndTabs(entry.name);
  if (name.empty() || domain.empty() || !entry.path.starts_with('/')) return false;
  if (name.size() + entry.value.size() > kMaxCookieBytes) return false;

  Cookie cookie;
  cookie.name = std::string(name);
  cookie.value = entry.value;
  cookie.domain = ToLowerAscii(domain);
  cookie.path = entry.path;
  cookie.secure = entry.secure;
  cookie.expires = entry.expires;
  // A bare top-level name or an address cannot have hosts below it that share its cookies.
  cookie.hostOnly = !(entry.includeSubdomains || leadingDot) ||
                    cookie.domain.find('.') == std::string::npos || IsIpAddress(cookie.domain);
  return Keep(std::move(cookie));
}

bool CookieStore::Keep(Cookie cookie) {
  auto same = std::find_if(cookies_.begin(), cookies_.end(), [&](const Cookie& c) {
    return c.name == cookie.name && c.domain == cookie.domain && c.path == cookie.path;
  });
  if (cookie.expires && *cookie.expires <= Now()) {
    if (same != cookies_.end()) cookies_.erase(same);
    return true;
  }
  if (same != cookies_.end()) {
    cookie.order = same->order;
    *same = std::move(cookie);
  } else {
    cookie.order = nextOrder_++;
    const std::string domain = cookie.domain;
    cookies_.push_back(std::move(cookie));
    KeepWithinLimits(domain);
  }
  return true;
}

void CookieStore::KeepWithinLimits(const std::string& domain) {
  const std::int64_t now = Now();
  std::erase_if(cookies_, [now](const Cookie& c) { return c.expires && *c.expires <= now; });
  // Cookies are kept in the order they were first stored, so the oldest come first.
  auto ofDomain = [&domain](const Cookie& c) { return c.domain == domain; };
  for (auto count = std::count_if(cookies_.begin(), cookies_.end(), ofDomain);
       count > static_cast<std::ptrdiff_t>(kMaxCookiesPerDomain); --count) {
    cookies_.erase(std::find_if(cookies_.begin(), cookies_.end(), ofDomain));
  }
  if (cookies_.size() > kMaxCookies)
    cookies_.erase(cookies_.begin(), cookies_.begin() + (cookies_.size() - kMaxCookies));
}

bool CookieStore::StoreHeader(std::string_view host, std::string_view requestPath,
                              std::string_view headerValue) {
  size_t semicolon = headerValue.find(';');
  size_t equals = headerValue.find('=');
  if (equals == std::string_view::npos || equals > semicolon) return false;
  return Store(host, requestPath, headerValue.substr(0, equals), headerValue.substr(equals + 1));
}

std::string CookieStore::CookieText(std::string_view host, std::string_view path,
                                    bool secure) const {
  const std::string lowHost = ToLowerAscii(host);
  std::string requestPath(path.substr(0, path.find_first_of("?#")));
  if (requestPath.empty()) requestPath.push_back('/');
  const std::int64_t now = Now();

  std::vector<const Cookie*> chosen;
  for (const Cookie& cookie : cookies_) {
    if (cookie.expires && *cookie.expires <= now) continue;
    if (cookie.secure && !secure) continue;
    bool domainOk =
        cookie.hostOnly ? lowHost == cookie.domain : DomainMatches(lowHost, cookie.domain);
    if (domainOk && PathMatches(requestPath, cookie.path)) chosen.push_back(&cookie);
  }
  std::stable_sort(chosen.begin(), chosen.end(), [](const Cookie* a, const Cookie* b) {
    if (a->path.size() != b->path.size()) return a->path.size() > b->path.size();
    return a->order < b->order;
  });
  std::string text;
  for (const Cookie* cookie : chosen) {
    if (!text.empty()) text += "; ";
    text += cookie->name + "=" + cookie->value;
  }
  return text;
}

std::size_t CookieStore::Count() const {
  const std::int64_t now = Now();
  return static_cast<std::size_t>(
      std::count_if(cookies_.begin(), cookies_.end(),
                    [&](const Cookie& c) { return !c.expires || *c.expires > now; }));
}

}  // namespace harvanta
