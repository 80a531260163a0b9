// The keyword tool window against a keyword site on loopback: one page or
// two, the search word as the site receives it, two lookups at once, closing
// during a lookup, and the draw from what the lookup listed.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "app/keyword_tool_window.h"
#include "tests/app/window_fakes.h"
#include "tests/crawler/site_server.h"
#include "ui/loading_spinner.h"

namespace harvanta {
namespace {

using namespace std::chrono_literals;

// A result page as the keyword site writes it (UTF-8), one table row per keyword.
std::string ResultPage(const QStringList& keywords) {
  std::string page = "<html><body><table>\n";
  for (const QString& keyword : keywords) {
    page += "<tr><td><a href=\"/k\" target=\"_blank\" rel=\"nofollow\">" + keyword.toStdString() +
            "</a></td><td>88</td></tr>\n";
  }
  return page + "</table></body></html>\n";
}

QStringList Numbered(const QString& stem, int count, int first = 1) {
  QStringList keywords;
  for (int i = first; i < first + count; ++i) keywords << stem + QString::number(i);
  return keywords;
}

// The result box's text as the lookup writes it: each keyword, a blank, a line break.
QString Lines(const QStringList& keywords) {
  QString text;
  for (const QString& keyword : keywords) text += keyword + QStringLiteral(" \n");
  return text;
}

class KeywordToolTest : public ::testing::Test {
 protected:
  void Open() {
    site.Start();
    tool = std::make_unique<KeywordToolWindow>("http://127.0.0.1:" + std::to_string(site.port()) +
                                               "/search/");
    tool->show();
  }

  void Lookup(const QString& word) {
    tool->searchEdit()->setText(word);
    tool->fetchButton()->click();
  }

  bool WaitForLookups() {
    return test::WaitUntil([this] { return tool->runningLookups() == 0; });
  }

  QStringList ListItems() const {
    QStringList items;
    for (int i = 0; i < tool->resultList()->count(); ++i)
      items << tool->resultList()->item(i)->text();
    return items;
  }

