#pragma once
// The links of a complete copy written for reading from disk. A link to something the copy holds
// becomes the relative path from the page's file to that file (escaped for a browser); a link to
// anything else becomes its absolute address. Every byte outside the rewritten values stays as
// the server sent it.

#include <filesystem>
#include <string>
#include <string_view>

#include "crawler/app_state.h"
#include "crawler/page_scan.h"
#include "crawler/task_record.h"

namespace harvanta {

// The text of a page or style sheet about to be saved at `file`: links to what the copy holds or
// will hold (pages and style sheets of the walk, listed files) as relative paths, other links as
// absolute addresses, and a <base href> emptied so that the relative paths hold.
std::string TextForCopy(const AppState& state, std::string_view body, const ScannedPage& page,
                        const std::filesystem::path& file);

// Goes once more over every page and style sheet the copy holds, as the record lists them: a
// relative link whose file is missing becomes the absolute address again, and an absolute link
// whose file has arrived in the meantime becomes a relative path. Run when a stage of a complete
// copy ends, finished or stopped, so that what the copy holds opens offline.
void FitCopyForDisk(const AppState& state, const TaskRecord& record);

}  // namespace harvanta
