#include "platform/process.h"

#include <dirent.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string_view>
#include <thread>

extern char** environ;

namespace harvanta {

namespace fs = std::filesystem;

namespace {

// The target of /proc/PID/exe, or empty when it cannot be read (a process of
// another user, a zombie, a process that has just ended).
std::string ExecutableOf(pid_t pid) {
  std::string link = "/proc/" + std::to_string(pid) + "/exe";
  std::string target(4096, '\0');
  ssize_t n = readlink(link.c_str(), target.data(), target.size());
  if (n <= 0 || static_cast<size_t>(n) >= target.size()) return {};
  target.resize(static_cast<size_t>(n));
  return target;
}

bool IsSameExecutable(std::string_view running, std::string_view wanted) {
  // The kernel marks a file that was replaced or deleted since the start.
  constexpr std::string_view kDeleted = " (deleted)";
  if (running == wanted) return true;
  return running.size() == wanted.size() + kDeleted.size() && running.starts_with(wanted) &&
         running.ends_with(kDeleted);
}

}  // namespace

pid_t StartProgram(const fs::path& program, const std::vector<std::string>& arguments) {
  std::vector<std::string> args;
  args.push_back(program.string());
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  pid_t pid = -1;
  int rc = posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
  return rc == 0 ? pid : -1;
}

std::vector<pid_t> ProcessesRunning(const fs::path& program) {
  std::error_code ec;
  fs::path resolved = fs::weakly_canonical(fs::absolute(program, ec), ec);
  if (ec) return {};
  const std::string wanted = resolved.string();

  std::vector<pid_t> found;
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return found;
  const pid_t self = getpid();
  while (dirent* entry = readdir(proc)) {
    std::string_view name = entry->d_name;
    if (name.empty() || !std::isdigit(static_cast<unsigned char>(name.front()))) continue;
    char* end = nullptr;
    long pid = std::strtol(entry->d_name, &end, 10);
    if (*end != '\0' || pid <= 0 || pid == self) continue;
    if (IsSameExecutable(ExecutableOf(static_cast<pid_t>(pid)), wanted)) {
      found.push_back(static_cast<pid_t>(pid));
    }
  }
  closedir(proc);
  return found;
}

bool EndProcess(pid_t pid, int waitMs) {
  if (pid <= 0) return false;
  if (kill(pid, SIGKILL) != 0) return errno == ESRCH;
  // A killed process lingers until its resources are freed; once its
  // executable link is gone it holds no file any more (a zombie holds none).
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  while (!ExecutableOf(pid).empty()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace harvanta
