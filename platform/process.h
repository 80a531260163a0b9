#pragma once
// Starting programs and finding or ending running ones.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace harvanta {

// Starts `program` with `arguments` (argv[1]...), without waiting for it; it
// inherits this process's environment and working folder. Returns its process id, or -1 when it
// cannot be started (missing file, no permission).
pid_t StartProgram(const std::filesystem::path& program,
                   const std::vector<std::string>& arguments = {});

// The running processes, other than this one, whose executable file is
// `program`, compared by full path (after resolving symbolic links), in the
// order of the process table. A process whose file was since replaced or
// deleted still counts. Processes of other users that cannot be inspected are
// left out.
std::vector<pid_t> ProcessesRunning(const std::filesystem::path& program);

// Ends the process at once (SIGKILL) and waits up to `waitMs` milliseconds
// until it no longer runs. True when it is gone.
bool EndProcess(pid_t pid, int waitMs = 2000);

}  // namespace harvanta