  // Declared before the window, so that the window (and its lookups) go first.
  test::SiteServer site;
  std::unique_ptr<KeywordToolWindow> tool;
};

TEST_F(KeywordToolTest, TheWindowAndItsControls) {
  Open();
  EXPECT_EQ(tool->windowTitle(), QStringLiteral("关键字工具"));
  EXPECT_TRUE(tool->isModal());
  EXPECT_EQ(tool->fetchButton()->text(), QStringLiteral("获取"));
  EXPECT_EQ(tool->pickButton()->text(), QStringLiteral("获取关键字"));
  EXPECT_FALSE(tool->loadingPicture()->isVisible());
  // Our own frame and caption bar, like every window of the program.
  EXPECT_TRUE(tool->windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_NE(tool->findChild<QWidget*>(QStringLiteral("skinFrame")), nullptr);
  for (const char* label :
       {"请输入需要查询的关键字：", "总共：", "条记录", "随机抽取", "个关键字"}) {
    bool found = false;
    for (const QLabel* each : tool->findChildren<QLabel*>()) found |= each->text() == label;
    EXPECT_TRUE(found) << label;
  }
}

TEST_F(KeywordToolTest, FortyNineKeywordsFetchOnePage) {
  site.Add("/search/seo/", ResultPage(Numbered("kw", 49)));
  site.Add("/search/seo/1/", ResultPage({"never"}));
  Open();
  tool->resultEdit()->setPlainText(QStringLiteral("left over \n"));
  Lookup(QStringLiteral("seo"));
  EXPECT_TRUE(tool->loadingPicture()->isVisible());
  EXPECT_TRUE(tool->resultEdit()->toPlainText().isEmpty());
  ASSERT_TRUE(WaitForLookups());

  EXPECT_EQ(site.requested(), std::vector<std::string>{"/search/seo/"});
  EXPECT_EQ(ListItems(), Numbered("kw", 49));
  EXPECT_EQ(tool->resultEdit()->toPlainText(), Lines(Numbered("kw", 49)));
  EXPECT_EQ(tool->resultEdit()->blockCount(), 50);
  EXPECT_EQ(tool->countEdit()->text(), QStringLiteral("50"));
  EXPECT_FALSE(tool->loadingPicture()->isVisible());
}

TEST_F(KeywordToolTest, FiftyKeywordsFetchTheSecondPageAndAppendIt) {
  site.Add("/search/seo/", ResultPage(Numbered("kw", 50)));
  site.Add("/search/seo/1/", ResultPage(Numbered("kw", 3, 51)));
  Open();
  Lookup(QStringLiteral("seo"));
  ASSERT_TRUE(WaitForLookups());

  EXPECT_EQ(site.requested(), (std::vector<std::string>{"/search/seo/", "/search/seo/1/"}));
  EXPECT_EQ(ListItems(), Numbered("kw", 53));
  EXPECT_EQ(tool->resultEdit()->toPlainText(), Lines(Numbered("kw", 53)));
  EXPECT_EQ(tool->countEdit()->text(), QStringLiteral("54"));
}

TEST_F(KeywordToolTest, AChineseWordWithPunctuationReachesTheSitePercentEncodedAsUtf8) {
  // 网 站 (blank) 下 载 ， 工 具 ? # in UTF-8; the blank is escaped by the request line.
  const std::string target =
      "/search/%E7%BD%91%E7%AB%99%20%E4%B8%8B%E8%BD%BD%EF%BC%8C%E5%B7%A5%E5%85%B7%3F%23/";
  // One keyword written partly percent-escaped, as result pages sometimes do.
  site.Add(target,
           ResultPage({QStringLiteral("整站下载"), QStringLiteral("网站%E4%BC%98%E5%8C%96")}));
  Open();
  Lookup(QStringLiteral("网站 下载，工具?#"));
  ASSERT_TRUE(WaitForLookups());
  EXPECT_EQ(site.requested(), std::vector<std::string>{target});
  EXPECT_EQ(ListItems(), (QStringList{QStringLiteral("整站下载"), QStringLiteral("网站优化")}));
  EXPECT_EQ(tool->countEdit()->text(), QStringLiteral("3"));
}

TEST_F(KeywordToolTest, APageThatCannotBeFetchedAddsNothing) {
  Open();  // the site knows no page: 404
  Lookup(QStringLiteral("nothing"));
  ASSERT_TRUE(WaitForLookups());
  EXPECT_EQ(tool->resultList()->count(), 0);
  EXPECT_TRUE(tool->resultEdit()->toPlainText().isEmpty());
  EXPECT_EQ(tool->countEdit()->text(), QStringLiteral("1"));
  EXPECT_FALSE(tool->loadingPicture()->isVisible());
}

TEST_F(KeywordToolTest, TwoLookupsAtOnceAppendSafely) {
  // The site answers neither until both have asked: the two lookups surely overlap.
  std::mutex mutex;
  std::condition_variable bothAsked;
  int asked = 0;
  site.onRequest = [&](const std::string&) {
    std::unique_lock lock(mutex);
    ++asked;
    bothAsked.notify_all();
    bothAsked.wait_for(lock, 5s, [&] { return asked >= 2; });
  };
  const QStringList alpha = Numbered("alpha", 30);
  const QStringList beta = Numbered("beta", 20);
  site.Add("/search/alpha/", ResultPage(alpha));
  site.Add("/search/beta/", ResultPage(beta));
  Open();
  Lookup(QStringLiteral("alpha"));
  Lookup(QStringLiteral("beta"));
  EXPECT_EQ(tool->runningLookups(), 2);
  ASSERT_TRUE(WaitForLookups());
  {
    std::lock_guard lock(mutex);
    EXPECT_EQ(asked, 2);
  }

  // Every keyword of both once, each lookup's page in one piece, in either order.
  const QStringList items = ListItems();
  EXPECT_TRUE(items == alpha + beta || items == beta + alpha) << items.join(',').toStdString();
  const QString text = tool->resultEdit()->toPlainText();
  EXPECT_TRUE(text == Lines(alpha + beta) || text == Lines(beta + alpha)) << text.toStdString();
  EXPECT_EQ(tool->countEdit()->text(), QStringLiteral("51"));
  EXPECT_FALSE(tool->loadingPicture()->isVisible());
}

TEST_F(KeywordToolTest, ClosingTheWindowEndsARunningLookupPromptly) {
  site.Add("/search/slow/", ResultPage({"late"}), 200, 1500ms);
  Open();
  Lookup(QStringLiteral("slow"));
  ASSERT_TRUE(test::WaitUntil([this] { return !site.requested().empty(); }));
  QElapsedTimer clock;
  clock.start();
  tool.reset();
  EXPECT_LT(clock.elapsed(), 1000);
  // Nothing the ended lookup might still have sent reaches anything.
  QApplication::processEvents();
}

TEST_F(KeywordToolTest, TheDrawTakesTheListedKeywords) {
  site.Add("/search/seo/", ResultPage(Numbered("k", 5)));
  Open();
  Lookup(QStringLiteral("seo"));
  ASSERT_TRUE(WaitForLookups());
  ASSERT_EQ(tool->countEdit()->text(), QStringLiteral("6"));

  std::deque<int> numbers{1, 3, 3};
  std::vector<int> uppers;
  tool->SetRandomSource([&](int upper) {
    uppers.push_back(upper);
    const int n = numbers.front();
    numbers.pop_front();
    return n;
  });
  tool->pickEdit()->setText(QStringLiteral("3"));
  tool->pickButton()->click();
  EXPECT_EQ(tool->outputEdit()->toPlainText(), QStringLiteral("k1,\nk3,\nk3"));
  EXPECT_EQ(uppers, (std::vector<int>{6, 6, 6}));

  // An empty pick box draws nothing and leaves the output empty.
  tool->pickEdit()->clear();
  tool->pickButton()->click();
  EXPECT_TRUE(tool->outputEdit()->toPlainText().isEmpty());
  EXPECT_EQ(uppers.size(), 3u);

  // A count the user raised past the list draws from the list only.
  numbers = {6};
  tool->countEdit()->setText(QStringLiteral("500"));
  tool->pickEdit()->setText(QStringLiteral("1"));
  tool->pickButton()->click();
  EXPECT_EQ(uppers.back(), 6);
  EXPECT_EQ(tool->outputEdit()->toPlainText(), QStringLiteral("\n"));
}

}  // namespace
}  // namespace harvanta
