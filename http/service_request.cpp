#include "http/service_request.h"

#include <charconv>

#include "http/rc4.h"
#include "textutil/base64.h"
#include "textutil/url_escape.h"

namespace harvanta {

ServiceSettings ReadServiceSettings(const SettingsFile& file) {
  ServiceSettings settings;
  settings.address = file.Value("service", "address", settings.address);
  settings.method = file.Value("service", "method", settings.method);
  settings.key = file.Value("service", "key", settings.key);
  std::string code = file.Value("service", "code");
  int value = 0;
  auto [end, error] = std::from_chars(code.data(), code.data() + code.size(), value);
  if (!code.empty() && error == std::errc() && end == code.data() + code.size())
    settings.softwareCode = value;
  return settings;
}

std::string BuildServiceQuery(std::string_view operation, int softwareCode, std::time_t now) {
  std::tm utc{};
  gmtime_r(&now, &utc);
  return std::string(operation) + "&daihao=" + std::to_string(softwareCode) +
         "&date=" + std::to_string(utc.tm_year + 1900) + "-" + std::to_string(utc.tm_mon + 1) +
         "-" + std::to_string(utc.tm_mday) + " " + std::to_string(utc.tm_hour) + ":" +
         std::to_string(utc.tm_min) + ":" + std::to_string(utc.tm_sec);
}

std::string ServiceRequest(ScriptedRequest& request, const ServiceSettings& settings,
                           std::string_view operation) {
  if (settings.key.empty()) return {};
  const std::string query = BuildServiceQuery(operation, settings.softwareCode, std::time(nullptr));
  const std::string argument = "parameter=" + PercentEscape(Base64Encode(Rc4(settings.key, query)));
  std::string reply = settings.method == "GET" ? request.GetText(settings.address + "?" + argument)
                                               : request.PostText(settings.address, argument);
  if (request.lastStatus() < 200 || request.lastStatus() > 299) return {};
  // Blanks and line ends around the answer are no part of it.
  const char* blanks = " \t\r\n";
  size_t first = reply.find_first_not_of(blanks);
  if (first == std::string::npos) return {};
  reply = reply.substr(first, reply.find_last_not_of(blanks) - first + 1);
  return Rc4(settings.key, Base64Decode(reply, request.eventPump()));
}

bool IsVersionText(std::string_view text) {
  if (text.empty() || text.size() > 32) return false;
  bool digit = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c != '.') {
      return false;
    }
  }
  return digit;
}

std::string QueryVersion(ScriptedRequest& request, const ServiceSettings& settings) {
  std::string answer = ServiceRequest(request, settings, "&api=v.in");
  return IsVersionText(answer) ? answer : std::string();
}

std::string QueryAnnouncement(ScriptedRequest& request, const ServiceSettings& settings) {
  return ServiceRequest(request, settings, "&api=gg.in");
}

}  // namespace harvanta
