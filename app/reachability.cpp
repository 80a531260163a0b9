#include "app/reachability.h"

#include <curl/curl.h>

#include <QMetaObject>

#include "http/http_exchange.h"

namespace harvanta {

namespace {

struct CurlDeleter {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};

size_t DiscardBody(char*, size_t size, size_t count, void*) {
  return size * count;
}

int AbortWhenCancelled(void* data, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto* cancelled = static_cast<const std::function<bool()>*>(data);
  return (*cancelled && (*cancelled)()) ? 1 : 0;
}

}  // namespace

int TestReachability(const std::string& address, std::chrono::milliseconds timeout,
                     const std::function<bool()>& cancelled) {
  if (address.empty()) return -1;
  std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
  if (!curl) return -1;
  CURL* h = curl.get();
  curl_easy_setopt(h, CURLOPT_URL, address.c_str());
  // Only web addresses: a typed "file:" or other scheme is not reachable.
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_DEFAULT_PROTOCOL, "http");
  // The answer's head is enough: any status means the server is there.
  curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, DiscardBody);
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, AbortWhenCancelled);
  curl_easy_setopt(h, CURLOPT_XFERINFODATA, &cancelled);
  curl_easy_setopt(h, CURLOPT_USERAGENT, kExchangeAgent);
  const CURLcode result = curl_easy_perform(h);
  long status = 0;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
  if (cancelled && cancelled()) return -1;
  return (result == CURLE_OK || status > 0) ? 0 : -1;
}

ReachabilityProbe::ReachabilityProbe(QObject* parent) : QObject(parent) {}

ReachabilityProbe::~ReachabilityProbe() {
  Cancel();
}

void ReachabilityProbe::Start(const QString& address, std::chrono::milliseconds timeout) {
  Cancel();
  cancel_ = std::make_shared<std::atomic<bool>>(false);
  running_ = true;
  worker_ = std::thread([this, cancel = cancel_, text = address.toStdString(), timeout] {
    const int result = TestReachability(text, timeout, [&cancel] { return cancel->load(); });
    if (cancel->load()) return;
    // The probe outlives its worker (it joins it), so `this` is valid here.
    QMetaObject::invokeMethod(
        this,
        [this, cancel, result] {
          if (cancel->load()) return;
          Join();
          running_ = false;
          emit finished(result);
        },
        Qt::QueuedConnection);
  });
}

void ReachabilityProbe::Cancel() {
  if (cancel_) cancel_->store(true);
  Join();
  running_ = false;
}

void ReachabilityProbe::Join() {
  if (worker_.joinable()) worker_.join();
}

}  // namespace harvanta
