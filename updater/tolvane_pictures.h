#pragma once
// Tolvane's own pictures, drawn with QPainter when the window is built: the
// left picture, the error panel's background and the picture buttons' faces.

#include <QFont>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace harvanta {

// The faces of a picture button: normal, pressed, hot (under the mouse) and
// disabled, each of the button's size, with the caption drawn in.
struct ButtonPictures {
  QString caption;
  QPixmap normal;
  QPixmap pressed;
  QPixmap hot;
  QPixmap disabled;
};

// What a button's face shows beside its caption.
enum class ButtonMark {
  kNone,
  kForward,  // a small arrow after the caption (Next)
  kCheck,    // a tick before the caption (the OK look)
  kRetest,   // a circular arrow before the caption (network re-test)
};

// The window's font: a Chinese sans-serif face at 12 pixels.
QFont TolvaneFont();

// The decorative picture at the window's left, `size` 100 x 240.
QPixmap DrawLeftPicture(QSize size);

// The background of the error panel: a light card with a header band and a
// warning sign to the left of the title.
QPixmap DrawErrorPanelPicture(QSize size);

// The four faces of a button of `size` with `caption`.
ButtonPictures DrawButtonPictures(const QString& caption, QSize size, ButtonMark mark,
                                  const QFont& font);

}  // namespace harvanta
