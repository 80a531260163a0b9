#include "http/http_exchange.h"

#include <charconv>
#include <cstdint>

#include "http/cookie_date.h"
#include "platform/ascii_case.h"

namespace harvanta {
namespace {

bool IsRedirect(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The header lines of one hop as libcurl takes them: the header text line by line (without
// CR LF; a line with nothing after its colon written "Name;", libcurl's form for an empty
// header), then the store's cookies unless the caller gave a Cookie line, then empty entries that
// keep libcurl from adding headers of its own.
curl_slist* HopHeaders(std::string_view text, const std::string& cookies, bool emptyPost) {
  curl_slist* list = nullptr;
  bool callerCookie = false;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string line(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    if (StartsWithIgnoringAsciiCase(line, "cookie:")) callerCookie = true;
    size_t colon = line.find(':');
    if (colon != std::string::npos &&
        TrimSpacesAndTabs(std::string_view(line).substr(colon + 1)).empty())
      line = line.substr(0, colon) + ";";
    list = curl_slist_append(list, line.c_str());
  }
  if (!callerCookie && !cookies.empty())
    list = curl_slist_append(list, ("Cookie: " + cookies).c_str());
  for (const char* removed : {"Accept:", "Expect:", "Proxy-Connection:"})
    list = curl_slist_append(list, removed);
  if (emptyPost) {
    list = curl_slist_append(list, "Content-Type:");
    list = curl_slist_append(list, "Content-Length:");
  }
  return list;
}

// Seconds a Retry-After value asks to wait: a number of seconds or a date.
std::optional<std::int64_t> RetryAfterSeconds(std::string_view value) {
  std::int64_t seconds = 0;
  auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seconds);
  if (!value.empty() && error == std::errc() && end == value.data() + value.size())
    return seconds >= 0 ? std::optional(seconds) : std::nullopt;
  if (auto when = ParseCookieDate(value)) {
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    return std::max<std::int64_t>(*when - now, 0);
  }
  return std::nullopt;
}

}  // namespace

// What one answer said, read from its header lines as they arrive.
struct HttpExchange::Head {
  bool statusSeen = false;
  int status = 0;
  bool complete = false;  // the blank line after the final answer's headers arrived
  std::string location;
  std::string retryAfter;
  std::vector<std::string> setCookies;
  ResponseInfo info;
  // Content-Length: the value of the first one; a value that is no number below 2^63, or two
  // that differ, make the length unknowable and the answer unusable.
  std::optional<std::uint64_t> contentLength;
  bool badLength = false;

  void TakeContentLength(std::string_view value) {
    // A list of equal values ("5, 5") is one length.
    while (!value.empty()) {
      size_t comma = value.find(',');
      std::string_view item = TrimSpacesAndTabs(value.substr(0, comma));
      value = comma == std::string_view::npos ? std::string_view() : value.substr(comma + 1);
      std::uint64_t length = 0;
      auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), length);
      if (item.empty() || error != std::errc() || end != item.data() + item.size() ||
          length > static_cast<std::uint64_t>(INT64_MAX) ||
          (contentLength && *contentLength != length)) {
        badLength = true;
        return;
      }
      contentLength = length;
    }
  }

  void Take(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    if (StartsWithIgnoringAsciiCase(line, "HTTP/")) {  // a status line starts a new answer
      *this = Head();
      statusSeen = true;
      size_t space = line.find(' ');
      for (size_t i = space == std::string_view::npos ? line.size() : space + 1;
           i < line.size() && line[i] >= '0' && line[i] <= '9' && status < 1000; ++i)
        status = status * 10 + (line[i] - '0');
      return;
    }
    if (line.empty()) {
      // An interim 1xx answer is followed by the real one.
      if (status < 100 || status >= 200) complete = true;
      return;
    }
    size_t colon = line.find(':');
    if (colon == std::string_view::npos) return;
    const std::string name = ToLowerAscii(TrimSpacesAndTabs(line.substr(0, colon)));
    const std::string_view value = TrimSpacesAndTabs(line.substr(colon + 1));
    if (name == "location") location = std::string(value);
    if (name == "set-cookie") setCookies.emplace_back(value);
    if (name == "content-length") TakeContentLength(value);
    if (name == "retry-after") retryAfter = std::string(value);
    if (name == "content-type") info.contentType = std::string(value);
    if (name == "content-range") info.contentRange = std::string(value);
    if (name == "etag") info.etag = std::string(value);
    if (name == "last-modified") info.lastModified = std::string(value);
  }
};

std::string AddressOf(const FetchTarget& target) {
  std::string out = target.secure ? "https://" : "http://";
  out += target.host;
  if (target.port != (target.secure ? 443 : 80)) out += ":" + std::to_string(target.port);
  return out + target.path;
}

HttpExchange::HttpExchange(CookieStore& cookies, ExchangeRequest request, BodySink sink)
    : cookies_(cookies),
      request_(std::move(request)),
      sink_(std::move(sink)),
      head_(std::make_unique<Head>()) {}

