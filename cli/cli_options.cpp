#include "cli/cli_options.h"

#include <algorithm>
#include <charconv>

#include "crawler/task_options.h"

namespace harvanta {

std::string CliUsage() {
  return "Usage: harvanta copy URL [--task NAME] [--root DIR] [--connections N] [--wait SECONDS]\n"
         "       harvanta analyze URL [--task NAME] [--root DIR] [--connections N]\n"
         "       harvanta continue TASKDIR [--connections N] [--wait SECONDS]\n"
         "       harvanta update TASKDIR [--connections N] [--wait SECONDS]\n"
         "       harvanta --help\n"
         "\n"
         "Copies a web site to the local disk.\n"
         "  copy      analyse the site from URL (save every page of its host, list every\n"
         "            other file), then download every listed file\n"
         "  analyze   the analysis only\n"
         "  continue  go on with a task that was stopped or cut: files already in place are\n"
         "            kept, a file cut half-way is fetched on from where it ended\n"
         "  update    bring a task's copy up to date: everything is asked for only if it\n"
         "            changed, a copy is replaced only by a file that arrived whole, new\n"
         "            files are added; the counts are told at the end\n"
         "\n"
         "Options:\n"
         "  --task NAME   task name: the folder below the project root that receives the\n"
         "                copy (default: the host of URL)\n"
         "  --root DIR    project root (default: ./工程项目/ in the current folder; when the\n"
         "                program's folder is not writable, as installed by the package:\n"
         "                $XDG_DATA_HOME/Harvanta/工程项目/)\n"
         "  --connections N\n"
         "                transfers at once and connections to the host at most, 1 to 16\n"
         "                (default: [transfer] connections= of harvanta.ini, else 4)\n"
         "  --wait SECONDS\n"
         "                pause between requests on each connection, such as 0.5; also\n"
         "                stops pages being fetched ahead (default: [transfer] wait=, else 0)\n"
         "  --help        this text\n"
         "\n"
         "Standard output, one line each, tab-separated:\n"
         "  ROW<TAB>title<TAB>address<TAB>state   a task-list row\n"
         "  STATE<TAB>row<TAB>state               a row's new state (rows count from 0)\n"
         "  MESSAGE<TAB>text                      an information message\n"
         "  STATUS<TAB>text                       the last status line when a stage ends\n"
         "A tab, line feed, carriage return or backslash inside a field is written as\n"
         "\\t, \\n, \\r or \\\\. On a terminal, standard error shows one live progress line.\n"
         "Ctrl-C stops the running stage.\n"
         "\n"
         "Exit status:\n"
         "  0    every page and file was fetched and written\n"
         "  1    some page or file could not be fetched or written (see the messages)\n"
         "  2    bad command line\n"
         "  4    the start address could not be opened\n"
         "  130  stopped by Ctrl-C\n";
}

std::optional<std::chrono::milliseconds> ParseSeconds(std::string_view text) {
  // Digits, optionally a "." and up to three more digits: no exponents, signs or blanks.
  const size_t dot = text.find('.');
  const std::string_view whole = text.substr(0, dot);
  const std::string_view part =
      dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
  auto digits = [](std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (whole.empty() || whole.size() > 4 || !digits(whole) || part.size() > 3 || !digits(part) ||
      (dot != std::string_view::npos && part.empty()))
    return std::nullopt;
  long long ms = std::stoll(std::string(whole)) * 1000;
  if (!part.empty()) ms += std::stoll(std::string(part) + std::string(3 - part.size(), '0'));
  if (ms > 3600 * 1000) return std::nullopt;
  return std::chrono::milliseconds(ms);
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
  } else if (command == "continue") {
    options.command = CliOptions::Command::Continue;
  } else if (command == "update") {
    options.command = CliOptions::Command::Update;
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
    if (arg == "--connections" || arg == "--wait") {
      if (i >= args.size()) {
        error = "option " + arg + " needs a value";
        return std::nullopt;
      }
      const std::string& value = args[i++];
      if (arg == "--connections") {
        int count = 0;
        auto [end, problem] = std::from_chars(value.data(), value.data() + value.size(), count);
        if (problem != std::errc() || end != value.data() + value.size() || count < 1 ||
            count > TaskOptions::kMostConnections) {
          error = "--connections takes a number from 1 to 16, not '" + value + "'";
          return std::nullopt;
        }
        options.connections = count;
      } else {
        auto wait = ParseSeconds(value);
        if (!wait) {
          error = "--wait takes seconds (such as 0.5, at most 3600), not '" + value + "'";
          return std::nullopt;
        }
        options.wait = *wait;
      }
      continue;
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
  const bool again = options.command == CliOptions::Command::Continue ||
                     options.command == CliOptions::Command::Update;
  if (again) {
    if (!haveUrl || options.url.empty()) {
      error = "no task folder given";
      return std::nullopt;
    }
    if (!options.taskName.empty() || !options.projectRoot.empty()) {
      error = "--task and --root are taken from the task folder";
      return std::nullopt;
    }
    options.taskFolder = std::move(options.url);
    options.url.clear();
    return options;
  }
  if (!haveUrl || options.url.empty()) {
    error = "no URL given";
    return std::nullopt;
  }
  return options;
}

}  // namespace harvanta
