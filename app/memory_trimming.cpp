#include "app/memory_trimming.h"

#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <system_error>
#include <thread>

namespace harvanta {

QTimer* StartTrimTimer(QWidget* mainWindow, std::function<void()> trim) {
  auto* timer = new QTimer(mainWindow);
  timer->setObjectName("trimTimer");
  timer->setInterval(kTrimIntervalMs);
  QObject::connect(timer, &QTimer::timeout, mainWindow, [trim = std::move(trim)] {
    if (trim) trim();
  });
  timer->start();
  return timer;
}

void FlushOnDeactivate(const std::function<void()>& trim) {
  if (!trim) return;
  // The thread owns its copy of the action and ends with it; nobody waits for it.
  try {
    std::thread(trim).detach();
  } catch (const std::system_error&) {
    // No thread to be had just now: this trim is skipped, the next one comes.
  }
}

void FlushWhenDeactivated(QWidget* window, std::function<void()> trim) {
  QObject::connect(qApp, &QGuiApplication::applicationStateChanged, window,
                   [trim = std::move(trim)](Qt::ApplicationState state) {
                     if (state == Qt::ApplicationInactive) FlushOnDeactivate(trim);
                   });
}

}  // namespace harvanta
