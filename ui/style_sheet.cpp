#include "ui/style_sheet.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPalette>
#include <QStyleFactory>

#include "ui/pictures.h"
#include "ui/skin_colors.h"

namespace harvanta {

namespace {

QString Hex(QRgb rgb) {
  return skin::Color(rgb).name();
}

// The first installed font that carries the Chinese texts well.
QString ChineseFontFamily() {
  const QStringList families = QFontDatabase::families();
  for (const char* wanted : {"WenQuanYi Micro Hei", "Noto Sans CJK SC", "Source Han Sans SC",
                             "WenQuanYi Zen Hei", "AR PL UMing CN"}) {
    if (families.contains(QString::fromLatin1(wanted))) return QString::fromLatin1(wanted);
  }
  return {};
}

}  // namespace

QString SkinStyleSheet() {
  QString sheet = QStringLiteral(R"(
QFrame#skinFrame { background: @page; border: 1px solid @border; }
QWidget#skinBody, QStackedWidget#pages { background: @page; }
QLabel { color: @text; }
QLabel[muted="true"] { color: @muted; }
QLabel[heading="true"] { font-size: 16px; font-weight: bold; color: @text; }
QLabel[subheading="true"] { font-size: 14px; font-weight: bold; color: @text; }
QFrame[card="true"] { background: @card; border: 1px solid @cardBorder; border-radius: 8px; }
QFrame[card="true"] QLabel { background: transparent; }

QPushButton {
  background: @card; color: @text; border: 1px solid #c3cfdf; border-radius: 5px;
  padding: 5px 18px; min-height: 20px;
}
QPushButton:hover { border-color: @accent; color: @accentDark; }
QPushButton:pressed { background: #e4eefc; }
QPushButton:disabled { color: #a8b3c1; border-color: #dde3eb; background: #f6f8fb; }
QPushButton[primary="true"] { background: @accent; color: white; border: 1px solid @accentDark; }
QPushButton[primary="true"]:hover { background: #4a90f0; color: white; }
QPushButton[primary="true"]:pressed { background: @accentDark; }
QPushButton[primary="true"]:disabled { background: #9dbff0; border-color: #9dbff0; color: #eef4fd; }
QPushButton[link="true"] {
  background: transparent; border: none; color: @accent; padding: 0px 2px; min-height: 0px;
  text-align: left;
}
QPushButton[link="true"]:hover { color: @accentDark; text-decoration: underline; }

QLineEdit, QComboBox {
  background: white; color: @text; border: 1px solid #c3cfdf; border-radius: 4px;
  padding: 4px 7px; min-height: 20px; selection-background-color: @accent;
}
QLineEdit:focus, QComboBox:focus { border-color: @accent; }
QComboBox { padding-right: 26px; }
QComboBox::drop-down { border: none; width: 26px; }
QLineEdit:disabled { background: #f3f5f8; color: #a8b3c1; }
QComboBox QAbstractItemView {
  background: white; border: 1px solid @cardBorder; selection-background-color: #e3eefd;
  selection-color: @text; outline: 0;
}

QToolBar#toolbar {
  background: @card; border: none; border-bottom: 1px solid @cardBorder; padding: 6px 8px;
  spacing: 2px;
}
QToolBar#toolbar::separator { background: @cardBorder; width: 1px; margin: 8px 6px; }
QToolBar#toolbar QToolButton {
  color: @text; border: 1px solid transparent; border-radius: 6px; padding: 5px 10px;
}
QToolBar#toolbar QToolButton:hover { background: #eaf2fe; border-color: #cfe0fa; }
QToolBar#toolbar QToolButton:pressed { background: #d8e7fd; }
QToolBar#toolbar QToolButton:disabled { color: #a8b3c1; }

QTreeView {
  background: white; alternate-background-color: #f7f9fc; color: @text;
  border: 1px solid @cardBorder; border-radius: 6px; outline: 0;
  selection-background-color: #dceafd; selection-color: @text;
}
QTreeView::item { padding: 0px 4px; border: none; }
QTreeView::item:selected { background: #dceafd; color: @text; }
QHeaderView::section {
  background: #eef2f8; color: #3c4a5c; border: none; border-right: 1px solid @cardBorder;
  border-bottom: 1px solid @cardBorder; padding: 6px 8px; font-weight: bold;
}

QPlainTextEdit, QListWidget {
  background: white; color: @text; border: 1px solid #c3cfdf; border-radius: 4px;
  selection-background-color: @accent; outline: 0;
}
QPlainTextEdit:focus, QListWidget:focus { border-color: @accent; }
QListWidget::item { padding: 3px 6px; border: none; }
QListWidget::item:selected { background: #dceafd; color: @text; }
QListWidget#toolList {
  background: @card; border: 1px solid @cardBorder; border-radius: 8px; padding: 12px;
}
QListWidget#toolList::item { border-radius: 8px; padding: 8px 4px; color: @text; }
QListWidget#toolList::item:hover { background: #eef4fd; }
QListWidget#toolList::item:selected { background: #dceafd; color: @accentDark; }

QTextBrowser { background: white; border: 1px solid @cardBorder; border-radius: 6px; padding: 6px; }

QScrollBar:vertical { background: transparent; width: 10px; margin: 2px; }
QScrollBar::handle:vertical { background: #c5d0de; border-radius: 3px; min-height: 30px; }
QScrollBar::handle:vertical:hover { background: #a9b7c9; }
QScrollBar:horizontal { background: transparent; height: 10px; margin: 2px; }
QScrollBar::handle:horizontal { background: #c5d0de; border-radius: 3px; min-width: 30px; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0px; height: 0px; }
QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }

QMenu { background: white; border: 1px solid @cardBorder; padding: 5px 0px; }
QMenu::item { padding: 7px 30px 7px 26px; color: @text; }
QMenu::item:selected { background: #e3eefd; color: @accentDark; }
QMenu::separator { height: 1px; background: @cardBorder; margin: 4px 10px; }

QToolTip { background: #1f2a38; color: white; border: none; padding: 4px 8px; }

QToolButton#captionHelp, QToolButton#captionMenu, QToolButton#captionMinimise,
QToolButton#captionMaximise, QToolButton#captionClose { border: none; background: transparent; }
QToolButton#captionHelp:hover, QToolButton#captionMenu:hover, QToolButton#captionMinimise:hover,
QToolButton#captionMaximise:hover { background: rgba(255, 255, 255, 45); }
QToolButton#captionClose:hover { background: #e5484d; }

QWidget#footer { background: @card; border-top: 1px solid @cardBorder; }
QMessageBox { background: white; }
QMessageBox QLabel { min-width: 260px; }
)");
  const std::pair<const char*, QRgb> colors[] = {
      {"@pageBorder", skin::kCardBorder}, {"@page", skin::kPage},
      {"@cardBorder", skin::kCardBorder}, {"@card", skin::kCard},
      {"@border", skin::kWindowBorder},   {"@text", skin::kText},
      {"@muted", skin::kMuted},           {"@accentDark", skin::kAccentDark},
      {"@accent", skin::kAccent},
  };
  for (const auto& [name, rgb] : colors) sheet.replace(QString::fromLatin1(name), Hex(rgb));
  return sheet;
}

void ApplySkinToApplication(QApplication& application) {
  if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) {
    application.setStyle(fusion);
  }
  QPalette palette = application.palette();
  palette.setColor(QPalette::Window, skin::Color(skin::kPage));
  palette.setColor(QPalette::WindowText, skin::Color(skin::kText));
  palette.setColor(QPalette::Base, Qt::white);
  palette.setColor(QPalette::Text, skin::Color(skin::kText));
  palette.setColor(QPalette::Button, Qt::white);
  palette.setColor(QPalette::ButtonText, skin::Color(skin::kText));
  palette.setColor(QPalette::Highlight, skin::Color(skin::kAccent));
  palette.setColor(QPalette::HighlightedText, Qt::white);
  palette.setColor(QPalette::Link, skin::Color(skin::kAccent));
  application.setPalette(palette);

  QFont font = application.font();
  const QString family = ChineseFontFamily();
  if (!family.isEmpty()) font.setFamily(family);
  font.setPixelSize(13);
  application.setFont(font);
  application.setStyleSheet(SkinStyleSheet());
  application.setWindowIcon(ProgramIcon());
}

}  // namespace harvanta
