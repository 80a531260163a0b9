#pragma once
// Ending a program of the installation before its files are replaced.

#include <filesystem>
#include <string_view>

namespace harvanta {

// Ends one running process whose executable is the file `fileName` of
// `installationFolder`, compared by full path, so that the same program of
// another installation is never ended. Nothing happens when none runs or
// when `fileName` is not a plain file name. True when a process was ended.
bool EndProgram(const std::filesystem::path& installationFolder, std::string_view fileName);

}  // namespace harvanta
