#pragma once
// What a site's robots.txt lets the crawler fetch (RFC 9309).
//
// The file is read into the rules of the one crawler it is parsed for: the groups that name the
// crawler's product token, or when none does, the groups of "*". A path is allowed unless the
// longest rule that matches it is a disallow rule. Rules and paths are compared in one canonical
// percent-encoded form, so "/%7Ea" and "/~a" are the same path and "%2A" matches a literal "*".

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace harvanta {

class RobotsRules {
 public:
  // Only this many bytes of a robots.txt are read; a line that the limit cuts is dropped.
  static constexpr std::size_t kMaxBytes = 500 * 1024;

  // Reads `body` for the crawler whose product token is `productToken` ("Harvanta"). A user-agent
  // line names the crawler when the letters, "-" and "_" it begins with are the token, ignoring
  // letter case ("harvanta/2.0" does, "HarvantaBot" does not). All groups that name the crawler are
  // merged; without one, all groups of "*" are; without those, every path is allowed. Lines are
  // user-agent, allow and disallow records (other records and lines that are no record are
  // skipped), "#" comments and blank lines, ended by CR, LF or CRLF.
  static RobotsRules Parse(std::string_view body, std::string_view productToken);

  // For a robots.txt that could not be had: a 4xx answer other than 429 allows everything; a 5xx
  // or 429 answer, or no answer at all, disallows everything until it can be had.
  static RobotsRules AllowAll();
  static RobotsRules DisallowAll();

  // True when `pathAndQuery` ("/dir/page?x=1") may be fetched. The longest matching rule decides,
  // allow winning a tie; "*" in a rule matches any run of characters and a "$" that ends it
  // anchors the rule at the end of the path. "/robots.txt" itself is always allowed.
  bool Allowed(std::string_view pathAndQuery) const;

 private:
  struct Rule {
    bool allow = false;
    // The canonical text between the "*" wildcards of the rule, in order: "/a*b" is {"/a", "b"}.
    std::vector<std::string> pieces;
    bool anchored = false;   // the rule ended in "$"
    std::size_t octets = 0;  // octets of the canonical rule, wildcards and "$" included
  };

  static Rule MakeRule(bool allow, std::string_view pattern);
  static bool Matches(const Rule& rule, std::string_view path);

  std::vector<Rule> rules_;
};

}  // namespace harvanta
