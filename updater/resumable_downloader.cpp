#include "updater/resumable_downloader.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <optional>
#include <string_view>

#include "updater/updater_texts.h"

namespace harvanta {

namespace t = updater_texts;

namespace {

constexpr int kDefaultBlockSize = 10240;
constexpr int kMillisecondsPerByte = 10;  // a block must arrive at 100 bytes/s or faster
constexpr int kLongestWaitStep = 1000;
constexpr int kWaitStepWithPump = 50;
constexpr std::int64_t kLargestPosition = std::int64_t{1} << 60;

CURLM* Multi(void* p) {
  return static_cast<CURLM*>(p);
}
CURL* Easy(void* p) {
  return static_cast<CURL*>(p);
}

std::int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::string_view TrimLine(std::string_view s) {
  while (!s.empty() &&
         (s.back() == '\r' || s.back() == '\n' || s.back() == ' ' || s.back() == '\t'))
    s.remove_suffix(1);
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return s;
}

bool StartsWithIgnoringCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char a = s[i], b = prefix[i];
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
    if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
    if (a != b) return false;
  }
  return true;
}

// Reads a decimal number from the front of `s`; nothing when there is no
// digit or the number is implausibly large.
std::optional<std::int64_t> TakeNumber(std::string_view& s) {
  std::int64_t value = 0;
  size_t n = 0;
  while (n < s.size() && s[n] >= '0' && s[n] <= '9') {
    value = value * 10 + (s[n] - '0');
    if (value > kLargestPosition) return std::nullopt;
    ++n;
  }
  if (n == 0) return std::nullopt;
  s.remove_prefix(n);
  return value;
}

// "bytes FIRST-LAST/LENGTH", LENGTH possibly "*" (length == -1).
struct ContentRange {
  std::int64_t first = 0;
  std::int64_t last = 0;
  std::int64_t length = -1;
};

std::optional<ContentRange> ParseContentRange(std::string_view value) {
  if (!StartsWithIgnoringCase(value, "bytes")) return std::nullopt;
  value.remove_prefix(5);
  if (value.empty() || (value.front() != ' ' && value.front() != '\t')) return std::nullopt;
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
  ContentRange range;
  auto first = TakeNumber(value);
  if (!first || value.empty() || value.front() != '-') return std::nullopt;
  value.remove_prefix(1);
  auto last = TakeNumber(value);
  if (!last || value.empty() || value.front() != '/') return std::nullopt;
  value.remove_prefix(1);
  range.first = *first;
  range.last = *last;
  if (value == "*") return range;
  auto length = TakeNumber(value);
  if (!length || !value.empty()) return std::nullopt;
  range.length = *length;
  return range;
}

// The length of a 416 answer's "bytes */LENGTH", or -1.
std::int64_t UnsatisfiedRangeLength(std::string_view value) {
  if (!StartsWithIgnoringCase(value, "bytes")) return -1;
  value.remove_prefix(5);
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
  if (value.size() < 2 || value.substr(0, 2) != "*/") return -1;
  value.remove_prefix(2);
  auto length = TakeNumber(value);
  return length && value.empty() ? *length : -1;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

// What one block's request brought back.
struct ResumableDownloader::BlockOutcome {
  int status = 0;
  std::string reason;                       // the status line's text
  std::optional<std::string> contentRange;  // the header's value, when present
  std::string body;                         // only for a 206 answer
  size_t bodyLimit = 0;
  bool stoppedOnPurpose = false;  // the body was not wanted or too long
  bool bodyTooLong = false;
  CURLcode result = CURLE_OK;

  static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* self = static_cast<BlockOutcome*>(user);
    std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
      // A new answer (after a redirect or an interim answer) starts afresh.
      self->status = 0;
      self->reason.clear();
      self->contentRange.reset();
      self->body.clear();
      std::string_view rest =
          line.substr(line.find(' ') == std::string_view::npos ? line.size() : line.find(' ') + 1);
      auto code = TakeNumber(rest);
      self->status = code && *code < 1000 ? static_cast<int>(*code) : 0;
      if (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
      self->reason = std::string(TrimLine(rest));
    } else if (StartsWithIgnoringCase(line, "content-range:")) {
      self->contentRange = std::string(TrimLine(line.substr(14)));
    }
    return size * count;
  }

  static size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* self = static_cast<BlockOutcome*>(user);
    size_t n = size * count;
    // Only a partial answer's body is kept; any other is not read at all.
    if (self->status != 206) {
      self->stoppedOnPurpose = true;
      return 0;
    }
    if (self->body.size() + n > self->bodyLimit) {
      self->stoppedOnPurpose = true;
      self->bodyTooLong = true;
      return 0;
    }
    self->body.append(data, n);
    return n;
  }
};

ResumableDownloader::ResumableDownloader() = default;

