#include "ui/skinned_window.h"

#include <QFrame>
#include <QVBoxLayout>
#include <QWidget>

namespace harvanta {

CaptionBar* ApplySkin(QWidget* window, QWidget* body, CaptionButtons buttons) {
  window->setWindowFlag(Qt::FramelessWindowHint, true);
  auto* outer = new QVBoxLayout(window);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  auto* frame = new QFrame(window);
  frame->setObjectName("skinFrame");
  auto* inner = new QVBoxLayout(frame);
  inner->setContentsMargins(1, 1, 1, 1);
  inner->setSpacing(0);
  auto* bar = new CaptionBar(window, buttons, frame);
  inner->addWidget(bar);
  body->setParent(frame);
  if (body->objectName().isEmpty()) body->setObjectName("skinBody");
  inner->addWidget(body, 1);
  outer->addWidget(frame);
  return bar;
}

}  // namespace harvanta
