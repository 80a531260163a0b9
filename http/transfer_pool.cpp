#include "http/transfer_pool.h"

#include <algorithm>
#include <stdexcept>

namespace harvanta {
namespace {

// How long one wait for network activity lasts at most, so that the event pump and the stop
// check keep running while nothing arrives.
constexpr auto kWait = std::chrono::milliseconds(40);

}  // namespace

struct TransferPool::Slot {
  enum class Phase { Free, Waiting, Running };

  CURL* easy = nullptr;
  Phase phase = Phase::Free;
  PooledTransfer* transfer = nullptr;
  Done done;
  Clock::time_point startAt{};  // Waiting: when the next hop goes out
  Clock::time_point freeAt{};   // Free: the next transfer goes out no earlier (the pause)
  // While Running: whether a connection is there, and when anything last moved.
  bool connected = false;
  Clock::time_point lastActivity{};
  curl_off_t downloaded = 0;
  curl_off_t uploaded = 0;
};

TransferPool::TransferPool(int slots) : slots_(static_cast<size_t>(std::max(slots, 1))) {
  // Reference-counted in libcurl: every pool holds the library open.
  curl_global_init(CURL_GLOBAL_DEFAULT);
  multi_ = curl_multi_init();
  bool ok = multi_ != nullptr;
  for (Slot& slot : slots_) {
    slot.easy = curl_easy_init();
    ok = ok && slot.easy != nullptr;
  }
  if (!ok) {
    for (Slot& slot : slots_) {
      if (slot.easy) curl_easy_cleanup(slot.easy);
    }
    if (multi_) curl_multi_cleanup(multi_);
    curl_global_cleanup();
    throw std::runtime_error("libcurl cannot create a transfer");
  }
  curl_multi_setopt(multi_, CURLMOPT_MAX_HOST_CONNECTIONS, static_cast<long>(slots_.size()));
  curl_multi_setopt(multi_, CURLMOPT_PIPELINING, static_cast<long>(CURLPIPE_MULTIPLEX));
}

TransferPool::~TransferPool() {
  for (Slot& slot : slots_) {
    if (slot.phase == Slot::Phase::Running) curl_multi_remove_handle(multi_, slot.easy);
    curl_easy_cleanup(slot.easy);
  }
  curl_multi_cleanup(multi_);
  curl_global_cleanup();
}

int TransferPool::slotCount() const {
  return static_cast<int>(slots_.size());
}

int TransferPool::busy() const {
  return static_cast<int>(std::count_if(slots_.begin(), slots_.end(), [](const Slot& slot) {
    return slot.phase != Slot::Phase::Free;
  }));
}

size_t TransferPool::HeaderCallback(char* data, size_t size, size_t count, void* slotPointer) {
  auto* slot = static_cast<Slot*>(slotPointer);
  slot->lastActivity = Clock::now();
  const size_t bytes = size * count;
  return slot->transfer->OnHeader(std::string_view(data, bytes)) ? bytes : 0;
}

size_t TransferPool::BodyCallback(char* data, size_t size, size_t count, void* slotPointer) {
  auto* slot = static_cast<Slot*>(slotPointer);
  slot->lastActivity = Clock::now();
  const size_t bytes = size * count;
  return slot->transfer->OnBody(std::string_view(data, bytes)) ? bytes : 0;
}

int TransferPool::ProgressCallback(void* slotPointer, curl_off_t, curl_off_t downloaded, curl_off_t,
                                   curl_off_t uploaded) {
  auto* slot = static_cast<Slot*>(slotPointer);
  if (downloaded != slot->downloaded || uploaded != slot->uploaded) {
    slot->downloaded = downloaded;
    slot->uploaded = uploaded;
    slot->lastActivity = Clock::now();
  }
  return 0;
}

int TransferPool::ConnectedCallback(void* slotPointer, char*, char*, int, int) {
  auto* slot = static_cast<Slot*>(slotPointer);
  slot->connected = true;
  slot->lastActivity = Clock::now();
  return CURL_PREREQFUNC_OK;
}

void TransferPool::Start(PooledTransfer& transfer, Done done) {
  auto free = std::find_if(slots_.begin(), slots_.end(),
                           [](const Slot& slot) { return slot.phase == Slot::Phase::Free; });
  if (free == slots_.end()) throw std::logic_error("no free transfer slot");
  free->transfer = &transfer;
  free->done = std::move(done);
  free->phase = Slot::Phase::Waiting;
  free->startAt = std::max(Clock::now(), free->freeAt);
}

void TransferPool::Launch(Slot& slot) {
  CURL* easy = slot.easy;
  curl_easy_reset(easy);
  slot.transfer->Prepare(easy);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits_.connect.count()));
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &TransferPool::HeaderCallback);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &slot);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &TransferPool::BodyCallback);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &slot);
  curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &TransferPool::ProgressCallback);
  curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &slot);
  curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, &TransferPool::ConnectedCallback);
  curl_easy_setopt(easy, CURLOPT_PREREQDATA, &slot);
  curl_easy_setopt(easy, CURLOPT_PRIVATE, &slot);
  slot.connected = false;
  slot.downloaded = slot.uploaded = 0;
  slot.lastActivity = Clock::now();
  if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
    TransferOutcome outcome;
    outcome.code = CURLE_FAILED_INIT;
    EndHop(slot, outcome);
    return;
  }
  slot.phase = Slot::Phase::Running;
}

