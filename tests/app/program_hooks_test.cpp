// The real hand-over to the updater: Tolvane from the program's own folder,
// without arguments and without waiting.
#include "app/program_hooks.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/app/window_fakes.h"
#include "tests/support/temp_dir.h"

namespace harvanta {
namespace {

namespace fs = std::filesystem;

TEST(DesktopHooksTest, StartsTolvaneFromTheProgramFolderWithoutArguments) {
  test::TempDir folder;
  // A stand-in updater that notes how it was started: arguments, folder and
  // the version it was started for.
  test::WriteFile(folder / "Tolvane",
                  "#!/bin/sh\nprintf '%s|%s|%s' \"$#\" \"$(pwd)\" \"$HARVANTA_OFFERED_VERSION\""
                  " > \"$(dirname \"$0\")/started\"\n");
  fs::permissions(folder / "Tolvane", fs::perms::owner_all);
  const ProgramHooks hooks = DesktopHooks(QString::fromStdString(folder.path().string()));
  hooks.startUpdater(QStringLiteral("40.18.2"));
  ASSERT_TRUE(test::WaitUntil([&] { return fs::exists(folder / "started"); }, 5000));
  ASSERT_TRUE(test::WaitUntil([&] { return !test::ReadFile(folder / "started").empty(); }, 5000));
  EXPECT_EQ(test::ReadFile(folder / "started"), "0|" + folder.path().string() + "|40.18.2");
}

long long MonotonicMicroseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

// The real program, closed through its caption bar and the close question
// answered Yes: the process is gone at once, with exit code 0.
TEST(DesktopHooksTest, ClosingTheMainWindowEndsTheProcessAtOnce) {
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const std::string program = CLOSE_PROBE;
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);

  // "closing <microseconds>" when the Yes button is clicked.
  std::string line;
  char c = 0;
  while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
  close(out[0]);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  const long long ended = MonotonicMicroseconds();
  ASSERT_EQ(line.rfind("closing ", 0), 0u) << line;
  const long long clicked = std::stoll(line.substr(8));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_LT(ended - clicked, 300000) << "microseconds from Yes to the end of the process";
}

}  // namespace
}  // namespace harvanta
