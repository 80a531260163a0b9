#pragma once
// The arithmetic of the crystal progress bar, free of any drawing library:
// colours and palettes, the clamping of the range, the gradient bands, and the
// caption's text, place and effect strokes. The Qt bar paints what these say.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace harvanta {

// A colour value: red + green * 256 + blue * 65536.
using Colour = std::uint32_t;

constexpr Colour RgbColour(int red, int green, int blue) {
  return static_cast<Colour>(red) | static_cast<Colour>(green) << 8 |
         static_cast<Colour>(blue) << 16;
}
constexpr int RedOf(Colour colour) {
  return static_cast<int>(colour & 0xFF);
}
constexpr int GreenOf(Colour colour) {
  return static_cast<int>(colour >> 8 & 0xFF);
}
constexpr int BlueOf(Colour colour) {
  return static_cast<int>(colour >> 16 & 0xFF);
}

inline constexpr Colour kBlackColour = 0;
inline constexpr Colour kWhiteColour = 16777215;
inline constexpr Colour kBlueColour = 16711680;
// The fixed grey of the caption's embossed effects.
inline constexpr Colour kCaptionGrey = RgbColour(128, 128, 128);

// Seventeen entries; only the even ones are drawn:
//   0 -> 2 first track band, 4 -> 6 second track band,
//   8 -> 10 first fill band, 12 -> 14 second fill band, 16 background.
using CrystalPalette = std::array<Colour, 17>;
inline constexpr int kBackgroundEntry = 16;

// Adds `amount` (1 when `useAmount` is false) to each of red, green and blue,
// takes the absolute value and caps each at 255.
Colour Lighten(Colour colour, int amount, bool useAmount = true);

// The truncated average of red, green and blue, as a grey.
Colour Grey(Colour colour);

// Fills the palette for `scheme`: 1 to 9 from fixed tables (1 to 8 also set
// each odd entry equal to the even one before it; 9 leaves the odd ones as
// they are), 10 from the two base colours through Lighten. Any other scheme
// number leaves the palette unchanged.
void ApplyScheme(int scheme, Colour fillBase, Colour trackBase, CrystalPalette& colours);

// Replaces every entry by its grey.
void GreyPalette(CrystalPalette& colours);

// The bar's range. After Attach, minimum < maximum and
// minimum <= position <= maximum always hold.
struct ProgressRange {
  int minimum = 0;
  int position = 50;
  int maximum = 100;
};

// Stores `value` as the position, lowered to the maximum when above it, then
// raised to the minimum when below it. Returns the stored position.
int StorePosition(ProgressRange& range, int value);

// Stores `value` as the maximum: 0 or less becomes 1; when the minimum is at
// or above `value` the maximum becomes minimum + 1. The position is lowered to
// the new maximum when above it. Returns the stored maximum.
int StoreMaximum(ProgressRange& range, int value);

// Stores `value` as the minimum: when `value` is at or above the maximum the
// minimum becomes maximum - 1; a negative `value` makes it 0. The position is
// raised to the new minimum when below it. Returns the stored minimum.
int StoreMinimum(ProgressRange& range, int value);

// position * 100 / maximum as a real number (the minimum plays no part);
// 0 when the maximum is not positive.
double Percent(int position, int maximum);

// The decimal text of a real number: no exponent, no trailing zeros after the
// point and no point when the number is whole ("7", "12.3", "12.345").
std::string DecimalText(double value);

// The caption of the percentage mode: two digits after the point, cut rather
// than rounded, and a "%" sign ("12.34%", "12.30%", "7.00%", "100.00%").
std::string PercentageText(double percent);

// The caption text for `textMode`: 1 the position in decimal, 2 the
// percentage text, 3 `text`; any other mode gives no caption (empty).
std::string CaptionText(int textMode, int position, int maximum, const std::string& text);

// How a gradient runs across its rectangle.
enum class GradientMode { kLeftToRight = 0, kTopToBottom = 1 };

// A rectangle from (left, top) up to, not including, (right, bottom).
struct BandRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool operator==(const BandRect&) const = default;
};

// One gradient band: palette entry `fromEntry` at the rectangle's start,
// `toEntry` at its end.
struct GradientBand {
  int fromEntry = 0;
  int toEntry = 0;
  GradientMode mode = GradientMode::kTopToBottom;
  BandRect rect;
  bool operator==(const GradientBand&) const = default;
};

// Orientation values.
inline constexpr int kHorizontal = 1;  // fills from the left
inline constexpr int kVertical = 2;    // fills from the top

// Where the filled part ends: percent * size / 100, truncated, where size is
// the width for a horizontal bar and the height for a vertical one.
int FillSplit(int orientation, int width, int height, int position, int maximum);

// The bands of a bar of `width` x `height` pixels, in painting order: the two
// track bands, then, when position > 0, the two fill bands. A horizontal bar
// is cut into upper and lower halves with gradients from top to bottom; a
// vertical one into left and right halves with gradients from left to right.
// Any other orientation has no bands.
std::vector<GradientBand> BarBands(int orientation, int width, int height, int position,
                                   int maximum);

struct CaptionPoint {
  int x = 0;
  int y = 0;
  bool operator==(const CaptionPoint&) const = default;
};

// The top-left corner of a caption of textWidth x textHeight on a bar of
// width x height, for alignment 1 to 9 (columns left, centre, right; within
// each, rows top, middle, bottom: 1 top-left, 5 centre, 9 bottom-right).
// Any other alignment gives (0, 0).
CaptionPoint CaptionOrigin(int alignment, int width, int height, int textWidth, int textHeight);

// One writing of the caption, shifted by (dx, dy), in `colour`.
struct CaptionStroke {
  int dx = 0;
  int dy = 0;
  Colour colour = 0;
  bool operator==(const CaptionStroke&) const = default;
};

// The writings of the caption for effectStyle 1 to 5, in order, the last one
// in the text colour. Any other style writes nothing.
std::vector<CaptionStroke> CaptionStrokes(int effectStyle, Colour textColour, Colour effectColour);

}  // namespace harvanta
