#include "updater/tolvane_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStringList>

#include "platform/code_page.h"
#include "platform/private_profile.h"
#include "platform/process.h"
#include "platform/settings_file.h"
#include "platform/update_record.h"
#include "updater/network_test.h"
#include "updater/picture_button.h"
#include "updater/tolvane_pictures.h"
#include "updater/tolvane_texts.h"
#include "updater/updater_texts.h"

namespace harvanta {

namespace fs = std::filesystem;
namespace t = tolvane_texts;

namespace {

// The progress bars' look during both phases.
constexpr int kBarMaximum = 100;
constexpr int kBarScheme = 9;

// A label whose lines follow each other at a fixed step, so that two lines
// fit a label one font height shorter than the font's own line spacing asks.
class FixedStepLabel : public QLabel {
 public:
  FixedStepLabel(const QString& text, int lineStep, QWidget* parent)
      : QLabel(text, parent), lineStep_(lineStep) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics metrics(font());
    const QStringList lines = text().split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
      painter.drawText(0, i * lineStep_ + metrics.ascent(), lines[i]);
    }
  }

 private:
  int lineStep_;
};

void Place(QWidget* widget, int x, int y, int width, int height) {
  widget->setGeometry(x, y, width, height);
}

QLabel* NewLabel(QWidget* parent, std::string_view text, int x, int y, int width, int height) {
  auto* label = new QLabel(ForDisplay(text), parent);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Place(label, x, y, width, height);
  return label;
}

QFrame* NewLine(QWidget* parent, QFrame::Shape shape, int x, int y, int width, int height) {
  auto* line = new QFrame(parent);
  line->setFrameShape(shape);
  line->setFrameShadow(QFrame::Sunken);
  Place(line, x, y, width, height);
  return line;
}

QListWidget* NewColumn(QWidget* parent, int x, int y, int width, int height) {
  auto* column = new QListWidget(parent);
  column->setFrameShape(QFrame::NoFrame);
  column->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  column->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  column->setSelectionMode(QAbstractItemView::SingleSelection);
  column->setFocusPolicy(Qt::NoFocus);
  column->setUniformItemSizes(true);
  column->setStyleSheet(QStringLiteral("QListWidget::item { padding-left: 3px; }"));
  Place(column, x, y, width, height);
  return column;
}

QLabel* NewHeader(QWidget* parent, std::string_view text, int x, int y, int width, int height) {
  auto* header = NewLabel(parent, text, x, y, width, height);
  header->setAlignment(Qt::AlignCenter);
  header->setStyleSheet(QStringLiteral(
      "QLabel { border: 1px solid #a9b8cb; color: #1c2b3c;"
      " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fbfcfe, stop:0.5 #eaf0f7,"
      " stop:0.51 #dfe7f1, stop:1 #d3deeb); }"));
  return header;
}

QFrame* NewCanvas(QWidget* parent, int x, int y, int width, int height) {
  auto* canvas = new QFrame(parent);
  canvas->setFrameShape(QFrame::NoFrame);
  Place(canvas, x, y, width, height);
  return canvas;
}

