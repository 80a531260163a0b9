#pragma once
// Up to N libcurl transfers at once on one multi handle, driven step by step so that the front
// end's event pump and a stop check run while they wait, and a transfer that receives nothing
// for too long is ended. Connections are kept between transfers and reused by the next transfer
// to the same host; at most N connections go to one host.

#include <curl/curl.h>

#include <chrono>
#include <functional>
#include <string_view>
#include <vector>

#include "textutil/event_pump.h"

namespace harvanta {

struct TransferLimits {
  // Time allowed for name resolution and connecting.
  std::chrono::milliseconds connect{60000};
  // Once connected: time without any byte sent or received after which the transfer ends.
  std::chrono::milliseconds idle{30000};
};

// How one transfer of a hop ended.
struct TransferOutcome {
  CURLcode code = CURLE_OK;  // libcurl's result of the transfer
  bool aborted = false;      // the stop check (or AbortAll) ended it
  bool idle = false;         // nothing moved for the idle limit
};

// One piece of work for the pool: one or more hops (a request and its redirects), each a
// libcurl transfer on the slot's easy handle.
class PooledTransfer {
 public:
  virtual ~PooledTransfer() = default;
  // Sets the options of the next hop on a handle that has every option at libcurl's default;
  // the pool sets the callbacks, which lead to OnHeader and OnBody.
  virtual void Prepare(CURL* easy) = 0;
  // Each header line (status lines included, CR LF kept); false ends the hop with an error.
  virtual bool OnHeader(std::string_view line) = 0;
  // Each piece of the body; false ends the hop with an error.
  virtual bool OnBody(std::string_view piece) = 0;

  struct Next {
    bool again = false;                  // another hop follows
    std::chrono::milliseconds after{0};  // ... after this pause
  };
  // The hop has ended: says whether another follows.
  virtual Next Finish(const TransferOutcome& outcome) = 0;
};

// A transfer of one hop whose options and sinks are given as functions.
class OneTransfer : public PooledTransfer {
 public:
  using Sink = std::function<bool(std::string_view)>;
  OneTransfer(std::function<void(CURL*)> prepare, Sink onHeader, Sink onBody)
      : prepare_(std::move(prepare)), onHeader_(std::move(onHeader)), onBody_(std::move(onBody)) {}
  void Prepare(CURL* easy) override { prepare_(easy); }
  bool OnHeader(std::string_view line) override { return !onHeader_ || onHeader_(line); }
  bool OnBody(std::string_view piece) override { return !onBody_ || onBody_(piece); }
  Next Finish(const TransferOutcome& outcome) override {
    outcome_ = outcome;
    return {};
  }
  const TransferOutcome& outcome() const { return outcome_; }

 private:
  std::function<void(CURL*)> prepare_;
  Sink onHeader_;
  Sink onBody_;
  TransferOutcome outcome_;
};

class TransferPool {
 public:
  using Clock = std::chrono::steady_clock;
  // Called once a transfer has ended for good; the pool no longer touches it afterwards.
  using Done = std::function<void(PooledTransfer&)>;

  explicit TransferPool(int slots = 1);
  ~TransferPool();
  TransferPool(const TransferPool&) = delete;
  TransferPool& operator=(const TransferPool&) = delete;

  int slotCount() const;
  // Slots with a transfer, running or waiting to start.
  int busy() const;
  bool HasFreeSlot() const { return busy() < slotCount(); }

  void SetLimits(const TransferLimits& limits) { limits_ = limits; }
  const TransferLimits& limits() const { return limits_; }
  // Pause on a slot between the end of one transfer and the start of the next.
  void SetPause(std::chrono::milliseconds pause) { pause_ = pause; }
  // Called before every step and while waiting for the network.
  void SetEventPump(EventPump pump) { pump_ = std::move(pump); }
  // Asked before every step; true ends every running transfer at once.
  void SetStopCheck(std::function<bool()> stop) { stop_ = std::move(stop); }

  // Starts `transfer` on a free slot (HasFreeSlot() must hold); the caller keeps it alive until
  // `done` has been called.
  void Start(PooledTransfer& transfer, Done done);

  // One round: the event pump, the stop check, the network work that is ready, the transfers
  // that ended, and (unless one ended, or `wait` is false) a wait of at most 40 ms for more.
  // False when no slot is busy. Without the wait, it sends the requests of transfers just
  // started at once.
  bool Step(bool wait = true);
  // Steps until no slot is busy.
  void RunUntilIdle();
  // Ends every transfer at once (their outcome says aborted).
  void AbortAll();

 private:
  struct Slot;
  static size_t HeaderCallback(char* data, size_t size, size_t count, void* slot);
  static size_t BodyCallback(char* data, size_t size, size_t count, void* slot);
  static int ProgressCallback(void* slot, curl_off_t, curl_off_t downloaded, curl_off_t,
                              curl_off_t uploaded);
  static int ConnectedCallback(void* slot, char*, char*, int, int);

  void Launch(Slot& slot);
  void EndHop(Slot& slot, TransferOutcome outcome);

  CURLM* multi_ = nullptr;
  std::vector<Slot> slots_;
  TransferLimits limits_;
  std::chrono::milliseconds pause_{0};
  EventPump pump_;
  std::function<bool()> stop_;
  bool endedInStep_ = false;  // a transfer ended during the running Step
};

}  // namespace harvanta
