#pragma once
// The task options the settings file sets for every new task.
//
//   [transfer]
//   connections = 4    ; transfers at once, 1 to 16
//   wait = 0.5         ; seconds between requests on each connection
//   [filters]
//   max_size_kb = 0                  ; files larger than this are not kept; 0: no limit
//   accept = *.jpg;*.png             ; only files matching one of these; empty: any
//   only = all                       ; all, text or media

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "crawler/task_options.h"
#include "platform/settings_file.h"

namespace harvanta {

// `options` with what the settings file sets; a value that is not usable is ignored.
TaskOptions WithTransferSettings(TaskOptions options, const SettingsFile& settings);

// The file filter of the settings file's [filters]; what it does not set stays as in `filter`.
FileFilter WithFilterSettings(FileFilter filter, const SettingsFile& settings);
// Writes `filter` as [filters] into the settings file `file`, keeping every other line.
bool WriteFilterSettings(const std::filesystem::path& file, const FileFilter& filter);

// "*.jpg;*.png" as patterns and back; blanks around each pattern are dropped.
std::vector<std::string> SplitPatterns(std::string_view text);
std::string JoinPatterns(const std::vector<std::string>& patterns);

}  // namespace harvanta
