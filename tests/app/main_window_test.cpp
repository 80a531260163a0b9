// The main window driven as a user would: the first start, a whole task
// against a loopback site, stopping each stage, the close question, the
// menu, the navigation and the tutorials page.
#include "app/main_window.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <atomic>

#include "app/about_window.h"
#include "app/info_page.h"
#include "app/module_page.h"
#include "app/tutorials_page.h"
#include "platform/code_page.h"
#include "tests/app/window_fixture.h"
#include "ui/caption_bar.h"
#include "ui/navigation_bar.h"

namespace harvanta {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Button = DownloadPage::Button;
using Texts = std::vector<QString>;

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

// The enabled states of the toolbar buttons 0, 2, 4, 6, 8, 10.
using States = std::vector<bool>;

class MainWindowTest : public test::WindowFixture {
 protected:
  void SetUp() override {
    service.announcement = QStringLiteral("欢迎使用！");
    service.version = QStringLiteral("40.17.1326");
  }

  // A small site: two pages, four files of four kinds.
  void AddSmallSite() {
    site.Add("/",
             "<a href=\"a.html\">a</a><img src=\"/img/logo.gif\"><a href=\"files/pack.zip\">z</a>");
    site.Add("/a.html",
             "<img src=\"pic/x.jpg\"><a href=\"/\">home</a><a href=\"files/readme.txt\">t</a>");
    site.Add("/img/logo.gif", std::string("GIF89a\0\x01", 8));
    site.Add("/pic/x.jpg", "jpeg bytes");
    site.Add("/files/pack.zip", "PK zip bytes");
    site.Add("/files/readme.txt", "read me");
    site.Start();
  }
};

// A program folder the user cannot write to (the package's) hands a folder of
// the user's to the window: the projects go there.
TEST_F(MainWindowTest, TheProjectFolderLiesInTheDataFolderItIsGiven) {
  test::TempDir data;
  dataFolder = QString::fromStdString((data / "Harvanta").string());
  Create();
  EXPECT_EQ(state.projectRoot, (data / "Harvanta" / "工程项目").string() + "/");
  EXPECT_EQ(state.projectFolder, state.projectRoot);
}

TEST_F(MainWindowTest, FirstStartShowsTheInformationPageAndAnEmptyDownloadPage) {
  Create();
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Harvanta"));
  EXPECT_EQ(window->pages()->currentIndex(), 0);
  EXPECT_EQ(window->navigationBar()->current(), MainWindow::kInfoItem);
  EXPECT_EQ(window->infoPage()->announcementLabel()->text(), QStringLiteral("欢迎使用！"));
  EXPECT_EQ(window->infoPage()->currentVersionLabel()->text(), QStringLiteral("40.17.1326"));
  EXPECT_EQ(window->infoPage()->newestVersionLabel()->text(), QStringLiteral("40.17.1326"));
  EXPECT_EQ(window->infoPage()->versionStatusLabel()->text(), QStringLiteral("已是最新版本"));
  EXPECT_EQ(rows().size(), 0);
  EXPECT_TRUE(status().isEmpty());
  EXPECT_EQ(ButtonStates(), (States{true, true, false, false, true, true}));
  EXPECT_EQ(state.projectFolder, (folder.path() / "工程项目").string() + "/");
  EXPECT_EQ(state.projectRoot, state.projectFolder);
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_TRUE(hooks.endCodes.empty());
  // The navigation bar's captions, top to bottom.
  const Texts captions = {"软件首页", "下载管理", "视频教程", "站群系统",
                          "SEO 优化", "百宝箱",   "关于我们"};
  ASSERT_EQ(window->navigationBar()->count(), 7);
  for (int n = 1; n <= 7; ++n) EXPECT_EQ(window->navigationBar()->caption(n), captions[n - 1]);
}

TEST_F(MainWindowTest, AWholeTaskFromTheWizardToTheFilesOnDisk) {
  AddSmallSite();
  Create();
  window->NavigationItemClicked(MainWindow::kDownloadItem);
  window->ShowStatus("left over");
  CreateStaticTask(QStringLiteral("site"), Q(Url("/")));

  ASSERT_EQ(rows().size(), 1);
  EXPECT_EQ(Row(0), (Texts{"静态任务", Q(Url("/")), "等待开始"}));
  EXPECT_TRUE(status().isEmpty());
  EXPECT_EQ(state.taskName, "site");
  EXPECT_EQ(state.startUrl, Url("/"));

  // While the analysis runs only the stop command (and the harmless ones) is available.
  States during;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (window->stageRunning() && during.empty()) during = ButtonStates();
  });
  watch.start(1);
  button(Button::kAnalyse)->trigger();
  EXPECT_EQ(during, (States{false, false, false, true, true, true}));
  EXPECT_EQ(dialogs.messages, Texts{"分析任务已经完成，下面开始下载数据！"});
  // Once a stage has ended the task can be analysed again and downloaded.
  EXPECT_EQ(ButtonStates(), (States{true, true, true, true, true, true}));
  ASSERT_EQ(rows().size(), 5);
  EXPECT_EQ(Row(1), (Texts{"图片文件", Q(Url("/img/logo.gif")), "分析完毕"}));
  EXPECT_EQ(Row(2), (Texts{"图片文件", Q(Url("/pic/x.jpg")), "分析完毕"}));
  EXPECT_EQ(Row(3), (Texts{"未知文件", Q(Url("/files/readme.txt")), "分析完毕"}));
  EXPECT_EQ(Row(4), (Texts{"压缩文件", Q(Url("/files/pack.zip")), "分析完毕"}));
  EXPECT_TRUE(status().startsWith(QStringLiteral("已采集文件:1 图片:"))) << status().toStdString();
  EXPECT_EQ(state.projectFolder, (ProjectRoot() / "site").string() + "/");
  EXPECT_EQ(test::ReadFile(ProjectRoot() / "site" / "a.html"),
            "<img src=\"pic/x.jpg\"><a href=\"/\">home</a><a href=\"files/readme.txt\">t</a>");

  dialogs.messages.clear();
  during.clear();
  button(Button::kDownload)->trigger();
  EXPECT_EQ(during, (States{false, false, false, true, true, true}));
  EXPECT_EQ(dialogs.messages, (Texts{"下载任务已经完成！", "工程项目已经全部完成。"}));
  EXPECT_EQ(ButtonStates(), (States{true, true, true, true, true, true}));
  ASSERT_EQ(rows().size(), 9);
  const char* files[] = {"/img/logo.gif", "/pic/x.jpg", "/files/readme.txt", "/files/pack.zip"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(Row(5 + i), (Texts{"下载取回", Q(Url(files[i])), "下载完毕"}));
  }
  EXPECT_EQ(test::ReadFile(ProjectRoot() / "site" / "img" / "logo.gif"),
            std::string("GIF89a\0\x01", 8));
  EXPECT_EQ(test::ReadFile(ProjectRoot() / "site" / "files" / "pack.zip"), "PK zip bytes");
  EXPECT_EQ(test::ReadFile(ProjectRoot() / "site" / "pic" / "x.jpg"), "jpeg bytes");
  EXPECT_TRUE(hooks.endCodes.empty());
}

