#pragma once
// One request of the page fetcher carried out hop by hop: the request each hop sends, the
// redirects it follows (at most 20, to http and https addresses only), the cookies the answers
// set, and what the final answer said. It runs on a slot of a TransferPool.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "http/cookie_store.h"
#include "http/request_target.h"
#include "http/transfer_pool.h"

namespace harvanta {

// What happened in an exchange, so that no caller has to guess from the bytes.
struct FetchReport {
  bool connected = false;   // a connection was made and a response status line arrived
  int status = 0;           // final HTTP status after redirects; 0 when there was no response
  bool complete = false;    // the body was read to its end (no time-out, read or write error,
                            // abort), and for RequestToFile stored in the target
  bool aborted = false;     // ended because the stop check said so
  bool tooLarge = false;    // the body went past the body limit and was not read further
  std::uint64_t bytes = 0;  // body bytes received
  std::uint64_t expectedBytes = 0;  // the answer's Content-Length; 0 when it gave none
  // A whole 2xx answer. A 3xx that was not followed (a redirect loop, a redirect to another
  // scheme) is no success: its body is not the resource asked for.
  bool Succeeded() const {
    return connected && complete && !aborted && status >= 200 && status < 300;
  }
};

// Header values of the final answer that callers act on.
struct ResponseInfo {
  std::string contentType;
  std::string contentRange;
  std::string etag;
  std::string lastModified;
};

struct ExchangeOptions {
  std::uint64_t bodyLimit = UINT64_MAX;  // past it the exchange ends as failed (tooLarge)
  bool http2 = false;                    // https may use HTTP/2
  // A 429 or 503 answer with a Retry-After of at most 60 s is asked again once, after that time.
  bool retryWhenBusy = false;
  // Lines (each ended by CR LF) added to the request of every hop: Range, If-None-Match ...
  std::string extraHeaders;
  // A login (HTTP Basic or Digest, as the server asks) sent to this host and port only: never
  // to another host a redirect leads to.
  struct Credentials {
    std::string host;  // lower-case
    int port = 80;
    std::string user;
    std::string password;
  };
  std::optional<Credentials> credentials;
};

// The User-Agent every exchange sends.
inline constexpr char kExchangeAgent[] = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)";

// The header lines that give the type and length of a form's post data.
std::string PostHeaderLines(std::string_view postData);

// Everything a hop's request is made of; the page fetcher builds it.
struct ExchangeRequest {
  FetchTarget target;  // where the first hop goes
  bool post = false;
  // The completed header lines, each ended by CR LF; a hop that posts data adds
  // PostHeaderLines(postData).
  std::string headers;
  std::string postData;
  std::string proxy;  // "host:port" of an HTTP proxy for http addresses; empty for none
  ExchangeOptions options;
};

class HttpExchange : public PooledTransfer {
 public:
  static constexpr int kMaxRedirects = 20;
  static constexpr auto kLongestRetryWait = std::chrono::seconds(60);
  // Receives each piece of the final answer's body; false ends the exchange with an error.
  using BodySink = std::function<bool(std::string_view)>;

  HttpExchange(CookieStore& cookies, ExchangeRequest request, BodySink sink);
  ~HttpExchange() override;

  void Prepare(CURL* easy) override;
  bool OnHeader(std::string_view line) override;
  bool OnBody(std::string_view piece) override;
  Next Finish(const TransferOutcome& outcome) override;

  // Live while the exchange runs: the bytes count grows as the body arrives.
  const FetchReport& report() const { return report_; }
  const ResponseInfo& response() const { return response_; }
  // While the body of the final answer arrives: its status and header values.
  int liveStatus() const;
  const ResponseInfo& liveResponse() const;
  // Where the exchange ended up: "http://" or "https://", the host, the port unless it is the
  // scheme's default, the path.
  std::string FinalAddress() const;

 private:
  struct Head;

  CookieStore& cookies_;
  ExchangeRequest request_;
  BodySink sink_;
  FetchReport report_;
  ResponseInfo response_;
  int redirects_ = 0;
  bool retried_ = false;
  std::unique_ptr<Head> head_;                      // the answer of the running hop
  std::optional<FetchTarget> next_;                 // where a redirect that will be followed leads
  std::optional<std::chrono::seconds> retryAfter_;  // a busy answer that will be asked again
  std::unique_ptr<curl_slist, void (*)(curl_slist*)> headerList_{nullptr, curl_slist_free_all};
  std::string url_;
  std::string requestTarget_;
};

// The address a target stands for: scheme, host, the port unless it is the default, the path.
std::string AddressOf(const FetchTarget& target);

}  // namespace harvanta
