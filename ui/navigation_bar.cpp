#include "ui/navigation_bar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "ui/skin_colors.h"

namespace harvanta {

namespace {
constexpr int kWidth = 108;
constexpr int kTopGap = 10;
constexpr int kItemHeight = 78;
constexpr int kGlyphSize = 26;
constexpr int kInset = 8;
}  // namespace

NavigationBar::NavigationBar(QWidget* parent) : QWidget(parent) {
  setObjectName("navigationBar");
  setMouseTracking(true);
  setFixedWidth(kWidth);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void NavigationBar::AddItem(const QString& caption, Picture glyph) {
  items_.push_back({caption, glyph});
  updateGeometry();
  update();
}

QString NavigationBar::caption(int number) const {
  if (number < 1 || number > count()) return {};
  return items_[static_cast<size_t>(number - 1)].caption;
}

void NavigationBar::SetCurrent(int number) {
  current_ = number;
  update();
}

QRect NavigationBar::ItemRect(int number) const {
  return QRect(0, kTopGap + (number - 1) * kItemHeight, width(), kItemHeight);
}

QSize NavigationBar::sizeHint() const {
  return QSize(kWidth, kTopGap + count() * kItemHeight);
}

int NavigationBar::ItemAt(QPoint point) const {
  for (int number = 1; number <= count(); ++number) {
    if (ItemRect(number).contains(point)) return number;
  }
  return 0;
}

void NavigationBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), skin::Color(skin::kNavBackground));
  // A slightly lighter edge towards the page.
  p.setPen(QColor(255, 255, 255, 18));
  p.drawLine(width() - 1, 0, width() - 1, height());

  QFont font = this->font();
  p.setFont(font);
  for (int number = 1; number <= count(); ++number) {
    const QRect area = ItemRect(number);
    const QRectF tile = QRectF(area).adjusted(kInset, 4, -kInset, -4);
    const bool selected = number == current_;
    const bool hovered = number == hovered_ && !selected;
    if (selected || hovered) {
      QPainterPath path;
      path.addRoundedRect(tile, 8, 8);
      if (selected) {
        QLinearGradient fill(tile.topLeft(), tile.bottomLeft());
        fill.setColorAt(0, skin::Color(skin::kNavSelected).lighter(112));
        fill.setColorAt(1, skin::Color(skin::kNavSelected));
        p.fillPath(path, fill);
      } else {
        p.fillPath(path, skin::Color(skin::kNavHover));
      }
    }
    if (selected) {
      p.setPen(Qt::NoPen);
      p.setBrush(Qt::white);
      p.drawRoundedRect(QRectF(0, tile.top() + 14, 4, tile.height() - 28), 2, 2);
    }
    const QColor ink = selected ? QColor(Qt::white) : skin::Color(skin::kNavText);
    const QPixmap glyph = DrawPicture(items_[static_cast<size_t>(number - 1)].glyph, kGlyphSize,
                                      ink, devicePixelRatioF());
    const int glyphLeft = area.center().x() - kGlyphSize / 2 + 1;
    p.drawPixmap(QRect(glyphLeft, area.top() + 14, kGlyphSize, kGlyphSize), glyph);
    p.setPen(ink);
    p.drawText(QRect(area.left(), area.top() + 14 + kGlyphSize + 6, area.width(), 22),
               Qt::AlignHCenter | Qt::AlignTop, items_[static_cast<size_t>(number - 1)].caption);
  }
}

void NavigationBar::mouseMoveEvent(QMouseEvent* event) {
  const int number = ItemAt(event->position().toPoint());
  if (number != hovered_) {
    hovered_ = number;
    setCursor(number ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
  }
}

void NavigationBar::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) pressed_ = ItemAt(event->position().toPoint());
}

void NavigationBar::mouseReleaseEvent(QMouseEvent* event) {
  const int number = ItemAt(event->position().toPoint());
  const bool click = event->button() == Qt::LeftButton && number != 0 && number == pressed_;
  pressed_ = 0;
  if (click) emit itemClicked(number);
}

void NavigationBar::leaveEvent(QEvent*) {
  hovered_ = 0;
  update();
}

}  // namespace harvanta
