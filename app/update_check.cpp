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
const QColor kStatusGrey(128, 128, 128);
}  // namespace

bool IsUpdateDue(const QString& currentVersion, const QString& newestLabel,
                 const QString& newestText) {
  // An empty answer is no news: a service that does not answer never sends
  // the program to the updater.
  if (newestText.isEmpty() || newestLabel.isEmpty()) return false;
  return newestText != currentVersion;
}

UpdateCheck::UpdateCheck(InfoPage& page, VersionService& service, Dialogs& dialogs, QWidget* window,
                         Actions actions, UpdateCheckSettings settings)
    : page_(page),
      service_(service),
      dialogs_(dialogs),
      window_(window),
      actions_(std::move(actions)),
      settings_(std::move(settings)) {}

void UpdateCheck::RunStartupSteps() {
  page_.SetAnnouncement(service_.QueryAnnouncement());
  page_.SetNewestVersion(service_.QueryVersion());
  StartupCheck();
}

void UpdateCheck::RefreshAnnouncement() {
  page_.SetAnnouncement(service_.QueryAnnouncement());
}

UpdateCheck::Verdict UpdateCheck::Test(QString& newest) {
  if (!service_.Configured()) return Verdict::kNotConfigured;
  newest = service_.QueryVersion();
  const QString label = page_.newestVersionLabel()->text();
  // Without an answer nothing is known: no claim either way.
  if (newest.isEmpty() || label.isEmpty()) return Verdict::kNoAnswer;
  if (!IsUpdateDue(page_.currentVersionLabel()->text(), label, newest)) return Verdict::kUpToDate;
  if (newest == settings_.nothingToUpdateFor) return Verdict::kUpToDate;
  return Verdict::kDue;
}

void UpdateCheck::StartupCheck() {
  QString newest;
  switch (Test(newest)) {
    case Verdict::kNotConfigured:
      page_.SetVersionStatus(QString::fromUtf8(texts::kNotChecked), kStatusGrey);
      return;
    case Verdict::kNoAnswer:
      page_.SetVersionStatus(QString::fromUtf8(texts::kCannotCheck), kStatusRed);
      return;
    case Verdict::kUpToDate:
      page_.SetVersionStatus(QString::fromUtf8(texts::kUpToDate), kStatusGreen);
      return;
    case Verdict::kDue:
      break;
  }
  page_.SetVersionStatus(QString::fromUtf8(texts::kNewVersionFound), kStatusRed);
  // The package manager brings the new version: nothing to hand over to.
  if (settings_.packageManaged) return;
  if (dialogs_.AskYesNo(window_, QString::fromUtf8(texts::kAskTitle),
                        QString::fromUtf8(texts::kUpdateQuestion))) {
    actions_.startUpdater(newest);
  } else {
    dialogs_.ShowInformation(window_, QString::fromUtf8(texts::kKeepUpToDate));
  }
  actions_.endProgram();
}

void UpdateCheck::ManualCheck() {
  if (settings_.packageManaged) {
    dialogs_.ShowInformation(window_, QString::fromUtf8(texts::kPackageManaged));
    return;
  }
  QString newest;
  switch (Test(newest)) {
    case Verdict::kNotConfigured:
      dialogs_.ShowInformation(window_, QString::fromUtf8(texts::kNoServiceConfigured));
      return;
    case Verdict::kNoAnswer:
      dialogs_.ShowInformation(window_, QString::fromUtf8(texts::kCannotCheck));
      return;
    case Verdict::kUpToDate:
      dialogs_.ShowInformation(window_, QString::fromUtf8(texts::kNoUpdateNeeded));
      return;
    case Verdict::kDue:
      break;
  }
  actions_.startUpdater(newest);
  actions_.endProgram();
}

}  // namespace harvanta
