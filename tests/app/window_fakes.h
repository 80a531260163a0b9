#pragma once
// Stand-ins for what the main program's windows reach outside themselves:
// message boxes that record and answer, a version service with fixed
// answers, and hooks that record instead of ending the program.

#include <QApplication>
#include <QElapsedTimer>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "app/dialogs.h"
#include "app/program_hooks.h"
#include "app/version_service.h"

namespace harvanta::test {

class FakeDialogs : public Dialogs {
 public:
  void ShowInformation(QWidget*, const QString& text) override {
    messages.push_back(text);
    if (onMessage) onMessage(text);
  }
  bool AskYesNo(QWidget*, const QString& title, const QString& question) override {
    questions.push_back(title + QStringLiteral("|") + question);
    if (onQuestion) onQuestion();
    if (answers.empty()) return false;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
  }

  Answer AskYesNoCancel(QWidget*, const QString& title, const QString& question,
                        Answer preferred) override {
    questions.push_back(title + QStringLiteral("|") + question);
    preferredAnswers.push_back(preferred);
    if (onQuestion) onQuestion();
    if (choices.empty()) return preferred;
    const Answer answer = choices.front();
    choices.pop_front();
    return answer;
  }

  std::vector<QString> messages;
  std::vector<QString> questions;
  std::deque<bool> answers;  // the answers to the next questions; No when none is left
  // The answers to the next questions with Cancel; the preferred one (Enter) when none is left.
  std::deque<Answer> choices;
  std::vector<Answer> preferredAnswers;
  std::function<void(const QString&)> onMessage;
  std::function<void()> onQuestion;
};

class FakeVersionService : public VersionService {
 public:
  bool Configured() const override { return configured; }
  QString QueryAnnouncement() override {
    ++announcementQueries;
    return announcement;
  }
  QString QueryVersion() override {
    ++versionQueries;
    if (!versions.empty()) {
      QString next = versions.front();
      versions.pop_front();
      return next;
    }
    return version;
  }

  bool configured = true;
  QString announcement;
  QString version;
  std::deque<QString> versions;  // answers that come before `version`
  int announcementQueries = 0;
  int versionQueries = 0;
};

// Trims counted by the thread they ran on. Shared with the hook, which may run
// on a thread of its own after the recorder is gone.
struct TrimRecord {
  std::thread::id windowThread = std::this_thread::get_id();
  std::atomic<int> onWindowThread{0};
  std::atomic<int> elsewhere{0};
};

struct HookRecorder {
  ProgramHooks Hooks() {
    ProgramHooks hooks;
    hooks.endProgram = [this](int code) { endCodes.push_back(code); };
    hooks.startUpdater = [this](const QString& offeredVersion) {
      ++updaterStarts;
      offeredVersions.push_back(offeredVersion);
    };
    hooks.openUrl = [this](const QUrl& url) { opened.push_back(url); };
    hooks.startTool = [this](const QString& relativePath) {
      toolStarts.push_back(relativePath);
      if (startToolForReal) startToolForReal(relativePath);
    };
    hooks.trimMemory = [trims = trims] {
      if (std::this_thread::get_id() == trims->windowThread) {
        ++trims->onWindowThread;
      } else {
        ++trims->elsewhere;
      }
    };
    return hooks;
  }
  std::vector<int> endCodes;
  int updaterStarts = 0;
  std::vector<QString> offeredVersions;
  std::vector<QUrl> opened;
  std::vector<QString> toolStarts;
  // Also starts the tool, when set (the real hook of the program).
  std::function<void(const QString&)> startToolForReal;
  std::shared_ptr<TrimRecord> trims = std::make_shared<TrimRecord>();
};

// Runs `action` on the modal window as soon as one is shown (inside its
// event loop); gives up after `timeoutMs`.
inline void WhenModalShown(std::function<void(QWidget*)> action, int timeoutMs = 10000) {
  auto* timer = new QTimer;
  auto* clock = new QElapsedTimer;
  clock->start();
  QObject::connect(timer, &QTimer::timeout, [timer, clock, action = std::move(action), timeoutMs] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal && clock->elapsed() < timeoutMs) return;
    timer->stop();
    timer->deleteLater();
    delete clock;
    if (modal) action(modal);
  });
  timer->start(5);
}

// Processes events until `done` is true or `timeoutMs` has passed; true when done.
inline bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 10000) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > timeoutMs) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

}  // namespace harvanta::test
