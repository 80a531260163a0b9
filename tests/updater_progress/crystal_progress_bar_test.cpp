#include "updater/crystal_progress_bar.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QImage>
#include <QObject>
#include <QTest>
#include <QWidget>
#include <cstdlib>
#include <memory>

namespace harvanta {
namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
 public:
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// A shown host canvas of the updater's bar size, with a bar attached.
class CrystalBarTest : public testing::Test {
 protected:
  void SetUp() override {
    host_ = std::make_unique<QFrame>();
    host_->setFrameShape(QFrame::Box);
    host_->resize(297, 20);
    host_->show();
    // Painting reaches a window only once the window system has exposed it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host_.get()));
    bar_.Attach(host_.get());
  }

  // The host as drawn now; pixels the host does not paint stay magenta.
  QImage Render() {
    QImage image(host_->size(), QImage::Format_ARGB32);
    image.fill(QColor(255, 0, 255));
    host_->render(&image);
    return image;
  }

  std::unique_ptr<QFrame> host_;
  CrystalProgressBar bar_;
};

// True when the pixel is within `tolerance` of the colour in every channel.
bool Near(QRgb pixel, Colour colour, int tolerance = 3) {
  return std::abs(qRed(pixel) - RedOf(colour)) <= tolerance &&
         std::abs(qGreen(pixel) - GreenOf(colour)) <= tolerance &&
         std::abs(qBlue(pixel) - BlueOf(colour)) <= tolerance;
}

std::string Describe(QRgb pixel) {
  return std::to_string(qRed(pixel)) + "," + std::to_string(qGreen(pixel)) + "," +
         std::to_string(qBlue(pixel));
}

// A point of the inner canvas, as a pixel of the host's image.
QRgb InnerPixel(const QImage& image, int x, int y) {
  return image.pixel(x + 1, y + 1);
}

bool IsGrey(QRgb pixel) {
  return qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel);
}

bool IsDark(QRgb pixel) {
  return qRed(pixel) < 80 && qGreen(pixel) < 80 && qBlue(pixel) < 80;
}

bool IsWhite(QRgb pixel) {
  return qRed(pixel) > 248 && qGreen(pixel) > 248 && qBlue(pixel) > 248;
}

int CountPixels(const QImage& image, const QRect& area, bool (*test)(QRgb)) {
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) count += test(image.pixel(x, y)) ? 1 : 0;
  }
  return count;
}

TEST(CrystalBarLifeTest, BeforeAttachTheBarHasTheCreationFontAndABlankPalette) {
  CrystalProgressBar bar;
  EXPECT_EQ(bar.Font().family(), QStringLiteral("宋体"));
  EXPECT_EQ(bar.Font().pointSize(), 9);
  for (Colour colour : bar.Colours()) EXPECT_EQ(colour, 0u);
  EXPECT_EQ(bar.InnerCanvas(), nullptr);
  bar.SetPosition(30);  // stores, draws nowhere
  bar.Redraw();
}

TEST_F(CrystalBarTest, AttachPutsAnInnerCanvasInsideTheHostAndTakesItsFrameAway) {
  QWidget* inner = bar_.InnerCanvas();
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(bar_.OuterCanvas(), host_.get());
  EXPECT_EQ(inner->parentWidget(), host_.get());
  EXPECT_EQ(inner->geometry(), QRect(1, 1, 295, 18));
  EXPECT_TRUE(inner->isVisible());
  EXPECT_EQ(host_->frameShape(), QFrame::NoFrame);
}

