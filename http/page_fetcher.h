#pragma once
// The page-fetch object: one HTTP exchange per call, the body returned as bytes. The crawl
// fetches every page through it and the download stage every file.
//
// Every request goes out with the agent text, the caller's headers completed with an Accept
// line, a Referer and an Accept-Language line, and the cookies the cookie store holds for the
// host; nothing else is added but the Host line (and, for a POST with data, the length and type
// of the data). The request line carries the address's path exactly as given: query, fragment
// and dot segments included; only bytes a request line cannot carry ("#", blanks, control bytes,
// bytes of 0x80 and above) are percent-escaped. Redirects are followed (at most 20, to http and
// https addresses only). Connections are kept and reused for the next request to the same host.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "http/cookie_store.h"
#include "http/http_exchange.h"
#include "http/transfer_pool.h"
#include "textutil/cookie_expiry.h"
#include "textutil/event_pump.h"

namespace harvanta {

class PageFetcher {
 public:
  static constexpr int kMaxRedirects = HttpExchange::kMaxRedirects;
  // The failure result: 255 zero bytes.
  static std::string FailureResult() { return std::string(255, '\0'); }

  explicit PageFetcher(CookieStore& cookies);
  // Copy: member by member (cookie store, body, report, hooks, limits); the copy opens its own
  // connections.
  PageFetcher(const PageFetcher& other);
  PageFetcher& operator=(const PageFetcher& other);
  ~PageFetcher();

  // Request(address, "", "", "", "") and the bytes up to the first zero byte, unchanged.
  std::string RequestText(std::string_view address);

  // One exchange. `method` empty or "GET" sends a GET, "POST" a POST with `postData` as body;
  // any other method gives the failure result without sending anything. `headers` (lines ended
  // by CR LF) is completed with the default lines, written back into the caller's text. `proxy`
  // (blank for none) is an HTTP proxy "host:port" for http addresses. The result is the response
  // body whatever the status; the failure result (255 zero bytes) when no response came or the
  // stop check ended the exchange. LastReport() tells what happened.
  std::string Request(std::string_view address, std::string_view method, std::string_view proxy,
                      std::string& headers, std::string_view postData);

  // The address split for the connection. An address that begins with "http://" (any letter
  // case) is read from after it, any other from its start; the authority ends at the next "/".
  // HostOf: the authority up to a ":", lower-case. PortOf: the number after the ":" (0 when none
  // is there, which means the default port), 80 without a ":". PathOf: from the first "/" after
  // the host to the end, query and fragment included; "/" when there is none.
  static std::string HostOf(std::string_view address);
  static int PortOf(std::string_view address);
  static std::string PathOf(std::string_view address);

  // Cookies of the store for "http://" + HostOf(address), path "/".
  // SetCookie: an empty value deletes the cookie; `expiry` of 1899-12-30 00:00:00 makes a cookie
  // for the run of the program. The cookie is stored for the host and a second time for its
  // cookie domain (the host without "www", or the host itself); the result is that of the second
  // store. An empty name deletes every cookie of the host and gives true.
  bool SetCookie(std::string_view address, std::string_view name, std::string_view value,
                 const DateTime& expiry);
  // The value of cookie `name` (letter case ignored), or the whole cookie text ("a=1; b=2")
  // for an empty name; empty when there is none.
  std::string GetCookie(std::string_view address, std::string_view name);
  // Deletes the host's cookies one by one; false when one of them cannot be deleted.
  bool ClearCookies(std::string_view host);

  // Fetches the page and fills `links` with the value of every src="..." and then every
  // href="..." in it, made absolute against the address; returns their number, -1 for an empty
  // address.
  int CollectLinks(std::string_view address, std::vector<std::string>& links);

  // GET of `address` with exactly the request Request() would send (empty method, proxy, headers
  // and post data), streaming the body to a temporary sibling of `target`; the temporary file is
  // renamed over `target` only when the report Succeeded(), otherwise removed (target untouched).
  // The missing folders of `target` are created when the body starts to arrive, and removed again
  // when the file does not arrive whole.
  FetchReport RequestToFile(std::string_view address, const std::filesystem::path& target);

  // The cookie store the fetcher's requests read and fill.
  CookieStore& Cookies() { return *cookies_; }

  // Report of the latest exchange (Request or RequestToFile); while an exchange runs, its
  // bytes count grows as the body arrives.
  const FetchReport& LastReport() const { return current_ ? current_->report() : report_; }
  // The address of the latest exchange: the running one while it runs.
  const std::string& CurrentAddress() const { return address_; }
  // Where the latest exchange ended up after redirects: "http://" or "https://", the host, the
  // port unless it is the scheme's default, the path.
  const std::string& FinalAddress() const { return finalAddress_; }

  // The most body bytes an exchange reads; past it the exchange ends as failed (tooLarge).
  void SetBodyLimit(std::uint64_t bytes) { bodyLimit_ = bytes; }

  // These three hold for every transfer on Transfers(), the fetcher's own exchanges and the
  // crawl stages' ones alike.
  // Called before each read of the body and while waiting for the server.
  void SetEventPump(EventPump pump);
  // Polled while an exchange runs; true ends it (aborted).
  void SetStopCheck(std::function<bool()> stop);
  // Time allowed to connect, and time without data after which an exchange fails.
  void SetTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds idle);
  const std::function<bool()>& stopCheck() const { return stop_; }

  // The GET that Request(address, "", "", "", "") sends, as an exchange to run on Transfers();
  // nothing when it cannot be sent (no usable host or port).
  std::unique_ptr<HttpExchange> NewGet(std::string_view address, ExchangeOptions options,
                                       HttpExchange::BodySink sink) const;
  // The fetcher's transfer slots, shared by its own exchanges and the crawl stages' ones, with
  // the connections they keep.
  TransferPool& Transfers() { return *pool_; }
  // Up to `count` transfers at once (1 to 16); the kept connections go when the count changes.
  void SetConnections(int count);

 private:
  using BodySink = std::function<bool(std::string_view)>;
  // Hands the pump, stop check and limits to the transfer slots.
  void ApplyToPool();
  std::optional<ExchangeRequest> BuildRequest(std::string_view address, std::string_view method,
                                              std::string_view proxy, std::string& headers,
                                              std::string_view postData) const;
  void Exchange(std::string_view address, std::string_view method, std::string_view proxy,
                std::string& headers, std::string_view postData, const BodySink& sink);

  CookieStore* cookies_;
  std::string body_;
  std::string address_;
  std::string finalAddress_;
  FetchReport report_;
  EventPump pump_;
  std::function<bool()> stop_;
  TransferLimits limits_;
  std::uint64_t bodyLimit_ = UINT64_MAX;
  std::unique_ptr<TransferPool> pool_;
  const HttpExchange* current_ = nullptr;  // the exchange running inside Exchange()
};

}  // namespace harvanta
