#include "platform/disk_writer.h"

#include <utility>

namespace harvanta {
namespace {

// Waking the writing thread for every job would cost more than many of the jobs: jobs are
// handed over in batches of this many, or this many bytes, or after this long.
constexpr std::size_t kBatchJobs = 64;
constexpr std::size_t kBatchBytes = 1 << 20;
constexpr auto kBatchWait = std::chrono::milliseconds(2);

}  // namespace

DiskWriter::DiskWriter(std::size_t queuedByteLimit)
    : limit_(queuedByteLimit), thread_([this] { Work(); }) {}

DiskWriter::~DiskWriter() {
  Finish();
  {
    std::lock_guard lock(mutex_);
    ending_ = true;
  }
  workArrived_.notify_one();
  thread_.join();
}

void DiskWriter::Wake(std::unique_lock<std::mutex>&, bool now) {
  if (unwoken_ == 0) return;
  if (!now && unwoken_ < kBatchJobs && queuedBytes_ < kBatchBytes &&
      std::chrono::steady_clock::now() - firstUnwoken_ < kBatchWait)
    return;
  unwoken_ = 0;
  workArrived_.notify_one();
}

void DiskWriter::Post(Job work, Job then, std::size_t bytes) {
  ++pending_;
  std::unique_lock lock(mutex_);
  // A job larger than the limit still goes once the queue is empty.
  if (queuedBytes_ > 0 && queuedBytes_ + bytes > limit_) {
    Wake(lock, true);
    workDone_.wait(lock, [&] { return queuedBytes_ == 0 || queuedBytes_ + bytes <= limit_; });
  }
  queuedBytes_ += bytes;
  queue_.push_back({std::move(work), std::move(then), bytes});
  if (unwoken_++ == 0) firstUnwoken_ = std::chrono::steady_clock::now();
  Wake(lock, false);
}

void DiskWriter::RunThens(std::deque<Job>& thens) {
  for (Job& then : thens) {
    --pending_;
    if (then) then();
  }
}

void DiskWriter::RunFinished() {
  if (pending_ == 0) return;
  std::deque<Job> thens;
  {
    std::unique_lock lock(mutex_);
    Wake(lock, false);
    thens.swap(finished_);
  }
  RunThens(thens);
}

void DiskWriter::WaitForOne() {
  if (pending_ == 0) return;
  std::deque<Job> thens;
  {
    std::unique_lock lock(mutex_);
    Wake(lock, true);
    workDone_.wait(lock, [&] { return !finished_.empty(); });
    thens.swap(finished_);
  }
  RunThens(thens);
}

void DiskWriter::Finish() {
  // A then may post again: wait until nothing is left.
  while (pending_ > 0) WaitForOne();
}

void DiskWriter::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    workArrived_.wait(lock, [&] { return ending_ || !queue_.empty(); });
    if (queue_.empty()) return;  // ending, with nothing left
    Entry entry = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    if (entry.work) entry.work();
    entry.work = nullptr;  // what it held goes on this thread, before the caller is told
    lock.lock();
    queuedBytes_ -= entry.bytes;
    finished_.push_back(std::move(entry.then));
    workDone_.notify_all();
  }
}

void PostOrRun(DiskWriter* writer, DiskWriter::Job work, DiskWriter::Job then, std::size_t bytes) {
  if (writer != nullptr) {
    writer->Post(std::move(work), std::move(then), bytes);
    return;
  }
  if (work) work();
  if (then) then();
}

}  // namespace harvanta
