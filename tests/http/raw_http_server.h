#pragma once
// A bare HTTP/1.1 server on 127.0.0.1 and an ephemeral port for tests that must see a request
// exactly as it went over the wire (request line, header lines in order, body) or must answer in
// ways a regular server will not: a reply that stops half-way, no reply at all. Every connection
// is served on its own thread; several requests may come over one connection.

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace harvanta::test {

struct RawRequest {
  std::string requestLine;               // "GET /p HTTP/1.1"
  std::vector<std::string> headerLines;  // in the order received, without CR LF
  std::string body;
  int connection = 0;  // which connection it came over, counted from 1
};

struct RawReply {
  std::string bytes;    // sent as they stand
  bool hang = false;    // after sending, keep the connection open and silent until Stop()
  bool close = false;   // close the connection after sending
  bool silent = false;  // send nothing at all and keep the connection open until Stop()
};

class RawHttpServer {
 public:
  using Handler = std::function<RawReply(const RawRequest&)>;

  explicit RawHttpServer(Handler handler);
  ~RawHttpServer();
  RawHttpServer(const RawHttpServer&) = delete;
  RawHttpServer& operator=(const RawHttpServer&) = delete;

  void Start();
  void Stop();

  int port() const { return port_; }
  std::string origin() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::string url(const std::string& path) const { return origin() + path; }

  std::vector<RawRequest> Requests() const;
  int Connections() const { return connections_; }

  // A complete reply with a Content-Length; `headers` are extra lines, each ended by CR LF.
  static RawReply Reply(int status, const std::string& body, const std::string& headers = {});

 private:
  void AcceptLoop();
  void Serve(int socket, int connection);

  Handler handler_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<int> connections_{0};
  std::thread acceptor_;
  mutable std::mutex mutex_;
  std::vector<std::thread> workers_;
  std::vector<RawRequest> requests_;
};

// A port on 127.0.0.1 on which nothing listens (bound once, then released).
int UnusedLoopbackPort();

}  // namespace harvanta::test
