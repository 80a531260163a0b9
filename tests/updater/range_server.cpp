#include "tests/updater/range_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace harvanta::test {

namespace {

constexpr int kPollMs = 20;

bool SendAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t");
  size_t b = s.find_last_not_of(" \t\r");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

std::string PercentDecode(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size()) {
      out.push_back(static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16)));
      i += 2;
    } else {
      out.push_back(s[i]);
    }
  }
  return out;
}

std::string Head(int status, const std::string& reason,
                 const std::vector<std::pair<std::string, std::string>>& headers) {
  std::string head = "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\n";
  for (const auto& [name, value] : headers) head += name + ": " + value + "\r\n";
  return head + "\r\n";
}

}  // namespace

std::string RangeServer::Request::Header(const std::string& name) const {
  for (const auto& [n, v] : headers) {
    if (Lower(n) == Lower(name)) return v;
  }
  return {};
}

RangeServer::RangeServer() = default;

RangeServer::~RangeServer() {
  Stop();
}

void RangeServer::SetFile(const std::string& path, std::string bytes) {
  std::lock_guard lock(mutex_);
  files_[path] = std::move(bytes);
}

void RangeServer::ServeFolder(std::filesystem::path folder) {
  std::lock_guard lock(mutex_);
  folder_ = std::move(folder);
}

void RangeServer::Misbehave(Misbehaviour how, int first, int count) {
  std::lock_guard lock(mutex_);
  misbehaviour_ = how;
  misbehaveFirst_ = first;
  misbehaveCount_ = count;
}

RangeServer::Misbehaviour RangeServer::MisbehaviourFor(int number) {
  std::lock_guard lock(mutex_);
  if (number < misbehaveFirst_) return Misbehaviour::kNone;
  if (misbehaveCount_ >= 0 && number >= misbehaveFirst_ + misbehaveCount_) {
    return Misbehaviour::kNone;
  }
  return misbehaviour_;
}

void RangeServer::Start() {
  listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t length = sizeof address;
  if (listener_ < 0 ||
      bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener_, 16) != 0 ||
      getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    throw std::runtime_error("cannot listen on a loopback port");
  }
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { Listen(); });
}

void RangeServer::Stop() {
  if (!thread_.joinable()) return;
  stop_ = true;
  thread_.join();
  for (auto& t : connections_) t.join();
  connections_.clear();
  close(listener_);
  listener_ = -1;
}

std::string RangeServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<RangeServer::Request> RangeServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void RangeServer::Listen() {
  while (!stop_) {
    pollfd p{listener_, POLLIN, 0};
    if (poll(&p, 1, kPollMs) <= 0) continue;
    int fd = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    connections_.emplace_back([this, fd] {
      Serve(fd);
      close(fd);
    });
  }
}

void RangeServer::Linger(int fd) {
  char buffer[256];
  while (!stop_) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, kPollMs) <= 0) continue;
    if (recv(fd, buffer, sizeof buffer, 0) <= 0) return;
  }
}

void RangeServer::Serve(int fd) {
  std::string pending;
  while (!stop_) {
    size_t end = pending.find("\r\n\r\n");
    if (end == std::string::npos) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, kPollMs) <= 0) continue;
      char buffer[4096];
      ssize_t n = recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) return;
      pending.append(buffer, static_cast<size_t>(n));
      continue;
    }
    std::string head = pending.substr(0, end);
    pending.erase(0, end + 4);
    Request request;
    size_t lineEnd = head.find("\r\n");
    std::string first = head.substr(0, lineEnd);
    size_t s1 = first.find(' ');
    size_t s2 = first.find(' ', s1 + 1);
    request.method = first.substr(0, s1);
    request.target = first.substr(s1 + 1, s2 - s1 - 1);
    while (lineEnd != std::string::npos) {
      size_t next = head.find("\r\n", lineEnd + 2);
      std::string line = head.substr(
          lineEnd + 2, next == std::string::npos ? std::string::npos : next - lineEnd - 2);
      size_t colon = line.find(':');
      if (colon != std::string::npos) {
        request.headers.emplace_back(line.substr(0, colon), Trim(line.substr(colon + 1)));
      }
      lineEnd = next;
    }
    int number;
    {
      std::lock_guard lock(mutex_);
      requests_.push_back(request);
      number = static_cast<int>(requests_.size());
    }
    if (!Answer(fd, request, number)) return;
  }
}

bool RangeServer::FindFile(const std::string& target, std::string& bytes) {
  std::lock_guard lock(mutex_);
  std::string path = target.substr(0, target.find('?'));
  if (auto it = files_.find(path); it != files_.end()) {
    bytes = it->second;
    return true;
  }
  if (folder_.empty()) return false;
  std::string decoded = PercentDecode(path);
  if (decoded.find("..") != std::string::npos) return false;
  std::ifstream in(folder_ / decoded.substr(1), std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

bool RangeServer::Answer(int fd, const Request& request, int number) {
  const Misbehaviour how = MisbehaviourFor(number);
  if (how == Misbehaviour::kStall) {
    Linger(fd);
    return false;
  }
  std::string body;
  if (!FindFile(request.target, body)) {
    return SendAll(fd, Head(404, "Not Found", {{"Content-Length", "9"}}) + "Not Found");
  }
  const long long size = static_cast<long long>(body.size());
  const std::string range = request.Header("Range");
  long long first = -1, last = -1;
  if (range.rfind("bytes=", 0) == 0) {
    std::string rangeText = range.substr(6);
    size_t dash = rangeText.find('-');
    first = std::stoll(rangeText.substr(0, dash));
    last = dash + 1 < rangeText.size() ? std::stoll(rangeText.substr(dash + 1)) : size - 1;
  }
  if (first < 0 || how == Misbehaviour::kIgnoreRange) {
    return SendAll(fd, Head(200, "OK", {{"Content-Length", std::to_string(size)}}) + body);
  }
  if (first >= size) {
    return SendAll(
        fd, Head(416, "Range Not Satisfiable",
                 {{"Content-Range", "bytes */" + std::to_string(size)}, {"Content-Length", "0"}}));
  }
  if (how == Misbehaviour::kWrongStart) first = std::min(first + 1, size - 1);
  last = std::min(last, size - 1);
  std::string part = body.substr(static_cast<size_t>(first), static_cast<size_t>(last - first + 1));
  std::vector<std::pair<std::string, std::string>> headers;
  const long long total = how == Misbehaviour::kChangeTotal ? size + 1 : size;
  if (how != Misbehaviour::kNoContentRange) {
    headers.emplace_back("Content-Range", "bytes " + std::to_string(first) + "-" +
                                              std::to_string(last) + "/" + std::to_string(total));
  }
  headers.emplace_back("Content-Length", std::to_string(part.size()));
  if (how == Misbehaviour::kDropConnection) {
    SendAll(fd, Head(206, "Partial Content", headers) + part.substr(0, part.size() / 2));
    return false;
  }
  return SendAll(fd, Head(206, "Partial Content", headers) + part);
}

}  // namespace harvanta::test
