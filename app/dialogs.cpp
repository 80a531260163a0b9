#include "app/dialogs.h"

#include <QApplication>

#include "ui/message_window.h"

namespace harvanta {

void MessageBoxDialogs::ShowInformation(QWidget* parent, const QString& text) {
  // A box with no title of its own shows the program's name.
  MessageWindow box(MessageWindow::Kind::Information, QApplication::applicationDisplayName(), text,
                    parent);
  box.exec();
}

bool MessageBoxDialogs::AskYesNo(QWidget* parent, const QString& title, const QString& question) {
  MessageWindow box(MessageWindow::Kind::Question, title, question, parent);
  return box.exec() == QDialog::Accepted;
}

Dialogs::Answer MessageBoxDialogs::AskYesNoCancel(QWidget* parent, const QString& title,
                                                  const QString& question, Answer preferred) {
  MessageWindow box(MessageWindow::Kind::QuestionWithCancel, title, question, parent);
  box.SetDefaultButton(preferred == Answer::Yes  ? box.acceptButton()
                       : preferred == Answer::No ? box.rejectButton()
                                                 : box.cancelButton());
  switch (box.exec()) {
    case QDialog::Accepted:
      return Answer::Yes;
    case MessageWindow::kAnsweredNo:
      return Answer::No;
    default:
      return Answer::Cancel;
  }
}

}  // namespace harvanta
