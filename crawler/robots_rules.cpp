#include "crawler/robots_rules.h"

#include "platform/ascii_case.h"
#include "textutil/url_escape.h"

namespace harvanta {
namespace {

bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

// Reserved characters that keep their meaning written as they are. "*" and "$" are not among
// them: in a rule they are wildcard and anchor, so a literal one is compared as "%2A" and "%24".
// In the query ":", "/", "?" and "@" carry no structure, and a value such as
// "?u=https://h/" is compared as a client sends it, "?u=https%3A%2F%2Fh%2F".
bool KeptAsWritten(char c, bool inQuery) {
  std::string_view kept = inQuery ? "!&'()+,;=[]#" : "!&'()+,;=[]#:/@";
  return kept.find(c) != std::string_view::npos;
}

// Appends `text` in the form rules and paths are compared in: escapes of unreserved characters
// decoded, other escapes with upper-case digits, and every octet that is neither unreserved nor
// kept as written escaped (non-ASCII, blanks, controls, a "%" that starts no escape). `inQuery`
// says whether a "?" has been seen, and is carried over from one piece of a rule to the next.
void AppendCanonical(std::string_view text, bool& inQuery, std::string& out) {
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
        HexValue(text[i + 2]) >= 0) {
      const auto decoded =
          static_cast<unsigned char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      if (IsUnreserved(decoded)) {
        out += static_cast<char>(decoded);
      } else {
        AppendEscaped(out, decoded);
      }
      i += 2;
    } else if (c == '?' && !inQuery) {
      inQuery = true;
      out += '?';
    } else if (IsUnreserved(c) || KeptAsWritten(static_cast<char>(c), inQuery)) {
      out += static_cast<char>(c);
    } else {
      AppendEscaped(out, c);
    }
  }
}

// True for the value of a user-agent line that names every crawler.
bool NamesEveryCrawler(std::string_view value) {
  return !value.empty() && value.front() == '*' &&
         (value.size() == 1 || value[1] == ' ' || value[1] == '\t');
}

// True when the product token that `value` begins with (its leading letters, "-" and "_") is
// `productToken`, ignoring letter case: "Harvanta/2.0 (+http://h/)" names "harvanta".
bool NamesCrawler(std::string_view value, std::string_view productToken) {
  size_t end = 0;
  while (end < value.size()) {
    const char c = ToLowerAscii(value[end]);
    if (!((c >= 'a' && c <= 'z') || c == '-' || c == '_')) break;
    ++end;
  }
  return end > 0 && EqualsIgnoringAsciiCase(value.substr(0, end), productToken);
}

}  // namespace

RobotsRules::Rule RobotsRules::MakeRule(bool allow, std::string_view pattern) {
  Rule rule;
  rule.allow = allow;
  // A value written without its leading "/" ("private/") means the path from the root.
  std::string text;
  if (!pattern.starts_with('/') && !pattern.starts_with('*')) text = "/";
  text += pattern;
  std::string_view rest = text;
  if (rest.ends_with('$')) {
    rule.anchored = true;
    rest.remove_suffix(1);
  }
  bool inQuery = false;
  for (;;) {
    const size_t star = rest.find('*');
    std::string piece;
    AppendCanonical(rest.substr(0, star), inQuery, piece);
    rule.octets += piece.size();
    rule.pieces.push_back(std::move(piece));
    if (star == std::string_view::npos) break;
    ++rule.octets;
    rest.remove_prefix(star + 1);
  }
  if (rule.anchored) ++rule.octets;
  return rule;
}

