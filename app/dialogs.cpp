#include "app/dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace harvanta {

namespace {

// The caption a box shows when it passes no title of its own: the program's name.
QString DefaultCaption() {
  return QApplication::applicationDisplayName();
}

}  // namespace

void MessageBoxDialogs::ShowInformation(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, DefaultCaption(), text, QMessageBox::Ok, parent);
  box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
  box.button(QMessageBox::Ok)->setProperty("primary", true);
  box.exec();
}

bool MessageBoxDialogs::AskYesNo(QWidget* parent, const QString& title, const QString& question) {
  QMessageBox box(QMessageBox::Question, title, question, QMessageBox::Yes | QMessageBox::No,
                  parent);
  box.button(QMessageBox::Yes)->setText(QStringLiteral("是"));
  box.button(QMessageBox::Yes)->setProperty("primary", true);
  box.button(QMessageBox::No)->setText(QStringLiteral("否"));
  return box.exec() == QMessageBox::Yes;
}

}  // namespace harvanta
