#include "updater/picture_button.h"

#include <QEnterEvent>
#include <QPainter>

namespace harvanta {

PictureButton::PictureButton(QWidget* parent) : QAbstractButton(parent) {
  setAttribute(Qt::WA_Hover);
  setFocusPolicy(Qt::StrongFocus);
}

void PictureButton::SetPictures(ButtonPictures pictures) {
  pictures_ = std::move(pictures);
  setText(pictures_.caption);
  update();
}

const QPixmap& PictureButton::CurrentPicture() const {
  if (!isEnabled()) return pictures_.disabled;
  if (isDown()) return pictures_.pressed;
  if (underMouse()) return pictures_.hot;
  return pictures_.normal;
}

QSize PictureButton::sizeHint() const {
  return pictures_.normal.isNull() ? QSize(72, 22) : pictures_.normal.size();
}

void PictureButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawPixmap(0, 0, CurrentPicture());
  if (hasFocus()) {
    // A dotted line just inside the face shows the keyboard focus.
    QPen pen(QColor(60, 90, 140), 1, Qt::DotLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(3, 3, -4, -4));
  }
}

void PictureButton::enterEvent(QEnterEvent* event) {
  QAbstractButton::enterEvent(event);
  update();
}

void PictureButton::leaveEvent(QEvent* event) {
  QAbstractButton::leaveEvent(event);
  update();
}

}  // namespace harvanta