TEST_F(CrystalBarTest, AttachAgainResetsEveryPropertyAndReplacesTheInnerCanvas) {
  bar_.SetText(QStringLiteral("abc"));
  bar_.SetTextColour(RgbColour(9, 9, 9));
  bar_.SetEffectColour(RgbColour(1, 2, 3));
  bar_.SetCornerRadius(12);
  bar_.SetMaximum(400);
  bar_.SetMinimum(20);
  bar_.SetPosition(300);
  bar_.SetEnabled(false);
  bar_.SetFillBase(RgbColour(255, 0, 0));
  bar_.SetTrackBase(RgbColour(0, 255, 0));
  bar_.SetScheme(3);
  bar_.SetAlignment(9);
  bar_.SetEffectStyle(2);
  bar_.SetTextMode(3);
  bar_.SetOrientation(2);
  QFont bigFont(QStringLiteral("DejaVu Sans"), 20);
  bar_.SetFont(bigFont);

  QFont hostFont(QStringLiteral("DejaVu Serif"), 11);
  host_->setFont(hostFont);
  QPointer<QWidget> oldInner = bar_.InnerCanvas();
  bar_.Attach(host_.get());

  EXPECT_EQ(oldInner, nullptr) << "the earlier inner canvas is removed";
  EXPECT_EQ(host_->findChildren<QWidget*>(QStringLiteral("crystalInnerCanvas")).size(), 1);
  EXPECT_EQ(bar_.Text(), QStringLiteral("水晶进度条-"));
  EXPECT_EQ(bar_.TextColour(), 0u);
  EXPECT_EQ(bar_.EffectColour(), kWhiteColour);
  EXPECT_EQ(bar_.CornerRadius(), 5);
  EXPECT_EQ(bar_.Minimum(), 0);
  EXPECT_EQ(bar_.Position(), 50);
  EXPECT_EQ(bar_.Maximum(), 100);
  EXPECT_TRUE(bar_.Enabled());
  EXPECT_EQ(bar_.FillBase(), kBlueColour);
  EXPECT_EQ(bar_.TrackBase(), 0u);
  EXPECT_EQ(bar_.Scheme(), 8);
  EXPECT_EQ(bar_.Alignment(), 5);
  EXPECT_EQ(bar_.EffectStyle(), 5);
  EXPECT_EQ(bar_.TextMode(), 1);
  EXPECT_EQ(bar_.Orientation(), 1);
  EXPECT_EQ(bar_.Font(), hostFont);
  EXPECT_EQ(bar_.InnerCanvas()->font(), hostFont);
  CrystalPalette scheme8{};
  ApplyScheme(8, kBlueColour, 0, scheme8);
  EXPECT_EQ(bar_.Colours()[0], scheme8[0]);
  EXPECT_EQ(bar_.Colours()[10], scheme8[10]);
  EXPECT_EQ(bar_.Colours()[16], scheme8[16]);
}

TEST_F(CrystalBarTest, SettersClampTheRangeAndReturnTheValueInForce) {
  EXPECT_EQ(bar_.SetPosition(150), 100);
  EXPECT_EQ(bar_.SetMaximum(0), 1);
  EXPECT_EQ(bar_.Position(), 1);
  EXPECT_EQ(bar_.SetMaximum(100), 100);
  EXPECT_EQ(bar_.SetPosition(40), 40);
  EXPECT_EQ(bar_.SetMinimum(100), 99);
  EXPECT_EQ(bar_.Position(), 99);
  EXPECT_EQ(bar_.SetMinimum(-5), 0);
  EXPECT_EQ(bar_.SetPosition(-5), 0);
}

TEST_F(CrystalBarTest, EverySetterPaintsAtOnceWithoutTheEventLoop) {
  PaintCounter counter;
  bar_.InnerCanvas()->installEventFilter(&counter);
  bar_.SetPosition(70);
  EXPECT_EQ(counter.paints, 1);
  bar_.SetScheme(9);
  bar_.SetText(QStringLiteral("x"));
  bar_.SetEffectStyle(1);
  EXPECT_EQ(counter.paints, 4);
}

