#include "http/scripted_request.h"

#include <memory>
#include <vector>

#include "textutil/regex_matcher.h"

namespace harvanta {
namespace {

std::string Lowered(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// Every "http://" removed (any letter case), then what stands before the first "/".
std::string HostPart(std::string_view address) {
  std::string lowered = Lowered(address);
  std::string rest;
  for (size_t i = 0; i < address.size();) {
    if (lowered.compare(i, 7, "http://") == 0) {
      i += 7;
    } else {
      rest += address[i++];
    }
  }
  return rest.substr(0, rest.find('/'));
}

// Names under ".invalid" never resolve (RFC 6761); no need to ask the resolver.
bool IsUnderInvalidDomain(std::string_view host) {
  std::string name = Lowered(host.substr(0, host.find(':')));
  while (!name.empty() && name.back() == '.') name.pop_back();
  return name == "invalid" || (name.size() > 8 && name.ends_with(".invalid"));
}

bool IsBlank(std::string_view text) {
  return text.find_first_not_of(' ') == std::string::npos;
}

// The status code of a status line ("HTTP/1.1 200 OK"); 0 when it has none.
int StatusOf(std::string_view line) {
  const size_t space = line.find(' ');
  if (space == std::string_view::npos || line.size() < space + 4) return 0;
  int code = 0;
  for (size_t i = space + 1; i < space + 4; ++i) {
    if (line[i] < '0' || line[i] > '9') return 0;
    code = code * 10 + (line[i] - '0');
  }
  return code;
}

struct HeaderListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

}  // namespace

std::string ScriptedRequest::Send(std::string_view address, std::string_view body,
                                  std::string_view method) {
  const std::string host = HostPart(address);
  const std::string verb = method.empty() ? std::string("POST") : std::string(method);
  lastStatus_ = 0;
  if (IsUnderInvalidDomain(host)) return {};

  // The cookie header: every name of the jar in the order first stored, with this host's value.
  std::vector<std::string> names;
  jar_->KeyNames(names);
  std::string cookies;
  for (const std::string& name : names) {
    std::string value = jar_->GetValue(host, name);
    if (!IsBlank(value)) cookies += name + "=" + value + "; ";
  }

  std::vector<std::string> lines = {
      "Content-Type: application/x-www-form-urlencoded",
      "Referer: http://" + host + "/",
      "Accept-Charset: iso-8859-1,gb2312",
      "Accept-appen: OK",
      std::string("User-Agent: ") + kAgent,
  };
  if (!IsBlank(cookies)) lines.push_back("Cookie: " + cookies);
  // Headers libcurl would add of its own.
  lines.push_back("Accept:");
  lines.push_back("Expect:");
  std::unique_ptr<curl_slist, HeaderListDeleter> list;
  for (const std::string& line : lines) list.reset(curl_slist_append(list.release(), line.c_str()));

  // Header lines of the latest response (its status line left out), as one text.
  std::string headerText;
  std::string reply;
  int status = 0;
  OneTransfer transfer(
      [&](CURL* easy) {
        const std::string url(address);
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 20L);
        curl_easy_setopt(easy, CURLOPT_PROXY, "");
        curl_easy_setopt(easy, CURLOPT_HTTP_CONTENT_DECODING, 0L);
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list.get());
        if (verb == "GET") {
          curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        } else {
          curl_easy_setopt(easy, CURLOPT_POST, 1L);
          curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
          curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.empty() ? "" : body.data());
          if (verb != "POST") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, verb.c_str());
        }
      },
      [&](std::string_view line) {
        if (line.substr(0, 5) == "HTTP/") {
          headerText.clear();
          reply.clear();
          status = StatusOf(line);
        } else if (line != "\r\n" && line != "\n") {
          headerText.append(line);
        }
        return true;
      },
      [&](std::string_view piece) {
        reply.append(piece);
        return true;
      });
  // A fresh pool for every exchange: no connection outlives the call.
  TransferPool pool(1);
  pool.SetLimits(limits_);
  pool.SetEventPump(pump_);
  pool.Start(transfer, {});
  pool.RunUntilIdle();
  if (transfer.outcome().code != CURLE_OK) return {};
  lastStatus_ = status;

  RegexMatcher matcher;
  matcher.Compile("Set-Cookie: ?(.*?)=(.*?);");
  int count = matcher.Execute(headerText);
  for (int i = 1; i <= count; ++i)
    jar_->SetValue(host, matcher.SubMatch(i, 1), matcher.SubMatch(i, 2));
  return reply;
}

std::string ScriptedRequest::GetText(std::string_view address) {
  return Send(address, "", "GET");
}

std::string ScriptedRequest::PostText(std::string_view address, std::string_view body) {
  return Send(address, body, "");
}

}  // namespace harvanta
