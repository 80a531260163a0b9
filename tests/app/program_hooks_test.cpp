// The real hand-over to the updater: Tolvane from the program's own folder,
// without arguments and without waiting.
#include "app/program_hooks.h"

#include <gtest/gtest.h>

#include <filesystem>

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

}  // namespace
}  // namespace harvanta
