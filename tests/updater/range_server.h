#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for the updater's transfer tests. It
// answers ranged GET requests as an update server does (206 with
// Content-Range, 416 past the end, 404 for a missing file) and can misbehave
// on request, which a ready-made server would not let a test do: answer 200
// to a range, start its Content-Range at the wrong byte, change the total,
// leave Content-Range out, stall, or drop the connection in the middle of a
// body. Every request is recorded with its headers in the order they came.

#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace harvanta::test {

class RangeServer {
 public:
  enum class Misbehaviour {
    kNone,
    kIgnoreRange,     // 200 with the whole body
    kWrongStart,      // Content-Range (and body) one byte after the asked start
    kChangeTotal,     // Content-Range whose total is one more than the real one
    kNoContentRange,  // 206 without Content-Range
    kStall,           // reads the request and never answers
    kDropConnection,  // promises the block, sends half of it, closes
  };

  struct Request {
    std::string method;
    std::string target;
    std::vector<std::pair<std::string, std::string>> headers;
    // The first header of that name (ASCII case ignored); empty when none.
    std::string Header(const std::string& name) const;
  };

  RangeServer();
  ~RangeServer();
  RangeServer(const RangeServer&) = delete;
  RangeServer& operator=(const RangeServer&) = delete;

  // Serves `bytes` at `path` ("/file.zip").
  void SetFile(const std::string& path, std::string bytes);
  // Serves the files of `folder` (a path's percent escapes are decoded).
  void ServeFolder(std::filesystem::path folder);
  // Requests number `first` (counted from 1 over the server's life) to
  // `first` + `count` - 1 misbehave; count -1: every one from `first` on.
  void Misbehave(Misbehaviour how, int first = 1, int count = -1);

  void Start();
  void Stop();
  std::string url(const std::string& path) const;
  std::vector<Request> requests() const;

 private:
  void Listen();
  void Serve(int fd);
  bool Answer(int fd, const Request& request, int number);
  bool FindFile(const std::string& target, std::string& bytes);
  Misbehaviour MisbehaviourFor(int number);
  // Waits until the client closes or the server stops.
  void Linger(int fd);

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::vector<std::thread> connections_;
  mutable std::mutex mutex_;
  std::map<std::string, std::string> files_;
  std::filesystem::path folder_;
  std::vector<Request> requests_;
  Misbehaviour misbehaviour_ = Misbehaviour::kNone;
  int misbehaveFirst_ = 0;
  int misbehaveCount_ = 0;
};

}  // namespace harvanta::test
