#include "cli/cli_options.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>

#include "crawler/task_settings.h"
#include "platform/code_page.h"
#include "textutil/option_values.h"

namespace harvanta {

std::string CliUsage() {
  return "Usage: harvanta copy URL [OPTION]...\n"
         "       harvanta analyze URL [OPTION]...\n"
         "       harvanta continue TASKDIR [OPTION]...\n"
         "       harvanta update TASKDIR [OPTION]...\n"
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
         "Options (an option's value may also follow it as --option=VALUE):\n"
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
         "  --complete    a copy that opens offline from disk: links in every quoting form,\n"
         "                srcset, <base href>, meta refresh and style sheets (url() and\n"
         "                @import) are followed, style sheets are crawled like pages, and\n"
         "                the links of every saved page are rewritten to the copy\n"
         "  --requisite-hosts HOST[:PORT],...\n"
         "                with --complete: also fetch the images, style sheets, scripts and\n"
         "                fonts the pages use from these hosts (such as cdn.example.com),\n"
         "                each below a folder named after the host; never their pages\n"
         "  --robots      fetch the start host's robots.txt and keep to it\n"
         "  --help        this text\n"
         "\n"
         "Which files are kept (default: [filters] of harvanta.ini; each option replaces\n"
         "its own setting). A file left out by its kind or name is neither listed nor\n"
         "requested; a file over the size limit is dropped as soon as its size shows:\n"
         "  --max-size KB files larger than KB kilobytes are not kept; 0: no limit\n"
         "  --accept PATTERNS\n"
         "                only files whose name matches one of these, such as\n"
         "                '*.jpg;*.png' (* and ? as wildcards, any letter case); '': any\n"
         "  --only text|media|all\n"
         "                text: style sheets, scripts, text and data files; media: images,\n"
         "                sound, video and Flash; all: every file\n"
         "\n"
         "Sites behind a login:\n"
         "  --user NAME   user name for HTTP Basic or Digest authentication, sent to the\n"
         "                start host only\n"
         "  --password PASS\n"
         "                its password; without this option it is read from the\n"
         "                environment variable HARVANTA_PASSWORD, which keeps it out of the\n"
         "                process list. The password is never printed or written to disk\n"
         "  --cookies FILE\n"
         "                load the cookies of FILE, a cookies.txt as browsers export it,\n"
         "                before the analysis (for sites whose login is a form)\n"
         "\n"
         "Standard output, one line each, tab-separated:\n"
         "  ROW<TAB>title<TAB>address<TAB>state   a task-list row\n"
         "  STATE<TAB>row<TAB>state               a row's new state (rows count from 0)\n"
         "  MESSAGE<TAB>text                      an information message\n"
         "  STATUS<TAB>text                       the last status line when a stage ends\n"
         "Rows come in the task list's order, each once its state is final, so the output\n"
         "is the same for any --connections; a file whose download failed prints as\n"
         "downloaded, then a STATE line with its failure.\n"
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

namespace {

bool IsFlag(const std::string& name) {
  return name == "--complete" || name == "--robots";
}

bool TakesValue(const std::string& name) {
  for (const char* option :
       {"--task", "--root", "--connections", "--wait", "--requisite-hosts", "--max-size",
        "--accept", "--only", "--user", "--password", "--cookies"}) {
    if (name == option) return true;
  }
  return false;
}

// The values given to --password anywhere on the command line.
std::vector<std::string> PasswordsIn(const std::vector<std::string>& args) {
  std::vector<std::string> passwords;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--password" && i + 1 < args.size()) passwords.push_back(args[i + 1]);
    if (args[i].rfind("--password=", 0) == 0) passwords.push_back(args[i].substr(11));
  }
  return passwords;
}

// A value as an error message names it: quoted, or "[hidden]" when it holds a password (a value
// taken for another option by mistake), which is never shown.
std::string Shown(const std::string& value, const std::vector<std::string>& passwords) {
  for (const std::string& password : passwords) {
    if (!password.empty() && value.find(password) != std::string::npos) return "[hidden]";
  }
  return "'" + value + "'";
}

// Takes the value of option `name` into `options`; false with `error` set when it is not
// usable.
bool TakeValue(const std::string& name, const std::string& value,
               const std::vector<std::string>& passwords, CliOptions& options, std::string& error) {
  if (name == "--connections") {
    int count = 0;
    auto [end, problem] = std::from_chars(value.data(), value.data() + value.size(), count);
    if (problem != std::errc() || end != value.data() + value.size() || count < 1 ||
        count > TaskOptions::kMostConnections) {
      error = "--connections takes a number from 1 to 16, not " + Shown(value, passwords);
      return false;
    }
    options.connections = count;
  } else if (name == "--wait") {
    auto wait = ParseSeconds(value);
    if (!wait) {
      error = "--wait takes seconds (such as 0.5, at most 3600), not " + Shown(value, passwords);
      return false;
    }
    options.wait = *wait;
  } else if (name == "--task") {
    options.taskName = value;
    if (!IsUsableTaskName(options.taskName)) {
      error = "task name " + Shown(value, passwords) + " cannot name a folder";
      return false;
    }
  } else if (name == "--root") {
    options.projectRoot = value;
    if (options.projectRoot.empty()) {
      error = "option --root needs a folder";
      return false;
    }
  } else if (name == "--requisite-hosts") {
    const HostList list = ParseHostList(value);
    if (!list.bad.empty()) {
      error =
          "--requisite-hosts takes hosts such as cdn.example.com or "
          "static.example.com:8080, not " +
          Shown(list.bad, passwords);
      return false;
    }
    if (list.hosts.empty()) {
      error = "--requisite-hosts needs at least one host";
      return false;
    }
    for (const std::string& host : list.hosts) {
      if (std::find(options.requisiteHosts.begin(), options.requisiteHosts.end(), host) ==
          options.requisiteHosts.end())
        options.requisiteHosts.push_back(host);
    }
  } else if (name == "--max-size") {
    options.maxKilobytes = ParseKilobytes(value);
    if (!options.maxKilobytes) {
      error = "--max-size takes a whole number of KB from 0 to " + std::to_string(kMostKilobytes) +
              ", not " + Shown(value, passwords);
      return false;
    }
  } else if (name == "--accept") {
    options.accept = value;
  } else if (name == "--only") {
    options.only = OnlyNamed(value);
    if (!options.only) {
      error = "--only takes text, media or all, not " + Shown(value, passwords);
      return false;
    }
  } else if (name == "--user") {
    // HTTP Basic joins the name and the password with ':'.
    if (value.empty() || value.find(':') != std::string::npos) {
      error = "--user takes a user name without ':'";
      return false;
    }
    options.user = value;
  } else if (name == "--password") {
    options.password = value;
  } else if (name == "--cookies") {
    namespace fs = std::filesystem;
    std::error_code problem;
    const fs::path file = value.empty() ? fs::path() : fs::absolute(value, problem);
    if (value.empty() || problem || !fs::is_regular_file(file, problem) ||
        !std::ifstream(file, std::ios::binary)) {
      error = "--cookies: cannot read the file " + Shown(value, passwords);
      return false;
    }
    options.cookiesFile = file.lexically_normal().string();
  }
  return true;
}

}  // namespace

std::optional<CliOptions> ParseCliOptions(const std::vector<std::string>& args,
                                          std::string& error) {
  CliOptions options;
  if (args.empty()) {
    error = "no command given";
    return std::nullopt;
  }
  const std::vector<std::string> passwords = PasswordsIn(args);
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
    error = "unknown command " + Shown(command, passwords);
    return std::nullopt;
  }
  bool haveUrl = false;
  while (i < args.size()) {
    const std::string& arg = args[i++];
    if (arg == "--help" || arg == "-h") {
      options.command = CliOptions::Command::Help;
      return options;
    }
    if (arg.rfind("--", 0) != 0) {
      if (haveUrl) {
        error = "more than one URL given";
        return std::nullopt;
      }
      options.url = arg;
      haveUrl = true;
      continue;
    }
    // "--name VALUE" or "--name=VALUE". Errors name the option, never a value that follows "=".
    const size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    if (IsFlag(name)) {
      if (equals != std::string::npos) {
        error = "option " + name + " takes no value";
        return std::nullopt;
      }
      (name == "--complete" ? options.complete : options.robots) = true;
      continue;
    }
    if (!TakesValue(name)) {
      error = "unknown option " + Shown(name, passwords);
      return std::nullopt;
    }
    // An option where the value should be means the value is missing.
    if (equals == std::string::npos && (i >= args.size() || args[i].rfind("--", 0) == 0)) {
      error = "option " + name + " needs a value";
      return std::nullopt;
    }
    const std::string value = equals == std::string::npos ? args[i++] : arg.substr(equals + 1);
    if (!TakeValue(name, value, passwords, options, error)) return std::nullopt;
  }
  // A password alone would be dropped without a word: a login needs its user.
  if (options.password && options.user.empty()) {
    error = "--password needs --user";
    return std::nullopt;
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
  if (!options.requisiteHosts.empty() && !options.complete) {
    error = "--requisite-hosts needs --complete";
    return std::nullopt;
  }
  return options;
}

TaskOptions TaskOptionsFor(const CliOptions& cli, const SettingsFile& settings,
                           const EnvironmentReader& environment) {
  TaskOptions options = WithTransferSettings(TaskOptions(), settings);
  options.filter = WithFilterSettings(options.filter, settings);
  return WithCliOptions(std::move(options), cli, environment);
}

TaskOptions WithCliOptions(TaskOptions options, const CliOptions& cli,
                           const EnvironmentReader& environment) {
  if (cli.connections) options.connections = *cli.connections;
  if (cli.wait) options.wait = *cli.wait;
  if (cli.complete) options.complete = true;
  if (!cli.requisiteHosts.empty()) options.requisiteHosts = cli.requisiteHosts;
  if (cli.maxKilobytes) options.filter.maxKilobytes = *cli.maxKilobytes;
  // Patterns are compared with the names of addresses, which the engine holds as GBK.
  if (cli.accept) options.filter.patterns = SplitPatterns(Utf8ToGbk(*cli.accept));
  if (cli.only) options.filter.only = *cli.only;
  if (cli.robots) options.robots = true;
  if (!cli.cookiesFile.empty()) options.cookiesFile = cli.cookiesFile;
  if (!cli.user.empty()) {
    options.login.user = cli.user;
    if (cli.password) {
      options.login.password = *cli.password;
    } else if (environment) {
      options.login.password = environment(kPasswordVariable).value_or("");
    }
  }
  return options;
}

}  // namespace harvanta
