#pragma once
// Every information box and question of the main program goes through here,
// so that tests can read the messages and answer the questions.

#include <QString>

class QWidget;

namespace harvanta {

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // An information box: the text and a single OK button, no title of its own.
  virtual void ShowInformation(QWidget* parent, const QString& text) = 0;
  // A question box with Yes and No and the question icon. True for Yes.
  virtual bool AskYesNo(QWidget* parent, const QString& title, const QString& question) = 0;

  enum class Answer { Yes, No, Cancel };
  // A question box with Yes, No and Cancel; Enter gives `preferred`, closing the box is Cancel.
  virtual Answer AskYesNoCancel(QWidget* parent, const QString& title, const QString& question,
                                Answer preferred) = 0;
};

// The program's own message boxes (ui/message_window.h), modal over `parent`.
class MessageBoxDialogs : public Dialogs {
 public:
  void ShowInformation(QWidget* parent, const QString& text) override;
  bool AskYesNo(QWidget* parent, const QString& title, const QString& question) override;
  Answer AskYesNoCancel(QWidget* parent, const QString& title, const QString& question,
                        Answer preferred) override;
};

}  // namespace harvanta