TEST_F(MainWindowTest, AnalysingWithoutATaskSaysTheStartCannotBeOpened) {
  Create();
  button(Button::kAnalyse)->trigger();
  EXPECT_EQ(rows().size(), 0);
  EXPECT_EQ(dialogs.messages, Texts{"起始地址无法打开，分析任务已经停止！"});
  // Nothing to download; the analysis can run again once a task is there.
  EXPECT_EQ(ButtonStates(), (States{true, true, false, false, true, true}));
}

TEST_F(MainWindowTest, FailuresReachTheMessagesAndAFailedStartOffersNoDownload) {
  site.Add("/", "<img src=\"ok.gif\"><img src=\"gone.gif\"><a href=\"missing.html\"></a>");
  site.Add("/ok.gif", "gif");
  site.Start();
  Create();

  CreateStaticTask(QStringLiteral("bad"), Q(Url("/nothing-here.html")));
  button(Button::kAnalyse)->trigger();
  EXPECT_EQ(dialogs.messages, Texts{"起始地址无法打开，分析任务已经停止！"});
  EXPECT_EQ(ButtonStates(), (States{true, true, false, false, true, true}));
  EXPECT_EQ(rows().size(), 1);

  // The next task, typed without its trailing slash, is analysed in the same run.
  dialogs.messages.clear();
  CreateStaticTask(QStringLiteral("good"), Q(Url("")));
  button(Button::kAnalyse)->trigger();
  EXPECT_EQ(dialogs.messages,
            (Texts{"分析任务已经完成，下面开始下载数据！", "有 1 个页面无法打开。"}));
  EXPECT_EQ(ButtonStates(), (States{true, true, true, true, true, true}));

  dialogs.messages.clear();
  button(Button::kDownload)->trigger();
  EXPECT_EQ(dialogs.messages,
            (Texts{"下载任务已经完成！", "有 1 个文件下载失败。", "工程项目已经全部完成。"}));
  ASSERT_EQ(rows().size(), 6);
  EXPECT_EQ(Row(4), (Texts{"下载取回", Q(Url("/ok.gif")), "下载完毕"}));
  EXPECT_EQ(Row(5), (Texts{"下载取回", Q(Url("/gone.gif")), "下载失败"}));
  EXPECT_EQ(test::ReadFile(ProjectRoot() / "good" / "ok.gif"), "gif");
  EXPECT_FALSE(fs::exists(ProjectRoot() / "bad"));
}