TEST_F(CrystalBarTest, CornerRadiusRoundsBothCanvases) {
  // Radius 5 from Attach: a 5 x 5 corner ellipse cuts the corner pixel.
  for (QWidget* canvas : {static_cast<QWidget*>(host_.get()), bar_.InnerCanvas()}) {
    EXPECT_FALSE(canvas->mask().contains(QPoint(0, 0)));
    EXPECT_TRUE(canvas->mask().contains(QPoint(0, 8)));
    EXPECT_TRUE(canvas->mask().contains(QPoint(100, 0)));
    EXPECT_FALSE(canvas->mask().contains(QPoint(canvas->width() - 1, canvas->height() - 1)));
  }
  bar_.SetCornerRadius(0);
  EXPECT_TRUE(host_->mask().contains(QPoint(0, 0)));
  EXPECT_TRUE(host_->mask().contains(QPoint(296, 19)));
  EXPECT_FALSE(host_->mask().contains(QPoint(297, 19)));
}

TEST_F(CrystalBarTest, HorizontalBarPaintsItsFourBandsAndFrame) {
  bar_.SetTextMode(0);
  bar_.SetScheme(9);
  const CrystalPalette& c = bar_.Colours();
  bar_.SetPosition(50);  // inner 295 x 18: split at 147, halves at 9
  const QImage image = Render();

  struct Probe {
    int x, y, entry;
  };
  const Probe probes[] = {
      {20, 0, 8},   {20, 8, 10}, {20, 9, 12}, {20, 17, 14},  // fill bands
      {146, 0, 8},  {147, 0, 0},                             // the split
      {200, 0, 0},  {200, 8, 2}, {200, 9, 4}, {200, 17, 6},  // track bands
      {290, 17, 6},
  };
  for (const Probe& p : probes) {
    const QRgb pixel = InnerPixel(image, p.x, p.y);
    EXPECT_TRUE(Near(pixel, c[p.entry]))
        << "inner " << p.x << "," << p.y << " is " << Describe(pixel) << ", want entry " << p.entry;
  }
  // The host's background shows as a 1-pixel frame and in the inner canvas's
  // rounded corners; the host's own corners are cut away.
  EXPECT_TRUE(Near(InnerPixel(image, 0, 0), c[kBackgroundEntry], 0));
  EXPECT_TRUE(Near(InnerPixel(image, 294, 17), c[kBackgroundEntry], 0));
  EXPECT_TRUE(Near(image.pixel(0, 10), c[kBackgroundEntry], 0));
  EXPECT_TRUE(Near(image.pixel(296, 10), c[kBackgroundEntry], 0));
  EXPECT_TRUE(Near(image.pixel(150, 19), c[kBackgroundEntry], 0));
  EXPECT_EQ(image.pixel(0, 0), QColor(255, 0, 255).rgb());

  bar_.SetPosition(0);
  const QImage empty = Render();
  EXPECT_TRUE(Near(InnerPixel(empty, 5, 0), c[0])) << Describe(InnerPixel(empty, 5, 0));
  EXPECT_TRUE(Near(InnerPixel(empty, 20, 9), c[4])) << Describe(InnerPixel(empty, 20, 9));
}

TEST(CrystalBarVerticalTest, VerticalBarFillsFromTheTopInLeftAndRightHalves) {
  QWidget host;
  host.resize(20, 120);
  host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  CrystalProgressBar bar;
  bar.Attach(&host);
  bar.SetTextMode(0);
  bar.SetOrientation(2);
  bar.SetScheme(5);
  bar.SetPosition(25);  // inner 18 x 118: split at 29, halves at 9
  const CrystalPalette& c = bar.Colours();
  QImage image(host.size(), QImage::Format_ARGB32);
  image.fill(QColor(255, 0, 255));
  host.render(&image);

  struct Probe {
    int x, y, entry;
  };
  const Probe probes[] = {
      {0, 10, 8},  {8, 10, 10}, {9, 10, 12}, {17, 10, 14},  // fill bands
      {0, 28, 8},  {0, 29, 0},                              // the split
      {0, 100, 0}, {8, 100, 2}, {9, 100, 4}, {17, 100, 6},  // track bands
  };
  for (const Probe& p : probes) {
    const QRgb pixel = InnerPixel(image, p.x, p.y);
    EXPECT_TRUE(Near(pixel, c[p.entry]))
        << "inner " << p.x << "," << p.y << " is " << Describe(pixel) << ", want entry " << p.entry;
  }
}

