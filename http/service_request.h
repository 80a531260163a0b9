#pragma once
// The calls of the program's web service: an enciphered query sent with the scripted request,
// and the service's enciphered answer read back as text.

#include <ctime>
#include <string>
#include <string_view>

#include "http/scripted_request.h"
#include "platform/settings_file.h"

namespace harvanta {

// The four settings of the service call. The defaults point at no real server (a name under
// the reserved ".invalid" domain), so an unconfigured program gets an empty answer at once.
// There is no built-in key: it comes from the settings file.
struct ServiceSettings {
  std::string method = "POST";  // exactly "GET" sends the query in the address; else a form body
  std::string address = "http://service.harvanta.invalid/service.php";
  int softwareCode = 1;
  std::string key;  // the communication key shared with the service; empty: no service calls
};

// The [service] section of the settings file ("address", "code", "key", "method"); a setting
// the file lacks, or a code that is not a number, keeps its default.
ServiceSettings ReadServiceSettings(const SettingsFile& settings);

// The plain query: operation, "&daihao=", the software code, "&date=" and the UTC time as
// year-month-day hour:minute:second, every number without leading zeros.
std::string BuildServiceQuery(std::string_view operation, int softwareCode, std::time_t now);

// Sends the enciphered query for `operation` to the service and returns its deciphered answer;
// empty when no answer came, when the reply's status is not a success (2xx: an error page or
// a captive portal is no answer, and would decipher to garbage), or when there is no key.
std::string ServiceRequest(ScriptedRequest& request, const ServiceSettings& settings,
                           std::string_view operation);

// True for a version text: 1 to 32 characters, digits and dots only, at least one digit.
bool IsVersionText(std::string_view text);

// The newest version text ("&api=v.in"); empty when the answer is not a version text.
std::string QueryVersion(ScriptedRequest& request, const ServiceSettings& settings);
// The announcement text ("&api=gg.in").
std::string QueryAnnouncement(ScriptedRequest& request, const ServiceSettings& settings);

}  // namespace harvanta
