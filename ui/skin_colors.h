#pragma once
// The colours of the skin, kept in one place so that the pictures, the drawn
// controls and the style sheet agree.

#include <QColor>

namespace harvanta::skin {

// Caption bar: a vertical gradient.
inline constexpr QRgb kCaptionTop = 0x2a7fe0;
inline constexpr QRgb kCaptionBottom = 0x1a5fbd;
// Navigation bar.
inline constexpr QRgb kNavBackground = 0x1f2a38;
inline constexpr QRgb kNavHover = 0x2b3a4e;
inline constexpr QRgb kNavSelected = 0x2f80ed;
inline constexpr QRgb kNavText = 0xc9d4e2;
// Content.
inline constexpr QRgb kAccent = 0x2f80ed;
inline constexpr QRgb kAccentDark = 0x1f66c9;
inline constexpr QRgb kWindowBorder = 0x18508f;
inline constexpr QRgb kPage = 0xf1f4f9;
inline constexpr QRgb kCard = 0xffffff;
inline constexpr QRgb kCardBorder = 0xd9e1ec;
inline constexpr QRgb kText = 0x24313f;
inline constexpr QRgb kMuted = 0x6b7a8c;
// Pictures.
inline constexpr QRgb kGreen = 0x22a55b;
inline constexpr QRgb kRed = 0xe5484d;
inline constexpr QRgb kAmber = 0xffb020;
inline constexpr QRgb kFolder = 0xf2b233;
inline constexpr QRgb kViolet = 0x7b61ff;

inline QColor Color(QRgb rgb) {
  return QColor::fromRgb(rgb);
}

}  // namespace harvanta::skin