TEST_F(CrystalBarTest, DisabledBarIsGreyThroughoutAndEnablingRestoresTheScheme) {
  bar_.SetScheme(9);
  bar_.SetEffectStyle(2);  // text, effect colour and the fixed grey all drawn
  bar_.SetTextColour(RgbColour(200, 0, 0));
  bar_.SetEffectColour(RgbColour(0, 0, 255));
  bar_.SetPosition(60);
  bar_.SetEnabled(false);
  for (Colour colour : bar_.Colours()) EXPECT_EQ(colour, Grey(colour));
  // A colour property changed while disabled keeps the bar grey.
  bar_.SetFillBase(RgbColour(255, 0, 0));
  for (Colour colour : bar_.Colours()) EXPECT_EQ(colour, Grey(colour));

  QImage image = Render();
  const QRect whole(1, 1, 295, 18);
  EXPECT_EQ(CountPixels(image, whole, IsGrey), whole.width() * whole.height());
  EXPECT_GT(CountPixels(image, whole, IsDark), 0) << "the grey caption is drawn";

  bar_.SetEnabled(true);
  CrystalPalette scheme9{};
  ApplyScheme(9, bar_.FillBase(), bar_.TrackBase(), scheme9);
  for (int entry = 0; entry <= 16; entry += 2) EXPECT_EQ(bar_.Colours()[entry], scheme9[entry]);
  image = Render();
  EXPECT_TRUE(Near(InnerPixel(image, 10, 0), scheme9[8])) << Describe(InnerPixel(image, 10, 0));
}

TEST_F(CrystalBarTest, CaptionIsDrawnWhereTheAlignmentPutsIt) {
  bar_.SetScheme(9);
  bar_.SetPosition(88);
  const QRect leftQuarter(1, 1, 70, 18);
  const QRect centre(110, 1, 77, 18);
  const QRect rightQuarter(226, 1, 70, 18);

  // Alignment 5, style 5: black digits in the middle with a white shadow.
  QImage image = Render();
  EXPECT_GT(CountPixels(image, centre, IsDark), 0);
  EXPECT_GT(CountPixels(image, centre, IsWhite), 0);
  EXPECT_EQ(CountPixels(image, leftQuarter, IsDark), 0);
  EXPECT_EQ(CountPixels(image, rightQuarter, IsDark), 0);

  bar_.SetAlignment(1);
  image = Render();
  EXPECT_GT(CountPixels(image, leftQuarter, IsDark), 0);
  EXPECT_EQ(CountPixels(image, centre, IsDark), 0);

  bar_.SetAlignment(9);
  bar_.SetEffectStyle(1);  // no shadow
  image = Render();
  EXPECT_GT(CountPixels(image, rightQuarter, IsDark), 0);
  EXPECT_EQ(CountPixels(image, rightQuarter, IsWhite), 0);

  bar_.SetTextMode(0);
  image = Render();
  EXPECT_EQ(CountPixels(image, QRect(1, 1, 295, 18), IsDark), 0);
}

TEST(CrystalBarLifeTest, BarAndHostMayEndInEitherOrder) {
  QWidget host;
  host.resize(100, 20);
  {
    CrystalProgressBar bar;
    bar.Attach(&host);
    EXPECT_EQ(host.findChildren<QWidget*>().size(), 1);
  }
  EXPECT_TRUE(host.findChildren<QWidget*>().isEmpty()) << "the bar takes its canvas away";
  host.repaint();

  CrystalProgressBar bar;
  {
    QWidget shortLived;
    shortLived.resize(100, 20);
    bar.Attach(&shortLived);
  }
  EXPECT_EQ(bar.InnerCanvas(), nullptr);
  EXPECT_EQ(bar.SetPosition(20), 20);
}

}  // namespace
}  // namespace harvanta
