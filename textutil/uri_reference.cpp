#include "textutil/uri_reference.h"

namespace harvanta {
namespace {

bool IsAlpha(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsSchemeChar(char c) {
  return IsAlpha(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

// Length of the scheme at the start of `text` (without its ":"), 0 when there is none.
size_t SchemeLength(std::string_view text) {
  if (text.empty() || !IsAlpha(text[0])) return 0;
  size_t i = 1;
  while (i < text.size() && IsSchemeChar(text[i])) ++i;
  return i < text.size() && text[i] == ':' ? i : 0;
}

// RFC 3986, 5.2.3: the reference's path appended to the base's folder.
std::string MergePaths(const UriReference& base, std::string_view path) {
  if (base.authority && base.path.empty()) return "/" + std::string(path);
  size_t slash = base.path.rfind('/');
  if (slash == std::string::npos) return std::string(path);
  return base.path.substr(0, slash + 1) + std::string(path);
}

}  // namespace

bool HasUriScheme(std::string_view text) {
  return SchemeLength(text) > 0;
}

UriReference SplitUriReference(std::string_view text) {
  UriReference ref;
  text = text.substr(0, text.find('#'));
  if (size_t length = SchemeLength(text)) {
    ref.scheme = std::string(text.substr(0, length));
    text.remove_prefix(length + 1);
  }
  if (text.starts_with("//")) {
    text.remove_prefix(2);
    size_t end = text.find_first_of("/?");
    ref.authority = std::string(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end);
  }
  size_t question = text.find('?');
  ref.path = std::string(text.substr(0, question));
  if (question != std::string_view::npos) ref.query = std::string(text.substr(question + 1));
  return ref;
}

std::string RemoveDotSegments(std::string_view input) {
  std::string out;
  out.reserve(input.size());
  // Removes the last segment of the output and its "/", if any.
  auto dropLastSegment = [&out] {
    size_t cut = out.rfind('/');
    out.erase(cut == std::string::npos ? 0 : cut);
  };
  while (!input.empty()) {
    if (input.starts_with("../")) {
      input.remove_prefix(3);
    } else if (input.starts_with("./")) {
      input.remove_prefix(2);
    } else if (input.starts_with("/./")) {
      input.remove_prefix(2);
    } else if (input == "/.") {
      input = "/";
    } else if (input.starts_with("/../")) {
      input.remove_prefix(3);
      dropLastSegment();
    } else if (input == "/..") {
      input = "/";
      dropLastSegment();
    } else if (input == "." || input == "..") {
      input = {};
    } else {
      size_t next = input.find('/', 1);
      if (next == std::string_view::npos) next = input.size();
      out.append(input.substr(0, next));
      input.remove_prefix(next);
    }
  }
  return out;
}

UriReference ResolveUriReference(const UriReference& base, const UriReference& ref) {
  UriReference target;
  if (ref.scheme) {
    target = ref;
    target.path = RemoveDotSegments(ref.path);
    return target;
  }
  target.scheme = base.scheme;
  if (ref.authority) {
    target.authority = ref.authority;
    target.path = RemoveDotSegments(ref.path);
    target.query = ref.query;
    return target;
  }
  target.authority = base.authority;
  if (ref.path.empty()) {
    target.path = base.path;
    target.query = ref.query ? ref.query : base.query;
    return target;
  }
  target.path = RemoveDotSegments(ref.path.front() == '/' ? ref.path : MergePaths(base, ref.path));
  target.query = ref.query;
  return target;
}

std::string ComposeUri(const UriReference& ref) {
  std::string out;
  if (ref.scheme) out += *ref.scheme + ":";
  if (ref.authority) out += "//" + *ref.authority;
  out += ref.path;
  if (ref.query) out += "?" + *ref.query;
  return out;
}

}  // namespace harvanta
