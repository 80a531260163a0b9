#pragma once
// The folder of the running program file: the installation folder.

#include <filesystem>

namespace harvanta {

// The folder that holds the running program file; the current folder when it cannot be found.
std::filesystem::path ProgramFolder();

}  // namespace harvanta
