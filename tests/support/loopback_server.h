#pragma once
// An HTTP server on 127.0.0.1 and an ephemeral port, run on its own thread
// for the length of a test. Handlers are registered on server() before Start().

#include <httplib.h>

#include <string>
#include <thread>

namespace harvanta::test {

class LoopbackServer {
 public:
  LoopbackServer();
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  httplib::Server& server() { return server_; }

  // Binds, starts serving and waits until the server accepts connections.
  void Start();
  void Stop();

  int port() const { return port_; }
  // "http://127.0.0.1:PORT"
  std::string origin() const;
  // origin() + path
  std::string url(const std::string& path) const { return origin() + path; }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
};

}  // namespace harvanta::test
