// The real main program with one addition: as soon as its main window shows,
// the window is closed through its caption bar's close button and the close
// question is answered Yes. It prints the monotonic time of the click, so
// that a test can measure how long the process takes to end after it.
#include <time.h>

#include <QApplication>
#include <QCoreApplication>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <cstdio>

#include "app/main_window.h"
#include "app/run_application.h"
#include "ui/caption_bar.h"
#include "ui/message_window.h"

namespace {

long long MonotonicMicroseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

void CloseWhenShown() {
  auto* timer = new QTimer(qApp);
  QObject::connect(timer, &QTimer::timeout, [timer] {
    // The question box: answer Yes.
    if (auto* box = qobject_cast<harvanta::MessageWindow*>(QApplication::activeModalWidget())) {
      std::printf("closing %lld\n", MonotonicMicroseconds());
      std::fflush(stdout);
      box->acceptButton()->click();
      return;
    }
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* window = qobject_cast<harvanta::MainWindow*>(widget);
      if (window == nullptr || !window->isVisible() || window->trimTimer() == nullptr) continue;
      if (static bool clicked = false; !clicked) {
        clicked = true;
        // Queued: the question's own event loop must not run inside this timer's handler,
        // or the timer could not fire again to answer it.
        QToolButton* close = window->captionBar()->button(harvanta::CaptionButton::Close);
        QMetaObject::invokeMethod(close, &QToolButton::click, Qt::QueuedConnection);
      }
    }
  });
  timer->start(20);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(CloseWhenShown)

int main(int argc, char** argv) {
  return harvanta::RunApplication(argc, argv);
}
