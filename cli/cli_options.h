#pragma once
// The command line of harvanta: what to run, where, and how the task is copied.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "crawler/task_options.h"
#include "platform/installation.h"
#include "platform/settings_file.h"

namespace harvanta {

// The environment variable that gives the password when --password does not.
inline constexpr char kPasswordVariable[] = "HARVANTA_PASSWORD";

struct CliOptions {
  enum class Command { Copy, Analyze, Continue, Update, Help };
  Command command = Command::Help;
  std::string url;                                // as typed (UTF-8)
  std::string taskFolder;                         // continue and update: the folder of the task
  std::string taskName;                           // empty: the start host
  std::string projectRoot;                        // empty: "./工程项目/" in the current folder
  std::optional<int> connections;                 // --connections N
  std::optional<std::chrono::milliseconds> wait;  // --wait SECONDS
  bool complete = false;                          // --complete
  std::vector<std::string> requisiteHosts;        // --requisite-hosts, normalised, each once
  std::optional<std::uint64_t> maxKilobytes;      // --max-size KB
  std::optional<std::string> accept;              // --accept PATTERNS, as typed (UTF-8)
  std::optional<FileFilter::Only> only;           // --only text|media|all
  std::string user;                               // --user NAME
  std::optional<std::string> password;            // --password PASS
  std::string cookiesFile;                        // --cookies FILE, absolute, readable when parsed
  bool robots = false;                            // --robots
};

// Parses argv[1..]. On bad arguments returns nothing and sets `error`, which never holds the
// value of --password.
std::optional<CliOptions> ParseCliOptions(const std::vector<std::string>& args, std::string& error);

// The options of the task: what the settings file sets ([transfer], [filters]), with what the
// command line sets replacing it, option by option. Without --password the password of --user
// comes from the environment variable kPasswordVariable, when it is set.
TaskOptions TaskOptionsFor(const CliOptions& cli, const SettingsFile& settings,
                           const EnvironmentReader& environment);
// `options` with what the command line sets on top.
TaskOptions WithCliOptions(TaskOptions options, const CliOptions& cli,
                           const EnvironmentReader& environment);

// The text of --help.
std::string CliUsage();

// "2", "0.5", "1.25" as a time (at most an hour); nothing for any other text.
std::optional<std::chrono::milliseconds> ParseSeconds(std::string_view text);

// True when a task name can name one folder below the project root.
bool IsUsableTaskName(const std::string& name);

}  // namespace harvanta
