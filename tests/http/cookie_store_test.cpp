#include "http/cookie_store.h"

#include <gtest/gtest.h>

#include "http/cookie_date.h"

namespace harvanta {
namespace {

TEST(ParseCookieDate, ReadsTheFormsServersSend) {
  const std::int64_t y2k = SecondsSinceEpoch(2000, 1, 1, 0, 0, 0);
  EXPECT_EQ(y2k, 946684800);
  struct Case {
    const char* text;
    std::optional<std::int64_t> seconds;
  } cases[] = {
      {"Sat, 01 Jan 2000 00:00:00 GMT", y2k},
      {"Sat, 1-Jan-2000 0:0:0 GMT", y2k},
      {"Saturday, 01-Jan-00 00:00:00 GMT", y2k},
      {"Thu, 31-Dec-2020 23:59:59 GMT", SecondsSinceEpoch(2020, 12, 31, 23, 59, 59)},
      {"Fri, 1-Jan-1999 1:1:1 GMT", SecondsSinceEpoch(1999, 1, 1, 1, 1, 1)},
      {"Wed Jun 09 10:18:14 2021", SecondsSinceEpoch(2021, 6, 9, 10, 18, 14)},
      {"01 jan 70 00:00:00", 0},
      {"Fri, 1-Jan-100 0:0:0 GMT", SecondsSinceEpoch(100, 1, 1, 0, 0, 0)},
      {"Fri, 31-Dec-9999 23:59:59 GMT", SecondsSinceEpoch(9999, 12, 31, 23, 59, 59)},
      {"29 Feb 2024 12:00:00", SecondsSinceEpoch(2024, 2, 29, 12, 0, 0)},
      {"29 Feb 2023 12:00:00", std::nullopt},
      {"31 Apr 2023 12:00:00", std::nullopt},
      {"01 Jan 2000 24:00:00", std::nullopt},
      {"01 Jan 2000", std::nullopt},
      {"Jan 2000 10:00:00", std::nullopt},
      {"", std::nullopt},
      {"tomorrow", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseCookieDate(c.text), c.seconds) << c.text;
}

TEST(CookieStore, SendsCookiesToTheirHostAndPathOnly) {
  CookieStore store;
  EXPECT_TRUE(store.Store("site.test", "/shop/cart.html", "cart", "7"));  // path /shop
  EXPECT_TRUE(store.Store("site.test", "/", "root", "1; Path=/"));
  EXPECT_TRUE(store.Store("site.test", "/", "deep", "2; path=/shop/old"));
  EXPECT_TRUE(store.Store("SITE.test", "/", "upper", "3"));  // host names ignore letter case

  struct Case {
    const char* host;
    const char* path;
    const char* text;
  } cases[] = {
      {"site.test", "/", "root=1; upper=3"},
      {"site.test", "/shop", "cart=7; root=1; upper=3"},
      {"site.test", "/shop/old/x?y=1", "deep=2; cart=7; root=1; upper=3"},  // longest path first
      {"site.test", "/shopping", "root=1; upper=3"},
      {"sub.site.test", "/shop", ""},  // no domain attribute: this host only
      {"othersite.test", "/", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(store.CookieText(c.host, c.path, false), c.text) << c.path;
}

TEST(CookieStore, DomainAttributeMustCoverTheHost) {
  CookieStore store;
  EXPECT_TRUE(store.Store("a.site.test", "/", "wide", "1; domain=.site.test"));
  EXPECT_TRUE(store.Store("a.site.test", "/", "same", "2; domain=a.site.test"));
  EXPECT_FALSE(store.Store("a.site.test", "/", "foreign", "3; domain=other.test"));
  EXPECT_FALSE(store.Store("a.site.test", "/", "top", "4; domain=test"));
  EXPECT_FALSE(store.Store("site.test", "/", "below", "5; domain=a.site.test"));
  EXPECT_FALSE(store.Store("10.0.0.1", "/", "ip", "6; domain=0.0.1"));
  EXPECT_EQ(store.CookieText("b.site.test", "/", false), "wide=1");
  EXPECT_EQ(store.CookieText("x.a.site.test", "/", false), "wide=1; same=2");
  EXPECT_EQ(store.CookieText("other.test", "/", false), "");
  EXPECT_EQ(store.Count(), 2u);
}

TEST(CookieStore, SameNameDomainAndPathReplacesAndKeepsItsPlace) {
  CookieStore store;
  store.Store("h.test", "/", "a", "1");
  store.Store("h.test", "/", "b", "2");
  store.Store("h.test", "/", "a", "3; path=/");
  store.Store("h.test", "/", " c ", " 4 ; secure");
  EXPECT_EQ(store.CookieText("h.test", "/", false), "a=3; b=2");
  EXPECT_EQ(store.CookieText("h.test", "/", true), "a=3; b=2; c=4");
  EXPECT_FALSE(store.Store("h.test", "/", "  ", "x"));
  EXPECT_FALSE(store.StoreHeader("h.test", "/", "novalue; path=/"));
  EXPECT_TRUE(store.StoreHeader("h.test", "/", "d=5=6; path=/"));
  EXPECT_EQ(store.CookieText("h.test", "/", false), "a=3; b=2; d=5=6");
}

TEST(CookieStore, ExpiryAndMaxAgeDeleteOrKeep) {
  CookieStore store;
  store.Store("h.test", "/", "a", "1");
  store.Store("h.test", "/", "b", "2");
  store.Store("h.test", "/", "c", "3");
  EXPECT_TRUE(store.Store("h.test", "/", "a", "x; expires=Thu, 01 Jan 1970 00:00:00 GMT"));
  EXPECT_TRUE(store.Store("h.test", "/", "b", "x; max-age=0"));
  // Max-Age wins over Expires.
  EXPECT_TRUE(
      store.Store("h.test", "/", "c", "9; max-age=3600; expires=Thu, 01 Jan 1970 0:0:0 GMT"));
  EXPECT_TRUE(store.Store("h.test", "/", "d", "4; expires=Fri, 31-Dec-9999 23:59:59 GMT"));
  EXPECT_TRUE(store.Store("h.test", "/", "e", "5; expires=not a date"));  // kept for the run
  EXPECT_TRUE(store.Store("h.test", "/", "f", "6; max-age=99999999999999999999999"));
  EXPECT_EQ(store.CookieText("h.test", "/", false), "c=9; d=4; e=5; f=6");
  EXPECT_EQ(store.Count(), 4u);
}

}  // namespace
}  // namespace harvanta

namespace harvanta {
namespace {

TEST(CookieStore, StaysWithinItsLimitsDroppingTheOldest) {
  CookieStore store;
  // A site that sets cookie after cookie: only its 50 newest are kept and sent.
  for (int i = 0; i < 22000; ++i)
    store.StoreHeader("flood.test", "/", "c" + std::to_string(i) + "=v; Path=/");
  EXPECT_EQ(store.Count(), 50u);
  const std::string header = store.CookieText("flood.test", "/", false);
  EXPECT_EQ(header.find("c21949="), std::string::npos);
  EXPECT_NE(header.find("c21950=v"), std::string::npos);
  EXPECT_NE(header.find("c21999=v"), std::string::npos);
  EXPECT_LT(header.size(), 1000u);

  // Past 3000 in all, the oldest of any host go first.
  for (int host = 0; host < 70; ++host) {
    for (int i = 0; i < 50; ++i)
      store.Store("h" + std::to_string(host) + ".test", "/", "n" + std::to_string(i), "v");
  }
  EXPECT_EQ(store.Count(), 3000u);
  EXPECT_EQ(store.CookieText("flood.test", "/", false), "");
  EXPECT_EQ(store.CookieText("h9.test", "/", false), "");
  EXPECT_NE(store.CookieText("h10.test", "/", false), "");
  EXPECT_NE(store.CookieText("h69.test", "/", false), "");

  // Name and value together at most 4096 bytes.
  CookieStore sizes;
  EXPECT_TRUE(sizes.Store("s.test", "/", "big", std::string(4093, 'x')));
  EXPECT_FALSE(sizes.Store("s.test", "/", "huge", std::string(4093, 'x')));
  EXPECT_EQ(sizes.Count(), 1u);
}

}  // namespace
}  // namespace harvanta

namespace harvanta {
namespace {

TEST(CookieStore, StoreCookieTakesEveryAttributeAsGiven) {
  CookieStore store;
  auto entry = [](std::string domain, bool subdomains, std::string path, bool secure,
                  std::optional<std::int64_t> expires, std::string name) {
    return CookieEntry{std::move(domain), subdomains, std::move(path), secure, expires,
                       std::move(name),   "v"};
  };
  const std::int64_t future = SecondsSinceEpoch(2100, 1, 1, 0, 0, 0);
  EXPECT_TRUE(store.StoreCookie(entry("Site.Test", false, "/", false, std::nullopt, "host")));
  EXPECT_TRUE(store.StoreCookie(entry("site.test", true, "/", false, future, "wide")));
  EXPECT_TRUE(store.StoreCookie(entry(".site.test", false, "/a", true, std::nullopt, "dot")));
  EXPECT_TRUE(store.StoreCookie(entry("localhost", true, "/", false, std::nullopt, "local")));
  EXPECT_FALSE(store.StoreCookie(entry("site.test", false, "a", false, std::nullopt, "path")));
  EXPECT_FALSE(store.StoreCookie(entry("", false, "/", false, std::nullopt, "nodomain")));
  EXPECT_FALSE(store.StoreCookie(entry(".", true, "/", false, std::nullopt, "dotonly")));
  EXPECT_FALSE(store.StoreCookie(entry("site.test", false, "/", false, std::nullopt, " ")));
  EXPECT_FALSE(store.StoreCookie(
      CookieEntry{"site.test", false, "/", false, std::nullopt, "big", std::string(4094, 'x')}));

  EXPECT_EQ(store.CookieText("site.test", "/", false), "host=v; wide=v");
  EXPECT_EQ(store.CookieText("site.test", "/a/b", true), "dot=v; host=v; wide=v");
  EXPECT_EQ(store.CookieText("x.site.test", "/a", false), "wide=v");
  EXPECT_EQ(store.CookieText("x.site.test", "/a", true), "dot=v; wide=v");
  EXPECT_EQ(store.CookieText("localhost", "/", false), "local=v");
  EXPECT_EQ(store.CookieText("x.localhost", "/", false), "");

  // An expired entry deletes the cookie of the same name, domain and path.
  EXPECT_TRUE(store.StoreCookie(entry("site.test", false, "/", false, 1, "host")));
  EXPECT_EQ(store.CookieText("site.test", "/", false), "wide=v");
  // A Set-Cookie of the same name, domain and path replaces a stored entry, keeping its place.
  EXPECT_TRUE(store.StoreHeader("site.test", "/", "wide=new; domain=site.test"));
  EXPECT_EQ(store.CookieText("x.site.test", "/", false), "wide=new");
}

}  // namespace
}  // namespace harvanta
