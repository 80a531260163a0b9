#pragma once
// An HTTPS server on 127.0.0.1 with a freshly made self-signed certificate
// (for the address 127.0.0.1), answering every request with one fixed
// partial answer. A client that verifies certificates must refuse it.

#include <atomic>
#include <string>
#include <thread>

namespace harvanta::test {

class TlsServer {
 public:
  explicit TlsServer(std::string body);
  ~TlsServer();
  TlsServer(const TlsServer&) = delete;
  TlsServer& operator=(const TlsServer&) = delete;

  void Start();
  void Stop();
  std::string url(const std::string& path) const;
  // Requests that were read and answered over a completed handshake.
  int answered() const { return answered_; }

 private:
  void Listen();
  void Serve(int fd);

  std::string body_;
  void* context_ = nullptr;  // SSL_CTX*
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> answered_{0};
  std::thread thread_;
};

}  // namespace harvanta::test
