#include "platform/installation.h"

#include <gtest/gtest.h>

#include <map>

#include "tests/support/temp_dir.h"

namespace harvanta {
namespace {

namespace fs = std::filesystem;

EnvironmentReader Environment(std::map<std::string, std::string> values) {
  return [values = std::move(values)](const char* name) -> std::optional<std::string> {
    auto it = values.find(name);
    if (it == values.end()) return std::nullopt;
    return it->second;
  };
}

TEST(Installation, AWritableProgramFolderKeepsEverythingBesideThePrograms) {
  test::TempDir folder;
  const Installation installation = DescribeInstallation(
      folder.path(), Environment({{"HOME", "/home/ada"}, {"XDG_DATA_HOME", "/data"}}));
  EXPECT_TRUE(installation.programFolderWritable);
  EXPECT_FALSE(installation.packageManaged);
  EXPECT_EQ(installation.dataFolder, folder.path());
  EXPECT_TRUE(installation.userSettingsFile.empty());
}

TEST(Installation, AFolderTheUserCannotWriteMovesProjectsAndSettingsToTheXdgFolders) {
  const auto readOnly = [](const fs::path&) { return false; };
  struct Case {
    const char* what;
    std::map<std::string, std::string> environment;
    const char* data;
    const char* settings;
  } cases[] = {
      {"defaults below HOME",
       {{"HOME", "/home/ada"}},
       "/home/ada/.local/share/Harvanta",
       "/home/ada/.config/Harvanta/harvanta.ini"},
      {"XDG folders set",
       {{"HOME", "/home/ada"}, {"XDG_DATA_HOME", "/x/data"}, {"XDG_CONFIG_HOME", "/x/config"}},
       "/x/data/Harvanta",
       "/x/config/Harvanta/harvanta.ini"},
      {"relative and empty values are ignored",
       {{"HOME", "/home/ada"}, {"XDG_DATA_HOME", "data"}, {"XDG_CONFIG_HOME", ""}},
       "/home/ada/.local/share/Harvanta",
       "/home/ada/.config/Harvanta/harvanta.ini"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Installation installation =
        DescribeInstallation("/opt/harvanta", Environment(c.environment), readOnly);
    EXPECT_FALSE(installation.programFolderWritable);
    EXPECT_EQ(installation.dataFolder, fs::path(c.data));
    EXPECT_EQ(installation.userSettingsFile, fs::path(c.settings));
  }
}

TEST(Installation, OnlyTheMarkerFileMakesACopyPackageManaged) {
  test::TempDir folder;
  const auto environment = Environment({{"HOME", "/home/ada"}});
  EXPECT_FALSE(DescribeInstallation(folder.path(), environment).packageManaged);
  // A folder of that name is not the marker.
  fs::create_directory(folder / kPackageMarkerFile);
  EXPECT_FALSE(DescribeInstallation(folder.path(), environment).packageManaged);
  fs::remove(folder / kPackageMarkerFile);
  test::WriteFile(folder / kPackageMarkerFile, "");
  EXPECT_TRUE(DescribeInstallation(folder.path(), environment).packageManaged);
}

}  // namespace
}  // namespace harvanta
