#pragma once
// The program's message box in its own look: our caption bar, a drawn
// picture, the text and either a single "确定" button or "是" and "否".

#include <QDialog>

class QLabel;
class QPushButton;

namespace harvanta {

class MessageWindow : public QDialog {
  Q_OBJECT

 public:
  enum class Kind { Information, Question };

  // exec() answers Accepted for "确定" and "是", Rejected for "否" and for
  // closing the box any other way.
  MessageWindow(Kind kind, const QString& title, const QString& text, QWidget* parent = nullptr);

  QLabel* textLabel() const { return text_; }
  QPushButton* acceptButton() const { return accept_; }
  QPushButton* rejectButton() const { return reject_; }

 private:
  QLabel* text_;
  QPushButton* accept_;
  QPushButton* reject_ = nullptr;
};

}  // namespace harvanta
