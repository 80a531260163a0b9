#pragma once
// One libcurl transfer at a time, driven step by step so that the front end's event pump and a
// stop check run while it waits, and a transfer that receives nothing for too long is ended.
// The handle keeps its live connections between transfers, so the next transfer to the same
// host reuses them.

#include <curl/curl.h>

#include <chrono>
#include <functional>
#include <string_view>

#include "textutil/event_pump.h"

namespace harvanta {

struct TransferLimits {
  // Time allowed for name resolution and connecting.
  std::chrono::milliseconds connect{60000};
  // Once connected: time without any byte sent or received after which the transfer ends.
  std::chrono::milliseconds idle{30000};
};

class CurlTransfer {
 public:
  CurlTransfer();
  ~CurlTransfer();
  CurlTransfer(const CurlTransfer&) = delete;
  CurlTransfer& operator=(const CurlTransfer&) = delete;

  // The easy handle with every option back at libcurl's default; live connections are kept.
  // Set the request's options on it, then call Run.
  CURL* Fresh();

  struct Outcome {
    CURLcode code = CURLE_OK;  // libcurl's result of the transfer
    bool aborted = false;      // the stop check ended it
    bool idle = false;         // nothing moved for the idle limit
  };

  // Receives each header line (status lines included, CR LF kept) or each piece of the body.
  // Returning false ends the transfer with a write error.
  using Sink = std::function<bool(std::string_view)>;

  // Runs the transfer set up on Fresh()'s handle. Before every step it calls `pump`, then asks
  // `stop`; a true answer ends the transfer at once.
  Outcome Run(const TransferLimits& limits, const Sink& onHeader, const Sink& onBody,
              const EventPump& pump, const std::function<bool()>& stop);

 private:
  struct Progress;
  static size_t HeaderCallback(char* data, size_t size, size_t count, void* progress);
  static size_t BodyCallback(char* data, size_t size, size_t count, void* progress);
  static int TransferInfoCallback(void* progress, curl_off_t, curl_off_t downloaded, curl_off_t,
                                  curl_off_t uploaded);
  static int ConnectedCallback(void* progress, char*, char*, int, int);

  CURLM* multi_ = nullptr;
  CURL* easy_ = nullptr;
};

}  // namespace harvanta
