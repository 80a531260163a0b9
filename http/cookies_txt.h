#pragma once
// Loading the cookies of a Netscape cookies.txt, the file that browsers and their extensions
// export, so that a crawl can reach pages behind a form login.
//
// Each line holds seven fields separated by TABs: domain, include-subdomains flag (TRUE/FALSE),
// path, secure flag (TRUE/FALSE), expiry in seconds since 1970 (0 for a cookie of the session),
// name and value. A line beginning with "#" is a comment, except that "#HttpOnly_" before the
// domain marks a cookie that scripts may not read (which changes nothing for a crawl that runs
// none). Blank lines are skipped; lines end with LF or CRLF.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "http/cookie_store.h"

namespace harvanta {

struct CookiesTxtResult {
  std::size_t loaded = 0;   // lines whose cookie went into the store
  std::size_t skipped = 0;  // lines of a cookie that did not: malformed, refused or expired
  // Why each skipped line was skipped, by line number ("line 7: 5 fields, 7 expected"). Never a
  // cookie's value.
  std::vector<std::string> problems;
};

// Reads the text of a cookies.txt into `store`. A cookie is for its domain alone unless the flag
// is TRUE or the domain begins with "."; session cookies live for the run; expired ones are
// skipped. The store's limits hold: past 50 cookies of one domain the oldest lines give way.
CookiesTxtResult LoadCookiesTxt(std::string_view text, CookieStore& store);

}  // namespace harvanta