TEST_F(MainWindowTest, StoppingTheAnalysisEndsItsFetchesAtOnce) {
  site.Add("/", "<a href=\"a.html\">a</a><a href=\"b.html\">b</a><img src=\"/i.gif\">");
  site.Add("/a.html", "<img src=\"/j.gif\">", 200, 600ms);
  site.Add("/b.html", "<img src=\"/k.gif\">");
  site.Start();
  Create();
  CreateStaticTask(QStringLiteral("stop"), Q(Url("/")));
  WhenRequested("/a.html", [this] { button(Button::kStop)->trigger(); });
  button(Button::kAnalyse)->trigger();

  EXPECT_EQ(dialogs.messages, Texts{"分析任务已经停止！"});
  // The page being fetched and the one fetched ahead of the walk are not saved.
  EXPECT_FALSE(fs::exists(ProjectRoot() / "stop" / "a.html"));
  EXPECT_FALSE(fs::exists(ProjectRoot() / "stop" / "b.html"));
  EXPECT_EQ(rows().size(), 2);  // the task and /i.gif
  EXPECT_EQ(state.stopRequested, 1);
  // The stage has ended: the task may be analysed again, what was found downloaded, and a new
  // task created.
  EXPECT_FALSE(window->stageRunning());
  EXPECT_EQ(ButtonStates(), (States{true, true, true, true, true, true}));
}

TEST_F(MainWindowTest, StoppingTheDownloadLeavesTheRestOfTheFiles) {
  site.Add("/", "<img src=\"/f1.gif\"><img src=\"/f2.gif\"><img src=\"/f3.gif\">");
  site.Add("/f1.gif", "one");
  site.Add("/f2.gif", "two", 200, 600ms);
  site.Add("/f3.gif", "three");
  site.Start();
  Create();
  CreateStaticTask(QStringLiteral("dl"), Q(Url("/")));
  button(Button::kAnalyse)->trigger();
  dialogs.messages.clear();
  state.options.connections = 1;  // one file after the other
  WhenRequested("/f2.gif", [this] { button(Button::kStop)->trigger(); });
  button(Button::kDownload)->trigger();

  EXPECT_EQ(dialogs.messages, Texts{"下载任务已经停止！"});
  // The file being fetched ends at once, without a trace; the next one never starts.
  EXPECT_EQ(Row(5), (Texts{"下载取回", Q(Url("/f2.gif")), "下载失败"}));
  EXPECT_FALSE(fs::exists(ProjectRoot() / "dl" / "f2.gif"));
  const auto requested = site.requested();
  EXPECT_EQ(std::count(requested.begin(), requested.end(), "/f3.gif"), 0);
  EXPECT_EQ(test::ReadFile(ProjectRoot() / "dl" / "f1.gif"), "one");
  EXPECT_FALSE(fs::exists(ProjectRoot() / "dl" / "f3.gif"));
  EXPECT_EQ(ButtonStates(), (States{true, true, true, true, true, true}));
  // The download may be run again and fetches everything.
  dialogs.messages.clear();
  button(Button::kDownload)->trigger();
  EXPECT_EQ(dialogs.messages, (Texts{"下载任务已经完成！", "工程项目已经全部完成。"}));
  EXPECT_EQ(test::ReadFile(ProjectRoot() / "dl" / "f3.gif"), "three");
}

