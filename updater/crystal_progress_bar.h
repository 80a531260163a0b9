#pragma once
// A glossy progress bar painted onto a host canvas widget: a track and a
// filled part, each two gradient bands, with a caption over them.
//
// The bar draws on an inner canvas it places inside the host, 1 pixel in from
// each edge, so that the host's background shows as a frame. Every setter
// stores its value and repaints at once (QWidget::repaint), so the bar shows
// progress even while the user-interface thread is held by a transfer. The
// inner canvas paints from the bar's state on every paint event, so the bar
// also survives being covered and uncovered.

#include <QFont>
#include <QPointer>
#include <QString>

#include "updater/crystal_progress_math.h"

class QPainter;
class QWidget;

namespace harvanta {

class CrystalProgressBar {
 public:
  // A bar bound to no canvas: font "宋体" at size 9, an all-zero palette. It
  // draws nothing until Attach.
  CrystalProgressBar();
  // Removes the inner canvas from its host.
  ~CrystalProgressBar();
  CrystalProgressBar(const CrystalProgressBar&) = delete;
  CrystalProgressBar& operator=(const CrystalProgressBar&) = delete;

  // Binds the bar to `canvas`: takes away its frame, fills it with the
  // background colour, and puts a new inner canvas inside it (at 1, 1, the
  // canvas's size less 2), replacing any inner canvas of an earlier Attach.
  // Every property returns to its default: text "水晶进度条-", text colour
  // black, the canvas's font, effect colour white, corner radius 5, range 0,
  // 50, 100, enabled, fill base blue, track base black, scheme 8, alignment 5,
  // effect style 5, text mode 1, horizontal. Then paints. A null canvas only
  // unbinds the bar.
  void Attach(QWidget* canvas);

  // Each setter stores the value as described, repaints and returns the
  // property's value now in force.

  // Clamped to minimum..maximum.
  int Position() const { return range_.position; }
  int SetPosition(int value);
  // 0 or less becomes 1; at or below the minimum becomes minimum + 1; the
  // position is lowered to it when above.
  int Maximum() const { return range_.maximum; }
  int SetMaximum(int value);
  // At or above the maximum becomes maximum - 1; negative becomes 0; the
  // position is raised to it when below.
  int Minimum() const { return range_.minimum; }
  int SetMinimum(int value);
  // Rounds the corners of both canvases by value x value (the corner
  // ellipse's width and height).
  int CornerRadius() const { return cornerRadius_; }
  int SetCornerRadius(int value);
  // When false, the bands, the background and the caption are drawn in grey.
  bool Enabled() const { return enabled_; }
  bool SetEnabled(bool value);
  // 1 to 9 fixed palettes, 10 derived from FillBase and TrackBase; any other
  // number keeps the palette as it is.
  int Scheme() const { return scheme_; }
  int SetScheme(int value);
  // 0 no caption, 1 position, 2 percentage, 3 Text.
  int TextMode() const { return textMode_; }
  int SetTextMode(int value);
  // 1 horizontal (fills from the left), 2 vertical (fills from the top).
  int Orientation() const { return orientation_; }
  int SetOrientation(int value);
  // Caption place 1 to 9: 1 top-left, 2 middle-left, 3 bottom-left,
  // 4 top-centre, 5 centre, 6 bottom-centre, 7 top-right, 8 middle-right,
  // 9 bottom-right.
  int Alignment() const { return alignment_; }
  int SetAlignment(int value);
  QString Text() const { return text_; }
  QString SetText(const QString& value);
  Colour EffectColour() const { return effectColour_; }
  Colour SetEffectColour(Colour value);
  // 1 plain, 2 raised, 3 sunken, 4 outlined, 5 shadow; any other: no caption.
  int EffectStyle() const { return effectStyle_; }
  int SetEffectStyle(int value);
  Colour TextColour() const { return textColour_; }
  Colour SetTextColour(Colour value);
  // Also handed to the inner canvas.
  QFont Font() const { return font_; }
  QFont SetFont(const QFont& value);
  // The base colours of scheme 10.
  Colour FillBase() const { return fillBase_; }
  Colour SetFillBase(Colour value);
  Colour TrackBase() const { return trackBase_; }
  Colour SetTrackBase(Colour value);

  // Repaints the bar now (nothing before Attach or while hidden).
  void Redraw();
  // Fills the palette for the current scheme, without greying.
  void ApplyScheme();
  const CrystalPalette& Colours() const { return colours_; }

  // The canvas given to Attach and the inner canvas the bar paints on; null
  // before Attach or once the host is gone.
  QWidget* OuterCanvas() const { return outer_; }
  QWidget* InnerCanvas() const { return inner_; }

  // Paints the whole bar with `painter` on the inner canvas; its paint event
  // calls this.
  void Paint(QPainter& painter) const;

 private:
  // The scheme's palette, greyed when disabled, and both backgrounds.
  void RefreshPalette();
  void ApplyBackgrounds();
  void ApplyCornerRegions();
  void GradientRect(QPainter& painter, GradientMode mode, Colour from, Colour to,
                    const BandRect& rect) const;
  void DrawCaption(QPainter& painter, const QString& caption, int alignment) const;

  QFont font_;
  bool enabled_ = false;
  QString text_;
  Colour textColour_ = 0;
  Colour effectColour_ = 0;
  int cornerRadius_ = 0;
  ProgressRange range_{0, 0, 0};
  CrystalPalette colours_{};
  Colour fillBase_ = 0;
  Colour trackBase_ = 0;
  int scheme_ = 0;
  int textMode_ = 0;
  int orientation_ = 0;
  int alignment_ = 0;
  int effectStyle_ = 0;
  QPointer<QWidget> outer_;
  QPointer<QWidget> inner_;
};

}  // namespace harvanta