HttpExchange::~HttpExchange() = default;

int HttpExchange::liveStatus() const {
  return head_->status;
}

const ResponseInfo& HttpExchange::liveResponse() const {
  return head_->info;
}

std::string PostHeaderLines(std::string_view postData) {
  return "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
         std::to_string(postData.size()) + "\r\n";
}

std::string HttpExchange::FinalAddress() const {
  return AddressOf(request_.target);
}

void HttpExchange::Prepare(CURL* easy) {
  head_ = std::make_unique<Head>();
  next_.reset();
  retryAfter_.reset();
  const FetchTarget& target = request_.target;
  const bool post = request_.post;
  const bool postsData = post && !request_.postData.empty();
  const std::string headerText = request_.headers +
                                 (postsData ? PostHeaderLines(request_.postData) : std::string()) +
                                 request_.options.extraHeaders;
  headerList_.reset(HopHeaders(headerText,
                               cookies_.CookieText(target.host, target.path, target.secure),
                               post && !postsData));
  const bool viaProxy = !request_.proxy.empty() && !target.secure;
  url_ = std::string(target.secure ? "https://" : "http://") + target.host + ":" +
         std::to_string(target.port) + "/";
  requestTarget_ = viaProxy ? AbsoluteRequestTarget(target) : EscapeRequestTarget(target.path);

  curl_easy_setopt(easy, CURLOPT_URL, url_.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  const long version =
      target.secure && request_.options.http2 ? CURL_HTTP_VERSION_2TLS : CURL_HTTP_VERSION_1_1;
  curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, version);
  curl_easy_setopt(easy, CURLOPT_REQUEST_TARGET, requestTarget_.c_str());
  curl_easy_setopt(easy, CURLOPT_USERAGENT, kExchangeAgent);
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headerList_.get());
  curl_easy_setopt(easy, CURLOPT_PROXY, viaProxy ? request_.proxy.c_str() : "");
  // Bodies are saved byte for byte: no content decoding.
  curl_easy_setopt(easy, CURLOPT_HTTP_CONTENT_DECODING, 0L);
  const auto& login = request_.options.credentials;
  if (login && login->host == target.host && login->port == target.port) {
    curl_easy_setopt(easy, CURLOPT_USERNAME, login->user.c_str());
    curl_easy_setopt(easy, CURLOPT_PASSWORD, login->password.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC | CURLAUTH_DIGEST));
  }
  if (post) {
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(request_.postData.size()));
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS,
                     request_.postData.empty() ? "" : request_.postData.data());
  } else {
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  }
}

bool HttpExchange::OnHeader(std::string_view line) {
  Head& head = *head_;
  head.Take(line);
  if (head.badLength) return false;
  if (!head.complete) return true;
  if (IsRedirect(head.status) && !head.location.empty() && redirects_ < kMaxRedirects) {
    next_ = ResolveLocation(request_.target, head.location);
  } else if (request_.options.retryWhenBusy && !retried_ &&
             (head.status == 429 || head.status == 503)) {
    auto seconds = RetryAfterSeconds(head.retryAfter);
    if (seconds && *seconds <= kLongestRetryWait.count())
      retryAfter_ = std::chrono::seconds(*seconds);
  }
  if (!next_ && !retryAfter_ && head.contentLength) report_.expectedBytes = *head.contentLength;
  return true;
}

bool HttpExchange::OnBody(std::string_view piece) {
  // The body of a redirect that is followed, or of a busy answer asked again, is dropped.
  if (next_ || retryAfter_) return true;
  report_.bytes += piece.size();
  if (report_.bytes > request_.options.bodyLimit) {
    report_.tooLarge = true;
    return false;
  }
  return !sink_ || sink_(piece);
}

PooledTransfer::Next HttpExchange::Finish(const TransferOutcome& outcome) {
  const Head& head = *head_;
  report_.connected = head.statusSeen;
  report_.status = head.statusSeen ? head.status : 0;
  if (outcome.aborted) {
    report_.aborted = true;
    return {};
  }
  for (const std::string& cookie : head.setCookies)
    cookies_.StoreHeader(request_.target.host, request_.target.path, cookie);
  if (head.complete && next_) {
    // 303 asks for a GET; after 301 and 302 a POST turns into a GET too, as browsers do.
    if (head.status == 303 || head.status == 301 || head.status == 302) request_.post = false;
    request_.target = *next_;
    ++redirects_;
    report_ = FetchReport();
    return {true, std::chrono::milliseconds(0)};
  }
  if (head.complete && retryAfter_) {
    retried_ = true;
    report_ = FetchReport();
    return {true, *retryAfter_};
  }
  report_.complete = head.complete && !head.badLength && outcome.code == CURLE_OK;
  response_ = head.info;
  return {};
}

}  // namespace harvanta
