#include "app/update_check.h"

#include <QLabel>

#include "app/dialogs.h"
#include "app/info_page.h"
#include "app/version_service.h"
#include "app/window_texts.h"

namespace harvanta {

namespace {
const QColor kStatusRed(255, 0, 0);
const QColor kStatusGreen(0, 128, 0);
}  // namespace

bool IsUpdateDue(const QString& currentVersion, const QString& newestLabel,
                 const QString& newestText) {
  // An empty answer is no news: a service that does not answer never sends
  // the program to the updater.
  if (newestText.isEmpty() || newestLabel.isEmpty()) return false;
  return newestText != currentVersion;
}

UpdateCheck::UpdateCheck(InfoPage& page, VersionService& service, Dialogs& dialogs, QWidget* window,
                         Actions actions)
    : page_(page),
      service_(service),
      dialogs_(dialogs),
      window_(window),
      actions_(std::move(actions)) {}

void UpdateCheck::RunStartupSteps() {
  page_.SetAnnouncement(service_.QueryAnnouncement());
  page_.SetNewestVersion(service_.QueryVersion());
  StartupCheck();
}

void UpdateCheck::RefreshAnnouncement() {
  page_.SetAnnouncement(service_.QueryAnnouncement());
}

bool UpdateCheck::UpdateDue() {
  const QString newest = service_.QueryVersion();
  return IsUpdateDue(page_.currentVersionLabel()->text(), page_.newestVersionLabel()->text(),
                     newest);
}

void UpdateCheck::StartupCheck() {
  if (!UpdateDue()) {
    page_.SetVersionStatus(QString::fromUtf8(texts::kUpToDate), kStatusGreen);
    return;
  }
  page_.SetVersionStatus(QString::fromUtf8(texts::kNewVersionFound), kStatusRed);
  if (dialogs_.AskYesNo(window_, QString::fromUtf8(texts::kAskTitle),
                        QString::fromUtf8(texts::kUpdateQuestion))) {
    actions_.startUpdater();
  } else {
    dialogs_.ShowInformation(window_, QString::fromUtf8(texts::kKeepUpToDate));
  }
  actions_.endProgram();
}

void UpdateCheck::ManualCheck() {
  if (!UpdateDue()) {
    dialogs_.ShowInformation(window_, QString::fromUtf8(texts::kNoUpdateNeeded));
    return;
  }
  actions_.startUpdater();
  actions_.endProgram();
}

}  // namespace harvanta
