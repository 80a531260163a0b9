#pragma once
// The reachability test of an address with a time-out: can an HTTP(S)
// server be reached there and does it answer? Run on a worker thread so that
// the window stays responsive while it waits.

#include <QObject>
#include <QString>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace harvanta {

// 0 when a server at `address` (as typed: a full address or a bare host,
// http assumed) answers within `timeout`, -1 when it does not, when the
// address is not an http or https address, or when `cancelled` turns true.
int TestReachability(const std::string& address, std::chrono::milliseconds timeout,
                     const std::function<bool()>& cancelled = {});

// Runs TestReachability on a thread of its own and reports on the thread
// that owns the probe. Destroying the probe cancels a running test.
class ReachabilityProbe : public QObject {
  Q_OBJECT

 public:
  explicit ReachabilityProbe(QObject* parent = nullptr);
  ~ReachabilityProbe() override;

  // Starts a test; a test already running is cancelled first.
  void Start(const QString& address, std::chrono::milliseconds timeout);
  void Cancel();
  bool running() const { return running_; }

 signals:
  void finished(int result);

 private:
  void Join();

  std::thread worker_;
  std::shared_ptr<std::atomic<bool>> cancel_;
  bool running_ = false;
};

}  // namespace harvanta
