#pragma once
// File work done on a thread of its own, so that the thread that drives the transfers and reads
// the pages goes on with the next ones while the last ones are written.
//
// Jobs run one at a time, in the order they were posted. What the caller does with a job's
// result (its `then`) runs back on the caller's thread, in the same order, whenever the caller
// asks for the finished ones: the caller's own state is never touched by the writing thread.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace harvanta {

class DiskWriter {
 public:
  using Job = std::function<void()>;

  // Posting waits while more than `queuedByteLimit` bytes wait to be written.
  explicit DiskWriter(std::size_t queuedByteLimit = 8u << 20);
  // Finishes what was posted (their thens included) before the thread ends.
  ~DiskWriter();
  DiskWriter(const DiskWriter&) = delete;
  DiskWriter& operator=(const DiskWriter&) = delete;

  // Queues `work` (which writes about `bytes` bytes) for the writing thread and `then` for the
  // caller's thread once it ran. Either may be empty.
  void Post(Job work, Job then = {}, std::size_t bytes = 0);

  // Runs the thens of the jobs done so far, in order.
  void RunFinished();
  // Waits for at least one posted job to be done, then runs the finished thens. Returns at once
  // when nothing is pending.
  void WaitForOne();
  // Waits until every posted job is done and runs every then.
  void Finish();
  // True while a posted job's then has not run yet.
  bool Pending() const { return pending_ > 0; }

 private:
  struct Entry {
    Job work;
    Job then;
    std::size_t bytes = 0;
  };
  void Work();
  void RunThens(std::deque<Job>& thens);
  // Wakes the writing thread for the jobs posted since it was last woken: at once when `now`,
  // else once enough of them wait, or the first of them has waited long enough.
  void Wake(std::unique_lock<std::mutex>& lock, bool now);

  const std::size_t limit_;
  std::size_t pending_ = 0;  // posted jobs whose then has not run (caller's thread only)

  std::mutex mutex_;
  std::condition_variable workArrived_;
  std::condition_variable workDone_;
  std::deque<Entry> queue_;
  std::deque<Job> finished_;
  std::size_t queuedBytes_ = 0;
  std::size_t unwoken_ = 0;  // jobs queued since the writing thread was last woken
  std::chrono::steady_clock::time_point firstUnwoken_;
  bool ending_ = false;
  std::thread thread_;
};

// Posts to `writer`, or runs `work` then `then` at once when there is none.
void PostOrRun(DiskWriter* writer, DiskWriter::Job work, DiskWriter::Job then = {},
               std::size_t bytes = 0);

}  // namespace harvanta