TEST_F(MainWindowTest, StopWhenNothingRunsOnlySetsTheStopFlag) {
  site.Add("/", "<img src=\"/f.gif\">");
  site.Start();
  Create();
  CreateStaticTask(QStringLiteral("t"), Q(Url("/")));
  button(Button::kAnalyse)->trigger();
  state.stopRequested = 0;
  dialogs.messages.clear();
  const int rowCount = rows().size();
  button(Button::kStop)->trigger();
  EXPECT_EQ(state.stopRequested, 1);
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(rows().size(), rowCount);
  EXPECT_EQ(ButtonStates(), (States{true, true, true, true, true, true}));
}

TEST_F(MainWindowTest, ClosingAndAnsweringNoLeavesARunningDownloadAlone) {
  site.Add("/", "<img src=\"/f1.gif\"><img src=\"/f2.gif\"><img src=\"/f3.gif\">");
  site.Add("/f1.gif", "one");
  site.Add("/f2.gif", "two", 200, 300ms);
  site.Add("/f3.gif", "three");
  site.Start();
  Create();
  CreateStaticTask(QStringLiteral("no"), Q(Url("/")));
  button(Button::kAnalyse)->trigger();
  dialogs.messages.clear();
  dialogs.answers = {false};
  WhenRequested("/f2.gif", [this] { window->close(); });
  button(Button::kDownload)->trigger();

  EXPECT_EQ(dialogs.questions, Texts{"询问|请确认已经结束了下载任务，需要关闭软件？"});
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(hooks.endCodes.empty());
  EXPECT_EQ(dialogs.messages, (Texts{"下载任务已经完成！", "工程项目已经全部完成。"}));
  EXPECT_EQ(test::ReadFile(ProjectRoot() / "no" / "f3.gif"), "three");
}

TEST_F(MainWindowTest, ClosingAndAnsweringYesEndsTheProgramInTheMiddleOfADownload) {
  site.Add("/", "<img src=\"/f1.gif\"><img src=\"/f2.gif\"><img src=\"/f3.gif\">");
  site.Add("/f1.gif", "one");
  site.Add("/f2.gif", "two", 200, 1500ms);
  site.Add("/f3.gif", "three");
  site.Start();
  Create();
  CreateStaticTask(QStringLiteral("yes"), Q(Url("/")));
  button(Button::kAnalyse)->trigger();
  dialogs.messages.clear();
  dialogs.answers = {true};
  state.options.connections = 1;
  WhenRequested("/f2.gif", [this] { window->close(); });
  QElapsedTimer clock;
  clock.start();
  button(Button::kDownload)->trigger();

  EXPECT_EQ(hooks.endCodes, std::vector<int>{0});
  EXPECT_FALSE(window->isVisible());
  EXPECT_TRUE(window->ending());
  // The stage unwound at once, quietly, without waiting for the slow file.
  EXPECT_LT(clock.elapsed(), 1400);
  EXPECT_TRUE(dialogs.messages.empty());
  const auto requested = site.requested();
  EXPECT_EQ(std::count(requested.begin(), requested.end(), "/f3.gif"), 0);
  EXPECT_FALSE(fs::exists(ProjectRoot() / "yes" / "f2.gif"));
}

TEST_F(MainWindowTest, TheCloseQuestionWhenIdle) {
  Create();
  dialogs.answers = {false, true};
  window->captionBar()->button(CaptionButton::Close)->click();
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(hooks.endCodes.empty());
  window->close();
  EXPECT_EQ(dialogs.questions.size(), 2u);
  EXPECT_EQ(hooks.endCodes, std::vector<int>{0});
  EXPECT_FALSE(window->isVisible());
}

QAction* MenuItem(QMenu* menu, const QString& text) {
  for (QAction* action : menu->actions()) {
    if (action->text() == text) return action;
  }
  return nullptr;
}