ResumableDownloader::~ResumableDownloader() {
  closeRequested_ = false;
  busy_ = false;
  Clear();
}

void ResumableDownloader::Clear() {
  if (easy_ != nullptr) curl_easy_cleanup(Easy(easy_));
  if (multi_ != nullptr) curl_multi_cleanup(Multi(multi_));
  easy_ = multi_ = nullptr;
  initialised_ = false;
  url_.clear();
  referer_.clear();
  timeout_ = 0;
  statusText_.clear();
  localPath_.clear();
  busy_ = false;
  received_ = 0;
  progressCallback_ = nullptr;
  completionCallback_ = nullptr;
  total_ = 0;
  abortRequested_ = false;
  blockSize_ = 0;
  httpStatus_ = 0;
  pump_ = nullptr;
  closeRequested_ = false;
}

void ResumableDownloader::Close() {
  Abort();
  if (busy_) {
    closeRequested_ = true;  // cleared when the running Download returns
    return;
  }
  Clear();
}

bool ResumableDownloader::Init(ProgressCallback progress, CompletionCallback completion) {
  if (initialised_ || busy_) return false;
  multi_ = curl_multi_init();
  easy_ = curl_easy_init();
  if (multi_ == nullptr || easy_ == nullptr) {
    Clear();
    return false;
  }
  initialised_ = true;
  busy_ = false;
  total_ = 0;
  abortRequested_ = false;
  progressCallback_ = std::move(progress);
  completionCallback_ = std::move(completion);
  blockSize_ = kDefaultBlockSize;
  timeout_ = blockSize_ * kMillisecondsPerByte;
  return true;
}

int ResumableDownloader::SetBlockSize(std::uint8_t kilobytes) {
  if (!initialised_ || busy_) return 0;
  blockSize_ = (kilobytes == 0 ? 4 : kilobytes) * 1024;
  timeout_ = blockSize_ * kMillisecondsPerByte;
  return timeout_;
}

bool ResumableDownloader::SetTimeLimit(int milliseconds) {
  if (!initialised_ || busy_ || milliseconds <= 0) return false;
  timeout_ = milliseconds;
  return true;
}

void ResumableDownloader::SetEventPump(EventPump pump) {
  pump_ = std::move(pump);
}

void ResumableDownloader::SetUrl(std::string url, std::string referer) {
  if (!initialised_ || busy_) return;
  url_ = std::move(url);
  referer_ = std::move(referer);
}

bool ResumableDownloader::SetLocalFile(std::filesystem::path path) {
  if (!initialised_ || busy_) return false;
  localPath_ = std::move(path);
  return true;
}

void ResumableDownloader::Reset() {
  busy_ = false;
  abortRequested_ = false;
  received_ = 0;
  total_ = 0;
}

int ResumableDownloader::Percent() const {
  if (total_ <= 0) return 0;
  return static_cast<int>(std::min<std::int64_t>(received_ * 100 / total_, 100));
}

void ResumableDownloader::NotifyCompletion() {
  if (completionCallback_) {
    completionCallback_(localPath_.string(), httpStatus_, statusText_, Percent());
  }
}

void ResumableDownloader::Abort() {
  if (!busy_) return;
  abortRequested_ = true;
  if (multi_ != nullptr) curl_multi_wakeup(Multi(multi_));
}

ResumableDownloader::Wait ResumableDownloader::FetchBlock(std::int64_t start,
                                                          BlockOutcome& outcome) {
  CURL* easy = Easy(easy_);
  CURLM* multi = Multi(multi_);
  curl_easy_reset(easy);

  // The request headers, in this order.
  std::string range =
      "Range: bytes=" + std::to_string(start) + "-" + std::to_string(start + blockSize_ - 1);
  std::string referer = referer_.empty() ? "Referer;" : "Referer: " + referer_;
  curl_slist* headers = nullptr;
  for (const std::string& h :
       {referer, std::string("Accept: */*"),
        std::string("User-Agent: Mozilla/4.0 (compatible; MSIE 5.00; Windows 98)"), range,
        std::string("Content-Type: application/octet-stream"), std::string("Pragma: no-cache"),
        std::string("Cache-Control: no-cache")}) {
    headers = curl_slist_append(headers, h.c_str());
  }

  outcome.bodyLimit = static_cast<size_t>(blockSize_);
  curl_easy_setopt(easy, CURLOPT_URL, url_.c_str());
  curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(easy, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &BlockOutcome::OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &outcome);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &BlockOutcome::OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &outcome);
  curl_multi_add_handle(multi, easy);

  const std::int64_t t0 = NowMs();
  Wait wait = Wait::kAnswered;
  while (true) {
    int running = 0;
    curl_multi_perform(multi, &running);
    bool done = false;
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
      if (message->msg == CURLMSG_DONE && message->easy_handle == easy) {
        done = true;
        outcome.result = message->data.result;
      }
    }
    if (done) break;
    const std::int64_t elapsed = NowMs() - t0;
    if (elapsed > timeout_) {
      wait = Wait::kTimedOut;
      break;
    }
    if (abortRequested_) {
      wait = Wait::kAborted;
      break;
    }
    if (pump_) pump_();
    if (abortRequested_) continue;
    std::int64_t step = std::min<std::int64_t>(kLongestWaitStep, timeout_ - elapsed + 1);
    if (pump_) step = std::min<std::int64_t>(step, kWaitStepWithPump);
    curl_multi_poll(multi, nullptr, 0, static_cast<int>(std::max<std::int64_t>(step, 1)), nullptr);
  }
  curl_multi_remove_handle(multi, easy);
  curl_slist_free_all(headers);
  return wait;
}

