#include "updater/crystal_progress_bar.h"

#include <QColor>
#include <QFontMetrics>
#include <QFrame>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QRegion>
#include <QWidget>
#include <algorithm>

namespace harvanta {
namespace {

QColor ToQColor(Colour colour) {
  return QColor(RedOf(colour), GreenOf(colour), BlueOf(colour));
}

// The widget the bar paints on; it asks the bar for a full repaint on every
// paint event, so nothing needs to be kept between paints.
class CrystalCanvas : public QWidget {
 public:
  CrystalCanvas(const CrystalProgressBar& bar, QWidget* parent) : QWidget(parent), bar_(bar) {
    setObjectName(QStringLiteral("crystalInnerCanvas"));
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    bar_.Paint(painter);
  }

 private:
  const CrystalProgressBar& bar_;
};

void SetBackground(QWidget* widget, Colour colour) {
  if (widget == nullptr) return;
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, ToQColor(colour));
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

// A region of the widget's whole area with corners rounded by an ellipse of
// `ellipse` x `ellipse` pixels.
void SetRoundedRegion(QWidget* widget, int ellipse) {
  if (widget == nullptr) return;
  const QRect area = widget->rect();
  if (ellipse <= 0 || area.isEmpty()) {
    widget->setMask(QRegion(area));
    return;
  }
  QPainterPath path;
  path.addRoundedRect(QRectF(area), ellipse / 2.0, ellipse / 2.0);
  widget->setMask(QRegion(path.toFillPolygon().toPolygon()));
}

}  // namespace

CrystalProgressBar::CrystalProgressBar() : font_(QStringLiteral("宋体"), 9) {}

CrystalProgressBar::~CrystalProgressBar() {
  delete inner_.data();
}

void CrystalProgressBar::Attach(QWidget* canvas) {
  delete inner_.data();
  outer_ = canvas;
  if (canvas == nullptr) return;

  // A Qt widget repaints itself whenever it is uncovered; only its frame
  // needs switching off.
  if (auto* frame = qobject_cast<QFrame*>(canvas)) frame->setFrameShape(QFrame::NoFrame);
  auto* inner = new CrystalCanvas(*this, canvas);
  inner->setGeometry(1, 1, std::max(canvas->width() - 2, 0), std::max(canvas->height() - 2, 0));
  inner->setFont(canvas->font());
  inner_ = inner;

  text_ = QStringLiteral("水晶进度条-");
  textColour_ = kBlackColour;
  font_ = canvas->font();
  effectColour_ = kWhiteColour;
  cornerRadius_ = 5;
  range_ = ProgressRange{};
  enabled_ = true;
  fillBase_ = kBlueColour;
  trackBase_ = kBlackColour;
  scheme_ = 8;
  alignment_ = 5;
  effectStyle_ = 5;
  textMode_ = 1;
  orientation_ = kHorizontal;

  ApplyCornerRegions();
  RefreshPalette();
  inner->show();
  Redraw();
}

int CrystalProgressBar::SetPosition(int value) {
  StorePosition(range_, value);
  Redraw();
  return range_.position;
}

int CrystalProgressBar::SetMaximum(int value) {
  StoreMaximum(range_, value);
  Redraw();
  return range_.maximum;
}

int CrystalProgressBar::SetMinimum(int value) {
  StoreMinimum(range_, value);
  Redraw();
  return range_.minimum;
}

int CrystalProgressBar::SetCornerRadius(int value) {
  cornerRadius_ = value;
  ApplyCornerRegions();
  Redraw();
  return cornerRadius_;
}

bool CrystalProgressBar::SetEnabled(bool value) {
  enabled_ = value;
  RefreshPalette();
  Redraw();
  return enabled_;
}

int CrystalProgressBar::SetScheme(int value) {
  scheme_ = value;
  RefreshPalette();
  Redraw();
  return scheme_;
}

int CrystalProgressBar::SetTextMode(int value) {
  textMode_ = value;
  Redraw();
  return textMode_;
}

int CrystalProgressBar::SetOrientation(int value) {
  orientation_ = value;
  Redraw();
  return orientation_;
}

int CrystalProgressBar::SetAlignment(int value) {
  alignment_ = value;
  Redraw();
  return alignment_;
}

QString CrystalProgressBar::SetText(const QString& value) {
  text_ = value;
  Redraw();
  return text_;
}

Colour CrystalProgressBar::SetEffectColour(Colour value) {
  effectColour_ = value;
  Redraw();
  return effectColour_;
}

int CrystalProgressBar::SetEffectStyle(int value) {
  effectStyle_ = value;
  Redraw();
  return effectStyle_;
}

Colour CrystalProgressBar::SetTextColour(Colour value) {
  textColour_ = value;
  Redraw();
  return textColour_;
}

QFont CrystalProgressBar::SetFont(const QFont& value) {
  font_ = value;
  if (inner_) inner_->setFont(font_);
  Redraw();
  return font_;
}

Colour CrystalProgressBar::SetFillBase(Colour value) {
  fillBase_ = value;
  RefreshPalette();
  Redraw();
  return fillBase_;
}

Colour CrystalProgressBar::SetTrackBase(Colour value) {
  trackBase_ = value;
  RefreshPalette();
  Redraw();
  return trackBase_;
}

void CrystalProgressBar::Redraw() {
  // repaint(), not update(): the bar must show at once, also while the
  // thread is busy and no events are being processed.
  if (inner_) inner_->repaint();
}

void CrystalProgressBar::ApplyScheme() {
  harvanta::ApplyScheme(scheme_, fillBase_, trackBase_, colours_);
}

void CrystalProgressBar::RefreshPalette() {
  ApplyScheme();
  // A disabled bar stays grey whichever colour property changes.
  if (!enabled_) GreyPalette(colours_);
  ApplyBackgrounds();
}

void CrystalProgressBar::ApplyBackgrounds() {
  SetBackground(outer_, colours_[kBackgroundEntry]);
  SetBackground(inner_, colours_[kBackgroundEntry]);
}

void CrystalProgressBar::ApplyCornerRegions() {
  SetRoundedRegion(outer_, cornerRadius_);
  SetRoundedRegion(inner_, cornerRadius_);
}

void CrystalProgressBar::Paint(QPainter& painter) const {
  if (!inner_) return;
  const int width = inner_->width();
  const int height = inner_->height();
  painter.fillRect(QRect(0, 0, width, height), ToQColor(colours_[kBackgroundEntry]));
  for (const GradientBand& band :
       BarBands(orientation_, width, height, range_.position, range_.maximum)) {
    GradientRect(painter, band.mode, colours_[band.fromEntry], colours_[band.toEntry], band.rect);
  }
  const std::string caption =
      CaptionText(textMode_, range_.position, range_.maximum, text_.toStdString());
  if (!caption.empty()) DrawCaption(painter, QString::fromStdString(caption), alignment_);
}

void CrystalProgressBar::GradientRect(QPainter& painter, GradientMode mode, Colour from, Colour to,
                                      const BandRect& rect) const {
  const QRect area(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1));
  if (area.isEmpty()) return;
  // The gradient runs from the centre of the first pixel line to the centre
  // of the last, so that those lines take the two colours exactly.
  const QPointF start(rect.left + 0.5, rect.top + 0.5);
  const QPointF end = mode == GradientMode::kLeftToRight
                          ? QPointF(rect.right - 0.5, rect.top + 0.5)
                          : QPointF(rect.left + 0.5, rect.bottom - 0.5);
  QLinearGradient gradient(start, end);
  gradient.setColorAt(0.0, ToQColor(from));
  gradient.setColorAt(1.0, ToQColor(to));
  painter.fillRect(area, gradient);
}

void CrystalProgressBar::DrawCaption(QPainter& painter, const QString& caption,
                                     int alignment) const {
  const Colour textColour = enabled_ ? textColour_ : Grey(textColour_);
  const Colour effectColour = enabled_ ? effectColour_ : Grey(effectColour_);
  const QFont font = inner_->font();
  const QFontMetrics metrics(font);
  const CaptionPoint origin = CaptionOrigin(alignment, inner_->width(), inner_->height(),
                                            metrics.horizontalAdvance(caption), metrics.height());
  painter.setFont(font);
  for (const CaptionStroke& stroke : CaptionStrokes(effectStyle_, textColour, effectColour)) {
    painter.setPen(ToQColor(stroke.colour));
    // Qt writes text on its baseline; the origin is the caption's top-left.
    painter.drawText(origin.x + stroke.dx, origin.y + stroke.dy + metrics.ascent(), caption);
  }
}

}  // namespace harvanta
