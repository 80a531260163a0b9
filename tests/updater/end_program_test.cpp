#include "updater/end_program.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

#include "platform/process.h"
#include "tests/support/temp_dir.h"

namespace harvanta {
namespace {

namespace fs = std::filesystem;

// A copy of a long-running system program under the given name.
fs::path InstallSleeper(const fs::path& folder, const std::string& name) {
  fs::create_directories(folder);
  fs::copy_file("/bin/sleep", folder / name);
  return folder / name;
}

// The child's end, waited for (at most a few seconds).
int WaitForEnd(pid_t pid) {
  int status = 0;
  for (int i = 0; i < 500; ++i) {
    if (waitpid(pid, &status, WNOHANG) == pid) return status;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return -1;
}

TEST(EndProgram, EndsTheProgramOfThisInstallationOnly) {
  test::TempDir dir;
  const fs::path mine = InstallSleeper(dir / "installation", "Brastell");
  const fs::path other = InstallSleeper(dir / "other-installation", "Brastell");
  const pid_t minePid = StartProgram(mine, {"30"});
  const pid_t otherPid = StartProgram(other, {"30"});
  ASSERT_GT(minePid, 0);
  ASSERT_GT(otherPid, 0);
  EXPECT_EQ(ProcessesRunning(mine), std::vector<pid_t>{minePid});

  EXPECT_TRUE(EndProgram(dir / "installation", "Brastell"));

  const int status = WaitForEnd(minePid);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  int otherStatus = 0;
  EXPECT_EQ(waitpid(otherPid, &otherStatus, WNOHANG), 0) << "the other installation's program";
  kill(otherPid, SIGKILL);
  WaitForEnd(otherPid);
}

TEST(EndProgram, DoesNothingWhenNoneRuns) {
  test::TempDir dir;
  InstallSleeper(dir.path(), "Brastell");
  EXPECT_FALSE(EndProgram(dir.path(), "Brastell"));
  EXPECT_FALSE(EndProgram(dir.path(), "Vemtaro"));
  EXPECT_FALSE(EndProgram(dir.path(), "../../bin/sleep"));
}

TEST(StartProgram, ReportsAProgramThatCannotBeStarted) {
  test::TempDir dir;
  EXPECT_EQ(StartProgram(dir / "missing"), -1);
}

}  // namespace
}  // namespace harvanta
