#include "ui/message_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "ui/pictures.h"
#include "ui/skin_colors.h"
#include "ui/skinned_window.h"

namespace harvanta {

namespace {

// A round badge with the glyph of the box's kind.
QPixmap KindBadge(MessageWindow::Kind kind, int size, qreal ratio) {
  QPixmap pixmap(qRound(size * ratio), qRound(size * ratio));
  pixmap.fill(Qt::transparent);
  pixmap.setDevicePixelRatio(ratio);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const bool question = kind != MessageWindow::Kind::Information;
  const QColor color = skin::Color(question ? skin::kAmber : skin::kAccent);
  QLinearGradient fill(0, 0, 0, size);
  fill.setColorAt(0, color.lighter(118));
  fill.setColorAt(1, color);
  p.setPen(Qt::NoPen);
  p.setBrush(fill);
  p.drawEllipse(QRectF(0, 0, size, size));
  const int glyph = size * 6 / 10;
  const QRect inner((size - glyph) / 2, (size - glyph) / 2, glyph, glyph);
  p.drawPixmap(inner, DrawPicture(question ? Picture::CaptionHelp : Picture::NavAbout, glyph,
                                  Qt::white, ratio));
  return pixmap;
}

}  // namespace

MessageWindow::MessageWindow(Kind kind, const QString& title, const QString& text, QWidget* parent)
    : QDialog(parent) {
  setObjectName("messageWindow");
  setWindowTitle(title);
  setModal(true);
  auto* body = new QWidget;
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(22, 20, 22, 16);
  layout->setSpacing(18);

  auto* row = new QHBoxLayout;
  row->setSpacing(16);
  auto* badge = new QLabel(body);
  badge->setPixmap(KindBadge(kind, 40, devicePixelRatioF() > 1 ? devicePixelRatioF() : 2.0));
  badge->setAlignment(Qt::AlignTop);
  row->addWidget(badge, 0, Qt::AlignTop);
  text_ = new QLabel(text, body);
  text_->setObjectName("messageText");
  text_->setTextFormat(Qt::PlainText);
  text_->setWordWrap(true);
  text_->setMinimumWidth(300);
  text_->setMaximumWidth(420);
  text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  text_->setStyleSheet(QStringLiteral("font-size: 14px;"));
  row->addWidget(text_, 1, Qt::AlignVCenter);
  layout->addLayout(row);

  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(10);
  buttons->addStretch(1);
  const bool question = kind != Kind::Information;
  const bool withCancel = kind == Kind::QuestionWithCancel;
  accept_ = new QPushButton(question ? QStringLiteral("是") : QStringLiteral("确定"), body);
  accept_->setMinimumWidth(80);
  connect(accept_, &QPushButton::clicked, this, &QDialog::accept);
  buttons->addWidget(accept_);
  if (question) {
    reject_ = new QPushButton(QStringLiteral("否"), body);
    reject_->setMinimumWidth(80);
    if (withCancel) {
      connect(reject_, &QPushButton::clicked, this, [this] { done(kAnsweredNo); });
    } else {
      connect(reject_, &QPushButton::clicked, this, &QDialog::reject);
    }
    buttons->addWidget(reject_);
  }
  if (withCancel) {
    cancel_ = new QPushButton(QStringLiteral("取消"), body);
    cancel_->setMinimumWidth(80);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel_);
  }
  layout->addLayout(buttons);

  ApplySkin(this, body, CaptionButton::Close);
  SetDefaultButton(accept_);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

void MessageWindow::SetDefaultButton(QPushButton* button) {
  for (QPushButton* each : {accept_, reject_, cancel_}) {
    if (each == nullptr) continue;
    each->setAutoDefault(true);
    each->setDefault(each == button);
    // The button Enter presses is the one drawn as the main one.
    each->setProperty("primary", each == button);
    each->style()->unpolish(each);
    each->style()->polish(each);
  }
  if (button != nullptr) button->setFocus();
}

}  // namespace harvanta
