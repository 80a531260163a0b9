// The program's own message boxes: one OK button for information, Yes and No
// for a question, and closing a question counts as No; Yes, No and Cancel for
// a question that can be backed out of, where closing counts as Cancel.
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

using Texts = std::vector<QString>;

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

TEST(MessageBoxDialogsTest, QuestionsWithCancelAnswerEachButtonAndClosingIsCancel) {
  MessageBoxDialogs dialogs;
  using Answer = Dialogs::Answer;
  enum class Press { Yes, No, Cancel, Close, Enter };
  const struct {
    Press press;
    Answer preferred;
    Answer expected;
  } cases[] = {
      {Press::Yes, Answer::No, Answer::Yes},          {Press::No, Answer::Yes, Answer::No},
      {Press::Cancel, Answer::No, Answer::Cancel},    {Press::Close, Answer::No, Answer::Cancel},
      {Press::Enter, Answer::No, Answer::No},         {Press::Enter, Answer::Yes, Answer::Yes},
      {Press::Enter, Answer::Cancel, Answer::Cancel},
  };
  for (const auto& c : cases) {
    Texts buttons;
    test::WhenModalShown([&](QWidget* modal) {
      auto* box = qobject_cast<MessageWindow*>(modal);
      ASSERT_NE(box, nullptr);
      ASSERT_NE(box->rejectButton(), nullptr);
      ASSERT_NE(box->cancelButton(), nullptr);
      buttons = {box->acceptButton()->text(), box->rejectButton()->text(),
                 box->cancelButton()->text()};
      // The preferred answer's button is the one drawn as the main one.
      QPushButton* preferred = c.preferred == Answer::Yes  ? box->acceptButton()
                               : c.preferred == Answer::No ? box->rejectButton()
                                                           : box->cancelButton();
      for (QPushButton* each : {box->acceptButton(), box->rejectButton(), box->cancelButton()}) {
        EXPECT_EQ(each->property("primary").toBool(), each == preferred);
      }
      switch (c.press) {
        case Press::Yes:
          box->acceptButton()->click();
          break;
        case Press::No:
          box->rejectButton()->click();
          break;
        case Press::Cancel:
          box->cancelButton()->click();
          break;
        case Press::Close:
          box->findChild<CaptionBar*>()->button(CaptionButton::Close)->click();
          break;
        case Press::Enter:
          QTest::keyClick(modal->focusWidget() ? modal->focusWidget() : modal, Qt::Key_Return);
          break;
      }
    });
    const Answer answer = dialogs.AskYesNoCancel(nullptr, QStringLiteral("删除任务"),
                                                 QStringLiteral("同时删除文件夹？"), c.preferred);
    EXPECT_EQ(answer, c.expected) << static_cast<int>(c.press);
    EXPECT_EQ(buttons, (Texts{"是", "否", "取消"}));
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
