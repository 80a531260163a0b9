#pragma once
// The update check of the main program: the start-up steps (announcement,
// newest version, start-up check), the refresh of the announcement and the
// check the user asks for. When an update is due the updater is started and
// the program ends.

#include <QString>
#include <functional>

class QWidget;

namespace harvanta {

class Dialogs;
class InfoPage;
class VersionService;

// The update test: due when the newest text is known, differs from the
// current version text (exactly, no ordering of versions) and the
// newest-version label has been filled.
bool IsUpdateDue(const QString& currentVersion, const QString& newestLabel,
                 const QString& newestText);

// What the checks know of the installation.
struct UpdateCheckSettings {
  // Installed by the system's package manager, which updates it: the updater
  // is never started, and the manual check says so.
  bool packageManaged = false;
  // The service version for which the updater last found nothing to replace:
  // the installation is as new as the update server offers for it, so that
  // version never makes an update due (else the program would end at every
  // start).
  QString nothingToUpdateFor;
};

class UpdateCheck {
 public:
  struct Actions {
    // Starts the updater for the newest version the service announced.
    std::function<void(const QString& offeredVersion)> startUpdater;
    // Ends the program with exit code 0 without the close question.
    std::function<void()> endProgram;
  };

  UpdateCheck(InfoPage& page, VersionService& service, Dialogs& dialogs, QWidget* window,
              Actions actions, UpdateCheckSettings settings = {});

  // Announcement, newest version, then the start-up check.
  void RunStartupSteps();
  void RefreshAnnouncement();
  void StartupCheck();
  void ManualCheck();

 private:
  enum class Verdict { kDue, kUpToDate, kNoAnswer, kNotConfigured };
  // The update test, with the newest text it asked for.
  Verdict Test(QString& newest);

  InfoPage& page_;
  VersionService& service_;
  Dialogs& dialogs_;
  QWidget* window_;
  Actions actions_;
  UpdateCheckSettings settings_;
};

}  // namespace harvanta
