#include "http/page_fetcher.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <optional>
#include <tuple>

#include "http/cookie_date.h"
#include "http/file_body.h"
#include "http/request_target.h"
#include "platform/ascii_case.h"
#include "platform/file_system.h"

namespace harvanta {
namespace {

constexpr char kAcceptLine[] =
    "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/x-shockwave-flash, "
    "application/vnd.ms-excel, application/vnd.ms-powerpoint, application/msword, */*\r\n";

bool ContainsNoCase(std::string_view text, std::string_view what) {
  return FindIgnoringAsciiCase(text, what) != std::string_view::npos;
}

std::string_view TrimSpaces(std::string_view text) {
  size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The part of an address the connection is made to: after "http://", up to the next "/".
std::string_view AuthorityOf(std::string_view address) {
  if (StartsWithIgnoringAsciiCase(address, "http://")) address.remove_prefix(7);
  return address.substr(0, address.find('/'));
}

// Control bytes of an address written into a header line would end the line early.
std::string HeaderSafe(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += c;
    }
  }
  return out;
}

// Where an address given to Request goes. "https://" addresses go over TLS, default port 443;
// anything else is split the way HostOf, PortOf and PathOf split it.
FetchTarget TargetOf(std::string_view address) {
  FetchTarget target;
  std::string plain(address);
  int defaultPort = 80;
  if (StartsWithIgnoringAsciiCase(address, "https://")) {
    plain = "http://" + std::string(address.substr(8));
    target.secure = true;
    defaultPort = 443;
  }
  target.host = PageFetcher::HostOf(plain);
  target.path = PageFetcher::PathOf(plain);
  target.port = AuthorityOf(plain).find(':') == std::string_view::npos ? defaultPort
                                                                       : PageFetcher::PortOf(plain);
  if (target.port == 0) target.port = defaultPort;
  return target;
}

bool IsZeroDate(const DateTime& d) {
  return d.year == 1899 && d.month == 12 && d.day == 30 && d.hour == 0 && d.minute == 0 &&
         d.second == 0;
}

// Weekday (1 = Sunday) of a date.
int WeekdayOf(int year, int month, int day) {
  std::int64_t days = SecondsSinceEpoch(year, month, day, 0, 0, 0) / 86400;
  // 1970-01-01 was a Thursday (5).
  return static_cast<int>(((days % 7) + 7 + 4) % 7) + 1;
}

// The expiry dates a cookie can carry: 0100-01-01 to 9999-12-31.
DateTime Clamped(const DateTime& when) {
  auto key = [](const DateTime& d) {
    return std::tie(d.year, d.month, d.day, d.hour, d.minute, d.second);
  };
  DateTime low{100, 1, 1, 0, 0, 0, 0};
  DateTime high{9999, 12, 31, 23, 59, 59, 0};
  DateTime out = when;
  if (key(when) < key(low)) out = low;
  if (key(when) > key(high)) out = high;
  if (key(out) != key(when)) out.weekday = WeekdayOf(out.year, out.month, out.day);
  return out;
}

const DateTime kDeletionDate{1999, 1, 1, 1, 1, 1, 6};  // a Friday

// The domain a cookie set through the page fetcher is stored for a second time.
std::string CookieDomain(const std::string& host) {
  return host.rfind("www.", 0) == 0 ? host.substr(3) : host;
}

}  // namespace

PageFetcher::PageFetcher(CookieStore& cookies)
    : cookies_(&cookies), pool_(std::make_unique<TransferPool>(1)) {}

PageFetcher::PageFetcher(const PageFetcher& other)
    : cookies_(other.cookies_),
      body_(other.body_),
      address_(other.address_),
      report_(other.report_),
      pump_(other.pump_),
      stop_(other.stop_),
      limits_(other.limits_),
      bodyLimit_(other.bodyLimit_),
      pool_(std::make_unique<TransferPool>(other.pool_->slotCount())) {
  ApplyToPool();
}

PageFetcher& PageFetcher::operator=(const PageFetcher& other) {
  if (this != &other) {
    cookies_ = other.cookies_;
    body_ = other.body_;
    address_ = other.address_;
    report_ = other.report_;
    pump_ = other.pump_;
    stop_ = other.stop_;
    limits_ = other.limits_;
    bodyLimit_ = other.bodyLimit_;
    ApplyToPool();
  }
  return *this;
}

PageFetcher::~PageFetcher() = default;

void PageFetcher::SetConnections(int count) {
  count = std::clamp(count, 1, 16);
  if (count == pool_->slotCount()) return;
  pool_ = std::make_unique<TransferPool>(count);
  ApplyToPool();
}

void PageFetcher::SetEventPump(EventPump pump) {
  pump_ = std::move(pump);
  ApplyToPool();
}

