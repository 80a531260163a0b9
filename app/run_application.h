#pragma once
// The main program's start: the process-wide objects, the look, the main
// window and the event loop.

namespace harvanta {

// The one argument the program knows: the desktop's menu entry of the keyword
// tool starts the program with it, and only the keyword tool's window opens.
inline constexpr char kKeywordToolArgument[] = "--keyword-tool";

// Returns the program's exit code when its event loop has ended.
int RunApplication(int argc, char** argv);

}  // namespace harvanta
