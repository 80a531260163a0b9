#pragma once
// A link: text in the accent colour that reacts like a button when clicked.

#include <QPushButton>

namespace harvanta {

QPushButton* MakeLinkButton(const QString& text, QWidget* parent = nullptr);

}  // namespace harvanta
