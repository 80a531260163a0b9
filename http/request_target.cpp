#include "http/request_target.h"

#include <charconv>

namespace harvanta {
namespace {

char LowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string Lowered(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = LowerAscii(c);
  return out;
}

bool IsAlpha(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// RFC 3986, 5.2.4.
std::string RemoveDotSegments(std::string_view input) {
  std::string in(input);
  std::string out;
  while (!in.empty()) {
    if (in.rfind("../", 0) == 0) {
      in.erase(0, 3);
    } else if (in.rfind("./", 0) == 0) {
      in.erase(0, 2);
    } else if (in.rfind("/./", 0) == 0) {
      in.erase(0, 2);
    } else if (in == "/.") {
      in = "/";
    } else if (in.rfind("/../", 0) == 0 || in == "/..") {
      in = in.size() == 3 ? std::string("/") : in.substr(3);
      size_t cut = out.rfind('/');
      out.erase(cut == std::string::npos ? 0 : cut);
    } else if (in == "." || in == "..") {
      in.clear();
    } else {
      size_t next = in.find('/', 1);
      out.append(in, 0, next);
      in.erase(0, next);
    }
  }
  return out;
}

struct Reference {
  std::optional<std::string> scheme;
  std::optional<std::string> authority;
  std::string path;
  std::optional<std::string> query;
};

// Splits a URI reference into its parts (RFC 3986, appendix B); the fragment is dropped.
Reference SplitReference(std::string_view text) {
  Reference ref;
  size_t hash = text.find('#');
  if (hash != std::string_view::npos) text = text.substr(0, hash);
  size_t colon = text.find(':');
  if (colon != std::string_view::npos && colon > 0 && IsAlpha(text[0])) {
    bool scheme = true;
    for (size_t i = 1; i < colon; ++i) {
      char c = text[i];
      if (!IsAlpha(c) && !IsDigit(c) && c != '+' && c != '-' && c != '.') scheme = false;
    }
    if (scheme) {
      ref.scheme = Lowered(text.substr(0, colon));
      text = text.substr(colon + 1);
    }
  }
  if (text.rfind("//", 0) == 0) {
    text = text.substr(2);
    size_t end = text.find_first_of("/?");
    ref.authority = std::string(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end);
  }
  size_t question = text.find('?');
  ref.path = std::string(text.substr(0, question));
  if (question != std::string_view::npos) ref.query = std::string(text.substr(question + 1));
  return ref;
}

// Host and port of an authority; false when there is no host or the port is not a port number.
bool ParseAuthority(std::string_view authority, bool secure, FetchTarget& target) {
  size_t at = authority.rfind('@');
  if (at != std::string_view::npos) authority = authority.substr(at + 1);
  size_t colon = authority.find(':');
  std::string_view host = authority.substr(0, colon);
  int port = secure ? 443 : 80;
  if (colon != std::string_view::npos && colon + 1 < authority.size()) {
    std::string_view digits = authority.substr(colon + 1);
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
    if (error != std::errc() || end != digits.data() + digits.size() || port < 1 || port > 65535)
      return false;
  }
  if (!IsUsableHost(host)) return false;
  target.host = Lowered(host);
  target.port = port;
  return true;
}

}  // namespace

std::string EscapeRequestTarget(std::string_view path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(path.size());
  for (char c : path) {
    auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7F || byte >= 0x80 || c == '#') {
      out.push_back('%');
      out.push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 15]);
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::optional<FetchTarget> ResolveLocation(const FetchTarget& base, std::string_view location) {
  size_t first = location.find_first_not_of(" \t");
  if (first == std::string_view::npos) return std::nullopt;
  location = location.substr(first, location.find_last_not_of(" \t") - first + 1);

  Reference ref = SplitReference(location);
  FetchTarget target;
  std::string path;
  std::optional<std::string> query;
  if (ref.scheme) {
    if (*ref.scheme != "http" && *ref.scheme != "https") return std::nullopt;
    if (!ref.authority) return std::nullopt;  // "http:x" names no host
    target.secure = *ref.scheme == "https";
  } else {
    target.secure = base.secure;
  }

  if (ref.authority) {
    if (!ParseAuthority(*ref.authority, target.secure, target)) return std::nullopt;
    path = RemoveDotSegments(ref.path);
    query = ref.query;
  } else {
    target.host = base.host;
    target.port = base.port;
    Reference from = SplitReference(base.path);
    if (ref.path.empty()) {
      path = from.path;
      query = ref.query ? ref.query : from.query;
    } else {
      if (ref.path.front() == '/') {
        path = RemoveDotSegments(ref.path);
      } else {
        size_t slash = from.path.rfind('/');
        std::string merged =
            slash == std::string::npos ? "/" + ref.path : from.path.substr(0, slash + 1) + ref.path;
        path = RemoveDotSegments(merged);
      }
      query = ref.query;
    }
  }
  if (path.empty() || path.front() != '/') path.insert(0, "/");
  target.path = query ? path + "?" + *query : path;
  return target;
}

std::string AbsoluteRequestTarget(const FetchTarget& target) {
  std::string out = target.secure ? "https://" : "http://";
  out += target.host;
  if (target.port != (target.secure ? 443 : 80)) out += ":" + std::to_string(target.port);
  return out + EscapeRequestTarget(target.path);
}

bool IsUsableHost(std::string_view host) {
  if (host.empty()) return false;
  for (char c : host) {
    auto byte = static_cast<unsigned char>(c);
    if (!(IsAlpha(c) || IsDigit(c) || c == '-' || c == '.' || c == '_' || byte >= 0x80))
      return false;
  }
  return true;
}

}  // namespace harvanta