// Shows a wait cursor that still lets Cancel be clicked while a phase runs.
class BusyCursor {
 public:
  BusyCursor() { QApplication::setOverrideCursor(Qt::BusyCursor); }
  ~BusyCursor() { QApplication::restoreOverrideCursor(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace

TolvaneHooks RealTolvaneHooks() {
  TolvaneHooks hooks;
  hooks.networkTest = [](const std::string& host) { return NetworkWorks(host); };
  hooks.startProgram = [](const fs::path& program) { StartProgram(program); };
  hooks.endUpdater = [](int exitCode) { QCoreApplication::exit(exitCode); };
  return hooks;
}

struct UpdateScreen::Pictures {
  ButtonPictures next, cancel, ok, retest;
};

UpdateScreen::UpdateScreen(UpdaterObjects& objects, TolvaneHooks hooks, QWidget* parent)
    : QDialog(parent),
      objects_(objects),
      hooks_(std::move(hooks)),
      session_(
          objects.installationFolder, objects.settings, objects.downloader,
          [this](const std::string&, std::int64_t, int, int percent) {
            OnTransferProgress(percent);
          },
          [this](const std::string&, int, const std::string& statusText, int) {
            OnTransferCompletion(statusText);
          },
          [] { QCoreApplication::processEvents(); }),
      pictures_(std::make_unique<Pictures>()) {
  setWindowTitle(ForDisplay(t::kScreenTitle));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setWindowModality(Qt::ApplicationModal);
  setFont(TolvaneFont());
  setFixedSize(kClientWidth, kClientHeight);
  BuildControls();

  RunNetworkTest();
  state_ = kNetworkTested;
}

UpdateScreen::~UpdateScreen() {
  // The bars paint on canvases of this window: let them go first.
  objects_.overallBar.Attach(nullptr);
  objects_.fileBar.Attach(nullptr);
}

const ButtonPictures& UpdateScreen::okPictures() const {
  return pictures_->ok;
}

void UpdateScreen::SetBlockTimeLimit(int milliseconds) {
  session_.SetBlockTimeLimit(milliseconds);
}

void UpdateScreen::BuildControls() {
  const QFont font = TolvaneFont();
  pictures_->next =
      DrawButtonPictures(ForDisplay(t::kNextCaption), {72, 22}, ButtonMark::kForward, font);
  pictures_->cancel =
      DrawButtonPictures(ForDisplay(t::kCancelCaption), {72, 22}, ButtonMark::kNone, font);
  pictures_->ok = DrawButtonPictures(ForDisplay(t::kOkCaption), {72, 22}, ButtonMark::kCheck, font);
  pictures_->retest =
      DrawButtonPictures(ForDisplay(t::kRetestCaption), {104, 22}, ButtonMark::kRetest, font);

  // Created bottom first: a later control lies over an earlier one.
  c_.leftPicture = new QLabel(this);
  Place(c_.leftPicture, 6, 5, 100, 240);
  c_.leftPicture->setPixmap(DrawLeftPicture({100, 240}));

  c_.welcomeLabel = NewLabel(this, t::kWelcome, 116, 8, 120, 16);
  QFont bold = font;
  bold.setBold(true);
  c_.welcomeLabel->setFont(bold);
  c_.functionLabel = NewLabel(this, t::kFunction, 116, 31, 292, 31);
  c_.functionLabel->setWordWrap(true);
  c_.networkLabel = NewLabel(this, t::kNetworkWorks, 116, 80, 292, 32);
  c_.networkLabel->setWordWrap(true);

  c_.retestButton = new PictureButton(this);
  c_.retestButton->SetPictures(pictures_->retest);
  Place(c_.retestButton, 289, 121, 104, 22);

  c_.listPanel = new QLabel(this);
  Place(c_.listPanel, 112, 87, 296, 98);
  c_.listPanel->setAutoFillBackground(true);
  c_.listPanel->setStyleSheet(QStringLiteral("QLabel { background: white; }"));
  // The columns, then the headers and separators over them.
  c_.nameColumn = NewColumn(c_.listPanel, -1, 18, 296, 85);
  c_.sizeColumn = NewColumn(c_.listPanel, 179, 18, 62, 768);
  c_.statusColumn = NewColumn(c_.listPanel, 240, 18, 62, 768);
  c_.nameHeader = NewHeader(c_.listPanel, t::kNameHeader, -1, -1, 184, 20);
  c_.sizeHeader = NewHeader(c_.listPanel, t::kSizeHeader, 179, -1, 63, 20);
  c_.statusHeader = NewHeader(c_.listPanel, t::kStatusHeader, 240, -1, 55, 20);
  c_.listSeparatorLeft = NewLine(c_.listPanel, QFrame::VLine, 179, -8, 2, 135);
  c_.listSeparatorRight = NewLine(c_.listPanel, QFrame::VLine, 240, -9, 2, 136);
  c_.listPanel->hide();

  c_.fileBarCanvas = NewCanvas(this, 112, 195, 297, 20);
  c_.fileBarCanvas->hide();
  c_.overallBarCanvas = NewCanvas(this, 112, 219, 297, 20);
  // The guide label lies over the overall bar's canvas, which stays empty
  // until a phase attaches the bar (and moves the label away).
  c_.guideLabel = NewLabel(this, t::kGuideStart, 116, 217, 291, 24);

  c_.errorPanel = new QLabel(this);
  Place(c_.errorPanel, 112, 40, 300, 200);
  c_.errorPanel->setPixmap(DrawErrorPanelPicture({300, 200}));
  c_.errorTitle = NewLabel(c_.errorPanel, t::kErrorTitle, 51, -1, 56, 24);
  c_.errorTitle->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  c_.errorTitle->setFont(bold);
  c_.errorTitle->setStyleSheet(QStringLiteral("QLabel { color: #8a1f11; }"));
  c_.errorExplanation = new FixedStepLabel(ForDisplay(t::kErrorExplanation), 12, c_.errorPanel);
  Place(c_.errorExplanation, 4, 28, 288, 24);
  c_.reasonCaption = NewLabel(c_.errorPanel, t::kReasonCaption, 4, 85, 64, 24);
  c_.reasonCaption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  c_.reasonCaption->setFont(bold);
  c_.reasonText = new QPlainTextEdit(c_.errorPanel);
  c_.reasonText->setReadOnly(true);
  Place(c_.reasonText, 0, 110, 295, 88);
  c_.errorPanel->hide();

  c_.buttonSeparator = NewLine(this, QFrame::HLine, 4, 244, 450, 2);
  c_.nextButton = new PictureButton(this);
  c_.nextButton->SetPictures(pictures_->next);
  Place(c_.nextButton, 249, 250, 72, 22);
  c_.cancelButton = new PictureButton(this);
  c_.cancelButton->SetPictures(pictures_->cancel);
  Place(c_.cancelButton, 333, 250, 72, 22);

  connect(c_.retestButton, &QAbstractButton::clicked, this, [this] {
    if (!ending_ && !phaseRunning_) RunNetworkTest();
  });
  connect(c_.nextButton, &QAbstractButton::clicked, this, &UpdateScreen::OnNextClicked);
  connect(c_.cancelButton, &QAbstractButton::clicked, this, &UpdateScreen::OnCancelClicked);
}

void UpdateScreen::SetTopOf(QWidget* widget, int top) {
  widget->move(widget->x(), top);
}

void UpdateScreen::RunNetworkTest() {
  const bool works = hooks_.networkTest(objects_.settings.networkTestHost);
  c_.networkLabel->setText(ForDisplay(works ? t::kNetworkWorks : t::kNetworkFails));
  c_.guideLabel->setText(ForDisplay(works ? t::kGuideStart : t::kGuideQuit));
  c_.nextButton->setEnabled(works);
}

void UpdateScreen::OnNextClicked() {
  if (ending_ || phaseRunning_) return;
  if (state_ == kNetworkTested) {
    ListPhase();
  } else if (state_ == kFilesListed) {
    FilePhase();
  }
}

void UpdateScreen::OnCancelClicked() {
  if (ending_) return;
  ending_ = true;
  hooks_.startProgram(objects_.installationFolder / "Brastell");
  // A transfer in progress stops at its next waiting step; the phase that
  // runs it sees `ending_` and does nothing more.
  objects_.downloader.Abort();
  hooks_.endUpdater(0);
}

void UpdateScreen::reject() {
  OnCancelClicked();
}

void UpdateScreen::closeEvent(QCloseEvent* event) {
  event->ignore();
  OnCancelClicked();
}

void UpdateScreen::ListPhase() {
  phaseRunning_ = true;
  BusyCursor busy;
  c_.nextButton->setEnabled(false);
  c_.retestButton->hide();
  c_.functionLabel->setText(ForDisplay(t::kChecking));
  c_.networkLabel->setText(ForDisplay(t::kMayTakeMinutes));
  SetTopOf(c_.networkLabel, 63);
  SetTopOf(c_.guideLabel, 188);
  c_.guideLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  c_.guideLabel->setText(ForDisplay(t::kFetchingList));

  UpdaterObjects& o = objects_;
  o.overallBar.Attach(c_.overallBarCanvas);
  o.overallBar.SetMaximum(kBarMaximum);
  o.overallBar.SetScheme(kBarScheme);
  o.overallBar.SetPosition(0);
  state_ = kListBeingFetched;

  const UpdateSession::ListOutcome outcome = session_.FetchList();
  phaseRunning_ = false;
  if (ending_) return;
  switch (outcome) {
    case UpdateSession::ListOutcome::kUpToDate:
      ShowUpToDate();
      break;
    case UpdateSession::ListOutcome::kChangesFound:
      ShowChangedFiles();
      break;
    case UpdateSession::ListOutcome::kServerListMissing:
      // A "Not Found" answer has shown its reason already; any other way of
      // not getting the list (no answer, a broken transfer) shows the same.
      // Without a list nothing can be updated: Next stays disabled and
      // Cancel is the way out.
      if (c_.errorPanel->isHidden()) ShowError(ListFailureReason());
      break;
    case UpdateSession::ListOutcome::kServerListUnverified:
      ShowError(ForDisplay(UpdateSession::ServerListUnverifiedReason()));
      break;
    case UpdateSession::ListOutcome::kNoPublicKey:
      ShowError(ForDisplay(UpdateSession::NoPublicKeyReason()));
      break;
  }
}

void UpdateScreen::ShowUpToDate() {
  c_.functionLabel->setText(ForDisplay(t::kAlreadyNewest));
  SetTopOf(c_.networkLabel, 80);
  c_.networkLabel->setText(ForDisplay(t::kVisitWebSite));
  c_.nextButton->hide();
  // (The session has deleted the working folder again.)
  c_.overallBarCanvas->hide();
  c_.guideLabel->setText(ForDisplay(t::kClickOkToClose));
  c_.guideLabel->move(116, 217);
  c_.guideLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  c_.cancelButton->SetPictures(pictures_->ok);
  // The main program ended itself for this version; with nothing to replace
  // for it, it must not do so again at its next start.
  if (!objects_.offeredVersion.empty()) {
    WritePrivateProfileString(kUpdateRecordSection, kNothingToUpdateForKey, objects_.offeredVersion,
                              objects_.installationFolder / kSettingsFileName);
  }
}

void UpdateScreen::ShowChangedFiles() {
  const ManifestComparison& list = session_.comparison();
  c_.nameColumn->clear();
  c_.sizeColumn->clear();
  for (const ChangedFile& file : list.files) {
    c_.nameColumn->addItem(QString::fromStdString(GbkToUtf8(file.name)));
    c_.sizeColumn->addItem(QString::fromStdString(GbkToUtf8(file.sizeText)));
  }
  totalSize_ = list.totalSize;

  c_.functionLabel->setText(
      ForDisplay(t::kCurrentVersion) + QString::fromStdString(GbkToUtf8(list.installedVersion)) +
      ForDisplay(t::kNewestVersion) + QString::fromStdString(GbkToUtf8(list.serverVersion)));
  session_.EndRunningPrograms();
  c_.networkLabel->setText(ForDisplay(t::kFilesToUpdateBefore) +
                           QString::number(list.files.size()) + ForDisplay(t::kFilesToUpdateAfter));
  c_.listPanel->show();
  c_.overallBarCanvas->hide();
  c_.guideLabel->setText(ForDisplay(t::kClickNextToUpdate));
  c_.guideLabel->move(116, 217);
  c_.guideLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  state_ = kFilesListed;
  c_.nextButton->setEnabled(true);
}

void UpdateScreen::FilePhase() {
  phaseRunning_ = true;
  BusyCursor busy;
  c_.guideLabel->hide();
  c_.nextButton->setEnabled(false);

  UpdaterObjects& o = objects_;
  c_.overallBarCanvas->show();
  c_.fileBarCanvas->show();
  o.overallBar.Attach(c_.overallBarCanvas);
  o.overallBar.SetMaximum(kBarMaximum);
  o.overallBar.SetScheme(kBarScheme);
  o.overallBar.SetPosition(0);
  o.fileBar.Attach(c_.fileBarCanvas);
  o.fileBar.SetMaximum(kBarMaximum);
  o.fileBar.SetScheme(kBarScheme);
  o.fileBar.SetPosition(0);

  // Each file's "完成" or "失败" goes in at its own row, above this empty
  // last row.
  c_.statusColumn->addItem(QString());
  doneSize_ = 0;
  QString firstFailure;
  const std::vector<ChangedFile>& files = session_.comparison().files;
  for (size_t i = 0; i < files.size(); ++i) {
    c_.nameColumn->setCurrentRow(static_cast<int>(i));
    c_.sizeColumn->setCurrentRow(static_cast<int>(i));
    fetchingFile_ = files[i].name;
    const bool fetched = session_.FetchFile(files[i]);
    fetchingFile_.clear();
    if (ending_) {
      phaseRunning_ = false;
      return;
    }
    if (!fetched && firstFailure.isEmpty()) {
      firstFailure = QString::fromStdString(UpdateSession::FileFetchFailedReason(files[i].name));
    }
    doneSize_ += files[i].size;
    c_.statusColumn->insertItem(static_cast<int>(i), ForDisplay(fetched ? t::kDone : t::kFailed));
    // Sizes that add up to nothing would divide by zero: count files then.
    const std::int64_t percent = totalSize_ > 0 ? doneSize_ * 100 / totalSize_
                                                : static_cast<std::int64_t>(i + 1) * 100 /
                                                      static_cast<std::int64_t>(files.size());
    o.overallBar.SetPosition(static_cast<int>(percent));
  }

  c_.statusColumn->setCurrentRow(c_.statusColumn->count() - 2);
  // A file that did not arrive whole would fail its replacement part-way
  // through the list: replace nothing, say which file, and keep the working
  // folder so that the next run resumes the transfers.
  if (!firstFailure.isEmpty()) {
    phaseRunning_ = false;
    c_.fileBarCanvas->hide();
    ShowError(firstFailure);
    return;
  }
  c_.overallBarCanvas->hide();
  c_.fileBarCanvas->hide();
  c_.listPanel->hide();
  c_.errorPanel->hide();
  c_.guideLabel->setText(ForDisplay(t::kReplacing));
  c_.guideLabel->show();
  QCoreApplication::processEvents();  // let the message show before the copies
  phaseRunning_ = false;
  if (ending_) return;
  ReplaceFiles();
}

void UpdateScreen::ReplaceFiles() {
  const ReplaceResult result = session_.ReplaceInstalledFiles();
  if (!result.replaced) {
    ShowError(QString::fromStdString(result.reason));
    return;
  }
  c_.guideLabel->setText(ForDisplay(t::kClickOkToClose));
  c_.functionLabel->setText(ForDisplay(t::kUpdated));
  SetTopOf(c_.networkLabel, 80);
  c_.networkLabel->setText(ForDisplay(t::kVisitWebSite));
  c_.nextButton->hide();
  c_.cancelButton->SetPictures(pictures_->ok);
}

void UpdateScreen::ShowError(const QString& reason) {
  c_.reasonText->setPlainText(reason);
  c_.errorPanel->show();
  c_.errorPanel->raise();
}

QString UpdateScreen::ListFailureReason() {
  const bool works = hooks_.networkTest(objects_.settings.networkTestHost);
  return ForDisplay(works ? t::kListMissingReason : t::kNetworkLostReason);
}

void UpdateScreen::OnTransferProgress(int percent) {
  if (state_ == kListBeingFetched) {
    objects_.overallBar.SetPosition(percent);
  } else if (state_ == kFilesListed) {
    objects_.fileBar.SetPosition(percent);
  }
}

void UpdateScreen::OnTransferCompletion(const std::string& statusText) {
  if (statusText != t::kNotFoundStatus) return;
  c_.nextButton->setEnabled(false);
  // In the file phase the missing archive is one file's, not the list's.
  if (!fetchingFile_.empty()) {
    ShowError(QString::fromStdString(UpdateSession::FileFetchFailedReason(fetchingFile_)));
    return;
  }
  ShowError(ListFailureReason());
}

TolvaneStartWindow::TolvaneStartWindow(UpdaterObjects& objects, TolvaneHooks hooks) {
  setWindowTitle(ForDisplay(t::kStartWindowTitle));
  screen_ = new UpdateScreen(objects, std::move(hooks), this);
  screen_->show();
}

}  // namespace harvanta
