#include "http/page_fetcher.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <optional>
#include <tuple>

#include "http/cookie_date.h"
#include "http/request_target.h"
#include "platform/ascii_case.h"
#include "platform/file_system.h"

namespace harvanta {
namespace {

constexpr char kAcceptLine[] =
    "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/x-shockwave-flash, "
    "application/vnd.ms-excel, application/vnd.ms-powerpoint, application/msword, */*\r\n";
constexpr char kFormType[] = "application/x-www-form-urlencoded";

bool ContainsNoCase(std::string_view text, std::string_view what) {
  return FindIgnoringAsciiCase(text, what) != std::string_view::npos;
}

std::string_view Trim(std::string_view text, const char* blanks = " ") {
  size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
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

// The address a target stands for: scheme, host, the port unless it is the default, the path.
std::string AddressOf(const FetchTarget& target) {
  std::string out = target.secure ? "https://" : "http://";
  out += target.host;
  if (target.port != (target.secure ? 443 : 80)) out += ":" + std::to_string(target.port);
  return out + target.path;
}

bool IsRedirect(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

struct HeaderListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// The header lines of one hop as libcurl takes them: the completed header text line by line
// (without CR LF; a line with nothing after its colon written "Name;", libcurl's form for an empty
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
    if (colon != std::string::npos && Trim(std::string_view(line).substr(colon + 1), " \t").empty())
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

// What one response said, read from its header lines as they arrive.
struct ResponseHead {
  bool statusSeen = false;
  int status = 0;
  bool complete = false;  // the blank line after the final response's headers arrived
  std::string location;
  std::vector<std::string> setCookies;
  // Content-Length: the value of the first one; a value that is no number below 2^63, or two
  // that differ, make the length unknowable and the response unusable.
  std::optional<std::uint64_t> contentLength;
  bool badLength = false;

  void TakeContentLength(std::string_view value) {
    // A list of equal values ("5, 5") is one length.
    while (!value.empty()) {
      size_t comma = value.find(',');
      std::string_view item = Trim(value.substr(0, comma), " \t");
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
    if (StartsWithIgnoringAsciiCase(line, "HTTP/")) {  // a status line starts a new response
      *this = ResponseHead();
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
    std::string name = ToLowerAscii(Trim(line.substr(0, colon), " \t"));
    std::string_view value = Trim(line.substr(colon + 1), " \t");
    if (name == "location") location = std::string(value);
    if (name == "set-cookie") setCookies.emplace_back(value);
    if (name == "content-length") TakeContentLength(value);
  }
};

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
    : cookies_(&cookies), transfer_(std::make_unique<CurlTransfer>()) {}

PageFetcher::PageFetcher(const PageFetcher& other)
    : cookies_(other.cookies_),
      body_(other.body_),
      address_(other.address_),
      report_(other.report_),
      pump_(other.pump_),
      stop_(other.stop_),
      limits_(other.limits_),
      bodyLimit_(other.bodyLimit_),
      transfer_(std::make_unique<CurlTransfer>()) {}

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
  }
  return *this;
}

PageFetcher::~PageFetcher() = default;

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
    if (body_.empty() && report_.expectedBytes > 0)
      body_.reserve(static_cast<size_t>(std::min(report_.expectedBytes, bodyLimit_)));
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

void PageFetcher::Exchange(std::string_view address, std::string_view method,
                           std::string_view proxy, std::string& headers, std::string_view postData,
                           const BodySink& sink) {
  report_ = FetchReport();
  body_.clear();
  address_.assign(address);
  FetchTarget target = TargetOf(address);
  finalAddress_ = AddressOf(target);
  if (!IsUsableHost(target.host) || target.port < 1 || target.port > 65535) return;

  // The default headers, written back into the caller's text.
  if (!headers.empty() && !headers.ends_with("\r\n")) headers += "\r\n";
  if (!ContainsNoCase(headers, "Accept: ")) headers += kAcceptLine;
  if (!ContainsNoCase(headers, "Referer: ")) headers += "Referer: " + HeaderSafe(address) + "\r\n";
  if (!ContainsNoCase(headers, "Accept-Language: ")) headers += "Accept-Language: zh-cn\r\n";

  bool post = false;
  if (method == "POST") {
    post = true;
  } else if (!method.empty() && method != "GET") {
    return;  // nothing is sent for any other method
  }
  const std::string getHeaders = headers;
  if (post && !postData.empty()) {
    headers += std::string("Content-Type: ") + kFormType + "\r\n";
    headers += "Content-Length: " + std::to_string(postData.size()) + "\r\n";
  }
  const std::string postHeaders = headers;
  const std::string proxyText(Trim(proxy, " \t"));

  for (int redirects = 0;; ++redirects) {
    ResponseHead head;
    std::optional<FetchTarget> next;  // where a redirect that will be followed leads

    const std::string& headerText = post ? postHeaders : getHeaders;
    std::unique_ptr<curl_slist, HeaderListDeleter> list(
        HopHeaders(headerText, cookies_->CookieText(target.host, target.path, target.secure),
                   post && postData.empty()));
    const bool viaProxy = !proxyText.empty() && !target.secure;
    const std::string url = std::string(target.secure ? "https://" : "http://") + target.host +
                            ":" + std::to_string(target.port) + "/";
    const std::string requestTarget =
        viaProxy ? AbsoluteRequestTarget(target) : EscapeRequestTarget(target.path);

    CURL* easy = transfer_->Fresh();
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(easy, CURLOPT_REQUEST_TARGET, requestTarget.c_str());
    curl_easy_setopt(easy, CURLOPT_USERAGENT, kAgent);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list.get());
    curl_easy_setopt(easy, CURLOPT_PROXY, viaProxy ? proxyText.c_str() : "");
    // Bodies are saved byte for byte: no content decoding.
    curl_easy_setopt(easy, CURLOPT_HTTP_CONTENT_DECODING, 0L);
    if (post) {
      curl_easy_setopt(easy, CURLOPT_POST, 1L);
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postData.size()));
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, postData.empty() ? "" : postData.data());
    } else {
      curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }

