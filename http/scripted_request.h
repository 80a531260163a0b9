#pragma once
// The scripted request: one synchronous HTTP exchange with a fixed set of request headers and a
// cookie jar keyed by host. Carries the calls of the program's web service.

#include <chrono>
#include <string>
#include <string_view>

#include "http/cookie_jar.h"
#include "http/transfer_pool.h"
#include "textutil/event_pump.h"

namespace harvanta {

class ScriptedRequest {
 public:
  static constexpr char kAgent[] =
      "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1; QQDownload 663; Mozilla/4.0 "
      "(compatible; MSIE 6.0; Windows NT 5.1; SV1) ; .NET CLR 2.0.50727)";

  explicit ScriptedRequest(CookieJar& jar) : jar_(&jar) {}

  // One exchange: `method` ("" means POST; "GET" sends no body) to `address` with `body`.
  // Sends Content-Type, Referer, Accept-Charset, Accept-appen and User-Agent in that order, and
  // the jar's cookies of the host. Cookies the reply sets are stored in the jar for the host.
  // Returns the reply body whatever its status; empty when no complete reply came (no
  // connection, a time-out, an address under the reserved ".invalid" domain). lastStatus()
  // then tells the reply's HTTP status.
  std::string Send(std::string_view address, std::string_view body, std::string_view method);

  // The HTTP status of the last exchange's final reply; 0 when no complete reply came.
  int lastStatus() const { return lastStatus_; }

  // Send(address, "", "GET"), the reply taken as text.
  std::string GetText(std::string_view address);
  // Send(address, body, ""), the reply taken as text.
  std::string PostText(std::string_view address, std::string_view body);

  // Called while an exchange waits, and by the decoding of the service's replies.
  void SetEventPump(EventPump pump) { pump_ = std::move(pump); }
  const EventPump& eventPump() const { return pump_; }
  // Time allowed to connect, and time without data after which an exchange fails.
  void SetTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds idle) {
    limits_.connect = connect;
    limits_.idle = idle;
  }

 private:
  CookieJar* jar_;
  EventPump pump_;
  TransferLimits limits_;
  int lastStatus_ = 0;
};

}  // namespace harvanta
