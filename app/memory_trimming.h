#pragma once
// Keeping the main program's resident memory small: a trim every three
// seconds on the window's thread, and one on a short-lived thread of its own
// whenever the program loses the activation to another application. Both are
// fire-and-forget: nothing waits for them and nothing is written or started.

#include <functional>

class QTimer;
class QWidget;

namespace harvanta {

// The trim timer's period.
inline constexpr int kTrimIntervalMs = 3000;

// Starts the trim timer on `mainWindow` (set once, never stopped; it goes with
// the window): every kTrimIntervalMs it calls `trim`. Returns the timer, named "trimTimer".
QTimer* StartTrimTimer(QWidget* mainWindow, std::function<void()> trim);

// Runs `trim` on a new thread and returns at once.
void FlushOnDeactivate(const std::function<void()>& trim);

// While `window` lives: FlushOnDeactivate(trim) each time the application
// becomes inactive (another application took the activation).
void FlushWhenDeactivated(QWidget* window, std::function<void()> trim);

}  // namespace harvanta