TEST_F(MainWindowTest, TheMainMenu) {
  Create();
  QMenu* menu = window->mainMenu();
  Texts items;
  for (QAction* action : menu->actions())
    items.push_back(action->isSeparator() ? "-" : action->text());
  EXPECT_EQ(items,
            (Texts{"在线更新", "关于我们", "在线帮助文档", "官方网站", "交流论坛", "-", "退出"}));

  // The caption bar's menu button pops it up.
  window->captionBar()->button(CaptionButton::Menu)->click();
  EXPECT_TRUE(test::WaitUntil([&] { return menu->isVisible(); }, 2000));
  menu->hide();

  ProductLinks links;
  MenuItem(menu, "在线帮助文档")->trigger();
  MenuItem(menu, "官方网站")->trigger();
  MenuItem(menu, "交流论坛")->trigger();
  EXPECT_EQ(hooks.opened,
            (std::vector<QUrl>{QUrl(links.help), QUrl(links.home), QUrl(links.forum)}));

  // "关于我们" from the menu: a window that does not block the main window.
  MenuItem(menu, "关于我们")->trigger();
  auto abouts = window->findChildren<AboutWindow*>();
  ASSERT_EQ(abouts.size(), 1);
  EXPECT_TRUE(abouts[0]->isVisible());
  EXPECT_FALSE(abouts[0]->isModal());
  // It names the platform it runs on.
  QStringList lines;
  for (QLabel* label : abouts[0]->findChildren<QLabel*>()) lines << label->text();
  EXPECT_TRUE(lines.contains(QStringLiteral("支持平台：Linux"))) << lines.join('|').toStdString();
  EXPECT_FALSE(lines.join('|').contains(QStringLiteral("WINDOWS")))
      << lines.join('|').toStdString();
  abouts[0]->close();

  // "退出" ends the program without the question.
  MenuItem(menu, "退出")->trigger();
  EXPECT_TRUE(dialogs.questions.empty());
  EXPECT_EQ(hooks.endCodes, std::vector<int>{0});
  EXPECT_FALSE(window->isVisible());
}

TEST_F(MainWindowTest, NavigationSwitchesPagesAndAboutOpensModally) {
  Create();
  for (int item = 1; item <= 6; ++item) {
    window->NavigationItemClicked(item);
    EXPECT_EQ(window->pages()->currentIndex(), item - 1);
    EXPECT_EQ(window->navigationBar()->current(), item);
  }
  EXPECT_EQ(window->pages()->currentWidget(), window->modulePage(MainWindow::kToolboxItem));
  window->NavigationItemClicked(MainWindow::kDownloadItem);
  bool sawAbout = false;
  test::WhenModalShown([&](QWidget* modal) {
    sawAbout = qobject_cast<AboutWindow*>(modal) != nullptr;
    modal->close();
  });
  window->NavigationItemClicked(MainWindow::kAboutItem);
  EXPECT_TRUE(sawAbout);
  EXPECT_EQ(window->pages()->currentWidget(), window->downloadPage());
  EXPECT_EQ(window->navigationBar()->current(), MainWindow::kDownloadItem);
}

TEST_F(MainWindowTest, ClickingTheDrawnNavigationBarSwitchesPages) {
  Create();
  NavigationBar* bar = window->navigationBar();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->ItemRect(MainWindow::kTutorialsItem).center());
  EXPECT_EQ(window->pages()->currentWidget(), window->tutorialsPage());
  // A press on one item released on another is no click.
  QTest::mousePress(bar, Qt::LeftButton, {}, bar->ItemRect(MainWindow::kInfoItem).center());
  QTest::mouseRelease(bar, Qt::LeftButton, {}, bar->ItemRect(MainWindow::kDownloadItem).center());
  EXPECT_EQ(window->pages()->currentWidget(), window->tutorialsPage());
  // Below the last item.
  QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(10, bar->height() - 2));
  EXPECT_EQ(window->pages()->currentWidget(), window->tutorialsPage());
}

