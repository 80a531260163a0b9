#include "cli/cli_options.h"

namespace harvanta {

std::string CliUsage() {
  return "Usage: harvanta copy URL [--task NAME] [--root DIR]\n"
         "       harvanta analyze URL [--task NAME] [--root DIR]\n"
         "       harvanta --help\n"
         "\n"
         "Copies a web site to the local disk.\n"
         "  copy      analyse the site from URL (save every page of its host, list every\n"
         "            other file), then download every listed file\n"
         "  analyze   the analysis only\n"
         "\n"
         "Options:\n"
         "  --task NAME   task name: the folder below the project root that receives the\n"
         "                copy (default: the host of URL)\n"
         "  --root DIR    project root (default: ./工程项目/ in the current folder; when the\n"
         "                program's folder is not writable, as installed by the package:\n"
         "                $XDG_DATA_HOME/Harvanta/工程项目/)\n"
         "  --help        this text\n"
         "\n"
         "Standard output, one line each, tab-separated:\n"
         "  ROW<TAB>title<TAB>address<TAB>state   a task-list row\n"
         "  STATE<TAB>row<TAB>state               a row's new state (rows count from 0)\n"
         "  MESSAGE<TAB>text                      an information message\n"
         "  STATUS<TAB>text                       the last status line when a stage ends\n"
         "On a terminal, standard error shows one live progress line.\n"
         "Ctrl-C stops the running stage (exit status 130); bad arguments give exit status 2.\n";
}

bool IsUsableTaskName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

std::optional<CliOptions> ParseCliOptions(const std::vector<std::string>& args,
                                          std::string& error) {
  CliOptions options;
  if (args.empty()) {
    error = "no command given";
    return std::nullopt;
  }
  size_t i = 0;
  const std::string& command = args[i++];
  if (command == "--help" || command == "-h" || command == "help") return options;
  if (command == "copy") {
    options.command = CliOptions::Command::Copy;
  } else if (command == "analyze") {
    options.command = CliOptions::Command::Analyze;
  } else {
    error = "unknown command '" + command + "'";
    return std::nullopt;
  }
  bool haveUrl = false;
  while (i < args.size()) {
    const std::string& arg = args[i++];
    if (arg == "--help" || arg == "-h") {
      options.command = CliOptions::Command::Help;
      return options;
    }
    if (arg == "--task" || arg == "--root") {
      if (i >= args.size()) {
        error = "option " + arg + " needs a value";
        return std::nullopt;
      }
      (arg == "--task" ? options.taskName : options.projectRoot) = args[i++];
      if (arg == "--task" && !IsUsableTaskName(options.taskName)) {
        error = "task name '" + options.taskName + "' cannot name a folder";
        return std::nullopt;
      }
      if (arg == "--root" && options.projectRoot.empty()) {
        error = "option --root needs a folder";
        return std::nullopt;
      }
    } else if (arg.rfind("--", 0) == 0) {
      error = "unknown option '" + arg + "'";
      return std::nullopt;
    } else if (!haveUrl) {
      options.url = arg;
      haveUrl = true;
    } else {
      error = "more than one URL given";
      return std::nullopt;
    }
  }
  if (!haveUrl || options.url.empty()) {
    error = "no URL given";
    return std::nullopt;
  }
  return options;
}

}  // namespace harvanta
