#include "ui/pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

#include "ui/skin_colors.h"

namespace harvanta {
namespace {

using skin::Color;

// Every picture is drawn in a 100 x 100 box; the painter scales it.
constexpr qreal kBox = 100.0;

QPen Line(const QColor& color, qreal width) {
  return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

QLinearGradient Vertical(const QColor& top, const QColor& bottom, qreal y0 = 0, qreal y1 = kBox) {
  QLinearGradient gradient(0, y0, 0, y1);
  gradient.setColorAt(0, top);
  gradient.setColorAt(1, bottom);
  return gradient;
}

// A round badge with a soft rim, used by several toolbar pictures.
void Badge(QPainter& p, QPointF center, qreal radius, const QColor& color) {
  p.setPen(Qt::NoPen);
  p.setBrush(Vertical(color.lighter(125), color, center.y() - radius, center.y() + radius));
  p.drawEllipse(center, radius, radius);
  p.setPen(Line(QColor(255, 255, 255, 150), 2));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(center, radius - 2, radius - 2);
}

void DownArrow(QPainter& p, QPointF center, qreal height, const QColor& color, qreal width) {
  p.setPen(Line(color, width));
  p.setBrush(Qt::NoBrush);
  const qreal top = center.y() - height / 2, bottom = center.y() + height / 2;
  p.drawLine(QPointF(center.x(), top), QPointF(center.x(), bottom));
  p.drawLine(QPointF(center.x() - height * 0.38, bottom - height * 0.38),
             QPointF(center.x(), bottom));
  p.drawLine(QPointF(center.x() + height * 0.38, bottom - height * 0.38),
             QPointF(center.x(), bottom));
}

void Globe(QPainter& p, QPointF c, qreal r, const QColor& color, qreal width) {
  p.setPen(Line(color, width));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(c, r, r);
  p.drawEllipse(c, r * 0.45, r);
  p.drawLine(QPointF(c.x() - r, c.y()), QPointF(c.x() + r, c.y()));
  p.drawLine(QPointF(c.x(), c.y() - r), QPointF(c.x(), c.y() + r));
  const qreal dy = r * 0.52, dx = r * 0.85;
  p.drawLine(QPointF(c.x() - dx, c.y() - dy), QPointF(c.x() + dx, c.y() - dy));
  p.drawLine(QPointF(c.x() - dx, c.y() + dy), QPointF(c.x() + dx, c.y() + dy));
}

void DrawLogo(QPainter& p) {
  QLinearGradient body(0, 0, kBox, kBox);
  body.setColorAt(0, QColor(0x4a9bff));
  body.setColorAt(1, QColor(0x1450b8));
  p.setPen(Qt::NoPen);
  p.setBrush(body);
  p.drawRoundedRect(QRectF(4, 4, 92, 92), 22, 22);
  // A sheen over the upper half.
  QLinearGradient sheen(0, 4, 0, 50);
  sheen.setColorAt(0, QColor(255, 255, 255, 70));
  sheen.setColorAt(1, QColor(255, 255, 255, 0));
  p.setBrush(sheen);
  p.drawRoundedRect(QRectF(4, 4, 92, 46), 22, 22);
  Globe(p, QPointF(44, 44), 25, Qt::white, 5);
  Badge(p, QPointF(70, 70), 19, Color(skin::kAmber));
  DownArrow(p, QPointF(70, 70), 20, Qt::white, 5.5);
}

void DrawNewTask(QPainter& p) {
  QPainterPath sheet;
  sheet.moveTo(18, 8);
  sheet.lineTo(60, 8);
  sheet.lineTo(80, 28);
  sheet.lineTo(80, 90);
  sheet.lineTo(18, 90);
  sheet.closeSubpath();
  p.setPen(Line(QColor(0x3d6fb5), 4));
  p.setBrush(Vertical(Qt::white, QColor(0xe6effa)));
  p.drawPath(sheet);
  p.setBrush(QColor(0xc9dbf2));
  p.drawPolygon(QPolygonF({QPointF(60, 8), QPointF(60, 28), QPointF(80, 28)}));
  p.setPen(Line(QColor(0x9db7d9), 4));
  for (qreal y : {42.0, 54.0, 66.0}) p.drawLine(QPointF(30, y), QPointF(56, y));
  Badge(p, QPointF(72, 74), 20, Color(skin::kGreen));
  p.setPen(Line(Qt::white, 6));
  p.drawLine(QPointF(72, 64), QPointF(72, 84));
  p.drawLine(QPointF(62, 74), QPointF(82, 74));
}

void DrawAnalyse(QPainter& p) {
  p.setPen(Line(QColor(0x33485f), 13));
  p.drawLine(QPointF(62, 62), QPointF(86, 86));
  p.setPen(Line(Color(skin::kAccentDark), 8));
  QRadialGradient glass(QPointF(34, 32), 34);
  glass.setColorAt(0, QColor(0xf4f9ff));
  glass.setColorAt(1, QColor(0xbcd7f7));
  p.setBrush(glass);
  p.drawEllipse(QPointF(42, 42), 28, 28);
  // Little bars: what the analysis counts.
  p.setPen(Qt::NoPen);
  p.setBrush(Color(skin::kAccent));
  p.drawRoundedRect(QRectF(28, 44, 7, 12), 2, 2);
  p.drawRoundedRect(QRectF(39, 36, 7, 20), 2, 2);
  p.setBrush(Color(skin::kGreen));
  p.drawRoundedRect(QRectF(50, 30, 7, 26), 2, 2);
}

void DrawDownload(QPainter& p) {
  p.setPen(Qt::NoPen);
  p.setBrush(Vertical(QColor(0x3ccf7c), QColor(0x178a48), 8, 92));
  p.drawRoundedRect(QRectF(8, 8, 84, 84), 24, 24);
  DownArrow(p, QPointF(50, 42), 40, Qt::white, 9);
  p.setPen(Line(Qt::white, 8));
  p.drawLine(QPointF(28, 76), QPointF(72, 76));
}

void DrawStop(QPainter& p) {
  QPolygonF octagon;
  for (int i = 0; i < 8; ++i) {
    const qreal angle = (22.5 + 45.0 * i) * 3.14159265358979 / 180.0;
    octagon << QPointF(50 + 44 * std::cos(angle), 50 + 44 * std::sin(angle));
  }
  p.setPen(Line(QColor(0xb3262b), 3));
  p.setBrush(Vertical(QColor(0xff7378), Color(skin::kRed), 6, 94));
  p.drawPolygon(octagon);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawRoundedRect(QRectF(33, 33, 34, 34), 5, 5);
}

void DrawOpenFolder(QPainter& p) {
  p.setPen(Line(QColor(0xc48a12), 3));
  p.setBrush(QColor(0xe9a520));
  QPainterPath back;
  back.moveTo(8, 22);
  back.lineTo(38, 22);
  back.lineTo(46, 30);
  back.lineTo(88, 30);
  back.lineTo(88, 84);
  back.lineTo(8, 84);
  back.closeSubpath();
  p.drawPath(back);
  p.setBrush(Qt::white);
  p.setPen(Qt::NoPen);
  p.drawRect(QRectF(18, 36, 62, 30));
  QPainterPath front;
  front.moveTo(8, 84);
  front.lineTo(20, 46);
  front.lineTo(96, 46);
  front.lineTo(86, 84);
  front.closeSubpath();
  p.setPen(Line(QColor(0xc48a12), 3));
  p.setBrush(Vertical(QColor(0xffd66b), Color(skin::kFolder), 46, 84));
  p.drawPath(front);
}

void DrawTutorial(QPainter& p) {
  p.setPen(Qt::NoPen);
  p.setBrush(Vertical(QColor(0x9a86ff), QColor(0x5b41e0), 10, 76));
  p.drawRoundedRect(QRectF(6, 12, 88, 62), 10, 10);
  p.setBrush(QColor(0x46389b));
  p.drawRoundedRect(QRectF(36, 78, 28, 8), 3, 3);
  p.drawRoundedRect(QRectF(26, 86, 48, 6), 3, 3);
  p.setBrush(Qt::white);
  p.drawPolygon(QPolygonF({QPointF(40, 28), QPointF(40, 58), QPointF(66, 43)}));
}

void DrawNavGlyph(QPainter& p, Picture picture, const QColor& ink) {
  p.setPen(Line(ink, 7));
  p.setBrush(Qt::NoBrush);
  switch (picture) {
    case Picture::NavHome: {
      p.drawPolyline(QPolygonF({QPointF(10, 48), QPointF(50, 12), QPointF(90, 48)}));
      p.drawPolyline(
          QPolygonF({QPointF(22, 40), QPointF(22, 88), QPointF(78, 88), QPointF(78, 40)}));
      p.drawPolyline(
          QPolygonF({QPointF(42, 88), QPointF(42, 62), QPointF(58, 62), QPointF(58, 88)}));
      break;
    }
    case Picture::NavDownload:
      p.drawEllipse(QPointF(50, 50), 40, 40);
      DownArrow(p, QPointF(50, 48), 40, ink, 7);
      break;
    case Picture::NavVideo:
      p.drawRoundedRect(QRectF(8, 18, 84, 64), 12, 12);
      p.setBrush(ink);
      p.setPen(Line(ink, 4));
      p.drawPolygon(QPolygonF({QPointF(42, 36), QPointF(42, 64), QPointF(64, 50)}));
      break;
    case Picture::NavSiteGroup: {
      const QPointF top(50, 20), left(20, 78), right(80, 78);
      p.drawLine(top, left);
      p.drawLine(top, right);
      p.drawLine(left, right);
      p.setBrush(Color(skin::kNavBackground));
      for (QPointF c : {top, left, right}) p.drawEllipse(c, 13, 13);
      break;
    }
    case Picture::NavSeo:
      p.drawLine(QPointF(10, 90), QPointF(90, 90));
      p.drawLine(QPointF(24, 80), QPointF(24, 64));
      p.drawLine(QPointF(44, 80), QPointF(44, 52));
      p.drawLine(QPointF(64, 80), QPointF(64, 40));
      p.drawPolyline(
          QPolygonF({QPointF(16, 42), QPointF(40, 24), QPointF(56, 32), QPointF(84, 10)}));
      p.drawPolyline(QPolygonF({QPointF(68, 10), QPointF(84, 10), QPointF(84, 26)}));
      break;
    case Picture::NavToolbox:
      p.drawRoundedRect(QRectF(8, 30, 84, 56), 10, 10);
      p.drawPolyline(
          QPolygonF({QPointF(36, 30), QPointF(36, 16), QPointF(64, 16), QPointF(64, 30)}));
      p.drawLine(QPointF(8, 54), QPointF(92, 54));
      p.setBrush(ink);
      p.drawRoundedRect(QRectF(42, 48, 16, 14), 3, 3);
      break;
    case Picture::NavAbout:
      p.drawEllipse(QPointF(50, 50), 40, 40);
      p.drawLine(QPointF(50, 46), QPointF(50, 74));
      p.setPen(Qt::NoPen);
      p.setBrush(ink);
      p.drawEllipse(QPointF(50, 29), 6, 6);
      break;
    default:
      break;
  }
}

void DrawCaptionGlyph(QPainter& p, Picture picture, const QColor& ink) {
  p.setPen(Line(ink, 8));
  p.setBrush(Qt::NoBrush);
  switch (picture) {
    case Picture::CaptionHelp: {
      p.drawEllipse(QPointF(50, 50), 40, 40);
      QPainterPath hook;
      hook.moveTo(36, 38);
      hook.cubicTo(36, 22, 64, 22, 64, 38);
      hook.cubicTo(64, 50, 50, 50, 50, 60);
      p.drawPath(hook);
      p.setPen(Qt::NoPen);
      p.setBrush(ink);
      p.drawEllipse(QPointF(50, 74), 6, 6);
      break;
    }
    case Picture::CaptionMenu:
      for (qreal y : {24.0, 50.0, 76.0}) p.drawLine(QPointF(14, y), QPointF(86, y));
      break;
    case Picture::CaptionMinimise:
      p.drawLine(QPointF(14, 56), QPointF(86, 56));
      break;
    case Picture::CaptionMaximise:
      p.drawRect(QRectF(16, 16, 68, 68));
      break;
    case Picture::CaptionRestore:
      p.drawRect(QRectF(12, 32, 56, 56));
      p.drawPolyline(QPolygonF(
          {QPointF(32, 32), QPointF(32, 12), QPointF(88, 12), QPointF(88, 68), QPointF(68, 68)}));
      break;
    case Picture::CaptionClose:
      p.drawLine(QPointF(18, 18), QPointF(82, 82));
      p.drawLine(QPointF(82, 18), QPointF(18, 82));
      break;
    default:
      break;
  }
}

void DrawKind(QPainter& p, Picture picture) {
  switch (picture) {
    case Picture::KindStatic: {
      p.setPen(Line(QColor(0x2c5f9e), 4));
      p.setBrush(Vertical(Qt::white, QColor(0xdde9f8)));
      p.drawRoundedRect(QRectF(10, 14, 80, 72), 8, 8);
      p.setPen(Qt::NoPen);
      p.setBrush(Color(skin::kAccent));
      p.drawRoundedRect(QRectF(10, 14, 80, 16), 8, 8);
      p.drawRect(QRectF(10, 22, 80, 8));
      p.setPen(Line(QColor(0x9db7d9), 5));
      for (qreal y : {44.0, 56.0, 68.0}) p.drawLine(QPointF(22, y), QPointF(78, y));
      break;
    }
    case Picture::KindDynamic: {
      p.setPen(Line(QColor(0x2c5f9e), 4));
      p.setBrush(Vertical(Qt::white, QColor(0xdde9f8)));
      p.drawRoundedRect(QRectF(10, 14, 80, 72), 8, 8);
      p.setPen(Line(Color(skin::kViolet), 7));
      p.drawPolyline(QPolygonF({QPointF(36, 36), QPointF(22, 50), QPointF(36, 64)}));
      p.drawPolyline(QPolygonF({QPointF(64, 36), QPointF(78, 50), QPointF(64, 64)}));
      p.drawLine(QPointF(55, 32), QPointF(45, 68));
      break;
    }
    case Picture::KindFileTypes: {
      p.setPen(Line(QColor(0x8a5a00), 3));
      p.setBrush(QColor(0xffd66b));
      p.drawRoundedRect(QRectF(8, 30, 52, 60), 6, 6);
      p.setBrush(QColor(0x9fd4ff));
      p.drawRoundedRect(QRectF(24, 20, 52, 60), 6, 6);
      p.setBrush(QColor(0xb4f0c8));
      p.drawRoundedRect(QRectF(40, 10, 52, 60), 6, 6);
      break;
    }
    case Picture::KindTemplate: {
      p.setPen(Line(QColor(0x2c5f9e), 4));
      p.setBrush(Qt::white);
      p.drawRoundedRect(QRectF(8, 12, 84, 76), 8, 8);
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(0xffb020));
      p.drawRect(QRectF(16, 22, 68, 14));
      p.setBrush(QColor(0x9fd4ff));
      p.drawRect(QRectF(16, 42, 30, 38));
      p.setBrush(QColor(0xd5dff0));
      p.drawRect(QRectF(52, 42, 32, 16));
      p.drawRect(QRectF(52, 64, 32, 16));
      break;
    }
    case Picture::KindDatabase: {
      p.setPen(Line(QColor(0x1d6a3a), 4));
      for (qreal y : {66.0, 46.0, 26.0}) {
        p.setBrush(Vertical(QColor(0x55d68c), QColor(0x23a057), y - 14, y + 14));
        p.drawRect(QRectF(18, y - 2, 64, 16));
        p.drawEllipse(QRectF(18, y + 6, 64, 16));
        p.drawEllipse(QRectF(18, y - 10, 64, 16));
      }
      break;
    }
    default:
      break;
  }
}

// The tile behind every toolbox picture: a rounded square in a vertical
// gradient of `color`, with a sheen over its upper half.
void Tile(QPainter& p, QRgb color) {
  const QColor base = Color(color);
  p.setPen(Qt::NoPen);
  p.setBrush(Vertical(base.lighter(130), base.darker(115), 8, 92));
  p.drawRoundedRect(QRectF(8, 8, 84, 84), 22, 22);
  QLinearGradient sheen(0, 8, 0, 50);
  sheen.setColorAt(0, QColor(255, 255, 255, 60));
  sheen.setColorAt(1, QColor(255, 255, 255, 0));
  p.setBrush(sheen);
  p.drawRoundedRect(QRectF(8, 8, 84, 42), 22, 22);
}

void DrawTool(QPainter& p, Picture picture) {
  const QPen white = Line(Qt::white, 7);
  switch (picture) {
    case Picture::ToolKeywords:
      Tile(p, 0x2f80ed);
      p.setPen(white);
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QPointF(44, 44), 19, 19);
      p.drawLine(QPointF(58, 58), QPointF(74, 74));
      p.setPen(Line(Qt::white, 5));
      p.drawLine(QPointF(36, 40), QPointF(52, 40));
      p.drawLine(QPointF(36, 49), QPointF(47, 49));
      break;
    case Picture::ToolTraffic:
      Tile(p, 0xe5484d);
      p.setPen(white);
      p.setBrush(Qt::NoBrush);
      p.drawPolyline(QPolygonF({QPointF(20, 54), QPointF(34, 54), QPointF(42, 34), QPointF(54, 70),
                                QPointF(62, 46), QPointF(68, 54), QPointF(80, 54)}));
      break;
    case Picture::ToolSettings: {
      Tile(p, 0x5f7187);
      p.setPen(Qt::NoPen);
      p.setBrush(Qt::white);
      const QPointF c(50, 50);
      for (int i = 0; i < 8; ++i) {
        p.save();
        p.translate(c);
        p.rotate(45.0 * i);
        p.drawRoundedRect(QRectF(-6, -31, 12, 14), 3, 3);
        p.restore();
      }
      p.drawEllipse(c, 22, 22);
      p.setBrush(Color(0x56677c));
      p.drawEllipse(c, 9, 9);
      break;
    }
    case Picture::ToolSeoTask:
      Tile(p, 0xf29a1f);
      p.setPen(Line(Qt::white, 5));
      p.setBrush(Qt::NoBrush);
      p.drawRoundedRect(QRectF(28, 24, 44, 54), 6, 6);
      p.setBrush(Qt::white);
      p.drawRoundedRect(QRectF(40, 19, 20, 10), 3, 3);
      p.setBrush(Qt::NoBrush);
      for (qreal y : {43.0, 60.0}) {
        p.drawPolyline(QPolygonF({QPointF(35, y), QPointF(39, y + 4), QPointF(46, y - 4)}));
        p.drawLine(QPointF(51, y), QPointF(64, y));
      }
      break;
    case Picture::ToolSeoTraffic:
      Tile(p, 0x7b61ff);
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(255, 255, 255, 150));
      p.drawRoundedRect(QRectF(24, 58, 11, 18), 2, 2);
      p.drawRoundedRect(QRectF(42, 48, 11, 28), 2, 2);
      p.drawRoundedRect(QRectF(60, 38, 11, 38), 2, 2);
      p.setPen(Line(Qt::white, 6));
      p.setBrush(Qt::NoBrush);
      p.drawPolyline(
          QPolygonF({QPointF(22, 46), QPointF(40, 32), QPointF(52, 38), QPointF(74, 22)}));
      p.drawPolyline(QPolygonF({QPointF(62, 22), QPointF(74, 22), QPointF(74, 34)}));
      break;
    case Picture::ToolEditor: {
      Tile(p, 0x17a589);
      p.setPen(Line(QColor(255, 255, 255, 170), 5));
      for (qreal y : {30.0, 42.0, 54.0}) p.drawLine(QPointF(24, y), QPointF(58, y));
      p.drawLine(QPointF(24, 66), QPointF(40, 66));
      // A pencil across the lines.
      p.save();
      p.translate(62, 58);
      p.rotate(-45);
      p.setPen(Qt::NoPen);
      p.setBrush(Qt::white);
      p.drawRoundedRect(QRectF(-6, -26, 12, 36), 2, 2);
      p.drawPolygon(QPolygonF({QPointF(-6, 12), QPointF(6, 12), QPointF(0, 24)}));
      p.restore();
      break;
    }
    case Picture::ToolScreenshot:
      Tile(p, 0x33485f);
      p.setPen(white);
      p.setBrush(Qt::NoBrush);
      // Four corners of a capture frame around a small page.
      p.drawPolyline(QPolygonF({QPointF(22, 38), QPointF(22, 22), QPointF(38, 22)}));
      p.drawPolyline(QPolygonF({QPointF(62, 22), QPointF(78, 22), QPointF(78, 38)}));
      p.drawPolyline(QPolygonF({QPointF(78, 62), QPointF(78, 78), QPointF(62, 78)}));
      p.drawPolyline(QPolygonF({QPointF(38, 78), QPointF(22, 78), QPointF(22, 62)}));
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(0x9fd4ff));
      p.drawRoundedRect(QRectF(34, 36, 32, 28), 3, 3);
      p.setBrush(Color(skin::kAmber));
      p.drawRect(QRectF(34, 36, 32, 8));
      break;
    default:
      break;
  }
}

}  // namespace

