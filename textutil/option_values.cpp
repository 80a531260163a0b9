#include "textutil/option_values.h"

#include <arpa/inet.h>

#include <algorithm>
#include <charconv>

namespace harvanta {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), IsDigit);
}

std::string_view TrimBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

bool IsIpv4(std::string_view text) {
  int parts = 0;
  size_t from = 0;
  while (true) {
    const size_t dot = text.find('.', from);
    const std::string_view part =
        text.substr(from, dot == std::string_view::npos ? dot : dot - from);
    if (!AllDigits(part) || part.size() > 3 || (part.size() > 1 && part[0] == '0')) return false;
    int value = 0;
    std::from_chars(part.data(), part.data() + part.size(), value);
    if (value > 255) return false;
    ++parts;
    if (dot == std::string_view::npos) break;
    from = dot + 1;
  }
  return parts == 4;
}

bool IsHostName(std::string_view text) {
  if (text.empty() || text.size() > 253) return false;
  size_t from = 0;
  std::string_view last;
  while (true) {
    const size_t dot = text.find('.', from);
    const std::string_view label =
        text.substr(from, dot == std::string_view::npos ? dot : dot - from);
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-')
      return false;
    for (char c : label) {
      const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
      if (!letter && !IsDigit(c) && c != '-' && c != '_') return false;
    }
    last = label;
    if (dot == std::string_view::npos) break;
    from = dot + 1;
  }
  // A name whose last label is a number is meant as an IPv4 address, and must be a whole one.
  return !AllDigits(last) || IsIpv4(text);
}

bool IsIpv6(std::string_view text) {
  if (text.empty() || text.size() >= INET6_ADDRSTRLEN) return false;
  const std::string address(text);
  in6_addr parsed;
  return inet_pton(AF_INET6, address.c_str(), &parsed) == 1;
}

}  // namespace

std::optional<std::uint64_t> ParseKilobytes(std::string_view text) {
  text = TrimBlanks(text);
  if (!AllDigits(text)) return std::nullopt;
  std::uint64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value > kMostKilobytes)
    return std::nullopt;
  return value;
}

std::optional<std::string> NormalizeHostAndPort(std::string_view text) {
  std::string_view host = text;
  std::string_view port;
  bool hasPort = false;
  if (!text.empty() && text.front() == '[') {
    const size_t close = text.find(']');
    if (close == std::string_view::npos || !IsIpv6(text.substr(1, close - 1))) return std::nullopt;
    host = text.substr(0, close + 1);
    const std::string_view rest = text.substr(close + 1);
    if (!rest.empty()) {
      if (rest.front() != ':') return std::nullopt;
      port = rest.substr(1);
      hasPort = true;
    }
  } else {
    const size_t colon = text.find(':');
    if (colon != std::string_view::npos) {
      host = text.substr(0, colon);
      port = text.substr(colon + 1);
      hasPort = true;
    }
    if (!IsHostName(host)) return std::nullopt;
  }
  std::string result;
  for (char c : host) result += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  if (hasPort) {
    unsigned number = 0;
    auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), number);
    if (!AllDigits(port) || error != std::errc() || end != port.data() + port.size() ||
        number < 1 || number > 65535)
      return std::nullopt;
    result += ':' + std::to_string(number);
  }
  return result;
}

HostList ParseHostList(std::string_view text) {
  HostList list;
  size_t from = 0;
  while (from < text.size()) {
    const size_t start = text.find_first_not_of(", \t\r\n", from);
    if (start == std::string_view::npos) break;
    size_t end = text.find_first_of(", \t\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view item = text.substr(start, end - start);
    const std::optional<std::string> host = NormalizeHostAndPort(item);
    if (!host) {
      list.bad = std::string(item);
      list.hosts.clear();
      return list;
    }
    if (std::find(list.hosts.begin(), list.hosts.end(), *host) == list.hosts.end())
      list.hosts.push_back(*host);
    from = end;
  }
  return list;
}

}  // namespace harvanta