// However small the window is made, every entry of the navigation bar shows its glyph and its
// whole caption inside the bar.
TEST_F(MainWindowTest, NoNavigationEntryIsCutOffAtTheSmallestWindowSize) {
  Create();
  NavigationBar* bar = window->navigationBar();
  const QSize smallest = window->minimumSize();
  for (QSize size : {QSize(1000, 660), smallest, QSize(smallest.width(), 300)}) {
    window->resize(size);
    QApplication::processEvents();
    EXPECT_GE(window->height(), smallest.height());
    const QFontMetrics metrics = bar->fontMetrics();
    for (int n = 1; n <= bar->count(); ++n) {
      const QRect item = bar->ItemRect(n);
      const QRect caption = bar->CaptionRect(n);
      const QRect text =
          metrics.boundingRect(caption, Qt::AlignHCenter | Qt::AlignTop, bar->caption(n));
      EXPECT_TRUE(bar->rect().contains(item)) << n << " at " << size.height();
      EXPECT_TRUE(item.contains(caption)) << n;
      EXPECT_TRUE(caption.contains(text)) << n << " " << bar->caption(n).toStdString();
    }
    // The entries stay apart: each one's area ends where the next one's begins.
    for (int n = 1; n < bar->count(); ++n) {
      EXPECT_EQ(bar->ItemRect(n).bottom() + 1, bar->ItemRect(n + 1).top());
    }
  }
}

TEST_F(MainWindowTest, OpenFolderShowsTheProjectRootThenTheTaskFolder) {
  site.Add("/", "x");
  site.Start();
  Create();
  button(Button::kOpenFolder)->trigger();
  CreateStaticTask(QStringLiteral("abc"), Q(Url("/")));
  button(Button::kAnalyse)->trigger();
  button(Button::kOpenFolder)->trigger();
  button(Button::kTutorial)->trigger();
  ASSERT_EQ(hooks.opened.size(), 3u);
  EXPECT_EQ(fs::path(hooks.opened[0].toLocalFile().toStdString()), ProjectRoot() / "");
  EXPECT_EQ(fs::path(hooks.opened[1].toLocalFile().toStdString()), ProjectRoot() / "abc" / "");
  EXPECT_EQ(hooks.opened[2], QUrl(ProductLinks{}.help));
}

TEST_F(MainWindowTest, ATaskNameThatLeavesTheProjectRootWritesNothing) {
  // The name is accepted as typed, but a site's "/Brastell" must not land in the program's folder.
  site.Add("/", "<a href=\"/Brastell\">x</a><img src=\"/a.gif\">");
  site.Add("/Brastell", "not the program");
  site.Add("/a.gif", "gif");
  site.Start();
  Create();
  CreateStaticTask(QStringLiteral(".."), Q(Url("/")));
  EXPECT_EQ(Row(0)[0], QStringLiteral("静态任务"));
  button(Button::kAnalyse)->trigger();
  button(Button::kDownload)->trigger();
  EXPECT_FALSE(fs::exists(folder.path() / "Brastell"));
  EXPECT_FALSE(fs::exists(folder.path() / "a.gif"));
  EXPECT_FALSE(fs::exists(folder.path() / "index.html"));
}

TEST_F(MainWindowTest, ASecondTaskAddsItsRowAndBecomesTheCurrentTask) {
  Create();
  CreateStaticTask(QStringLiteral("one"), QStringLiteral("http://one.example/"));
  test::WhenModalShown([](QWidget* modal) {
    auto* wizard = qobject_cast<NewTaskWizard*>(modal);
    ASSERT_NE(wizard, nullptr);
    wizard->option(2)->click();
    wizard->forwardButton(NewTaskWizard::kKindPage)->click();
    wizard->dynamicNameEdit()->setText(QStringLiteral("二号"));
    wizard->dynamicAddressEdit()->setText(QStringLiteral("http://two.example/a.php"));
    wizard->forwardButton(NewTaskWizard::kDynamicPage)->click();
  });
  button(Button::kNewTask)->trigger();
  ASSERT_EQ(rows().size(), 2);
  EXPECT_EQ(Row(0), (Texts{"静态任务", "http://one.example/", "等待开始"}));
  EXPECT_EQ(Row(1), (Texts{"动态任务", "http://two.example/a.php", "等待开始"}));
  EXPECT_EQ(state.taskName, Utf8ToGbk("二号"));
  EXPECT_EQ(state.startUrl, "http://two.example/a.php");
  EXPECT_EQ(state.nextRow, 2);

  // A wizard closed without finishing changes nothing.
  test::WhenModalShown([](QWidget* modal) { modal->close(); });
  button(Button::kNewTask)->trigger();
  EXPECT_EQ(rows().size(), 2);
  EXPECT_EQ(state.taskName, Utf8ToGbk("二号"));
}

