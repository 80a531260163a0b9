#pragma once
// The harvanta program run as a child process, with what it printed and how it ended.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace harvanta::test {

namespace cli_run {
namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
struct ProgramRun {
  int exitStatus = -1;
  std::string out;
  std::string err;
  Lines lines() const {
    Lines result;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) result.push_back(line);
    return result;
  }
};

inline std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<size_t>(n));
  close(fd);
  return text;
}

// Runs harvanta with `args` in folder `cwd`. `whileRunning` runs once the
// child has started, with its process id.
// `environment` ("NAME=value") is added to the child's environment.
inline ProgramRun RunHarvanta(const Lines& args, const fs::path& cwd,
                              const std::function<void(pid_t)>& whileRunning = {},
                              const Lines& environment = {}) {
  int out[2], err[2];
  if (pipe(out) != 0 || pipe(err) != 0) throw std::runtime_error("pipe");
  pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    close(out[0]), close(out[1]), close(err[0]), close(err[1]);
    if (chdir(cwd.c_str()) != 0) _exit(127);
    for (const auto& variable : environment) putenv(const_cast<char*>(variable.c_str()));
    std::vector<char*> argv{const_cast<char*>(HARVANTA_PROGRAM)};
    for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(HARVANTA_PROGRAM, argv.data());
    _exit(127);
  }
  close(out[1]);
  close(err[1]);
  ProgramRun run;
  std::thread errReader([&] { run.err = ReadAll(err[0]); });
  std::thread outReader([&] { run.out = ReadAll(out[0]); });
  if (whileRunning) whileRunning(pid);
  outReader.join();
  errReader.join();
  int status = 0;
  waitpid(pid, &status, 0);
  run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

}  // namespace cli_run

using cli_run::ProgramRun;
using cli_run::RunHarvanta;

}  // namespace harvanta::test
