#include "app/module_page.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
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

QPushButton* ModulePage::AddModuleOffer(const QStringList& features, const QString& note,
                                        const QString& buttonCaption) {
  auto* list = new QFrame(this);
  list->setProperty("card", true);
  auto* listLayout = new QVBoxLayout(list);
  listLayout->setContentsMargins(18, 14, 18, 16);
  listLayout->setSpacing(12);
  auto* heading = new QLabel(QStringLiteral("模块功能"), list);
  heading->setProperty("subheading", true);
  listLayout->addWidget(heading);
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(24);
  grid->setVerticalSpacing(12);
  const QPixmap mark = MarkerIcon(skin::Color(skin::kAccent)).pixmap(16, 16);
  for (int i = 0; i < features.size(); ++i) {
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    auto* bullet = new QLabel(list);
    bullet->setPixmap(mark);
    row->addWidget(bullet);
    row->addWidget(new QLabel(features[i], list), 1);
    grid->addLayout(row, i / 2, i % 2);
  }
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 1);
  listLayout->addLayout(grid);
  content_->addWidget(list);

  auto* offer = new QFrame(this);
  offer->setProperty("card", true);
  auto* offerLayout = new QHBoxLayout(offer);
  offerLayout->setContentsMargins(18, 14, 18, 14);
  offerLayout->setSpacing(16);
  auto* words = new QVBoxLayout;
  words->setSpacing(4);
  auto* state = new QLabel(QStringLiteral("模块尚未安装"), offer);
  state->setStyleSheet(QStringLiteral("font-weight: bold;"));
  words->addWidget(state);
  auto* text = new QLabel(note, offer);
  text->setProperty("muted", true);
  text->setWordWrap(true);
  words->addWidget(text);
  offerLayout->addLayout(words, 1);
  auto* button = new QPushButton(buttonCaption, offer);
  button->setObjectName("moduleButton");
  button->setProperty("primary", true);
  button->setIcon(PictureIcon(Picture::NavDownload));
  button->setMinimumHeight(34);
  offerLayout->addWidget(button, 0, Qt::AlignVCenter);
  content_->addWidget(offer);
  content_->addStretch(1);
  return button;
}

}  // namespace harvanta