void PageFetcher::SetStopCheck(std::function<bool()> stop) {
  stop_ = std::move(stop);
  ApplyToPool();
}

void PageFetcher::SetTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds idle) {
  limits_.connect = connect;
  limits_.idle = idle;
  ApplyToPool();
}

void PageFetcher::ApplyToPool() {
  pool_->SetLimits(limits_);
  pool_->SetEventPump(pump_);
  pool_->SetStopCheck(stop_);
}

std::string PageFetcher::HostOf(std::string_view address) {
  std::string_view authority = AuthorityOf(address);
  return ToLowerAscii(authority.substr(0, authority.find(':')));
}

int PageFetcher::PortOf(std::string_view address) {
  std::string_view authority = AuthorityOf(address);
  size_t colon = authority.find(':');
  if (colon == std::string_view::npos) return 80;
  int port = 0;
  for (size_t i = colon + 1; i < authority.size() && authority[i] >= '0' && authority[i] <= '9';
       ++i) {
    port = port * 10 + (authority[i] - '0');
    if (port > 99999) return 99999;  // no port; kept from growing without bound
  }
  return port;
}

std::string PageFetcher::PathOf(std::string_view address) {
  // The host is looked for after the scheme, so that a host such as "tp" is not found in it.
  size_t from = StartsWithIgnoringAsciiCase(address, "http://") ? 7 : 0;
  size_t at = FindIgnoringAsciiCase(address, HostOf(address), from);
  size_t slash = at == std::string::npos ? std::string::npos : address.find('/', at);
  if (slash == std::string_view::npos) return "/";
  return std::string(address.substr(slash));
}

std::string PageFetcher::RequestText(std::string_view address) {
  std::string headers;
  std::string bytes = Request(address, "", "", headers, "");
  return bytes.substr(0, bytes.find('\0'));
}

std::string PageFetcher::Request(std::string_view address, std::string_view method,
                                 std::string_view proxy, std::string& headers,
                                 std::string_view postData) {
  Exchange(address, method, proxy, headers, postData, [this](std::string_view piece) {
    // A body of known length is held in one block from the start, not grown by copies.
    const std::uint64_t expected = LastReport().expectedBytes;
    if (body_.empty() && expected > 0)
      body_.reserve(static_cast<size_t>(std::min(expected, bodyLimit_)));
    body_.append(piece);
    return true;
  });
  if (!report_.connected || report_.aborted) {
    body_.clear();
    return FailureResult();
  }
  // Nothing reads the body after the call: hand it over rather than hold a second copy.
  return std::move(body_);
}

std::optional<ExchangeRequest> PageFetcher::BuildRequest(std::string_view address,
                                                         std::string_view method,
                                                         std::string_view proxy,
                                                         std::string& headers,
                                                         std::string_view postData) const {
  ExchangeRequest request;
  request.target = TargetOf(address);
  const FetchTarget& target = request.target;
  if (!IsUsableHost(target.host) || target.port < 1 || target.port > 65535) return std::nullopt;

  // The default headers, written back into the caller's text.
  if (headers.empty()) {  // the usual case, without searching
    headers = std::string(kAcceptLine) + "Referer: " + HeaderSafe(address) +
              "\r\nAccept-Language: zh-cn\r\n";
  } else {
    if (!headers.ends_with("\r\n")) headers += "\r\n";
    if (!ContainsNoCase(headers, "Accept: ")) headers += kAcceptLine;
    if (!ContainsNoCase(headers, "Referer: "))
      headers += "Referer: " + HeaderSafe(address) + "\r\n";
    if (!ContainsNoCase(headers, "Accept-Language: ")) headers += "Accept-Language: zh-cn\r\n";
  }

  if (method == "POST") {
    request.post = true;
  } else if (!method.empty() && method != "GET") {
    return std::nullopt;  // nothing is sent for any other method
  }
  request.headers = headers;
  if (request.post && !postData.empty()) headers += PostHeaderLines(postData);
  request.postData = std::string(postData);
  request.proxy = std::string(TrimSpacesAndTabs(proxy));
  request.options.bodyLimit = bodyLimit_;
  return request;
}

std::unique_ptr<HttpExchange> PageFetcher::NewGet(std::string_view address, ExchangeOptions options,
                                                  HttpExchange::BodySink sink) const {
  std::string headers;
  std::optional<ExchangeRequest> request = BuildRequest(address, "", "", headers, "");
  if (!request) return nullptr;
  request->options = std::move(options);
  return std::make_unique<HttpExchange>(*cookies_, std::move(*request), std::move(sink));
}