RobotsRules RobotsRules::Parse(std::string_view body, std::string_view productToken) {
  if (body.size() > kMaxBytes) {
    const bool cutInsideALine = body[kMaxBytes] != '\n' && body[kMaxBytes] != '\r';
    body = body.substr(0, kMaxBytes);
    if (cutInsideALine) {
      const size_t lastBreak = body.find_last_of("\r\n");
      body = lastBreak == std::string_view::npos ? std::string_view() : body.substr(0, lastBreak);
    }
  }
  if (body.starts_with("\xEF\xBB\xBF")) body.remove_prefix(3);

  // The rules of the groups that name this crawler, and those of the groups of "*".
  std::vector<Rule> named;
  std::vector<Rule> everyone;
  bool anyGroupNamesUs = false;
  // The group being read: whom its user-agent lines name, and whether a rule has been read (then
  // the next user-agent line begins a new group). Rules before the first user-agent line are read
  // into a group that names no one.
  bool groupNamesUs = false;
  bool groupNamesEveryone = false;
  bool groupHasRules = false;

  size_t start = 0;
  while (start < body.size()) {
    size_t end = body.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = body.size();
    std::string_view line = body.substr(start, end - start);
    start = end + 1;

    line = line.substr(0, line.find('#'));
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string_view key = TrimSpacesAndTabs(line.substr(0, colon));
    const std::string_view value = TrimSpacesAndTabs(line.substr(colon + 1));

    if (EqualsIgnoringAsciiCase(key, "user-agent")) {
      if (groupHasRules) {
        groupNamesUs = groupNamesEveryone = groupHasRules = false;
      }
      if (NamesEveryCrawler(value)) {
        groupNamesEveryone = true;
      } else if (NamesCrawler(value, productToken)) {
        groupNamesUs = anyGroupNamesUs = true;
      }
    } else if (EqualsIgnoringAsciiCase(key, "allow") || EqualsIgnoringAsciiCase(key, "disallow")) {
      groupHasRules = true;
      if (value.empty()) continue;  // "Disallow:" with nothing after it forbids nothing
      if (!groupNamesUs && !groupNamesEveryone) continue;
      Rule rule = MakeRule(EqualsIgnoringAsciiCase(key, "allow"), value);
      if (groupNamesEveryone) everyone.push_back(rule);
      if (groupNamesUs) named.push_back(std::move(rule));
    }
  }

  RobotsRules rules;
  rules.rules_ = anyGroupNamesUs ? std::move(named) : std::move(everyone);
  return rules;
}

RobotsRules RobotsRules::AllowAll() {
  return RobotsRules();
}

RobotsRules RobotsRules::DisallowAll() {
  RobotsRules rules;
  rules.rules_.push_back(MakeRule(false, "/"));
  return rules;
}

bool RobotsRules::Matches(const Rule& rule, std::string_view path) {
  const std::vector<std::string>& pieces = rule.pieces;
  if (!path.starts_with(pieces.front())) return false;
  if (pieces.size() == 1) return !rule.anchored || path.size() == pieces.front().size();
  // Each piece between wildcards at its first place after the one before: the earliest places
  // leave the most room for the pieces that follow.
  size_t position = pieces.front().size();
  for (size_t i = 1; i + 1 < pieces.size(); ++i) {
    const size_t at = path.find(pieces[i], position);
    if (at == std::string_view::npos) return false;
    position = at + pieces[i].size();
  }
  const std::string& last = pieces.back();
  if (!rule.anchored) return path.find(last, position) != std::string_view::npos;
  return path.size() - position >= last.size() && path.ends_with(last);
}

bool RobotsRules::Allowed(std::string_view pathAndQuery) const {
  pathAndQuery = pathAndQuery.substr(0, pathAndQuery.find('#'));
  std::string path;
  if (!pathAndQuery.starts_with('/')) path = "/";
  bool inQuery = false;
  AppendCanonical(pathAndQuery, inQuery, path);
  if (std::string_view(path).substr(0, path.find('?')) == "/robots.txt") return true;

  bool allowed = true;
  bool matched = false;
  std::size_t longest = 0;
  for (const Rule& rule : rules_) {
    if (!Matches(rule, path)) continue;
    if (!matched || rule.octets > longest || (rule.octets == longest && rule.allow)) {
      allowed = rule.allow;
      longest = rule.octets;
      matched = true;
    }
  }
  return allowed;
}

}  // namespace harvanta
