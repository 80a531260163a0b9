#include "app/program_hooks.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>

namespace harvanta {

ProgramHooks DesktopHooks(const QString& programFolder) {
  ProgramHooks hooks;
  hooks.endProgram = [](int exitCode) { QCoreApplication::exit(exitCode); };
  hooks.startUpdater = [programFolder] {
    // The updater's full path, never a shell: nothing of the outside reaches a command line.
    QProcess::startDetached(programFolder + QStringLiteral("/Tolvane"), {}, programFolder);
  };
  hooks.openUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
  return hooks;
}

}  // namespace harvanta