// Every file below `folder`, for what it holds.
std::vector<fs::path> FilesBelow(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) files.push_back(entry.path());
  return files;
}

TEST_F(MainWindowTest, TheFilterSavedInTheWizardGoesWithEveryLaterTaskBesideItsOwnOptions) {
  site.Add("/", "<img src=\"a.gif\"><a href=\"p.html\">p</a>");
  site.Add("/p.html", "page");
  site.Add("/a.gif", "gif");
  site.Start();
  // What the settings file gave at the start; the wizard leaves it as it is.
  state.options.connections = 3;
  state.options.wait = 20ms;
  Create();
  auto saveFileTypes = [](int option, const QString& types) {
    test::WhenModalShown([option, types](QWidget* modal) {
      auto* wizard = qobject_cast<NewTaskWizard*>(modal);
      ASSERT_NE(wizard, nullptr);
      wizard->option(3)->click();
      wizard->forwardButton(NewTaskWizard::kKindPage)->click();
      wizard->fileTypeOption(option)->click();
      wizard->fileTypesEdit()->setText(types);
      wizard->forwardButton(NewTaskWizard::kFileTypesPage)->click();
    });
  };

  saveFileTypes(2, QStringLiteral("*.gif; *.png"));
  button(Button::kNewTask)->trigger();
  EXPECT_EQ(rows().size(), 0);
  EXPECT_TRUE(state.taskName.empty());
  EXPECT_EQ(test::ReadFile(folder / "harvanta.ini"),
            "[filters]\r\nmax_size_kb=0\r\naccept=*.gif;*.png\r\nonly=all\r\n");

  // A static offline copy with a host of its page elements.
  test::WhenModalShown([this](QWidget* modal) {
    auto* wizard = qobject_cast<NewTaskWizard*>(modal);
    ASSERT_NE(wizard, nullptr);
    wizard->forwardButton(NewTaskWizard::kKindPage)->click();
    wizard->staticNameEdit()->setText("offline");
    wizard->staticAddressEdit()->setText(Q(Url("/")));
    wizard->completeCopyOption()->click();
    wizard->requisiteHostsEdit()->setText("CDN.example.com:8080");
    wizard->forwardButton(NewTaskWizard::kStaticPage)->click();
  });
  button(Button::kNewTask)->trigger();
  ASSERT_EQ(rows().size(), 1);
  EXPECT_EQ(state.taskName, "offline");
  EXPECT_TRUE(state.options.complete);
  EXPECT_EQ(state.options.requisiteHosts, std::vector<std::string>{"cdn.example.com:8080"});
  EXPECT_EQ(state.options.filter.patterns, (std::vector<std::string>{"*.gif", "*.png"}));
  EXPECT_EQ(state.options.filter.only, FileFilter::Only::All);
  EXPECT_EQ(state.options.connections, 3);
  EXPECT_EQ(state.options.wait, 20ms);

  // Then media only; a dynamic task with a login takes it and drops the last task's options.
  saveFileTypes(4, {});
  button(Button::kNewTask)->trigger();
  const std::string password = "Pa55-w0rd-nobody-sees";
  test::WhenModalShown([this, password](QWidget* modal) {
    auto* wizard = qobject_cast<NewTaskWizard*>(modal);
    ASSERT_NE(wizard, nullptr);
    wizard->option(2)->click();
    wizard->forwardButton(NewTaskWizard::kKindPage)->click();
    wizard->dynamicNameEdit()->setText("login");
    wizard->dynamicAddressEdit()->setText(Q(Url("/")));
    wizard->accountEdit()->setText("admin");
    wizard->passwordEdit()->setText(QString::fromStdString(password));
    wizard->forwardButton(NewTaskWizard::kDynamicPage)->click();
  });
  button(Button::kNewTask)->trigger();
  ASSERT_EQ(rows().size(), 2);
  EXPECT_EQ(state.taskName, "login");
  EXPECT_TRUE(state.options.complete);
  EXPECT_TRUE(state.options.requisiteHosts.empty());
  EXPECT_EQ(state.options.login.user, "admin");
  EXPECT_EQ(state.options.login.password, password);
  EXPECT_EQ(state.options.filter.only, FileFilter::Only::Media);
  EXPECT_TRUE(state.options.filter.patterns.empty());
  EXPECT_EQ(state.options.connections, 3);

  // The whole task runs; the password is in no file, row or message.
  button(Button::kAnalyse)->trigger();
  button(Button::kDownload)->trigger();
  ASSERT_TRUE(fs::exists(ProjectRoot() / "login"));
  for (const fs::path& file : FilesBelow(folder.path()))
    EXPECT_EQ(test::ReadFile(file).find(password), std::string::npos) << file;
  for (int row = 0; row < rows().size(); ++row)
    for (const QString& cell : Row(row))
      EXPECT_FALSE(cell.contains(QString::fromStdString(password))) << row;
  for (const QString& message : dialogs.messages)
    EXPECT_FALSE(message.contains(QString::fromStdString(password)));
  EXPECT_FALSE(status().contains(QString::fromStdString(password)));

  // "所有文件" lifts the filter for the next task.
  saveFileTypes(5, {});
  button(Button::kNewTask)->trigger();
  CreateStaticTask(QStringLiteral("all"), Q(Url("/")));
  EXPECT_EQ(state.taskName, "all");
  EXPECT_FALSE(state.options.complete);
  EXPECT_TRUE(state.options.login.empty());
  EXPECT_EQ(state.options.filter.only, FileFilter::Only::All);
  EXPECT_TRUE(state.options.filter.patterns.empty());
  EXPECT_EQ(state.options.filter.maxKilobytes, 0u);
}

