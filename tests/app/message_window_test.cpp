// The program's own message boxes: one OK button for information, Yes and No
// for a question, and closing a question counts as No.
#include "ui/message_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "app/dialogs.h"
#include "tests/app/window_fakes.h"
#include "ui/caption_bar.h"

namespace harvanta {
namespace {

TEST(MessageBoxDialogsTest, InformationHasOneOkButtonAndTheProgramsNameAsTitle) {
  MessageBoxDialogs dialogs;
  QString title, text;
  int buttons = 0;
  test::WhenModalShown([&](QWidget* modal) {
    auto* box = qobject_cast<MessageWindow*>(modal);
    ASSERT_NE(box, nullptr);
    title = box->windowTitle();
    text = box->textLabel()->text();
    for (QPushButton* button : box->findChildren<QPushButton*>()) buttons += button->isVisible();
    box->acceptButton()->click();
  });
  dialogs.ShowInformation(nullptr, QStringLiteral("下载任务已经完成！"));
  EXPECT_EQ(title, QApplication::applicationDisplayName());
  EXPECT_EQ(text, QStringLiteral("下载任务已经完成！"));
  EXPECT_EQ(buttons, 1);
}

TEST(MessageBoxDialogsTest, QuestionsAnswerYesNoAndClosingIsNo) {
  MessageBoxDialogs dialogs;
  enum class Answer { Yes, No, Close };
  for (Answer answer : {Answer::Yes, Answer::No, Answer::Close}) {
    QString title;
    test::WhenModalShown([&](QWidget* modal) {
      auto* box = qobject_cast<MessageWindow*>(modal);
      ASSERT_NE(box, nullptr);
      title = box->windowTitle();
      ASSERT_NE(box->rejectButton(), nullptr);
      EXPECT_EQ(box->acceptButton()->text(), QStringLiteral("是"));
      EXPECT_EQ(box->rejectButton()->text(), QStringLiteral("否"));
      if (answer == Answer::Yes) box->acceptButton()->click();
      if (answer == Answer::No) box->rejectButton()->click();
      if (answer == Answer::Close)
        box->findChild<CaptionBar*>()->button(CaptionButton::Close)->click();
    });
    const bool yes = dialogs.AskYesNo(nullptr, QStringLiteral("询问"), QStringLiteral("关闭？"));
    EXPECT_EQ(yes, answer == Answer::Yes);
    EXPECT_EQ(title, QStringLiteral("询问"));
  }
}

// Enter presses the box's default button: "确定", or "是" for a question.
TEST(MessageBoxDialogsTest, EnterPressesTheDefaultButton) {
  MessageBoxDialogs dialogs;
  auto pressEnter = [](QWidget* modal) {
    QWidget* focus = modal->focusWidget() ? modal->focusWidget() : modal;
    QTest::keyClick(focus, Qt::Key_Return);
  };
  int shown = 0;
  test::WhenModalShown([&](QWidget* modal) {
    ++shown;
    pressEnter(modal);
  });
  EXPECT_TRUE(dialogs.AskYesNo(nullptr, QStringLiteral("询问"), QStringLiteral("关闭？")));
  test::WhenModalShown([&](QWidget* modal) {
    ++shown;
    pressEnter(modal);
  });
  dialogs.ShowInformation(nullptr, QStringLiteral("下载任务已经完成！"));
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
}  // namespace harvanta
