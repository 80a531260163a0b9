#pragma once
// The command line of harvanta: what to run and where.

#include <optional>
#include <string>
#include <vector>

namespace harvanta {

struct CliOptions {
  enum class Command { Copy, Analyze, Help };
  Command command = Command::Help;
  std::string url;          // as typed (UTF-8)
  std::string taskName;     // empty: the start host
  std::string projectRoot;  // empty: "./工程项目/" in the current folder
};

// Parses argv[1..]. On bad arguments returns nothing and sets `error`.
std::optional<CliOptions> ParseCliOptions(const std::vector<std::string>& args, std::string& error);

// The text of --help.
std::string CliUsage();

// True when a task name can name one folder below the project root.
bool IsUsableTaskName(const std::string& name);

}  // namespace harvanta