bool ResumableDownloader::Finish(int fd) {
  if (fd >= 0) close(fd);
  NotifyCompletion();
  Reset();
  bool complete = statusText_ == t::kDownloadComplete;
  if (closeRequested_) Clear();
  return complete;
}

bool ResumableDownloader::Download() {
  if (!initialised_) {
    statusText_ = t::kNotInitialised;
    NotifyCompletion();
    return false;
  }
  if (busy_) {
    statusText_ = t::kAlreadyDownloading;
    NotifyCompletion();
    return false;
  }
  httpStatus_ = 0;
  // Kept when present; no other writer may share it while the transfer runs.
  int fd = open(localPath_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  struct stat st {};
  if (fd < 0 || flock(fd, LOCK_EX | LOCK_NB) != 0 || fstat(fd, &st) != 0) {
    if (fd >= 0) close(fd);
    statusText_ = t::kLocalFileCannotOpen;
    NotifyCompletion();
    return false;
  }
  std::int64_t start = st.st_size;
  received_ = start;
  busy_ = true;
  statusText_.clear();
  abortRequested_ = false;
  int percent = 0;

  while (true) {
    BlockOutcome block;
    const std::int64_t t0 = NowMs();
    Wait wait = FetchBlock(start, block);
    if (wait == Wait::kTimedOut) {
      statusText_ = t::kBlockTimedOut;
      return Finish(fd);
    }
    if (wait == Wait::kAborted) {
      statusText_ = t::kUserAborted;
      return Finish(fd);
    }
    httpStatus_ = block.status;
    if (block.result != CURLE_OK && !block.stoppedOnPurpose) {
      // No complete answer: the connection failed or broke off.
      statusText_ = curl_easy_strerror(block.result);
      break;
    }
    const int status = block.status;
    if (status >= 300 && status != 416) {
      statusText_ = block.reason;
      break;
    }
    if (status < 300 && status != 206) {
      statusText_ = t::kNoRangeSupport;
      break;
    }
    if (status == 206) {
      if (!block.contentRange) {
        // Which part of the resource this is cannot be known: not appended.
        statusText_ = t::kLengthUnknown;
        break;
      }
      auto range = ParseContentRange(*block.contentRange);
      if (range && range->length < 0 && range->first == start) {
        statusText_ = t::kLengthUnknown;
        break;
      }
      if (block.bodyTooLong || !range || range->first != start || range->last < range->first ||
          range->last >= range->length || (total_ != 0 && range->length != total_) ||
          static_cast<std::int64_t>(block.body.size()) != range->last - range->first + 1) {
        statusText_ = t::kNoRangeSupport;
        break;
      }
      if (!WriteAll(fd, block.body)) {
        // Whole blocks only: cut back what part of this one reached the file.
        // (Should that fail too, a later Download continues from whatever
        // length the file has.)
        [[maybe_unused]] int cut = ftruncate(fd, start);
        statusText_ = t::kLocalFileCannotOpen;
        break;
      }
      if (total_ == 0) total_ = range->length;
      received_ = std::min(received_ + (range->last - start + 1), total_);
      percent = Percent();
      start = range->last + 1;
    }
    if (status == 416 && total_ == 0 && block.contentRange) {
      // "bytes */LENGTH": the file already holds exactly the resource.
      if (UnsatisfiedRangeLength(*block.contentRange) == received_) total_ = received_;
      percent = Percent();
    }
    const std::int64_t elapsed = std::max<std::int64_t>(NowMs() - t0, 1);
    const int speed = static_cast<int>(std::int64_t{blockSize_} * 1000 / (1024 * elapsed));
    if (progressCallback_) progressCallback_(localPath_.string(), total_, speed, percent);
    if (status == 416 || (total_ != 0 && received_ == total_)) {
      statusText_ = t::kDownloadComplete;
      break;
    }
    if (abortRequested_) {
      statusText_ = t::kUserAborted;
      break;
    }
  }
  return Finish(fd);
}

}  // namespace harvanta
