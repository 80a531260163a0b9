#pragma once
// A small web site on loopback: a table of request target -> status and body,
// with a record of every target requested, in order.

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/loopback_server.h"

namespace harvanta::test {

class SiteServer {
 public:
  struct Resource {
    int status = 200;
    std::string body;
    std::chrono::milliseconds delay{0};  // before the answer is sent
    std::vector<std::pair<std::string, std::string>> headers;
  };

  SiteServer() {
    server_.server().Get(
        ".*", [this](const httplib::Request& request, httplib::Response& response) {
          Resource resource;
          {
            std::lock_guard lock(mutex_);
            requested_.push_back(request.target);
            auto it = site_.find(request.target);
            resource = it == site_.end() ? Resource{404, "not found", {}, {}} : it->second;
          }
          if (onRequest) onRequest(request.target);
          std::this_thread::sleep_for(resource.delay);
          response.status = resource.status;
          for (const auto& [name, value] : resource.headers) response.set_header(name, value);
          response.set_content(resource.body, "application/octet-stream");
        });
  }

  void Add(const std::string& target, std::string body, int status = 200,
           std::chrono::milliseconds delay = {}) {
    std::lock_guard lock(mutex_);
    site_[target] = {status, std::move(body), delay, {}};
  }
  void AddRedirect(const std::string& target, const std::string& location, int status = 301) {
    std::lock_guard lock(mutex_);
    site_[target] = {status, "moved", {}, {{"Location", location}}};
  }
  void Start() { server_.Start(); }
  int port() const { return server_.port(); }

  std::vector<std::string> requested() {
    std::lock_guard lock(mutex_);
    return requested_;
  }

  // Runs on the server's thread when a request arrives, before the answer.
  std::function<void(const std::string& target)> onRequest;

 private:
  LoopbackServer server_;
  std::mutex mutex_;
  std::map<std::string, Resource> site_;
  std::vector<std::string> requested_;
};

}  // namespace harvanta::test
