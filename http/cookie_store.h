#pragma once
// The process-wide cookie store of the page fetcher: cookies that responses set, and cookies the
// program sets itself, sent back with later requests to the hosts they belong to.
//
// Cookies follow the browser rules (RFC 6265): a cookie is identified by its name, domain and
// path; one without a domain attribute belongs to its host alone, one with a domain attribute to
// that domain and the hosts below it; an expiry in the past deletes it. The store lives in memory
// for the run of the program and is never written to disk. Not thread-safe.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace harvanta {

// One cookie with every attribute spelled out, as a cookie file lists it.
struct CookieEntry {
  std::string domain;  // the host; with includeSubdomains, or written with a leading ".", also
                       // the hosts below it
  bool includeSubdomains = false;
  std::string path = "/";
  bool secure = false;
  std::optional<std::int64_t> expires;  // seconds since 1970 UTC; none: lives for the run
  std::string name;
  std::string value;
};

class CookieStore {
 public:
  // What the store keeps at most, so that no site can make the Cookie header grow without bound
  // (the least that RFC 6265 asks a store to keep): per domain, in all, and bytes of name and
  // value per cookie. Past a count the oldest cookies go; a longer cookie is refused.
  static constexpr std::size_t kMaxCookiesPerDomain = 50;
  static constexpr std::size_t kMaxCookies = 3000;
  static constexpr std::size_t kMaxCookieBytes = 4096;

  // Stores cookie `name` for `host` (lower-case, without port). `data` is what follows "name=" on
  // a Set-Cookie line: the value up to the first ";", then attributes ("expires=", "max-age=",
  // "domain=", "path=", "secure"). `requestPath` (the path of the request the cookie came with)
  // gives the default path. False when the cookie is refused: a blank name, or a domain attribute
  // that the host does not belong to. A cookie that has already expired deletes the stored one of
  // the same name, domain and path, and counts as stored.
  bool Store(std::string_view host, std::string_view requestPath, std::string_view name,
             std::string_view data);

  // Stores the cookie of one Set-Cookie header value ("name=value; attributes").
  bool StoreHeader(std::string_view host, std::string_view requestPath,
                   std::string_view headerValue);

  // Stores a cookie whose attributes are all given, under the same limits as Store. False when it
  // is refused: a blank name or domain, a path that does not begin with "/", or a name and value
  // longer than kMaxCookieBytes. A cookie for the hosts below a domain that has no "." (a bare
  // top-level name or "localhost") or is an IP address is kept for that host alone. An expired
  // cookie deletes the stored one of the same name, domain and path, and counts as stored.
  bool StoreCookie(const CookieEntry& entry);

  // The text of a Cookie header for a request to `host` and `path` ("a=1; b=2"; empty when no
  // cookie applies). `secure` says whether the request goes over https; cookies marked secure
  // are sent only then. Longer paths come first, then older cookies.
  std::string CookieText(std::string_view host, std::string_view path, bool secure) const;

  // Number of cookies held that have not expired.
  std::size_t Count() const;

 private:
  struct Cookie {
    std::string name;
    std::string value;
    std::string domain;  // lower-case, without a leading "."
    std::string path;
    bool hostOnly = true;
    bool secure = false;
    std::optional<std::int64_t> expires;  // seconds since 1970 UTC; none: lives for the run
    std::uint64_t order = 0;              // when it was first stored
  };

  // Puts `cookie` in place of the stored one of the same name, domain and path, or adds it; an
  // expired one only deletes. Returns true.
  bool Keep(Cookie cookie);

  // Drops expired cookies, then the oldest ones of `domain` and of the store past the limits.
  void KeepWithinLimits(const std::string& domain);

  std::vector<Cookie> cookies_;  // in the order they were first stored
  std::uint64_t nextOrder_ = 0;
};

}  // namespace harvanta
