#include "updater/tolvane_pictures.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QStringList>
#include <cmath>

namespace harvanta {
namespace {

// The colours of one button state.
struct Face {
  QColor top, bottom, border, text;
  bool greyed = false;  // the disabled face: marks in the text colour too
};

QPixmap Blank(QSize size) {
  QPixmap pixmap(size);
  pixmap.fill(Qt::transparent);
  return pixmap;
}

// An arrow head at `tip`, pointing along `angleDegrees` (0 = right, 90 = down).
QPainterPath ArrowHead(QPointF tip, double angleDegrees, double length, double halfWidth) {
  const double a = angleDegrees * M_PI / 180.0;
  const QPointF along(std::cos(a), std::sin(a));
  const QPointF across(-along.y(), along.x());
  QPainterPath head;
  head.moveTo(tip);
  head.lineTo(tip - along * length + across * halfWidth);
  head.lineTo(tip - along * length - across * halfWidth);
  head.closeSubpath();
  return head;
}

// Two arcs chasing each other round `centre`, each ending in an arrow head:
// the sign of "check again" and "bring up to date".
void DrawCircularArrows(QPainter& p, QPointF centre, double radius, double width,
                        const QColor& colour) {
  const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
  QPen pen(colour, width, Qt::SolidLine, Qt::FlatCap);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  // Qt angles: counter-clockwise from three o'clock, in 1/16 degree.
  for (int start : {20, 200}) {
    p.drawArc(box, start * 16, 130 * 16);
    // The arc ends at start + 130 degrees (counter-clockwise); the head points
    // along the direction of travel there.
    const double end = (start + 130) * M_PI / 180.0;
    const QPointF tip(centre.x() + radius * std::cos(end), centre.y() - radius * std::sin(end));
    // Counter-clockwise travel, in screen coordinates (y grows downwards).
    const QPointF direction(-std::sin(end), -std::cos(end));
    const double travel = std::atan2(direction.y(), direction.x()) * 180.0 / M_PI;
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(ArrowHead(tip + direction * width * 0.9, travel, width * 1.9, width * 1.25));
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
  }
}

void DrawFace(QPainter& p, QSize size, const Face& face, const QString& caption, ButtonMark mark,
              const QFont& font, bool pressed) {
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF outline = QRectF(0.5, 0.5, size.width() - 1.0, size.height() - 1.0);
  QLinearGradient fill(0, 0, 0, size.height());
  fill.setColorAt(0.0, face.top);
  fill.setColorAt(0.49, face.top.darker(104));
  fill.setColorAt(0.5, face.bottom.lighter(103));
  fill.setColorAt(1.0, face.bottom);
  p.setPen(QPen(face.border, 1.0));
  p.setBrush(fill);
  p.drawRoundedRect(outline, 3.0, 3.0);
  // A thin light line inside the top edge gives the face its gloss.
  p.setPen(QPen(QColor(255, 255, 255, pressed ? 60 : 170), 1.0));
  p.drawLine(QPointF(3.5, 1.5), QPointF(size.width() - 3.5, 1.5));

  QFont captionFont = font;
  captionFont.setBold(true);
  const QFontMetrics metrics(captionFont);
  const int markWidth = mark == ButtonMark::kNone ? 0 : 12;
  const int textWidth = metrics.horizontalAdvance(caption);
  const int total = textWidth + markWidth;
  const double shift = pressed ? 1.0 : 0.0;
  double x = (size.width() - total) / 2.0 + shift;
  const double centreY = size.height() / 2.0 + shift;

  auto drawMark = [&](double left) {
    const QPointF c(left + 5.0, centreY);
    switch (mark) {
      case ButtonMark::kForward: {
        p.setPen(Qt::NoPen);
        p.setBrush(face.text);
        p.drawPath(ArrowHead(c + QPointF(3.5, 0), 0.0, 6.0, 4.0));
        break;
      }
      case ButtonMark::kCheck: {
        QPen pen(QColor(34, 150, 52), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        if (face.greyed) pen.setColor(face.text);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        QPainterPath tick;
        tick.moveTo(c + QPointF(-4, 0));
        tick.lineTo(c + QPointF(-1, 3.5));
        tick.lineTo(c + QPointF(4.5, -4));
        p.drawPath(tick);
        break;
      }
      case ButtonMark::kRetest:
        DrawCircularArrows(p, c, 4.0, 1.6, face.greyed ? face.text : QColor(37, 99, 175));
        break;
      case ButtonMark::kNone:
        break;
    }
  };

  if (mark == ButtonMark::kCheck || mark == ButtonMark::kRetest) {
    drawMark(x);
    x += markWidth;
  }
  p.setFont(captionFont);
  p.setPen(face.text);
  const QRectF textBox(x, shift, textWidth + 1.0, size.height());
  p.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft, caption);
  if (mark == ButtonMark::kForward) drawMark(x + textWidth + 1);
}

QPixmap DrawButtonFace(QSize size, const Face& face, const QString& caption, ButtonMark mark,
                       const QFont& font, bool pressed) {
  QPixmap pixmap = Blank(size);
  QPainter p(&pixmap);
  DrawFace(p, size, face, caption, mark, font, pressed);
  return pixmap;
}

}  // namespace

QFont TolvaneFont() {
  QFont font;
  font.setFamilies({QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"),
                    QStringLiteral("Droid Sans Fallback"), QStringLiteral("sans-serif")});
  font.setPixelSize(12);
  return font;
}

QPixmap DrawLeftPicture(QSize size) {
  QPixmap pixmap = Blank(size);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const double w = size.width();
  const double h = size.height();

  // A deep blue card, lighter at the top.
  QPainterPath card;
  card.addRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 4, 4);
  QLinearGradient sky(0, 0, 0, h);
  sky.setColorAt(0.0, QColor(58, 132, 206));
  sky.setColorAt(0.45, QColor(30, 88, 160));
  sky.setColorAt(1.0, QColor(13, 42, 86));
  p.fillPath(card, sky);
  p.save();
  p.setClipPath(card);

