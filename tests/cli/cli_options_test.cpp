// The command line of harvanta as parsed, and the task options it gives with the settings file.
#include "cli/cli_options.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/code_page.h"
#include "tests/support/temp_dir.h"

namespace harvanta {
namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

// The task options in one line, so that a table can state them whole.
std::string Describe(const TaskOptions& o) {
  std::string hosts;
  for (const std::string& host : o.requisiteHosts) hosts += (hosts.empty() ? "" : ",") + host;
  const char* only = o.filter.only == FileFilter::Only::Text    ? "text"
                     : o.filter.only == FileFilter::Only::Media ? "media"
                                                                : "all";
  std::string accept;
  for (const std::string& pattern : o.filter.patterns)
    accept += (accept.empty() ? "" : "|") + pattern;
  return "complete=" + std::to_string(o.complete) + " hosts=" + hosts +
         " max=" + std::to_string(o.filter.maxKilobytes) + " accept=" + accept + " only=" + only +
         " user=" + o.login.user + " password=" + o.login.password + " cookies=" + o.cookiesFile +
         " robots=" + std::to_string(o.robots) + " connections=" + std::to_string(o.connections) +
         " wait=" + std::to_string(o.wait.count());
}

Args Copy(Args rest) {
  rest.insert(rest.begin(), {"copy", "http://a.example/"});
  return rest;
}

class CliOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override { test::WriteFile(cookies, "# Netscape HTTP Cookie File\n"); }
  test::TempDir dir;
  const fs::path cookies = dir / "cookies.txt";
};

