#include "app/program_hooks.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <cstdio>
#include <cstdlib>

#include "platform/memory_trim.h"
#include "platform/update_record.h"

namespace harvanta {

ProgramHooks DesktopHooks(const QString& programFolder) {
  ProgramHooks hooks;
  hooks.endProgram = [](int exitCode) {
    // At once: the windows are hidden already, every file is written whole
    // (temporary file, then rename) or not at all, and the system closes the
    // connections. Unwinding a running stage and tearing down every object
    // first would keep a closed program in the process list for a while.
    std::fflush(nullptr);
    std::_Exit(exitCode);
  };
  hooks.startUpdater = [programFolder](const QString& offeredVersion) {
    // The updater's full path, never a shell: nothing of the outside reaches a command line.
    QProcess updater;
    updater.setProgram(programFolder + QStringLiteral("/Tolvane"));
    updater.setWorkingDirectory(programFolder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromUtf8(kOfferedVersionVariable), offeredVersion);
    updater.setProcessEnvironment(environment);
    updater.startDetached();
  };
  hooks.openUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
  hooks.startTool = [programFolder](const QString& relativePath) {
    // By its full path, never through a shell, and in its own folder, where a
    // tool finds the files it brings along.
    const QString program = programFolder + relativePath;
    QProcess::startDetached(program, {}, QFileInfo(program).absolutePath());
  };
  hooks.trimMemory = [] { TrimWorkingSet(); };
  return hooks;
}

}  // namespace harvanta
