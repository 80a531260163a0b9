#include "ui/caption_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QWindow>

#include "ui/pictures.h"
#include "ui/skin_colors.h"

namespace harvanta {

namespace {
constexpr int kLogoSize = 22;
constexpr int kButtonWidth = 42;
constexpr int kGlyphSize = 12;
}  // namespace

CaptionBar::CaptionBar(QWidget* window, CaptionButtons buttons, QWidget* parent)
    : QWidget(parent), window_(window), buttons_(buttons) {
  setObjectName("captionBar");
  setFixedHeight(kHeight);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addStretch(1);
  help_ = AddButton(CaptionButton::Help, QStringLiteral("帮助"), "captionHelp");
  menu_ = AddButton(CaptionButton::Menu, QStringLiteral("主菜单"), "captionMenu");
  minimise_ = AddButton(CaptionButton::Minimise, QStringLiteral("最小化"), "captionMinimise");
  maximise_ = AddButton(CaptionButton::Maximise, QStringLiteral("最大化"), "captionMaximise");
  close_ = AddButton(CaptionButton::Close, QStringLiteral("关闭"), "captionClose");

  if (help_) connect(help_, &QToolButton::clicked, this, &CaptionBar::helpRequested);
  if (menu_) {
    connect(menu_, &QToolButton::clicked, this,
            [this] { emit menuRequested(menu_->mapToGlobal(QPoint(0, menu_->height()))); });
  }
  if (minimise_) connect(minimise_, &QToolButton::clicked, window_, &QWidget::showMinimized);
  if (maximise_) connect(maximise_, &QToolButton::clicked, this, &CaptionBar::ToggleMaximised);
  if (close_) connect(close_, &QToolButton::clicked, window_, &QWidget::close);
  window_->installEventFilter(this);
  ShowWindowState();
}

QToolButton* CaptionBar::AddButton(CaptionButton which, const QString& name,
                                   const QString& objectName) {
  if (!buttons_.testFlag(which)) return nullptr;
  auto* button = new QToolButton(this);
  button->setObjectName(objectName);
  button->setToolTip(name);
  button->setAccessibleName(name);
  button->setAutoRaise(true);
  button->setFocusPolicy(Qt::NoFocus);
  button->setFixedSize(kButtonWidth, kHeight);
  button->setIconSize(QSize(kGlyphSize, kGlyphSize));
  static const std::pair<CaptionButton, Picture> kGlyphs[] = {
      {CaptionButton::Help, Picture::CaptionHelp},
      {CaptionButton::Menu, Picture::CaptionMenu},
      {CaptionButton::Minimise, Picture::CaptionMinimise},
      {CaptionButton::Maximise, Picture::CaptionMaximise},
      {CaptionButton::Close, Picture::CaptionClose},
  };
  for (const auto& [kind, picture] : kGlyphs) {
    if (kind == which) button->setIcon(PictureIcon(picture, Qt::white));
  }
  layout()->addWidget(button);
  return button;
}

QToolButton* CaptionBar::button(CaptionButton which) const {
  switch (which) {
    case CaptionButton::Help:
      return help_;
    case CaptionButton::Menu:
      return menu_;
    case CaptionButton::Minimise:
      return minimise_;
    case CaptionButton::Maximise:
      return maximise_;
    case CaptionButton::Close:
      return close_;
  }
  return nullptr;
}

void CaptionBar::ToggleMaximised() {
  if (window_->isMaximized()) {
    window_->showNormal();
  } else {
    window_->showMaximized();
  }
}

void CaptionBar::ShowWindowState() {
  if (!maximise_) return;
  const bool maximised = window_->isMaximized();
  maximise_->setIcon(
      PictureIcon(maximised ? Picture::CaptionRestore : Picture::CaptionMaximise, Qt::white));
  maximise_->setToolTip(maximised ? QStringLiteral("还原") : QStringLiteral("最大化"));
}

bool CaptionBar::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_) {
    if (event->type() == QEvent::WindowStateChange) ShowWindowState();
    if (event->type() == QEvent::WindowTitleChange) update();
  }
  return QWidget::eventFilter(watched, event);
}

void CaptionBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient background(0, 0, 0, height());
  background.setColorAt(0, skin::Color(skin::kCaptionTop));
  background.setColorAt(1, skin::Color(skin::kCaptionBottom));
  p.fillRect(rect(), background);
  // A faint highlight line under the top edge.
  p.setPen(QColor(255, 255, 255, 60));
  p.drawLine(0, 0, width(), 0);

  const int logoTop = (height() - kLogoSize) / 2;
  p.drawPixmap(QRect(12, logoTop, kLogoSize, kLogoSize),
               DrawPicture(Picture::Logo, kLogoSize, Qt::white, devicePixelRatioF()));
  QFont font = this->font();
  font.setPixelSize(14);
  font.setBold(true);
  p.setFont(font);
  p.setPen(Qt::white);
  const int textLeft = 12 + kLogoSize + 10;
  int buttonsWidth = 0;
  for (QToolButton* b : {help_, menu_, minimise_, maximise_, close_}) {
    if (b) buttonsWidth += b->width();
  }
  p.drawText(QRect(textLeft, 0, width() - textLeft - buttonsWidth - 8, height()),
             Qt::AlignVCenter | Qt::AlignLeft, window_->windowTitle());
}

void CaptionBar::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  if (window_->isMaximized()) return;
  QWindow* handle = window_->windowHandle();
  if (handle && handle->startSystemMove()) return;
  dragging_ = true;
  dragOffset_ = event->globalPosition().toPoint() - window_->frameGeometry().topLeft();
}

void CaptionBar::mouseMoveEvent(QMouseEvent* event) {
  if (dragging_) window_->move(event->globalPosition().toPoint() - dragOffset_);
}

void CaptionBar::mouseReleaseEvent(QMouseEvent*) {
  dragging_ = false;
}

void CaptionBar::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && maximise_) ToggleMaximised();
}

}  // namespace harvanta