QPixmap DrawPicture(Picture picture, int size, const QColor& ink, qreal devicePixelRatio) {
  const int pixels = qRound(size * devicePixelRatio);
  QPixmap pixmap(pixels, pixels);
  pixmap.fill(Qt::transparent);
  {
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(pixels / kBox, pixels / kBox);
    switch (picture) {
      case Picture::Logo:
        DrawLogo(p);
        break;
      case Picture::NewTask:
        DrawNewTask(p);
        break;
      case Picture::Analyse:
        DrawAnalyse(p);
        break;
      case Picture::Download:
        DrawDownload(p);
        break;
      case Picture::Stop:
        DrawStop(p);
        break;
      case Picture::OpenFolder:
        DrawOpenFolder(p);
        break;
      case Picture::Tutorial:
        DrawTutorial(p);
        break;
      case Picture::NavHome:
      case Picture::NavDownload:
      case Picture::NavVideo:
      case Picture::NavSiteGroup:
      case Picture::NavSeo:
      case Picture::NavToolbox:
      case Picture::NavAbout:
        DrawNavGlyph(p, picture, ink);
        break;
      case Picture::CaptionHelp:
      case Picture::CaptionMenu:
      case Picture::CaptionMinimise:
      case Picture::CaptionMaximise:
      case Picture::CaptionRestore:
      case Picture::CaptionClose:
        DrawCaptionGlyph(p, picture, ink);
        break;
      case Picture::KindStatic:
      case Picture::KindDynamic:
      case Picture::KindFileTypes:
      case Picture::KindTemplate:
      case Picture::KindDatabase:
        DrawKind(p, picture);
        break;
      case Picture::ToolKeywords:
      case Picture::ToolTraffic:
      case Picture::ToolSettings:
      case Picture::ToolSeoTask:
      case Picture::ToolSeoTraffic:
      case Picture::ToolEditor:
      case Picture::ToolScreenshot:
        DrawTool(p, picture);
        break;
    }
  }
  pixmap.setDevicePixelRatio(devicePixelRatio);
  return pixmap;
}

QIcon PictureIcon(Picture picture, const QColor& ink) {
  QIcon icon;
  for (int size : {16, 24, 32, 48}) icon.addPixmap(DrawPicture(picture, size, ink));
  return icon;
}

QIcon MarkerIcon(const QColor& color) {
  constexpr int kSize = 16;
  constexpr qreal kRatio = 2.0;
  QPixmap pixmap(qRound(kSize * kRatio), qRound(kSize * kRatio));
  pixmap.fill(Qt::transparent);
  {
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(kRatio, kRatio);
    p.setPen(Qt::NoPen);
    p.setBrush(Vertical(color.lighter(120), color, 4, 12));
    p.drawRoundedRect(QRectF(4, 4, 8, 8), 2.5, 2.5);
  }
  pixmap.setDevicePixelRatio(kRatio);
  return QIcon(pixmap);
}

QIcon ProgramIcon() {
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64, 128, 256}) {
    icon.addPixmap(DrawPicture(Picture::Logo, size, Qt::white, 1.0));
  }
  return icon;
}

}  // namespace harvanta
