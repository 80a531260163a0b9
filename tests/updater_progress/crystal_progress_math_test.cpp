#include "updater/crystal_progress_math.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace harvanta {
namespace {

// ---- Colours and palettes ----

TEST(CrystalColourTest, ColourValuesPackRedGreenBlueLowByteFirst) {
  EXPECT_EQ(RgbColour(23, 139, 211), 13863703u);  // 23 + 139 * 256 + 211 * 65536
  EXPECT_EQ(RedOf(13863703u), 23);
  EXPECT_EQ(GreenOf(13863703u), 139);
  EXPECT_EQ(BlueOf(13863703u), 211);
  EXPECT_EQ(kBlueColour, RgbColour(0, 0, 255));
  EXPECT_EQ(kWhiteColour, RgbColour(255, 255, 255));
}

TEST(CrystalColourTest, LightenAddsToEachChannelTakesAbsoluteValueAndCaps) {
  struct Case {
    Colour colour;
    int amount;
    bool useAmount;
    Colour expected;
  };
  const Case cases[] = {
      {RgbColour(10, 250, 100), 50, true, RgbColour(60, 255, 150)},
      {RgbColour(0, 0, 0), 180, true, RgbColour(180, 180, 180)},
      {RgbColour(0, 0, 255), 180, true, RgbColour(180, 180, 255)},
      // A negative amount darkens; a channel pushed below 0 folds back up.
      {RgbColour(10, 20, 30), -25, true, RgbColour(15, 5, 5)},
      // Without useAmount the amount is ignored and 1 is added.
      {RgbColour(10, 254, 255), 100, false, RgbColour(11, 255, 255)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Lighten(c.colour, c.amount, c.useAmount), c.expected)
        << c.colour << " + " << c.amount;
  }
}

TEST(CrystalColourTest, GreyIsTheTruncatedAverage) {
  EXPECT_EQ(Grey(RgbColour(10, 20, 31)), RgbColour(20, 20, 20));  // 61 / 3
  EXPECT_EQ(Grey(RgbColour(255, 0, 1)), RgbColour(85, 85, 85));   // 256 / 3
  EXPECT_EQ(Grey(kWhiteColour), kWhiteColour);
  EXPECT_EQ(Grey(kBlueColour), RgbColour(85, 85, 85));
}

CrystalPalette FilledPalette(Colour colour) {
  CrystalPalette palette;
  palette.fill(colour);
  return palette;
}

TEST(CrystalPaletteTest, FixedSchemesSetTheirTableColours) {
  struct Case {
    int scheme;
    int entry;
    Colour expected;
  };
  const Case cases[] = {
      {1, 0, RgbColour(248, 246, 242)},  {1, 16, RgbColour(204, 168, 62)},
      {3, 10, RgbColour(133, 239, 142)}, {5, 12, RgbColour(70, 57, 203)},
      {7, 6, RgbColour(239, 215, 215)},  {8, 0, RgbColour(250, 253, 254)},
      {8, 10, RgbColour(67, 208, 255)},  {8, 16, RgbColour(23, 139, 211)},
      {9, 2, RgbColour(225, 219, 225)},  {9, 10, RgbColour(108, 255, 108)},
      {9, 14, RgbColour(217, 244, 217)}, {9, 16, RgbColour(188, 184, 188)},
  };
  for (const Case& c : cases) {
    CrystalPalette palette{};
    ApplyScheme(c.scheme, kBlueColour, 0, palette);
    EXPECT_EQ(palette[c.entry], c.expected) << "scheme " << c.scheme << " entry " << c.entry;
  }
}

TEST(CrystalPaletteTest, SchemesOneToEightMirrorOddEntriesNineLeavesThem) {
  const Colour marker = RgbColour(1, 2, 3);
  for (int scheme = 1; scheme <= 8; ++scheme) {
    CrystalPalette palette = FilledPalette(marker);
    ApplyScheme(scheme, kBlueColour, 0, palette);
    for (int odd = 1; odd < 16; odd += 2) {
      EXPECT_EQ(palette[odd], palette[odd - 1]) << "scheme " << scheme << " entry " << odd;
    }
  }
  CrystalPalette palette = FilledPalette(marker);
  ApplyScheme(9, kBlueColour, 0, palette);
  for (int odd = 1; odd < 16; odd += 2) EXPECT_EQ(palette[odd], marker) << odd;
  EXPECT_NE(palette[0], marker);
}

TEST(CrystalPaletteTest, SchemeTenDerivesFromTheTwoBases) {
  const Colour fill = RgbColour(0, 0, 255);
  const Colour track = RgbColour(40, 90, 10);
  const Colour marker = RgbColour(1, 2, 3);
  CrystalPalette palette = FilledPalette(marker);
  ApplyScheme(10, fill, track, palette);
  EXPECT_EQ(palette[0], RgbColour(220, 255, 190));  // track + 180
  EXPECT_EQ(palette[2], RgbColour(90, 140, 60));    // track + 50
  EXPECT_EQ(palette[4], track);
  EXPECT_EQ(palette[6], RgbColour(120, 170, 90));   // track + 80
  EXPECT_EQ(palette[8], RgbColour(180, 180, 255));  // fill + 180
  EXPECT_EQ(palette[10], RgbColour(50, 50, 255));   // fill + 50
  EXPECT_EQ(palette[12], fill);
  EXPECT_EQ(palette[14], RgbColour(80, 80, 255));  // fill + 80
  EXPECT_EQ(palette[16], fill);
  for (int odd = 1; odd < 16; odd += 2) EXPECT_EQ(palette[odd], marker) << odd;
}

TEST(CrystalPaletteTest, SchemeOutsideOneToTenLeavesThePaletteAlone) {
  for (int scheme : {0, 11, -1, 100}) {
    CrystalPalette palette = FilledPalette(RgbColour(7, 8, 9));
    ApplyScheme(scheme, kBlueColour, 0, palette);
    EXPECT_EQ(palette, FilledPalette(RgbColour(7, 8, 9))) << scheme;
  }
}

TEST(CrystalPaletteTest, GreyPaletteGreysEveryEntry) {
  CrystalPalette palette{};
  ApplyScheme(9, kBlueColour, 0, palette);
  palette[1] = RgbColour(255, 0, 0);
  GreyPalette(palette);
  for (Colour colour : palette) {
    EXPECT_EQ(RedOf(colour), GreenOf(colour));
    EXPECT_EQ(GreenOf(colour), BlueOf(colour));
  }
  EXPECT_EQ(palette[10], RgbColour(157, 157, 157));  // (108 + 255 + 108) / 3
  EXPECT_EQ(palette[1], RgbColour(85, 85, 85));
}

// ---- Range clamping ----

enum class RangeOp { kPosition, kMaximum, kMinimum };

struct RangeCase {
  const char* name;
  ProgressRange before;
  RangeOp op;
  int value;
  ProgressRange after;
};

TEST(CrystalRangeTest, StoringAValueKeepsTheRangeConsistent) {
  const RangeCase cases[] = {
      {"position above maximum", {0, 50, 100}, RangeOp::kPosition, 150, {0, 100, 100}},
      {"position below minimum", {20, 50, 100}, RangeOp::kPosition, 5, {20, 20, 100}},
      {"negative position", {0, 50, 100}, RangeOp::kPosition, -3, {0, 0, 100}},
      {"position inside", {0, 50, 100}, RangeOp::kPosition, 73, {0, 73, 100}},
      {"maximum zero", {0, 0, 100}, RangeOp::kMaximum, 0, {0, 0, 1}},
      {"maximum negative", {0, 0, 100}, RangeOp::kMaximum, -5, {0, 0, 1}},
      {"maximum equal to minimum", {10, 10, 100}, RangeOp::kMaximum, 10, {10, 10, 11}},
      {"maximum below minimum", {10, 40, 100}, RangeOp::kMaximum, 5, {10, 11, 11}},
      {"maximum lowers position", {0, 80, 100}, RangeOp::kMaximum, 60, {0, 60, 60}},
      {"maximum raised", {0, 80, 100}, RangeOp::kMaximum, 500, {0, 80, 500}},
      {"minimum equal to maximum", {0, 50, 100}, RangeOp::kMinimum, 100, {99, 99, 100}},
      {"minimum above maximum", {0, 50, 100}, RangeOp::kMinimum, 150, {99, 99, 100}},
      {"minimum negative", {10, 50, 100}, RangeOp::kMinimum, -4, {0, 50, 100}},
      {"minimum raises position", {0, 10, 100}, RangeOp::kMinimum, 30, {30, 30, 100}},
      {"minimum below position", {0, 50, 100}, RangeOp::kMinimum, 30, {30, 50, 100}},
      {"minimum with maximum 1", {0, 1, 1}, RangeOp::kMinimum, 5, {0, 1, 1}},
  };
  for (const RangeCase& c : cases) {
    ProgressRange range = c.before;
    int returned = 0;
    int expected = 0;
    switch (c.op) {
      case RangeOp::kPosition:
        returned = StorePosition(range, c.value);
        expected = c.after.position;
        break;
      case RangeOp::kMaximum:
        returned = StoreMaximum(range, c.value);
        expected = c.after.maximum;
        break;
      case RangeOp::kMinimum:
        returned = StoreMinimum(range, c.value);
        expected = c.after.minimum;
        break;
    }
    EXPECT_EQ(returned, expected) << c.name;
    EXPECT_EQ(range.minimum, c.after.minimum) << c.name;
    EXPECT_EQ(range.position, c.after.position) << c.name;
    EXPECT_EQ(range.maximum, c.after.maximum) << c.name;
  }
}

// ---- Caption texts ----

TEST(CrystalCaptionTextTest, PercentageHasTwoDigitsCutNotRounded) {
  struct Case {
    double percent;
    const char* expected;
  };
  const Case cases[] = {
      {12.345, "12.34%"}, {12.3, "12.30%"},    {12.34, "12.34%"}, {7, "7.00%"},
      {100, "100.00%"},   {0, "0.00%"},        {0.5, "0.50%"},    {99.999, "99.99%"},
      {9.99, "9.99%"},    {66.6666, "66.66%"}, {1e-7, "0.00%"},
  };
  for (const Case& c : cases) EXPECT_EQ(PercentageText(c.percent), c.expected) << c.percent;
}

TEST(CrystalCaptionTextTest, PercentOfTheRangeIgnoresTheMinimum) {
  EXPECT_EQ(PercentageText(Percent(12345, 100000)), "12.34%");
  EXPECT_EQ(PercentageText(Percent(1, 3)), "33.33%");
  EXPECT_EQ(PercentageText(Percent(2, 3)), "66.66%");
  EXPECT_EQ(PercentageText(Percent(7, 100)), "7.00%");
  EXPECT_EQ(PercentageText(Percent(250, 250)), "100.00%");
  // The smallest share of the largest range still reads as a plain number.
  EXPECT_EQ(PercentageText(Percent(1, INT_MAX)), "0.00%");
  EXPECT_EQ(Percent(5, 0), 0.0);
}

TEST(CrystalCaptionTextTest, DecimalTextHasNoExponentAndNoTrailingZeros) {
  EXPECT_EQ(DecimalText(7), "7");
  EXPECT_EQ(DecimalText(12.3), "12.3");
  EXPECT_EQ(DecimalText(12.345), "12.345");
  EXPECT_EQ(DecimalText(1e-7), "0.0000001");
}

TEST(CrystalCaptionTextTest, CaptionFollowsTheTextMode) {
  EXPECT_EQ(CaptionText(1, 37, 200, "bar"), "37");
  EXPECT_EQ(CaptionText(2, 37, 200, "bar"), "18.50%");
  EXPECT_EQ(CaptionText(3, 37, 200, "水晶进度条-"), "水晶进度条-");
  EXPECT_EQ(CaptionText(0, 37, 200, "bar"), "");
  EXPECT_EQ(CaptionText(4, 37, 200, "bar"), "");
}

// ---- Bands ----

TEST(CrystalBandTest, HorizontalBarSplitsIntoUpperAndLowerHalves) {
  // 295 x 18 drawable, half full: split = 50 * 295 / 100 = 147.5 -> 147.
  const std::vector<GradientBand> expected = {
      {0, 2, GradientMode::kTopToBottom, {147, 0, 295, 9}},
      {4, 6, GradientMode::kTopToBottom, {147, 9, 295, 18}},
      {8, 10, GradientMode::kTopToBottom, {0, 0, 147, 9}},
      {12, 14, GradientMode::kTopToBottom, {0, 9, 147, 18}},
  };
  EXPECT_EQ(BarBands(kHorizontal, 295, 18, 50, 100), expected);
}

TEST(CrystalBandTest, VerticalBarSplitsIntoLeftAndRightHalvesFillingFromTheTop) {
  // 19 x 118 drawable, a quarter full: split = 25 * 118 / 100 = 29.5 -> 29.
  const std::vector<GradientBand> expected = {
      {0, 2, GradientMode::kLeftToRight, {0, 29, 9, 118}},
      {4, 6, GradientMode::kLeftToRight, {9, 29, 19, 118}},
      {8, 10, GradientMode::kLeftToRight, {0, 0, 9, 29}},
      {12, 14, GradientMode::kLeftToRight, {9, 0, 19, 29}},
  };
  EXPECT_EQ(BarBands(kVertical, 19, 118, 25, 100), expected);
}

TEST(CrystalBandTest, PositionZeroPaintsOnlyTheTrack) {
  const std::vector<GradientBand> horizontal = {
      {0, 2, GradientMode::kTopToBottom, {0, 0, 295, 9}},
      {4, 6, GradientMode::kTopToBottom, {0, 9, 295, 18}},
  };
  EXPECT_EQ(BarBands(kHorizontal, 295, 18, 0, 100), horizontal);
  EXPECT_EQ(BarBands(kVertical, 18, 118, 0, 100).size(), 2u);
}

TEST(CrystalBandTest, SplitUsesPositionAndMaximumOnly) {
  EXPECT_EQ(FillSplit(kHorizontal, 295, 18, 100, 100), 295);
  EXPECT_EQ(FillSplit(kVertical, 18, 118, 100, 100), 118);
  EXPECT_EQ(FillSplit(kHorizontal, 295, 18, 1, 3), 98);  // 33.33... * 295 / 100 = 98.33
  EXPECT_EQ(FillSplit(kVertical, 295, 18, 1, 3), 6);
  EXPECT_EQ(FillSplit(kHorizontal, 100, 10, 999, 1000), 99);
}

TEST(CrystalBandTest, UnknownOrientationHasNoBands) {
  EXPECT_TRUE(BarBands(0, 295, 18, 50, 100).empty());
  EXPECT_TRUE(BarBands(3, 295, 18, 50, 100).empty());
}

// Every pixel of the bar is painted by exactly one band, whatever the size
// and position: no gaps, no overlaps, nothing outside.
TEST(CrystalBandTest, BandsTileTheWholeBarExactlyOnce) {
  for (int orientation : {kHorizontal, kVertical}) {
    for (int width : {1, 2, 17, 295}) {
      for (int height : {1, 3, 18, 20}) {
        for (int position : {1, 13, 50, 99, 100}) {
          std::vector<int> hits(static_cast<std::size_t>(width * height), 0);
          for (const GradientBand& band : BarBands(orientation, width, height, position, 100)) {
            const BandRect& r = band.rect;
            ASSERT_GE(r.left, 0);
            ASSERT_GE(r.top, 0);
            ASSERT_LE(r.right, width);
            ASSERT_LE(r.bottom, height);
            for (int y = r.top; y < r.bottom; ++y) {
              for (int x = r.left; x < r.right; ++x) ++hits[y * width + x];
            }
          }
          for (int i = 0; i < width * height; ++i) {
            ASSERT_EQ(hits[i], 1) << "orientation " << orientation << " " << width << "x" << height
                                  << " position " << position << " pixel " << i;
          }
        }
      }
    }
  }
}

// ---- Caption place and effects ----

TEST(CrystalCaptionPlaceTest, NineAlignmentsOnABar) {
  // 295 x 18 bar, 21 x 12 caption: x 1 | 147 - 10 - 1 = 136 | 295 - 21 - 3 = 271,
  // y 0 | 9 - 6 - 1 = 2 | 18 - 12 - 1 = 5.
  const CaptionPoint expected[10] = {
      {0, 0},                        // (unused)
      {1, 0},   {1, 2},   {1, 5},    // left column
      {136, 0}, {136, 2}, {136, 5},  // centre column
      {271, 0}, {271, 2}, {271, 5},  // right column
  };
  for (int alignment = 1; alignment <= 9; ++alignment) {
    EXPECT_EQ(CaptionOrigin(alignment, 295, 18, 21, 12), expected[alignment]) << alignment;
  }
  for (int alignment : {0, 10, -1}) {
    EXPECT_EQ(CaptionOrigin(alignment, 295, 18, 21, 12), (CaptionPoint{0, 0})) << alignment;
  }
}

TEST(CrystalCaptionPlaceTest, CaptionWiderThanTheBarStartsLeftOfIt) {
  EXPECT_EQ(CaptionOrigin(5, 20, 18, 40, 12), (CaptionPoint{-11, 2}));
  EXPECT_EQ(CaptionOrigin(9, 20, 10, 40, 12), (CaptionPoint{-23, -3}));
}

TEST(CrystalCaptionEffectTest, EachStyleWritesItsStrokesEndingWithTheText) {
  const Colour text = RgbColour(1, 1, 1);
  const Colour effect = RgbColour(250, 250, 250);
  using Strokes = std::vector<CaptionStroke>;
  EXPECT_EQ(CaptionStrokes(1, text, effect), (Strokes{{0, 0, text}}));
  EXPECT_EQ(CaptionStrokes(2, text, effect),
            (Strokes{{-1, -1, effect}, {1, 1, kCaptionGrey}, {0, 0, text}}));
  EXPECT_EQ(CaptionStrokes(3, text, effect),
            (Strokes{{1, 1, effect}, {-1, 0, kCaptionGrey}, {0, 0, text}}));
  EXPECT_EQ(CaptionStrokes(4, text, effect),
            (Strokes{{1, 0, effect}, {-1, 0, effect}, {0, 0, text}}));
  EXPECT_EQ(CaptionStrokes(5, text, effect), (Strokes{{1, 1, effect}, {0, 0, text}}));
  EXPECT_TRUE(CaptionStrokes(0, text, effect).empty());
  EXPECT_TRUE(CaptionStrokes(6, text, effect).empty());
}

}  // namespace
}  // namespace harvanta
