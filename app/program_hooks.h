#pragma once
// What the main program does to the world outside its windows: ending
// itself, starting the updater, opening addresses and folders in the
// desktop's programs. Handed to the window so that tests can observe them.

#include <QString>
#include <QUrl>
#include <functional>

namespace harvanta {

struct ProgramHooks {
  // Ends the program with the exit code once the running handler has returned.
  std::function<void(int exitCode)> endProgram;
  // Starts the updater Tolvane from the program's folder, without arguments
  // and without waiting. A failure to start is not reported.
  std::function<void()> startUpdater;
  // The desktop's open operation for a web address or a folder.
  std::function<void(const QUrl&)> openUrl;
};

// The real hooks for a program whose file lies in `programFolder`.
ProgramHooks DesktopHooks(const QString& programFolder);

}  // namespace harvanta
