// Tolvane: brings the installation in its own folder up to date from the
// update server named in "tolvane.ini" beside it, then starts Brastell again.

#include <QApplication>
#include <QStyleFactory>
#include <cstdlib>

#include "platform/program_folder.h"
#include "platform/update_record.h"
#include "updater/tolvane_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) app.setStyle(fusion);
  // The update screen ends the program through its Cancel button only.
  app.setQuitOnLastWindowClosed(false);

  harvanta::UpdaterObjects objects;
  objects.installationFolder = harvanta::ProgramFolder();
  objects.settings = harvanta::LoadUpdaterSettings(objects.installationFolder);
  // The version the main program started this run for; not handed on to the
  // main program when it is started again.
  if (const char* offered = std::getenv(harvanta::kOfferedVersionVariable)) {
    objects.offeredVersion = offered;
    unsetenv(harvanta::kOfferedVersionVariable);
  }

  harvanta::TolvaneStartWindow start(objects, harvanta::RealTolvaneHooks());
  return app.exec();
}
