#include "http/curl_transfer.h"

#include <stdexcept>

namespace harvanta {
namespace {

using Clock = std::chrono::steady_clock;

// How long one wait for network activity lasts at most, so that the event pump and the stop
// check keep running while nothing arrives.
constexpr int kWaitMs = 40;

}  // namespace

struct CurlTransfer::Progress {
  const Sink* onHeader = nullptr;
  const Sink* onBody = nullptr;
  bool connected = false;
  Clock::time_point lastActivity = Clock::now();
  curl_off_t downloaded = 0;
  curl_off_t uploaded = 0;
};

CurlTransfer::CurlTransfer() {
  // Reference-counted in libcurl: every transfer object holds the library open.
  curl_global_init(CURL_GLOBAL_DEFAULT);
  multi_ = curl_multi_init();
  easy_ = curl_easy_init();
  if (!multi_ || !easy_) {
    if (easy_) curl_easy_cleanup(easy_);
    if (multi_) curl_multi_cleanup(multi_);
    curl_global_cleanup();
    throw std::runtime_error("libcurl cannot create a transfer");
  }
}

CurlTransfer::~CurlTransfer() {
  curl_easy_cleanup(easy_);
  curl_multi_cleanup(multi_);
  curl_global_cleanup();
}

CURL* CurlTransfer::Fresh() {
  curl_easy_reset(easy_);
  return easy_;
}

size_t CurlTransfer::HeaderCallback(char* data, size_t size, size_t count, void* progress) {
  auto* p = static_cast<Progress*>(progress);
  p->lastActivity = Clock::now();
  size_t bytes = size * count;
  if (p->onHeader && *p->onHeader && !(*p->onHeader)(std::string_view(data, bytes))) return 0;
  return bytes;
}

size_t CurlTransfer::BodyCallback(char* data, size_t size, size_t count, void* progress) {
  auto* p = static_cast<Progress*>(progress);
  p->lastActivity = Clock::now();
  size_t bytes = size * count;
  if (p->onBody && *p->onBody && !(*p->onBody)(std::string_view(data, bytes))) return 0;
  return bytes;
}

int CurlTransfer::TransferInfoCallback(void* progress, curl_off_t, curl_off_t downloaded,
                                       curl_off_t, curl_off_t uploaded) {
  auto* p = static_cast<Progress*>(progress);
  if (downloaded != p->downloaded || uploaded != p->uploaded) {
    p->downloaded = downloaded;
    p->uploaded = uploaded;
    p->lastActivity = Clock::now();
  }
  return 0;
}

int CurlTransfer::ConnectedCallback(void* progress, char*, char*, int, int) {
  auto* p = static_cast<Progress*>(progress);
  p->connected = true;
  p->lastActivity = Clock::now();
  return CURL_PREREQFUNC_OK;
}

CurlTransfer::Outcome CurlTransfer::Run(const TransferLimits& limits, const Sink& onHeader,
                                        const Sink& onBody, const EventPump& pump,
                                        const std::function<bool()>& stop) {
  Progress progress;
  progress.onHeader = &onHeader;
  progress.onBody = &onBody;

  curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connect.count()));
  curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &CurlTransfer::HeaderCallback);
  curl_easy_setopt(easy_, CURLOPT_HEADERDATA, &progress);
  curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &CurlTransfer::BodyCallback);
  curl_easy_setopt(easy_, CURLOPT_WRITEDATA, &progress);
  curl_easy_setopt(easy_, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(easy_, CURLOPT_XFERINFOFUNCTION, &CurlTransfer::TransferInfoCallback);
  curl_easy_setopt(easy_, CURLOPT_XFERINFODATA, &progress);
  curl_easy_setopt(easy_, CURLOPT_PREREQFUNCTION, &CurlTransfer::ConnectedCallback);
  curl_easy_setopt(easy_, CURLOPT_PREREQDATA, &progress);

  Outcome outcome;
  if (curl_multi_add_handle(multi_, easy_) != CURLM_OK) {
    outcome.code = CURLE_FAILED_INIT;
    return outcome;
  }
  for (;;) {
    if (pump) pump();
    if (stop && stop()) {
      outcome.aborted = true;
      outcome.code = CURLE_ABORTED_BY_CALLBACK;
      break;
    }
    int running = 0;
    if (curl_multi_perform(multi_, &running) != CURLM_OK) {
      outcome.code = CURLE_FAILED_INIT;
      break;
    }
    bool done = false;
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
      if (message->msg == CURLMSG_DONE && message->easy_handle == easy_) {
        outcome.code = message->data.result;
        done = true;
      }
    }
    if (done) break;
    if (progress.connected && Clock::now() - progress.lastActivity >= limits.idle) {
      outcome.idle = true;
      outcome.code = CURLE_OPERATION_TIMEDOUT;
      break;
    }
    curl_multi_poll(multi_, nullptr, 0, kWaitMs, nullptr);
  }
  // Removing an unfinished transfer closes its connection; a finished one stays for reuse.
  curl_multi_remove_handle(multi_, easy_);
  // The callbacks point at this call's state: drop them before it goes.
  curl_easy_reset(easy_);
  return outcome;
}

}  // namespace harvanta