  // Light falling in from the upper left, and a few faint diagonal streaks.
  QRadialGradient glow(QPointF(w * 0.2, h * 0.05), h * 0.55);
  glow.setColorAt(0.0, QColor(255, 255, 255, 90));
  glow.setColorAt(1.0, QColor(255, 255, 255, 0));
  p.fillRect(QRectF(0, 0, w, h), glow);
  p.setPen(QPen(QColor(255, 255, 255, 22), 6));
  for (int i = 0; i < 4; ++i) {
    const double y = 110 + i * 34;
    p.drawLine(QPointF(-10, y + 40), QPointF(w + 10, y - 30));
  }
  // Crystal dots.
  p.setPen(Qt::NoPen);
  const QPointF dots[] = {{14, 20}, {84, 36}, {20, 128}, {88, 116}, {12, 196}, {80, 206}};
  const double radii[] = {2.5, 1.8, 1.6, 2.2, 1.8, 1.4};
  for (int i = 0; i < 6; ++i) {
    p.setBrush(QColor(255, 255, 255, 90));
    p.drawEllipse(dots[i], radii[i], radii[i]);
  }

  // The emblem: a glass disc with two chasing arrows round a green arrow
  // pointing down into a tray.
  const QPointF centre(w / 2, 72);
  const double disc = 34;
  QRadialGradient glass(centre - QPointF(10, 12), disc * 1.4);
  glass.setColorAt(0.0, QColor(255, 255, 255, 120));
  glass.setColorAt(0.6, QColor(255, 255, 255, 45));
  glass.setColorAt(1.0, QColor(255, 255, 255, 20));
  p.setBrush(glass);
  p.setPen(QPen(QColor(255, 255, 255, 150), 1.2));
  p.drawEllipse(centre, disc, disc);
  DrawCircularArrows(p, centre, disc - 8, 3.2, QColor(255, 255, 255, 235));

