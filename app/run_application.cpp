#include "app/run_application.h"

#include <curl/curl.h>

#include <QApplication>
#include <QFile>
#include <QTimer>
#include <string_view>

#include "app/dialogs.h"
#include "app/keyword_tool_window.h"
#include "app/main_window.h"
#include "app/program_hooks.h"
#include "app/service_version_service.h"
#include "app/window_texts.h"
#include "crawler/task_settings.h"
#include "http/cookie_jar.h"
#include "http/cookie_store.h"
#include "http/page_fetcher.h"
#include "http/service_request.h"
#include "platform/installation.h"
#include "platform/settings_file.h"
#include "platform/update_record.h"
#include "ui/style_sheet.h"

namespace harvanta {

namespace {

// The main window over the process-wide objects, until the program ends.
int RunMainWindow(AppState& state, PageFetcher& fetcher, VersionService& service, Dialogs& dialogs,
                  const QString& programFolder, const Installation& installation,
                  const SettingsFile& settings) {
  UpdateCheckSettings updateSettings;
  updateSettings.packageManaged = installation.packageManaged;
  updateSettings.nothingToUpdateFor =
      QString::fromStdString(settings.Value(kUpdateRecordSection, kNothingToUpdateForKey));
  MainWindow window(MainWindowParts{
      state, fetcher, service, dialogs, DesktopHooks(programFolder), programFolder, ProductLinks{},
      WizardTimings{}, ReadKeywordSiteSettings(settings), updateSettings,
      QFile::decodeName(installation.dataFolder.c_str()),
      FilterStore{installation.programFolder / kSettingsFileName, installation.userSettingsFile}});
  window.show();
  // Once the window is up and the event loop runs, so that the update
  // check can end the program from inside it.
  QTimer::singleShot(0, &window, [&window] { window.OnMainWindowCreated(); });
  return QApplication::exec();
}

}  // namespace

int RunApplication(int argc, char** argv) {
  // libcurl is set up once, before any thread can use it.
  curl_global_init(CURL_GLOBAL_DEFAULT);
  int exitCode = 0;
  {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(texts::kProgramTitle));
    QApplication::setApplicationDisplayName(QString::fromUtf8(texts::kProgramTitle));
    QApplication::setApplicationVersion(QString::fromUtf8(texts::kVersion));
    // The program ends through the close question, "退出" or the update check only.
    QApplication::setQuitOnLastWindowClosed(false);
    ApplySkinToApplication(application);

    const QString programFolder = QCoreApplication::applicationDirPath();
    const Installation installation =
        DescribeInstallation(QFile::encodeName(programFolder).toStdString());
    AppState state;
    CookieStore cookies;
    PageFetcher fetcher(cookies);
    CookieJar jar;
    const SettingsFile settings = SettingsFile::Read(installation.programFolder / kSettingsFileName,
                                                     installation.userSettingsFile);
    state.options = WithTransferSettings(state.options, settings);
    state.options.filter = WithFilterSettings(state.options.filter, settings);
    ServiceVersionService service(jar, ReadServiceSettings(settings));
    MessageBoxDialogs dialogs;

    if (argc == 2 && std::string_view(argv[1]) == kKeywordToolArgument) {
      KeywordToolWindow tool(ReadKeywordSiteSettings(settings).searchAddress);
      tool.exec();
      exitCode = 0;
    } else {
      exitCode =
          RunMainWindow(state, fetcher, service, dialogs, programFolder, installation, settings);
    }
  }
  curl_global_cleanup();
  return exitCode;
}

}  // namespace harvanta
