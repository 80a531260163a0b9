#pragma once
// What the main program does to the world outside its windows: ending
// itself, starting the updater and the tools, opening addresses and folders
// in the desktop's programs, trimming its memory. Handed to the window so that tests can observe
// them.

#include <QString>
#include <QUrl>
#include <functional>

namespace harvanta {

struct ProgramHooks {
  // Ends the process at once with the exit code.
  std::function<void(int exitCode)> endProgram;
  // Starts the updater Tolvane from the program's folder, without arguments
  // and without waiting. A failure to start is not reported. The updater is
  // told the service version it was started for (in its environment), so
  // that it can note when it found nothing to replace for that version.
  std::function<void(const QString& offeredVersion)> startUpdater;
  // The desktop's open operation for a web address or a folder.
  std::function<void(const QUrl&)> openUrl;
  // Starts the program at the program's folder + `relativePath` ("/tool/Quillbrook"), without
  // arguments and without waiting. A missing tool is not reported.
  std::function<void(const QString& relativePath)> startTool;
  // Hands memory the program no longer uses back to the system. Called on the window's thread
  // and on short-lived threads of its own, so it keeps no state that is not safe there.
  std::function<void()> trimMemory;
};

// The real hooks for a program whose file lies in `programFolder`.
ProgramHooks DesktopHooks(const QString& programFolder);

}  // namespace harvanta