TEST_F(MainWindowTest, TutorialEntries) {
  Create();
  TutorialsPage* tutorials = window->tutorialsPage();
  const QUrl before = tutorials->shownAddress();
  for (int entry : {0, 5, 18}) {
    tutorials->list()->setCurrentIndex(entry);
    tutorials->TutorialSelected(entry);
  }
  EXPECT_EQ(tutorials->shownAddress(), before);
  EXPECT_TRUE(dialogs.messages.empty());
  for (int entry = 1; entry <= 4; ++entry) {
    tutorials->list()->setCurrentIndex(entry);
    EXPECT_EQ(tutorials->shownAddress(),
              QUrl(ProductLinks{}.HelpPage(QStringLiteral("tutorials/%1.html").arg(entry))));
  }
  int coming = 0;
  for (int entry = 6; entry < tutorials->list()->count(); ++entry) {
    if (entry == 18) continue;
    tutorials->list()->setCurrentIndex(entry);
    ++coming;
  }
  EXPECT_EQ(dialogs.messages, Texts(static_cast<size_t>(coming), "教程更新中，稍后放出！"));
  EXPECT_EQ(tutorials->shownAddress(),
            QUrl(ProductLinks{}.HelpPage(QStringLiteral("tutorials/4.html"))));
}

TEST_F(MainWindowTest, CaptionBarButtons) {
  Create();
  window->captionBar()->button(CaptionButton::Help)->click();
  EXPECT_EQ(hooks.opened, std::vector<QUrl>{QUrl(ProductLinks{}.help)});
  window->captionBar()->button(CaptionButton::Maximise)->click();
  EXPECT_TRUE(test::WaitUntil([&] { return window->isMaximized(); }, 2000));
  window->captionBar()->button(CaptionButton::Maximise)->click();
  EXPECT_TRUE(test::WaitUntil([&] { return !window->isMaximized(); }, 2000));
  for (auto which : {CaptionButton::Help, CaptionButton::Menu, CaptionButton::Minimise,
                     CaptionButton::Maximise, CaptionButton::Close}) {
    ASSERT_NE(window->captionBar()->button(which), nullptr);
  }
  EXPECT_EQ(window->captionBar()->button(CaptionButton::Menu)->accessibleName(),
            QStringLiteral("主菜单"));
}

}  // namespace
}  // namespace harvanta
