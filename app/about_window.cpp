#include "app/about_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/window_texts.h"
#include "ui/pictures.h"
#include "ui/skinned_window.h"

namespace harvanta {

AboutWindow::AboutWindow(QWidget* parent) : QDialog(parent) {
  setObjectName("aboutWindow");
  setWindowTitle(QStringLiteral("关于我们"));
  auto* body = new QWidget;
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(26, 20, 26, 18);
  layout->setSpacing(10);

  auto* head = new QHBoxLayout;
  head->setSpacing(16);
  auto* logo = new QLabel(body);
  logo->setPixmap(DrawPicture(Picture::Logo, 64));
  head->addWidget(logo);
  auto* name = new QVBoxLayout;
  auto* title = new QLabel(QString::fromUtf8(texts::kProgramTitle), body);
  title->setStyleSheet(QStringLiteral("font-size: 22px; font-weight: bold;"));
  name->addWidget(title);
  auto* tagline = new QLabel(QStringLiteral("网站整站下载工具"), body);
  tagline->setProperty("muted", true);
  name->addWidget(tagline);
  head->addLayout(name, 1);
  layout->addLayout(head);

  auto* facts = new QFrame(body);
  facts->setProperty("card", true);
  auto* factsLayout = new QVBoxLayout(facts);
  factsLayout->setContentsMargins(16, 12, 16, 12);
  factsLayout->setSpacing(6);
  for (const QString& line : {QStringLiteral("语言：简体中文"), QStringLiteral("支持平台：Linux"),
                              QStringLiteral("内核版本：V") + QString::fromUtf8(texts::kVersion)}) {
    factsLayout->addWidget(new QLabel(line, facts));
  }
  layout->addWidget(facts);

  for (const QString& notice :
       {QStringLiteral("本软件的著作权归 Harvanta 开发团队所有，保留一切权利。"),
        QStringLiteral("警告：本软件受著作权法保护。未经许可，不得复制、修改或传播本软件的全部或"
                       "部分内容，也不得将本软件用于下载您无权复制的网站内容，违者将承担相应的"
                       "法律责任。")}) {
    auto* label = new QLabel(notice, body);
    label->setWordWrap(true);
    label->setProperty("muted", true);
    layout->addWidget(label);
  }

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  auto* ok = new QPushButton(QStringLiteral("确定"), body);
  ok->setProperty("primary", true);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  buttons->addWidget(ok);
  layout->addLayout(buttons);

  ApplySkin(this, body, CaptionButton::Close);
  setFixedWidth(440);
}

}  // namespace harvanta
