#include "app/module_page.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/skin_colors.h"

namespace harvanta {

ModulePage::ModulePage(const QString& title, const QString& description, Picture glyph,
                       QWidget* parent)
    : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(18, 16, 18, 16);
  layout->setSpacing(14);

  auto* head = new QFrame(this);
  head->setProperty("card", true);
  auto* headLayout = new QHBoxLayout(head);
  headLayout->setContentsMargins(18, 14, 18, 14);
  headLayout->setSpacing(16);
  auto* icon = new QLabel(head);
  icon->setPixmap(DrawPicture(glyph, 40, skin::Color(skin::kAccent)));
  icon->setFixedSize(48, 48);
  icon->setAlignment(Qt::AlignCenter);
  headLayout->addWidget(icon);
  auto* words = new QVBoxLayout;
  words->setSpacing(4);
  auto* heading = new QLabel(title, head);
  heading->setProperty("heading", true);
  words->addWidget(heading);
  auto* text = new QLabel(description, head);
  text->setProperty("muted", true);
  text->setWordWrap(true);
  words->addWidget(text);
  headLayout->addLayout(words, 1);
  layout->addWidget(head);

  content_ = new QVBoxLayout;
  content_->setSpacing(10);
  layout->addLayout(content_, 1);
}

}  // namespace harvanta
