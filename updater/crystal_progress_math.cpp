#include "updater/crystal_progress_math.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace harvanta {
namespace {

// Red, green, blue of the even palette entries 0, 2, ..., 16 of schemes 1 to 9.
constexpr int kSchemeTables[9][9][3] = {
    {{248, 246, 242},
     {233, 227, 211},
     {226, 215, 182},
     {239, 233, 215},
     {251, 244, 223},
     {239, 213, 133},
     {203, 166, 57},
     {237, 224, 187},
     {204, 168, 62}},
    {{247, 248, 242},
     {231, 233, 211},
     {222, 226, 182},
     {237, 239, 215},
     {249, 251, 223},
     {230, 239, 133},
     {190, 203, 57},
     {233, 237, 187},
     {192, 204, 62}},
    {{242, 248, 243},
     {211, 233, 213},
     {182, 226, 186},
     {215, 239, 217},
     {223, 251, 225},
     {133, 239, 142},
     {57, 203, 70},
     {187, 237, 191},
     {62, 204, 74}},
    {{242, 248, 247},
     {211, 233, 231},
     {182, 226, 222},
     {215, 239, 237},
     {223, 251, 249},
     {133, 239, 230},
     {57, 203, 190},
     {187, 237, 233},
     {62, 204, 192}},
    {{243, 242, 248},
     {213, 211, 233},
     {186, 182, 226},
     {217, 215, 239},
     {225, 223, 251},
     {142, 133, 239},
     {70, 57, 203},
     {191, 187, 237},
     {74, 62, 204}},
    {{248, 242, 247},
     {233, 211, 231},
     {226, 182, 222},
     {239, 215, 237},
     {251, 223, 249},
     {239, 133, 230},
     {203, 57, 190},
     {237, 187, 233},
     {204, 62, 192}},
    {{248, 242, 242},
     {233, 211, 211},
     {226, 182, 182},
     {239, 215, 215},
     {251, 223, 223},
     {239, 133, 133},
     {203, 57, 57},
     {237, 187, 187},
     {204, 62, 62}},
    {{250, 253, 254},
     {228, 243, 252},
     {199, 230, 249},
     {237, 247, 253},
     {225, 247, 255},
     {67, 208, 255},
     {63, 112, 233},
     {63, 226, 246},
     {23, 139, 211}},
    {{231, 243, 232},
     {225, 219, 225},
     {179, 189, 179},
     {226, 238, 226},
     {223, 251, 223},
     {108, 255, 108},
     {26, 228, 26},
     {217, 244, 217},
     {188, 184, 188}},
};

int LightenChannel(int channel, int amount) {
  return std::min(std::abs(channel + amount), 255);
}

}  // namespace

Colour Lighten(Colour colour, int amount, bool useAmount) {
  const int add = useAmount ? amount : 1;
  return RgbColour(LightenChannel(RedOf(colour), add), LightenChannel(GreenOf(colour), add),
                   LightenChannel(BlueOf(colour), add));
}

Colour Grey(Colour colour) {
  const int average = (RedOf(colour) + GreenOf(colour) + BlueOf(colour)) / 3;
  return RgbColour(average, average, average);
}

void ApplyScheme(int scheme, Colour fillBase, Colour trackBase, CrystalPalette& colours) {
  if (scheme >= 1 && scheme <= 9) {
    const auto& table = kSchemeTables[scheme - 1];
    for (int i = 0; i < 9; ++i) {
      colours[2 * i] = RgbColour(table[i][0], table[i][1], table[i][2]);
      // Schemes 1 to 8 mirror each drawn entry into the unused odd one after it.
      if (scheme <= 8 && i < 8) colours[2 * i + 1] = colours[2 * i];
    }
  } else if (scheme == 10) {
    colours[0] = Lighten(trackBase, 180);
    colours[2] = Lighten(trackBase, 50);
    colours[4] = trackBase;
    colours[6] = Lighten(trackBase, 80);
    colours[8] = Lighten(fillBase, 180);
    colours[10] = Lighten(fillBase, 50);
    colours[12] = fillBase;
    colours[14] = Lighten(fillBase, 80);
    colours[16] = fillBase;
  }
}

void GreyPalette(CrystalPalette& colours) {
  for (Colour& colour : colours) colour = Grey(colour);
}

int StorePosition(ProgressRange& range, int value) {
  range.position = value;
  if (range.position > range.maximum) range.position = range.maximum;
  if (range.position < range.minimum) range.position = range.minimum;
  return range.position;
}

