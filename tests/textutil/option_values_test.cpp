#include "textutil/option_values.h"

#include <gtest/gtest.h>

namespace harvanta {
namespace {

TEST(ParseKilobytes, TakesWholeNumbersWithinTheLimitOnly) {
  const struct {
    std::string text;
    std::optional<std::uint64_t> value;
  } cases[] = {
      {"0", 0},
      {"500", 500},
      {" 2048 ", 2048},
      {"007", 7},
      {"4294967295", 4294967295u},
      {"4294967296", std::nullopt},
      {"99999999999999999999999", std::nullopt},
      {"", std::nullopt},
      {" ", std::nullopt},
      {"-1", std::nullopt},
      {"+5", std::nullopt},
      {"1.5", std::nullopt},
      {"1e3", std::nullopt},
      {"12kb", std::nullopt},
      {"1 2", std::nullopt},
      {"０", std::nullopt},  // a full-width digit
  };
  for (const auto& c : cases) EXPECT_EQ(ParseKilobytes(c.text), c.value) << '"' << c.text << '"';
}

TEST(NormalizeHostAndPort, AcceptsNamesAddressesAndPortsAndRefusesTheRest) {
  const struct {
    std::string text;
    std::optional<std::string> host;
  } cases[] = {
      {"cdn.example.com", "cdn.example.com"},
      {"Static.Example.COM:8080", "static.example.com:8080"},
      {"localhost", "localhost"},
      {"my_cdn-1.example", "my_cdn-1.example"},
      {"127.0.0.1:0080", "127.0.0.1:80"},
      {"10.1.2.3", "10.1.2.3"},
      {"[::1]", "[::1]"},
      {"[2001:DB8::1]:443", "[2001:db8::1]:443"},
      {"", std::nullopt},
      {"http://cdn.example.com/", std::nullopt},
      {"cdn.example.com/", std::nullopt},
      {"cdn.example.com:", std::nullopt},
      {"cdn.example.com:0", std::nullopt},
      {"cdn.example.com:65536", std::nullopt},
      {"cdn.example.com:80a", std::nullopt},
      {"cdn.example.com:-1", std::nullopt},
      {"cdn..example.com", std::nullopt},
      {".example.com", std::nullopt},
      {"example.com.", std::nullopt},
      {"-cdn.example.com", std::nullopt},
      {"cdn-.example.com", std::nullopt},
      {"cdn example.com", std::nullopt},
      {"user@cdn.example.com", std::nullopt},
      {"例子.中国", std::nullopt},
      {"256.1.1.1", std::nullopt},
      {"1.2.3", std::nullopt},
      {"01.2.3.4", std::nullopt},
      {"[::1", std::nullopt},
      {"[::1]8080", std::nullopt},
      {"[not:an:address]", std::nullopt},
      {"::1", std::nullopt},
      {std::string(64, 'a') + ".example", std::nullopt},
      {std::string(63, 'a') + ".example", std::string(63, 'a') + ".example"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(NormalizeHostAndPort(c.text), c.host) << '"' << c.text << '"';
}

TEST(ParseHostList, SplitsAtCommasAndBlanksAndNamesTheFirstBadItem) {
  const struct {
    std::string text;
    std::vector<std::string> hosts;
    std::string bad;
  } cases[] = {
      {"", {}, ""},
      {" ,  , ", {}, ""},
      {"cdn.example.com, static.example.com:8080",
       {"cdn.example.com", "static.example.com:8080"},
       ""},
      {"a.example b.example\tc.example\nd.example,,e.example",
       {"a.example", "b.example", "c.example", "d.example", "e.example"},
       ""},
      {"A.example, a.example, a.example:81", {"a.example", "a.example:81"}, ""},
      {"ok.example, http://bad.example/, also:bad", {}, "http://bad.example/"},
      {"ok.example, bad:99999", {}, "bad:99999"},
  };
  for (const auto& c : cases) {
    const HostList list = ParseHostList(c.text);
    EXPECT_EQ(list.hosts, c.hosts) << '"' << c.text << '"';
    EXPECT_EQ(list.bad, c.bad) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace harvanta
