#pragma once
// Option values as a user types them, in the window or on the command line: lists of hosts and
// sizes in kilobytes. Both front ends check them the same way.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace harvanta {

// The largest size limit accepted, in KB (4 TB): far above any file, and small enough that the
// limit in bytes never overflows.
inline constexpr std::uint64_t kMostKilobytes = 4294967295u;

// "0", "500", "2048": a whole number of KB (digits only, at most kMostKilobytes), with blanks
// around it allowed. Nothing for any other text.
std::optional<std::uint64_t> ParseKilobytes(std::string_view text);

// One host as "host[:port]": a host name (labels of ASCII letters, digits, "-" and "_" between
// dots, no label starting or ending with "-"), an IPv4 address or an IPv6 address in brackets,
// then optionally ":" and a port from 1 to 65535. Returns it with the host in lower case and the
// port without leading zeros; nothing when the text is not such a host.
std::optional<std::string> NormalizeHostAndPort(std::string_view text);

struct HostList {
  std::vector<std::string> hosts;  // normalised, each once, in the order given
  std::string bad;                 // the first item that is not a host; empty when all are
};

// "cdn.example.com, static.example.com:8080": items separated by commas and blanks (spaces,
// tabs, line ends), each checked by NormalizeHostAndPort.
HostList ParseHostList(std::string_view text);

}  // namespace harvanta