TEST_F(CliOptionsTest, TheOptionsOfACopyAreParsed) {
  const std::string relative = fs::relative(cookies, fs::current_path()).string();
  const struct {
    Args args;
    std::string expected;  // as TaskOptionsFor gives it with no settings and no environment
  } cases[] = {
      {Copy({}),
       "complete=0 hosts= max=0 accept= only=all user= password= cookies= robots=0 "
       "connections=4 wait=0"},
      {Copy({"--complete"}),
       "complete=1 hosts= max=0 accept= only=all user= password= cookies= robots=0 "
       "connections=4 wait=0"},
      {Copy({"--complete", "--requisite-hosts", "CDN.example.com, static.example.com:8080"}),
       "complete=1 hosts=cdn.example.com,static.example.com:8080 max=0 accept= only=all user= "
       "password= cookies= robots=0 connections=4 wait=0"},
      {Copy({"--requisite-hosts=b.example", "--complete", "--requisite-hosts",
             "a.example b.example"}),
       "complete=1 hosts=b.example,a.example max=0 accept= only=all user= password= cookies= "
       "robots=0 connections=4 wait=0"},
      {Copy({"--max-size", "500"}),
       "complete=0 hosts= max=500 accept= only=all user= password= cookies= robots=0 "
       "connections=4 wait=0"},
      {Copy({"--accept", " *.jpg ;*.png"}),
       "complete=0 hosts= max=0 accept=*.jpg|*.png only=all user= password= cookies= robots=0 "
       "connections=4 wait=0"},
      {Copy({"--accept", "*.tar.gz;图*.png"}),
       "complete=0 hosts= max=0 accept=*.tar.gz|" + Utf8ToGbk("图*.png") +
           " only=all user= password= cookies= robots=0 connections=4 wait=0"},
      {Copy({"--only", "text"}),
       "complete=0 hosts= max=0 accept= only=text user= password= cookies= robots=0 "
       "connections=4 wait=0"},
      {Copy({"--only=media"}),
       "complete=0 hosts= max=0 accept= only=media user= password= cookies= robots=0 "
       "connections=4 wait=0"},
      {Copy({"--user", "bob", "--password", "p w=é:x"}),
       "complete=0 hosts= max=0 accept= only=all user=bob password=p w=é:x cookies= robots=0 "
       "connections=4 wait=0"},
      {Copy({"--user=bob", "--password="}),
       "complete=0 hosts= max=0 accept= only=all user=bob password= cookies= robots=0 "
       "connections=4 wait=0"},
      {Copy({"--cookies", cookies.string()}),
       "complete=0 hosts= max=0 accept= only=all user= password= cookies=" + cookies.string() +
           " robots=0 connections=4 wait=0"},
      {Copy({"--cookies=" + relative}),
       "complete=0 hosts= max=0 accept= only=all user= password= cookies=" + cookies.string() +
           " robots=0 connections=4 wait=0"},
      {Copy({"--robots"}),
       "complete=0 hosts= max=0 accept= only=all user= password= cookies= robots=1 "
       "connections=4 wait=0"},
      {{"analyze", "--robots", "--only", "all", "--connections=2", "--wait=0.5", "--complete",
        "http://a.example/", "--max-size=0", "--task=t"},
       "complete=1 hosts= max=0 accept= only=all user= password= cookies= robots=1 "
       "connections=2 wait=500"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    std::string error;
    const std::optional<CliOptions> options = ParseCliOptions(c.args, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->url, "http://a.example/");
    EXPECT_EQ(Describe(TaskOptionsFor(*options, SettingsFile::Parse(""), {})), c.expected);
  }
  std::string error;
  const auto analyze =
      ParseCliOptions({"analyze", "--task=t", "http://a.example/", "--root=out"}, error);
  ASSERT_TRUE(analyze) << error;
  EXPECT_EQ(analyze->command, CliOptions::Command::Analyze);
  EXPECT_EQ(analyze->taskName, "t");
  EXPECT_EQ(analyze->projectRoot, "out");
}

TEST_F(CliOptionsTest, BadOptionsAreRefusedWithAMessageThatNeverShowsThePassword) {
  const struct {
    Args args;
    std::string error;
  } cases[] = {
      {Copy({"--requisite-hosts", "cdn.example.com"}), "--requisite-hosts needs --complete"},
      {Copy({"--complete", "--requisite-hosts", "cdn.example.com, http://x.example/"}),
       "--requisite-hosts takes hosts such as cdn.example.com or static.example.com:8080, not "
       "'http://x.example/'"},
      {Copy({"--complete", "--requisite-hosts", " , "}),
       "--requisite-hosts needs at least one host"},
      {Copy({"--max-size", "-1"}),
       "--max-size takes a whole number of KB from 0 to 4294967295, not '-1'"},
      {Copy({"--max-size", "1.5"}),
       "--max-size takes a whole number of KB from 0 to 4294967295, not '1.5'"},
      {Copy({"--max-size"}), "option --max-size needs a value"},
      {Copy({"--only", "pictures"}), "--only takes text, media or all, not 'pictures'"},
      {Copy({"--only", "TEXT"}), "--only takes text, media or all, not 'TEXT'"},
      {Copy({"--accept"}), "option --accept needs a value"},
      {Copy({"--complete=yes"}), "option --complete takes no value"},
      {Copy({"--robots=1"}), "option --robots takes no value"},
      {Copy({"--user", ""}), "--user takes a user name without ':'"},
      {Copy({"--user", "a:b"}), "--user takes a user name without ':'"},
      {Copy({"--password", "pw"}), "--password needs --user"},
      {Copy({"--cookies", (dir / "missing.txt").string()}),
       "--cookies: cannot read the file '" + (dir / "missing.txt").string() + "'"},
      {Copy({"--cookies", dir.path().string()}),
       "--cookies: cannot read the file '" + dir.path().string() + "'"},
      {Copy({"--cookies="}), "--cookies: cannot read the file ''"},
      // A value taken for another option by mistake is not shown when it holds the password.
      {Copy({"--user", "u", "--password", "Hunter2x", "--wait", "Hunter2x"}),
       "--wait takes seconds (such as 0.5, at most 3600), not [hidden]"},
      {Copy({"--user", "u", "--password=Hunter2x", "--connections", "xHunter2x"}),
       "--connections takes a number from 1 to 16, not [hidden]"},
      {Copy({"--wait", "--password=Hunter2x"}), "option --wait needs a value"},
      {Copy({"--user", "--password", "Hunter2x"}), "option --user needs a value"},
      {Copy({"--password=Hunter2x"}), "--password needs --user"},
      {Copy({"--user", "u", "--password", "--Hunter2x"}), "option --password needs a value"},
      {Copy({"--password", "--Hunter2x=1"}), "option --password needs a value"},
      {Copy({"--user=u", "--password=--Hunter2x", "--Hunter2x"}), "unknown option [hidden]"},
      {{"copy", "--user", "u", "--password", "Hunter2x"}, "no URL given"},
      {{"update", "dir", "--password", "Hunter2x"}, "--password needs --user"},
      {{"continue"}, "no task folder given"},
      {{"continue", "dir", "--task", "t"}, "--task and --root are taken from the task folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    std::string error;
    EXPECT_FALSE(ParseCliOptions(c.args, error));
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(error.find("Hunter2x"), std::string::npos);
  }
}

// The settings file's [transfer] and [filters] first; each option given replaces its own.
TEST_F(CliOptionsTest, OptionsReplaceWhatTheSettingsFileSetsOneByOne) {
  const std::string settings =
      "[transfer]\nconnections = 2\nwait = 0.5\n"
      "[filters]\nmax_size_kb = 100\naccept = *.gif; *.png\nonly = media\n";
  using Environment = std::map<std::string, std::string>;
  const struct {
    std::string settings;
    std::string userSettings;
    Args args;
    Environment environment;
    std::string expected;
  } cases[] = {
      {"",
       "",
       Copy({}),
       {},
       "complete=0 hosts= max=0 accept= only=all user= password= cookies= robots=0 "
       "connections=4 wait=0"},
      {settings,
       "",
       Copy({}),
       {},
       "complete=0 hosts= max=100 accept=*.gif|*.png only=media user= password= cookies= "
       "robots=0 connections=2 wait=500"},
      {settings,
       "[filters]\naccept =\n",
       Copy({}),
       {},
       "complete=0 hosts= max=100 accept= only=media user= password= cookies= robots=0 "
       "connections=2 wait=500"},
      {settings,
       "",
       Copy({"--max-size", "0", "--only", "all"}),
       {},
       "complete=0 hosts= max=0 accept=*.gif|*.png only=all user= password= cookies= robots=0 "
       "connections=2 wait=500"},
      {settings,
       "",
       Copy({"--accept", ""}),
       {},
       "complete=0 hosts= max=100 accept= only=media user= password= cookies= robots=0 "
       "connections=2 wait=500"},
      {settings,
       "",
       Copy({"--accept", "*.zip", "--connections", "6", "--wait", "0"}),
       {},
       "complete=0 hosts= max=100 accept=*.zip only=media user= password= cookies= robots=0 "
       "connections=6 wait=0"},
      // The password: --password first, then the environment, and only for a user.
      {"",
       "",
       Copy({"--user", "bob"}),
       {{"HARVANTA_PASSWORD", "from env"}},
       "complete=0 hosts= max=0 accept= only=all user=bob password=from env cookies= robots=0 "
       "connections=4 wait=0"},
      {"",
       "",
       Copy({"--user", "bob", "--password", "given"}),
       {{"HARVANTA_PASSWORD", "env"}},
       "complete=0 hosts= max=0 accept= only=all user=bob password=given cookies= robots=0 "
       "connections=4 wait=0"},
      {"",
       "",
       Copy({"--user", "bob"}),
       {},
       "complete=0 hosts= max=0 accept= only=all user=bob password= cookies= robots=0 "
       "connections=4 wait=0"},
      {"",
       "",
       Copy({}),
       {{"HARVANTA_PASSWORD", "from env"}},
       "complete=0 hosts= max=0 accept= only=all user= password= cookies= robots=0 "
       "connections=4 wait=0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args) + " with " + c.settings);
    std::string error;
    const std::optional<CliOptions> options = ParseCliOptions(c.args, error);
    ASSERT_TRUE(options) << error;
    const Environment environment = c.environment;
    const EnvironmentReader reader = [environment](const char* name) -> std::optional<std::string> {
      auto it = environment.find(name);
      if (it == environment.end()) return std::nullopt;
      return it->second;
    };
    EXPECT_EQ(
        Describe(TaskOptionsFor(*options, SettingsFile::Parse(c.settings, c.userSettings), reader)),
        c.expected);
  }
}

}  // namespace
}  // namespace harvanta
