#include "ui/loading_spinner.h"

#include <QPainter>
#include <QTimer>
#include <algorithm>

#include "ui/skin_colors.h"

namespace harvanta {

LoadingSpinner::LoadingSpinner(int size, QWidget* parent) : QWidget(parent) {
  setFixedSize(size, size);
  timer_ = new QTimer(this);
  timer_->setInterval(40);
  connect(timer_, &QTimer::timeout, this, [this] {
    angle_ = (angle_ + 30) % 360;
    update();
  });
}

bool LoadingSpinner::animating() const {
  return timer_->isActive();
}

void LoadingSpinner::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const qreal pen = std::max(2.0, width() / 8.0);
  const QRectF ring = QRectF(rect()).adjusted(pen, pen, -pen, -pen);
  p.setPen(QPen(skin::Color(skin::kCardBorder), pen));
  p.drawEllipse(ring);
  QPen arc(skin::Color(skin::kAccent), pen);
  arc.setCapStyle(Qt::RoundCap);
  p.setPen(arc);
  // Qt counts angles anticlockwise in sixteenths of a degree; the arc turns clockwise.
  p.drawArc(ring, -angle_ * 16, 100 * 16);
}

void LoadingSpinner::showEvent(QShowEvent*) {
  timer_->start();
}

void LoadingSpinner::hideEvent(QHideEvent*) {
  timer_->stop();
}

}  // namespace harvanta
