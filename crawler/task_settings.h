#pragma once
// The task options the settings file sets for every new task.
//
//   [transfer]
//   connections = 4    ; transfers at once, 1 to 16
//   wait = 0.5         ; seconds between requests on each connection

#include "crawler/task_options.h"
#include "platform/settings_file.h"

namespace harvanta {

// `options` with what the settings file sets; a value that is not usable is ignored.
TaskOptions WithTransferSettings(TaskOptions options, const SettingsFile& settings);

}  // namespace harvanta
