#include "ui/combo_box.h"

#include <QPainter>

#include "ui/skin_colors.h"

namespace harvanta {

void ComboBox::paintEvent(QPaintEvent* event) {
  QComboBox::paintEvent(event);
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor ink = isEnabled() ? skin::Color(skin::kMuted) : QColor(0xa8b3c1);
  p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  const QPointF center(width() - 14.0, height() / 2.0 + 1.0);
  p.drawPolyline(
      QPolygonF({center + QPointF(-4, -2.5), center + QPointF(0, 1.5), center + QPointF(4, -2.5)}));
}

}  // namespace harvanta
