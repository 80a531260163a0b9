#include "ui/step_indicator.h"

#include <QPainter>

#include "ui/skin_colors.h"

namespace harvanta {

StepIndicator::StepIndicator(QStringList captions, QWidget* parent)
    : QWidget(parent), captions_(std::move(captions)) {
  setObjectName("stepIndicator");
}

void StepIndicator::SetCurrent(int index) {
  current_ = index;
  update();
}

QSize StepIndicator::sizeHint() const {
  return QSize(80 * static_cast<int>(captions_.size()), 40);
}

void StepIndicator::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), skin::Color(skin::kCard));
  p.setPen(skin::Color(skin::kCardBorder));
  p.drawLine(0, height() - 1, width(), height() - 1);
  const int n = static_cast<int>(captions_.size());
  if (n == 0) return;
  const qreal slot = static_cast<qreal>(width()) / n;
  const qreal midY = height() / 2.0;
  for (int i = 0; i < n; ++i) {
    const QRectF area(i * slot, 0, slot, height());
    const bool current = i == current_;
    if (i > 0) {
      p.setPen(QPen(skin::Color(skin::kCardBorder), 1.5));
      p.drawLine(QPointF(area.left() - 6, midY), QPointF(area.left() + 6, midY));
    }
    const QRectF pill = area.adjusted(10, 7, -10, -7);
    if (current) {
      p.setPen(Qt::NoPen);
      p.setBrush(skin::Color(skin::kAccent));
      p.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
    }
    QFont font = this->font();
    font.setBold(current);
    p.setFont(font);
    p.setPen(current ? QColor(Qt::white) : skin::Color(skin::kMuted));
    p.drawText(pill, Qt::AlignCenter, captions_[i]);
  }
}

}  // namespace harvanta
