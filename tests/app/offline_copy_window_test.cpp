// A copy to read offline made through the window: the wizard's "生成离线浏览副本", the analysis
// and the download, and the saved pages' links leading to the copy's files.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "app/new_task_wizard.h"
#include "tests/app/window_fixture.h"

namespace harvanta {
namespace {

namespace fs = std::filesystem;
using Button = DownloadPage::Button;

class OfflineCopyWindowTest : public test::WindowFixture {};

TEST_F(OfflineCopyWindowTest, TheWizardsOfflineOptionMakesACopyThatLeadsToItsOwnFiles) {
  site.Add("/",
           "<link rel=stylesheet href='s/site.css'><img srcset=\"i/a.gif 1x, i/b.gif 2x\">"
           "<a href=\"list.php?id=3\">list</a><a href=\"http://elsewhere.invalid/x\">away</a>");
  site.Add("/s/site.css", "body{background:url(../i/bg.gif)}");
  site.Add("/list.php?id=3", "<img src=\"i/l.gif\">");
  for (const char* image : {"/i/a.gif", "/i/b.gif", "/i/bg.gif", "/i/l.gif"})
    site.Add(image, "GIF89a");
  site.Start();
  Create();

  test::WhenModalShown([this](QWidget* modal) {
    auto* wizard = qobject_cast<NewTaskWizard*>(modal);
    ASSERT_NE(wizard, nullptr);
    wizard->forwardButton(NewTaskWizard::kKindPage)->click();
    EXPECT_FALSE(wizard->completeCopyOption()->isChecked());  // off until asked for
    wizard->completeCopyOption()->setChecked(true);
    wizard->staticNameEdit()->setText(QStringLiteral("offline"));
    wizard->staticAddressEdit()->setText(QString::fromStdString(Url("/")));
    wizard->forwardButton(NewTaskWizard::kStaticPage)->click();
  });
  button(Button::kNewTask)->trigger();
  ASSERT_TRUE(state.options.complete);

  button(Button::kAnalyse)->trigger();
  button(Button::kDownload)->trigger();
  EXPECT_EQ(dialogs.messages.back(), QStringLiteral("工程项目已经全部完成。"));

  const fs::path copy = ProjectRoot() / "offline";
  EXPECT_EQ(
      test::ReadFile(copy / "index.html"),
      "<link rel=stylesheet href='s/site.css'><img srcset=\"i/a.gif 1x, i/b.gif 2x\">"
      "<a href=\"list.php%3Fid=3.html\">list</a><a href=\"http://elsewhere.invalid/x\">away</a>");
  EXPECT_EQ(test::ReadFile(copy / "s" / "site.css"), "body{background:url(../i/bg.gif)}");
  EXPECT_EQ(test::ReadFile(copy / "list.php?id=3.html"), "<img src=\"i/l.gif\">");
  for (const char* image : {"a.gif", "b.gif", "bg.gif", "l.gif"})
    EXPECT_EQ(test::ReadFile(copy / "i" / image), "GIF89a") << image;
}

}  // namespace
}  // namespace harvanta
