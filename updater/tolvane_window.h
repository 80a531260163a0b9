#pragma once
// Tolvane's windows: the start window and the update screen that tests the
// network, lists the changed files of the newest release, fetches them and
// puts them in place, driven by its Next and Cancel buttons.
//
// All work runs inside the button handlers on the user-interface thread.
// While a transfer waits for the server, the engine's event pump delivers the
// window's pending events, so the labels and progress bars show and Cancel
// still answers.

#include <QDialog>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "updater/crystal_progress_bar.h"
#include "updater/resumable_downloader.h"
#include "updater/tolvane_pictures.h"
#include "updater/update_session.h"
#include "updater/updater_settings.h"

class QFrame;
class QLabel;
class QListWidget;
class QPlainTextEdit;

namespace harvanta {

class PictureButton;

// What the update screen does to the world outside its window; tests replace
// these to watch them without ending the test program.
struct TolvaneHooks {
  // Whether the network works, asked with the settings' test host name.
  std::function<bool(const std::string& hostName)> networkTest;
  // Starts a program file with no arguments, without waiting for it.
  std::function<void(const std::filesystem::path& program)> startProgram;
  // Ends the updater with an exit code.
  std::function<void(int exitCode)> endUpdater;
};

// The hooks of the real program: getaddrinfo, posix_spawn, and leaving the
// application's event loop.
TolvaneHooks RealTolvaneHooks();

// The objects that live for the whole updater run, created in main.
struct UpdaterObjects {
  std::filesystem::path installationFolder;  // the updater's own folder
  UpdaterSettings settings;
  // The service version the main program started the updater for (empty
  // when started otherwise); noted in the main program's settings when the
  // list shows nothing to replace.
  std::string offeredVersion;
  ResumableDownloader downloader;  // the single transfer object
  CrystalProgressBar overallBar;   // overall progress
  CrystalProgressBar fileBar;      // progress of the current transfer
};

// The update screen: 424 x 313 with its frame, a fixed layout.
class UpdateScreen : public QDialog {
 public:
  // The values of updaterState().
  static constexpr int kNetworkTested = 0;
  static constexpr int kListBeingFetched = 1;
  static constexpr int kFilesListed = 2;

  // The client area: the window of 424 x 313 less a 3-pixel frame at the
  // sides and the bottom and a 22-pixel title bar.
  static constexpr int kClientWidth = 418;
  static constexpr int kClientHeight = 288;

  // Every control of the screen; the panels hold theirs as children.
  struct Controls {
    QLabel* leftPicture;
    QLabel* welcomeLabel;
    QLabel* functionLabel;
    QLabel* networkLabel;
    PictureButton* retestButton;
    QLabel* listPanel;
    QLabel* nameHeader;
    QLabel* sizeHeader;
    QLabel* statusHeader;
    QListWidget* nameColumn;
    QListWidget* sizeColumn;
    QListWidget* statusColumn;
    QFrame* listSeparatorLeft;
    QFrame* listSeparatorRight;
    QFrame* fileBarCanvas;
    QFrame* overallBarCanvas;
    QLabel* guideLabel;
    QLabel* errorPanel;
    QLabel* errorTitle;
    QLabel* errorExplanation;
    QLabel* reasonCaption;
    QPlainTextEdit* reasonText;
    QFrame* buttonSeparator;
    PictureButton* nextButton;
    PictureButton* cancelButton;
  };

  // Builds the screen and runs the network test.
  UpdateScreen(UpdaterObjects& objects, TolvaneHooks hooks, QWidget* parent = nullptr);
  ~UpdateScreen() override;

  const Controls& controls() const { return c_; }
  int updaterState() const { return state_; }
  // The pictures of Cancel's OK look.
  const ButtonPictures& okPictures() const;
  // True once Cancel has run: the updater is ending and does no more work.
  bool ending() const { return ending_; }

  // Per-block time limit of the transfers (tests use a short one); 0: the
  // one that follows from the block size.
  void SetBlockTimeLimit(int milliseconds);

  // Closing through the title bar or with Escape does what Cancel does.
  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildControls();
  void RunNetworkTest();
  void OnNextClicked();
  void OnCancelClicked();
  void ListPhase();
  void FilePhase();
  void ShowUpToDate();
  void ShowChangedFiles();
  void ReplaceFiles();
  // Shows the error panel with `reason` over the screen.
  void ShowError(const QString& reason);
  // The reason for a server list that did not arrive: a fresh network test
  // tells a server fault from a lost network.
  QString ListFailureReason();
  void OnTransferProgress(int percent);
  void OnTransferCompletion(const std::string& statusText);
  void SetTopOf(QWidget* widget, int top);

  UpdaterObjects& objects_;
  TolvaneHooks hooks_;
  UpdateSession session_;
  Controls c_{};
  struct Pictures;
  std::unique_ptr<Pictures> pictures_;
  int state_ = kNetworkTested;
  // The name (as the list gives it, GBK) of the file whose archive is being fetched; empty
  // outside the file phase.
  std::string fetchingFile_;
  std::int64_t doneSize_ = 0;
  std::int64_t totalSize_ = 0;
  bool phaseRunning_ = false;
  bool ending_ = false;
};

// The start window ("在线更新"): it has no look or behaviour of its own; it
// keeps the settings and opens the update screen, modal, when it is created.
// It stays hidden, so only the update screen appears.
class TolvaneStartWindow : public QWidget {
 public:
  TolvaneStartWindow(UpdaterObjects& objects, TolvaneHooks hooks);
  UpdateScreen& screen() { return *screen_; }

 private:
  UpdateScreen* screen_;
};

}  // namespace harvanta
