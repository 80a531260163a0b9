#pragma once
// The style of the whole program: widget style, palette, font and style sheet.

#include <QString>

class QApplication;

namespace harvanta {

// The style sheet every window of the main program is drawn with.
QString SkinStyleSheet();

// Sets the style, palette, font, style sheet and window icon of the program.
void ApplySkinToApplication(QApplication& application);

}  // namespace harvanta
