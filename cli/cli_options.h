#pragma once
// The command line of harvanta: what to run and where.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace harvanta {

struct CliOptions {
  enum class Command { Copy, Analyze, Continue, Update, Help };
  Command command = Command::Help;
  std::string url;                                // as typed (UTF-8)
  std::string taskFolder;                         // continue and update: the folder of the task
  std::string taskName;                           // empty: the start host
  std::string projectRoot;                        // empty: "./工程项目/" in the current folder
  std::optional<int> connections;                 // --connections N
  std::optional<std::chrono::milliseconds> wait;  // --wait SECONDS
};

// Parses argv[1..]. On bad arguments returns nothing and sets `error`.
std::optional<CliOptions> ParseCliOptions(const std::vector<std::string>& args, std::string& error);

// The text of --help.
std::string CliUsage();

// "2", "0.5", "1.25" as a time (at most an hour); nothing for any other text.
std::optional<std::chrono::milliseconds> ParseSeconds(std::string_view text);

// True when a task name can name one folder below the project root.
bool IsUsableTaskName(const std::string& name);

}  // namespace harvanta
