#include "ui/navigation_bar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "ui/skin_colors.h"

namespace harvanta {

namespace {
constexpr int kWidth = 108;
constexpr int kTopGap = 10;
// The height of an item when there is room, and what goes into one: a margin,
// the glyph, a gap, the caption, a margin.
constexpr int kItemHeight = 78;
constexpr int kGlyphTop = 14;
constexpr int kGlyphSize = 26;
constexpr int kCaptionGap = 6;
constexpr int kBottomMargin = 6;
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

int NavigationBar::CaptionHeight() const {
  return fontMetrics().height() + 2;
}

int NavigationBar::SmallestItemHeight() const {
  return kGlyphTop + kGlyphSize + kCaptionGap + CaptionHeight() + kBottomMargin;
}

int NavigationBar::ItemHeight() const {
  if (count() == 0) return kItemHeight;
  const int room = (height() - kTopGap) / count();
  return std::max(std::min(room, kItemHeight), SmallestItemHeight());
}

QRect NavigationBar::ItemRect(int number) const {
  const int itemHeight = ItemHeight();
  return QRect(0, kTopGap + (number - 1) * itemHeight, width(), itemHeight);
}

QRect NavigationBar::CaptionRect(int number) const {
  const QRect area = ItemRect(number);
  return QRect(area.left(), area.top() + kGlyphTop + kGlyphSize + kCaptionGap, area.width(),
               CaptionHeight());
}

QSize NavigationBar::sizeHint() const {
  return QSize(kWidth, kTopGap + count() * std::max(kItemHeight, SmallestItemHeight()));
}

QSize NavigationBar::minimumSizeHint() const {
  return QSize(kWidth, kTopGap + count() * SmallestItemHeight());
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
    p.drawPixmap(QRect(glyphLeft, area.top() + kGlyphTop, kGlyphSize, kGlyphSize), glyph);
    p.setPen(ink);
    p.drawText(CaptionRect(number), Qt::AlignHCenter | Qt::AlignTop,
               items_[static_cast<size_t>(number - 1)].caption);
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
