#pragma once
// The main program's start: the process-wide objects, the look, the main
// window and the event loop.

namespace harvanta {

// Returns the program's exit code when its event loop has ended.
int RunApplication(int argc, char** argv);

}  // namespace harvanta