void TransferPool::EndHop(Slot& slot, TransferOutcome outcome) {
  const PooledTransfer::Next next = slot.transfer->Finish(outcome);
  // Nothing of this hop may point at the transfer any more.
  curl_easy_reset(slot.easy);
  if (next.again && !outcome.aborted) {
    slot.phase = Slot::Phase::Waiting;
    slot.startAt = Clock::now() + next.after;
    return;
  }
  endedInStep_ = true;
  PooledTransfer* transfer = slot.transfer;
  Done done = std::move(slot.done);
  slot.transfer = nullptr;
  slot.done = nullptr;
  slot.phase = Slot::Phase::Free;
  slot.freeAt = Clock::now() + pause_;
  if (done) done(*transfer);
}

void TransferPool::AbortAll() {
  TransferOutcome aborted;
  aborted.code = CURLE_ABORTED_BY_CALLBACK;
  aborted.aborted = true;
  for (Slot& slot : slots_) {
    if (slot.phase == Slot::Phase::Free) continue;
    // Removing an unfinished transfer closes its connection.
    if (slot.phase == Slot::Phase::Running) curl_multi_remove_handle(multi_, slot.easy);
    EndHop(slot, aborted);
  }
}

bool TransferPool::Step(bool wait) {
  if (pump_) pump_();
  if (stop_ && stop_()) {
    AbortAll();
    return false;
  }
  auto launchDue = [this] {
    const auto now = Clock::now();
    for (Slot& slot : slots_) {
      if (slot.phase == Slot::Phase::Waiting && slot.startAt <= now) Launch(slot);
    }
  };
  launchDue();
  if (busy() == 0) return false;

  endedInStep_ = false;
  int running = 0;
  curl_multi_perform(multi_, &running);
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    Slot* slot = nullptr;
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &slot);
    TransferOutcome outcome;
    outcome.code = message->data.result;
    curl_multi_remove_handle(multi_, message->easy_handle);  // a finished one keeps its connection
    if (slot) EndHop(*slot, outcome);
  }
  const auto now = Clock::now();
  for (Slot& slot : slots_) {
    if (slot.phase == Slot::Phase::Running && slot.connected &&
        now - slot.lastActivity >= limits_.idle) {
      curl_multi_remove_handle(multi_, slot.easy);
      TransferOutcome outcome;
      outcome.code = CURLE_OPERATION_TIMEDOUT;
      outcome.idle = true;
      EndHop(slot, outcome);
    }
  }
  launchDue();
  if (busy() == 0) return false;
  // A slot that came free goes back to the caller at once, to be given its next transfer.
  if (endedInStep_ || !wait) return true;

  // Wait for the network, but not past the moment a waiting slot is due.
  auto longest = kWait;
  for (const Slot& slot : slots_) {
    if (slot.phase == Slot::Phase::Waiting) {
      longest = std::min(longest, std::chrono::duration_cast<std::chrono::milliseconds>(std::max(
                                      slot.startAt - Clock::now(), Clock::duration::zero())));
    }
  }
  curl_multi_poll(multi_, nullptr, 0, static_cast<int>(longest.count()), nullptr);
  return true;
}

void TransferPool::RunUntilIdle() {
  while (Step()) {
  }
}

}  // namespace harvanta