    auto onHeader = [&](std::string_view line) {
      head.Take(line);
      if (head.badLength) return false;
      if (head.complete && head.contentLength) report_.expectedBytes = *head.contentLength;
      if (head.complete && IsRedirect(head.status) && !head.location.empty() &&
          redirects < kMaxRedirects)
        next = ResolveLocation(target, head.location);
      return true;
    };
    auto onBody = [&](std::string_view piece) {
      if (next) return true;  // the body of a redirect that is followed is dropped
      report_.bytes += piece.size();
      if (report_.bytes > bodyLimit_) {
        report_.tooLarge = true;
        return false;
      }
      return sink(piece);
    };

    CurlTransfer::Outcome outcome = transfer_->Run(limits_, onHeader, onBody, pump_, stop_);
    report_.connected = head.statusSeen;
    report_.status = head.statusSeen ? head.status : 0;
    if (outcome.aborted) {
      report_.aborted = true;
      return;
    }
    for (const std::string& cookie : head.setCookies)
      cookies_->StoreHeader(target.host, target.path, cookie);
    if (head.complete && next) {
      // 303 asks for a GET; after 301 and 302 a POST turns into a GET too, as browsers do.
      if (head.status == 303 || head.status == 301 || head.status == 302) post = false;
      target = *next;
      finalAddress_ = AddressOf(target);
      report_.bytes = 0;
      report_.expectedBytes = 0;
      continue;
    }
    report_.complete = head.complete && !head.badLength && outcome.code == CURLE_OK;
    return;
  }
}

FetchReport PageFetcher::RequestToFile(std::string_view address,
                                       const std::filesystem::path& target) {
  report_ = FetchReport();
  body_.clear();
  const std::filesystem::path temp = TemporarySibling(target);
  // The folders and the temporary file are made when the first bytes arrive, so that a fetch
  // that fails early leaves nothing behind.
  std::vector<std::filesystem::path> madeFolders;
  int fd = -1;
  bool writeFailed = false;
  auto open_ = [&] {
    if (fd >= 0 || writeFailed) return fd >= 0;
    madeFolders = CreateMissingFolders(target.parent_path());
    fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) writeFailed = true;
    return fd >= 0;
  };
  auto toFile = [&](std::string_view piece) {
    if (!open_()) return false;
    while (!piece.empty()) {
      ssize_t n = write(fd, piece.data(), piece.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        writeFailed = true;
        return false;
      }
      piece.remove_prefix(static_cast<size_t>(n));
    }
    return true;
  };
  std::string headers;
  Exchange(address, "", "", headers, "", toFile);
  // A whole answer with an empty body still makes its (empty) file.
  if (report_.Succeeded()) open_();
  if (fd >= 0 && close(fd) != 0) writeFailed = true;
  if (writeFailed) report_.complete = false;
  if (report_.Succeeded()) {
    if (rename(temp.c_str(), target.c_str()) == 0) return report_;
    report_.complete = false;  // the body could not be put in place
  }
  if (fd >= 0) unlink(temp.c_str());
  RemoveFoldersIfEmpty(madeFolders);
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
    std::string_view pair = Trim(rest.substr(0, end));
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
