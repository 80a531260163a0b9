// harvanta: the crawl engine without a window, for scripts and servers.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/cli_front_end.h"
#include "cli/cli_options.h"
#include "crawler/analysis.h"
#include "crawler/crawl_texts.h"
#include "crawler/download.h"
#include "crawler/site_address.h"
#include "crawler/task_record.h"
#include "crawler/task_settings.h"
#include "http/cookie_store.h"
#include "http/page_fetcher.h"
#include "platform/code_page.h"
#include "platform/installation.h"
#include "platform/program_folder.h"
#include "platform/settings_file.h"

namespace {

volatile std::sig_atomic_t interrupted = 0;

void OnInterrupt(int) {
  interrupted = 1;
}

constexpr int kExitSomethingFailed = 1;
constexpr int kExitUsage = 2;
constexpr int kExitStartFailed = 4;
constexpr int kExitInterrupted = 130;

// The project root as a folder text ending in "/", absolute: --root DIR
// itself, or the project folder in the current folder; in the user's data
// folder when the program's folder is not writable (a package installation).
std::string ProjectRootFor(const std::string& option, const harvanta::Installation& installation) {
  namespace fs = std::filesystem;
  if (option.empty()) {
    if (!installation.programFolderWritable)
      return harvanta::ProjectRootIn(installation.dataFolder);
    return harvanta::ProjectRootIn(fs::current_path());
  }
  std::string text = fs::absolute(option).lexically_normal().string();
  if (text.empty() || text.back() != '/') text.push_back('/');
  return text;
}

// Overwrites the password's bytes in the process's arguments, so that the process list and
// /proc/PID/cmdline do not show it for the rest of the run.
void HidePasswordArguments(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    char* value = nullptr;
    if (std::strcmp(argv[i], "--password") == 0 && i + 1 < argc) {
      value = argv[++i];
    } else if (std::strncmp(argv[i], "--password=", 11) == 0) {
      value = argv[i] + 11;
    }
    if (value) std::memset(value, 'x', std::strlen(value));
  }
}

}  // namespace

int main(int argc, char** argv) {
  using namespace harvanta;
  std::string error;
  const auto options = ParseCliOptions(std::vector<std::string>(argv + 1, argv + argc), error);
  HidePasswordArguments(argc, argv);
  if (!options) {
    std::fprintf(stderr, "harvanta: %s\n\n%s", error.c_str(), CliUsage().c_str());
    return kExitUsage;
  }
  if (options->command == CliOptions::Command::Help) {
    std::fputs(CliUsage().c_str(), stdout);
    return 0;
  }

  AppState state;
  // continue and update name the folder of a task instead of a URL.
  const bool again = !options->taskFolder.empty();
  std::optional<TaskRecord> record;  // the summary of the task's record, for continue and update
  std::filesystem::path folder;
  if (again) {
    // The task as its folder recorded it: name, start address, kind and options; then what the
    // command line sets anew (a login is never recorded).
    folder = std::filesystem::absolute(options->taskFolder).lexically_normal();
    if (!folder.has_filename()) folder = folder.parent_path();
    record = ReadTaskSummary(folder);
    if (!record) {
      std::fprintf(stderr, "harvanta: '%s' holds no task to go on with (no %s in it)\n",
                   options->taskFolder.c_str(), kTaskRecordName);
      return kExitUsage;
    }
    state.projectRoot = folder.parent_path().string() + "/";
    state.taskName = folder.filename().string();
    state.taskKind = record->kind;
    state.startUrl = record->startUrl;
    state.options = WithCliOptions(record->options, *options, ProcessEnvironment);
    state.mode =
        options->command == CliOptions::Command::Continue ? RunMode::Continue : RunMode::Update;
  } else {
    state.startUrl = Utf8ToGbk(options->url);
    const std::optional<std::string> start = NormalizeStartAddress(state.startUrl);
    if (!options->taskName.empty()) {
      state.taskName = Utf8ToGbk(options->taskName);
    } else if (start) {
      state.taskName = std::string(AuthorityOfAddress(*start));
      if (!IsUsableTaskName(state.taskName)) {
        std::fprintf(stderr,
                     "harvanta: the host of '%s' cannot name a folder; give --task NAME\n\n%s",
                     options->url.c_str(), CliUsage().c_str());
        return kExitUsage;
      }
    }
    // An address that cannot be opened at all still runs the analysis, which says so and writes
    // nothing: the task name does not matter then.
    // The settings file's options first, then what the command line sets.
    const Installation installation = DescribeInstallation(ProgramFolder());
    const SettingsFile settings = SettingsFile::Read(installation.programFolder / kSettingsFileName,
                                                     installation.userSettingsFile);
    state.options = TaskOptionsFor(*options, settings, ProcessEnvironment);
    state.projectRoot = ProjectRootFor(options->projectRoot, installation);
  }
  state.projectFolder = state.projectRoot;

  struct sigaction action = {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);

  CookieStore cookies;
  PageFetcher fetcher(cookies);
  fetcher.SetStopCheck([] { return interrupted != 0; });
  CliFrontEnd frontEnd(state, interrupted, stdout, isatty(STDERR_FILENO) ? stderr : nullptr);
  CrawlContext context{state, fetcher, frontEnd};

  const std::string& kind = state.taskKind.empty() ? Texts().rowStaticTask : state.taskKind;
  AppendTaskRow(context, kind, state.startUrl, Texts().stateWaiting);
  bool anyFailed = false;
  // Continuing a task whose analysis ended: its file list is taken up, not found again.
  if (state.mode == RunMode::Continue && record->analysis == StageState::Finished) {
    const std::optional<TaskRecord> whole = ReadTaskRecord(folder);
    if (!whole) {
      std::fprintf(stderr, "harvanta: the record of '%s' could not be read again\n",
                   options->taskFolder.c_str());
      return kExitUsage;
    }
    LoadAnalysedTask(state, *whole);
  } else {
    const StageResult analysis = StartAnalysis(context);
    frontEnd.EndStage();
    if (analysis.end == StageEnd::Stopped) return kExitInterrupted;
    if (analysis.end == StageEnd::StartFailed) return kExitStartFailed;
    anyFailed = analysis.failed > 0;
  }
  if (options->command != CliOptions::Command::Analyze) {
    const StageResult download = StartDownload(context);
    frontEnd.EndStage();
    if (download.end == StageEnd::Stopped) return kExitInterrupted;
    anyFailed = anyFailed || download.failed > 0;
  }
  return anyFailed ? kExitSomethingFailed : 0;
}
