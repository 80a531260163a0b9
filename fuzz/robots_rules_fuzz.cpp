// robots.txt reading over any bytes: no crash, overread or runaway matching; "/robots.txt" is
// allowed whatever the file says; and a file reads the same with CR, LF or CRLF line ends.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "crawler/robots_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  const harvanta::RobotsRules rules = harvanta::RobotsRules::Parse(body, "Harvanta");
  if (!rules.Allowed("/robots.txt") || !rules.Allowed("/robots.txt?x=1")) abort();

  std::string lineFeeds(body);
  std::replace(lineFeeds.begin(), lineFeeds.end(), '\r', '\n');
  const harvanta::RobotsRules sameRules = harvanta::RobotsRules::Parse(lineFeeds, "Harvanta");

  // Fixed paths, and the input's first line and a piece of its middle as paths of their own, so
  // that rules are also matched against text that resembles them.
  const std::string_view firstLine = body.substr(0, body.find_first_of("\r\n"));
  const std::string paths[] = {"/",
                               "/index.html",
                               "/a/b/c.gif?x=1&y=%2F",
                               "/%E4%B8%AD/%7Euser/*$",
                               "/" + std::string(firstLine),
                               std::string(body.substr(size / 2, 200))};
  for (const std::string& path : paths) {
    if (rules.Allowed(path) != sameRules.Allowed(path)) abort();
    if (!harvanta::RobotsRules::AllowAll().Allowed(path)) abort();
  }
  return 0;
}