  QLinearGradient green(0, centre.y() - 14, 0, centre.y() + 12);
  green.setColorAt(0.0, QColor(140, 238, 120));
  green.setColorAt(1.0, QColor(28, 170, 48));
  QPainterPath arrow;
  arrow.moveTo(centre + QPointF(-4.5, -14));
  arrow.lineTo(centre + QPointF(4.5, -14));
  arrow.lineTo(centre + QPointF(4.5, 0));
  arrow.lineTo(centre + QPointF(10, 0));
  arrow.lineTo(centre + QPointF(0, 11));
  arrow.lineTo(centre + QPointF(-10, 0));
  arrow.lineTo(centre + QPointF(-4.5, 0));
  arrow.closeSubpath();
  p.setPen(QPen(QColor(12, 96, 30), 1.0));
  p.setBrush(green);
  p.drawPath(arrow);
  p.setPen(QPen(QColor(255, 255, 255, 230), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  QPainterPath tray;
  tray.moveTo(centre + QPointF(-12, 9));
  tray.lineTo(centre + QPointF(-12, 15));
  tray.lineTo(centre + QPointF(12, 15));
  tray.lineTo(centre + QPointF(12, 9));
  p.drawPath(tray);

  // The product's name and what this program does.
  QFont name = TolvaneFont();
  name.setPixelSize(15);
  name.setBold(true);
  p.setFont(name);
  p.setPen(QColor(0, 0, 0, 70));
  p.drawText(QRectF(1, 126, w, 22), Qt::AlignCenter, QStringLiteral("Harvanta"));
  p.setPen(Qt::white);
  p.drawText(QRectF(0, 125, w, 22), Qt::AlignCenter, QStringLiteral("Harvanta"));
  QFont sub = TolvaneFont();
  sub.setPixelSize(13);
  p.setFont(sub);
  p.setPen(QColor(220, 236, 255));
  p.drawText(QRectF(0, 148, w, 20), Qt::AlignCenter, QStringLiteral("在线升级"));
  p.setPen(QPen(QColor(255, 255, 255, 70), 1));
  p.drawLine(QPointF(22, 174.5), QPointF(w - 22, 174.5));

  // Three small steps at the foot: list, fetch, replace.
  QFont small = TolvaneFont();
  small.setPixelSize(11);
  p.setFont(small);
  const QStringList steps = {QStringLiteral("检查更新"), QStringLiteral("下载文件"),
                             QStringLiteral("替换完成")};
  for (int i = 0; i < steps.size(); ++i) {
    const double y = 186 + i * 16;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 226, 120, 220));
    p.drawEllipse(QPointF(24, y + 7), 2.6, 2.6);
    p.setPen(QColor(235, 243, 255, 220));
    p.drawText(QRectF(32, y, w - 34, 15), Qt::AlignVCenter | Qt::AlignLeft, steps[i]);
  }
  p.restore();

  p.setPen(QPen(QColor(9, 32, 66), 1));
  p.setBrush(Qt::NoBrush);
  p.drawPath(card);
  return pixmap;
}

QPixmap DrawErrorPanelPicture(QSize size) {
  QPixmap pixmap = Blank(size);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const double w = size.width();
  const double h = size.height();
  QPainterPath card;
  card.addRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 4, 4);
  p.fillPath(card, QColor(255, 251, 248));

  // The header band behind the title.
  p.save();
  p.setClipPath(card);
  QLinearGradient band(0, 0, 0, 24);
  band.setColorAt(0.0, QColor(254, 236, 229));
  band.setColorAt(1.0, QColor(247, 206, 193));
  p.fillRect(QRectF(0, 0, w, 24), band);
  p.setPen(QPen(QColor(226, 160, 140), 1));
  p.drawLine(QPointF(0, 23.5), QPointF(w, 23.5));
  p.restore();

  // A red warning sign left of the title.
  const QPointF sign(34, 12);
  QRadialGradient red(sign - QPointF(3, 3), 11);
  red.setColorAt(0.0, QColor(250, 110, 90));
  red.setColorAt(1.0, QColor(200, 40, 28));
  p.setPen(QPen(QColor(150, 24, 16), 1));
  p.setBrush(red);
  p.drawEllipse(sign, 8.5, 8.5);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawRoundedRect(QRectF(sign.x() - 1.3, sign.y() - 5.5, 2.6, 7), 1, 1);
  p.drawEllipse(QPointF(sign.x(), sign.y() + 4.2), 1.4, 1.4);

  p.setPen(QPen(QColor(222, 170, 152), 1));
  p.setBrush(Qt::NoBrush);
  p.drawPath(card);
  return pixmap;
}

ButtonPictures DrawButtonPictures(const QString& caption, QSize size, ButtonMark mark,
                                  const QFont& font) {
  const Face normal{QColor(255, 255, 255), QColor(218, 227, 238), QColor(122, 142, 168),
                    QColor(28, 43, 60)};
  const Face hot{QColor(255, 255, 255), QColor(196, 223, 250), QColor(52, 122, 214),
                 QColor(16, 52, 104)};
  const Face pressed{QColor(186, 210, 238), QColor(226, 237, 249), QColor(40, 96, 172),
                     QColor(16, 52, 104)};
  const Face disabled{QColor(246, 246, 246), QColor(228, 228, 228), QColor(184, 184, 184),
                      QColor(150, 150, 150), true};
  ButtonPictures pictures;
  pictures.caption = caption;
  pictures.normal = DrawButtonFace(size, normal, caption, mark, font, false);
  pictures.hot = DrawButtonFace(size, hot, caption, mark, font, false);
  pictures.pressed = DrawButtonFace(size, pressed, caption, mark, font, true);
  pictures.disabled = DrawButtonFace(size, disabled, caption, mark, font, false);
  return pictures;
}

}  // namespace harvanta
