#pragma once
// ResumableDownloader: transfers one resource into a local file in ranged
// blocks over HTTP(S), appending block by block and continuing from the local
// file's length, with progress and completion callbacks. It waits for each
// block in steps of at most a second, checking the per-block time limit and
// the abort flag between steps.
//
// Safety beyond a plain ranged transfer: a block is appended only when its
// Content-Range starts where the file ends, has the length of the first one,
// and matches the body received, so a file is never assembled from the wrong
// pieces; an https address has its server certificate verified.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "updater/engine_types.h"

namespace harvanta {

class ResumableDownloader {
 public:
  // After every block: localPath, total length (0 while unknown), speed in
  // KiB/s, percent 0..100 (0 while the total is unknown).
  using ProgressCallback =
      std::function<void(const std::string& localPath, std::int64_t total, int speed, int percent)>;
  // Once when a Download ends: localPath, the last HTTP status (0 when no
  // answer came), the final status text (UTF-8; or the server's own status
  // text such as "Not Found"), percent of the resource held in the file.
  using CompletionCallback = std::function<void(const std::string& localPath, int httpStatus,
                                                const std::string& statusText, int percent)>;

  ResumableDownloader();
  ~ResumableDownloader();
  ResumableDownloader(const ResumableDownloader&) = delete;
  ResumableDownloader& operator=(const ResumableDownloader&) = delete;

  // Aborts a running transfer, releases the HTTP client and clears every
  // field. Called from a callback while busy, the clearing waits until the
  // running Download has returned.
  void Close();
  // False, doing nothing, when already initialised or busy, or when the HTTP
  // client cannot be created. Blocks of 10240 bytes, time limit 102400 ms.
  bool Init(ProgressCallback progress, CompletionCallback completion);
  // kilobytes 0..255 (0 counts as 4): blockSize = kilobytes × 1024 and the
  // time limit becomes ten milliseconds per byte of a block. Returns the time
  // limit in milliseconds, or 0 when not initialised or busy.
  int SetBlockSize(std::uint8_t kilobytes);
  // Sets the per-block time limit directly (after SetBlockSize, which resets
  // it). False when not initialised, busy, or milliseconds is not positive.
  bool SetTimeLimit(int milliseconds);
  // Runs at every waiting step of a transfer (a few times a second), so the
  // front end can deliver its pending events; it may call Abort.
  void SetEventPump(EventPump pump);
  // Only when initialised and not busy. An empty referer sends an empty
  // Referer header.
  void SetUrl(std::string url, std::string referer);
  bool SetLocalFile(std::filesystem::path path);
  // The transfer; true exactly when the final status text is "下载完毕".
  bool Download();
  // Clears busy, the abort flag, received and total.
  void Reset();
  // Calls the completion callback with the current state.
  void NotifyCompletion();
  // While busy: asks the transfer to stop; may be called from any thread.
  void Abort();

  bool initialised() const { return initialised_; }
  bool busy() const { return busy_; }
  const std::string& statusText() const { return statusText_; }
  int httpStatus() const { return httpStatus_; }
  std::int64_t received() const { return received_; }
  std::int64_t total() const { return total_; }
  int blockSize() const { return blockSize_; }
  int timeout() const { return timeout_; }

 private:
  struct BlockOutcome;
  enum class Wait { kAnswered, kTimedOut, kAborted };

  // Sends the request for the block at `start` and waits for its answer.
  Wait FetchBlock(std::int64_t start, BlockOutcome& outcome);
  // Ends a Download: closes the file, reports, resets. Returns the result.
  bool Finish(int fd);
  void Clear();
  int Percent() const;

  void* multi_ = nullptr;  // CURLM*
  void* easy_ = nullptr;   // CURL*
  bool initialised_ = false;
  std::string url_;
  std::string referer_;
  int timeout_ = 0;
  std::string statusText_;
  std::filesystem::path localPath_;
  std::atomic<bool> busy_{false};
  std::int64_t received_ = 0;
  ProgressCallback progressCallback_;
  CompletionCallback completionCallback_;
  std::int64_t total_ = 0;
  std::atomic<bool> abortRequested_{false};
  int blockSize_ = 0;
  int httpStatus_ = 0;
  EventPump pump_;
  bool closeRequested_ = false;
};

}  // namespace harvanta
