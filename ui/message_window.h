#pragma once
// The program's message box in its own look: our caption bar, a drawn
// picture, the text and either a single "确定" button, "是" and "否", or "是",
// "否" and "取消".

#include <QDialog>

class QLabel;
class QPushButton;

namespace harvanta {

class MessageWindow : public QDialog {
  Q_OBJECT

 public:
  enum class Kind { Information, Question, QuestionWithCancel };
  // What exec() answers for "否" in a box with "取消".
  static constexpr int kAnsweredNo = 2;

  // exec() answers Accepted for "确定" and "是"; Rejected for "否" and for
  // closing the box any other way. In a box with "取消", "否" answers
  // kAnsweredNo, and "取消" and closing the box answer Rejected.
  MessageWindow(Kind kind, const QString& title, const QString& text, QWidget* parent = nullptr);

  // The button Enter presses ("确定" or "是" unless chosen otherwise).
  void SetDefaultButton(QPushButton* button);

  QLabel* textLabel() const { return text_; }
  QPushButton* acceptButton() const { return accept_; }
  QPushButton* rejectButton() const { return reject_; }
  QPushButton* cancelButton() const { return cancel_; }

 private:
  QLabel* text_;
  QPushButton* accept_;
  QPushButton* reject_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

}  // namespace harvanta
