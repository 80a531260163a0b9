#pragma once
// Gives a top-level window the look of the program: no system frame, our own
// caption bar, a thin border and the page colour behind its content.

#include "ui/caption_bar.h"

class QWidget;

namespace harvanta {

// Makes `window` frameless and lays out our caption bar above `body` inside a
// bordered frame. The bar shows the window's title and follows its changes.
// Returns the bar, owned by the window.
CaptionBar* ApplySkin(QWidget* window, QWidget* body, CaptionButtons buttons);

}  // namespace harvanta