int StoreMaximum(ProgressRange& range, int value) {
  range.maximum = value <= 0 ? 1 : value;
  if (range.minimum >= value) range.maximum = range.minimum + 1;
  if (range.position > range.maximum) range.position = range.maximum;
  return range.maximum;
}

int StoreMinimum(ProgressRange& range, int value) {
  range.minimum = value;
  if (value >= range.maximum) range.minimum = range.maximum - 1;
  if (value < 0) range.minimum = 0;
  if (range.position < range.minimum) range.position = range.minimum;
  return range.minimum;
}

double Percent(int position, int maximum) {
  if (maximum <= 0) return 0.0;
  return static_cast<double>(position) * 100.0 / maximum;
}

std::string DecimalText(double value) {
  // The shortest digits that read back as the same number, never with an
  // exponent, so that tiny percentages still read "0.0000..." and are cut.
  char buffer[400];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  if (result.ec != std::errc()) return "0";
  return std::string(buffer, result.ptr);
}

std::string PercentageText(double percent) {
  std::string text = DecimalText(percent);
  const std::size_t point = text.find('.');
  if (point == std::string::npos) return text + ".00%";
  const std::size_t digitsAfter = text.size() - point - 1;
  if (digitsAfter >= 2) return text.substr(0, point + 3) + "%";
  return text + "0%";
}

std::string CaptionText(int textMode, int position, int maximum, const std::string& text) {
  switch (textMode) {
    case 1:
      return std::to_string(position);
    case 2:
      return PercentageText(Percent(position, maximum));
    case 3:
      return text;
    default:
      return {};
  }
}

int FillSplit(int orientation, int width, int height, int position, int maximum) {
  const int size = orientation == kVertical ? height : width;
  const double split = Percent(position, maximum) * size / 100.0;
  // The range keeps the position within 0..maximum; the clamp only guards a
  // range that was never set up.
  return std::clamp(static_cast<int>(std::trunc(split)), 0, std::max(size, 0));
}

std::vector<GradientBand> BarBands(int orientation, int width, int height, int position,
                                   int maximum) {
  const int split = FillSplit(orientation, width, height, position, maximum);
  const int halfWidth = width / 2;
  const int halfHeight = height / 2;
  std::vector<GradientBand> bands;
  if (orientation == kHorizontal) {
    const auto mode = GradientMode::kTopToBottom;
    bands.push_back({0, 2, mode, {split, 0, width, halfHeight}});
    bands.push_back({4, 6, mode, {split, halfHeight, width, height}});
    if (position > 0) {
      bands.push_back({8, 10, mode, {0, 0, split, halfHeight}});
      bands.push_back({12, 14, mode, {0, halfHeight, split, height}});
    }
  } else if (orientation == kVertical) {
    const auto mode = GradientMode::kLeftToRight;
    bands.push_back({0, 2, mode, {0, split, halfWidth, height}});
    bands.push_back({4, 6, mode, {halfWidth, split, width, height}});
    if (position > 0) {
      bands.push_back({8, 10, mode, {0, 0, halfWidth, split}});
      bands.push_back({12, 14, mode, {halfWidth, 0, width, split}});
    }
  }
  return bands;
}

CaptionPoint CaptionOrigin(int alignment, int width, int height, int textWidth, int textHeight) {
  if (alignment < 1 || alignment > 9) return {0, 0};
  const int column = (alignment - 1) / 3;  // 0 left, 1 centre, 2 right
  const int row = (alignment - 1) % 3;     // 0 top, 1 middle, 2 bottom
  const int xs[3] = {1, width / 2 - textWidth / 2 - 1, width - textWidth - 3};
  const int ys[3] = {0, height / 2 - textHeight / 2 - 1, height - textHeight - 1};
  return {xs[column], ys[row]};
}

std::vector<CaptionStroke> CaptionStrokes(int effectStyle, Colour textColour, Colour effectColour) {
  switch (effectStyle) {
    case 1:
      return {{0, 0, textColour}};
    case 2:  // raised: light above-left, grey below-right
      return {{-1, -1, effectColour}, {1, 1, kCaptionGrey}, {0, 0, textColour}};
    case 3:  // sunken: light below-right, grey to the left
      return {{1, 1, effectColour}, {-1, 0, kCaptionGrey}, {0, 0, textColour}};
    case 4:  // outlined left and right
      return {{1, 0, effectColour}, {-1, 0, effectColour}, {0, 0, textColour}};
    case 5:  // drop shadow
      return {{1, 1, effectColour}, {0, 0, textColour}};
    default:
      return {};
  }
}

}  // namespace harvanta
