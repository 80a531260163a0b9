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

class UpdateCheck {
 public:
  struct Actions {
    std::function<void()> startUpdater;
    // Ends the program with exit code 0 without the close question.
    std::function<void()> endProgram;
  };

  UpdateCheck(InfoPage& page, VersionService& service, Dialogs& dialogs, QWidget* window,
              Actions actions);

  // Announcement, newest version, then the start-up check.
  void RunStartupSteps();
  void RefreshAnnouncement();
  void StartupCheck();
  void ManualCheck();

 private:
  bool UpdateDue();

  InfoPage& page_;
  VersionService& service_;
  Dialogs& dialogs_;
  QWidget* window_;
  Actions actions_;
};

}  // namespace harvanta
