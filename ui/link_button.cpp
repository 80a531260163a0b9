#include "ui/link_button.h"

namespace harvanta {

QPushButton* MakeLinkButton(const QString& text, QWidget* parent) {
  auto* link = new QPushButton(text, parent);
  link->setProperty("link", true);
  link->setFlat(true);
  link->setCursor(Qt::PointingHandCursor);
  link->setFocusPolicy(Qt::TabFocus);
  return link;
}

}  // namespace harvanta