void PageFetcher::Exchange(std::string_view address, std::string_view method,
                           std::string_view proxy, std::string& headers, std::string_view postData,
                           const BodySink& sink) {
  report_ = FetchReport();
  body_.clear();
  address_.assign(address);
  finalAddress_ = AddressOf(TargetOf(address));
  std::optional<ExchangeRequest> request = BuildRequest(address, method, proxy, headers, postData);
  if (!request) return;
  HttpExchange exchange(*cookies_, std::move(*request), sink);
  current_ = &exchange;
  pool_->Start(exchange, {});
  pool_->RunUntilIdle();
  current_ = nullptr;
  report_ = exchange.report();
  finalAddress_ = exchange.FinalAddress();
}

FetchReport PageFetcher::RequestToFile(std::string_view address,
                                       const std::filesystem::path& target) {
  FileBody file(target);
  std::string headers;
  Exchange(address, "", "", headers, "",
           [&file](std::string_view piece) { return file.Write(piece); });
  // Without a writer, the file has ended when Finish returns.
  file.Finish(report_.Succeeded(), [this](bool whole, std::uint64_t) {
    if (!whole) report_.complete = false;
  });
  return report_;
}

bool PageFetcher::SetCookie(std::string_view address, std::string_view name, std::string_view value,
                            const DateTime& expiry) {
  const std::string host = HostOf(address);
  if (name.empty()) {
    // Delete the host's cookies one by one, until none is left or one will not go.
    std::string previous;
    for (;;) {
      std::string text = cookies_->CookieText(host, "/", false);
      size_t equals = text.find('=');
      if (text.empty() || equals == std::string::npos || text == previous) break;
      previous = text;
      SetCookie(address, text.substr(0, equals), "", expiry);
    }
    return true;
  }
  std::string data(value);
  DateTime when = expiry;
  if (value.empty()) {
    data = "delete";
    when = kDeletionDate;
  }
  if (!IsZeroDate(when)) data += "; expires=" + CookieExpiryText(Clamped(when));
  data += "; path=/";
  cookies_->Store(host, "/", name, data);
  return cookies_->Store(host, "/", name, data + "; domain=" + CookieDomain(host));
}

std::string PageFetcher::GetCookie(std::string_view address, std::string_view name) {
  std::string text = cookies_->CookieText(HostOf(address), "/", false);
  if (name.empty()) return text;
  std::string_view rest = text;
  while (!rest.empty()) {
    size_t end = rest.find(';');
    std::string_view pair = TrimSpaces(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    size_t equals = pair.find('=');
    if (equals != std::string_view::npos && EqualsIgnoringAsciiCase(pair.substr(0, equals), name))
      return std::string(pair.substr(equals + 1));
  }
  return {};
}

bool PageFetcher::ClearCookies(std::string_view host) {
  const std::string name = HostOf("http://" + std::string(host));
  const std::string data = "delete; expires=" + CookieExpiryText(kDeletionDate) + "; path=/";
  std::string text = cookies_->CookieText(name, "/", false);
  while (!text.empty() && text.find('=') != std::string::npos) {
    std::string cookie = text.substr(0, text.find('='));
    cookies_->Store(name, "/", cookie, data);
    cookies_->Store(name, "/", cookie, data + "; domain=" + CookieDomain(name));
    std::string again = cookies_->CookieText(name, "/", false);
    if (again == text) return false;
    text = again;
  }
  return true;
}

int PageFetcher::CollectLinks(std::string_view address, std::vector<std::string>& links) {
  links.clear();
  if (address.empty()) return -1;

  // Site root and base folder of the address.
  std::string lowered = ToLowerAscii(address);
  std::string plain;
  for (size_t i = 0; i < lowered.size();) {
    if (lowered.compare(i, 7, "http://") == 0) {
      i += 7;
    } else {
      plain += lowered[i++];
    }
  }
  std::vector<std::string> pieces;
  for (size_t start = 0;;) {
    size_t slash = plain.find('/', start);
    pieces.push_back(plain.substr(start, slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  const std::string root = "http://" + pieces.front();
  std::string base = root + "/";
  for (size_t i = 1; i + 1 < pieces.size(); ++i) base += pieces[i] + "/";

  const std::string page = RequestText(address);
  const std::string lowPage = ToLowerAscii(page);
  for (const char* opener : {"src=\"", "href=\""}) {
    const size_t length = std::string_view(opener).size();
    for (size_t at = lowPage.find(opener); at != std::string::npos; at = lowPage.find(opener, at)) {
      size_t start = at + length;
      size_t end = page.find('"', start);
      std::string value = page.substr(start, end == std::string::npos ? end : end - start);
      at = end == std::string::npos ? page.size() : end + 1;
      if (!value.empty() && value.front() == '/') {
        value = root + value;
      } else if (!StartsWithIgnoringAsciiCase(value, "http://") &&
                 !StartsWithIgnoringAsciiCase(value, "https://")) {
        value = base + value;
      }
      links.push_back(std::move(value));
    }
  }
  return static_cast<int>(links.size());
}

}  // namespace harvanta
