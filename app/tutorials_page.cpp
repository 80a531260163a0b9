#include "app/tutorials_page.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

#include "app/dialogs.h"
#include "app/window_texts.h"
#include "ui/combo_box.h"

namespace harvanta {

namespace {

// Entry 0 is the prompt, 5 and 18 head the two groups of module tutorials.
constexpr const char* kEntries[] = {
    "下拉选择观看教程!",
    "第1课：认识软件界面与基本操作",
    "第2课：新建任务与静态页面下载",
    "第3课：分析网站并下载全部文件",
    "第4课：CMS模板与动态网站下载",
    "———— 站群系统教程 ————",
    "站群第1课：站群系统简介",
    "站群第2课：添加站点与分组",
    "站群第3课：批量导入域名",
    "站群第4课：模板的选择与替换",
    "站群第5课：采集规则设置",
    "站群第6课：内容伪原创",
    "站群第7课：定时更新任务",
    "站群第8课：站点地图生成",
    "站群第9课：友情链接互换",
    "站群第10课：批量发布与上传",
    "站群第11课：站群数据统计",
    "站群第12课：常见问题解答",
    "———— SEO 优化教程 ————",
    "SEO第1课：关键字的选择",
    "SEO第2课：标题与描述的写法",
    "SEO第3课：内链与外链建设",
    "SEO第4课：收录与排名观察",
    "SEO第5课：流量分析入门",
};

constexpr int kFirstPlayable = 1;
constexpr int kLastPlayable = 4;
constexpr int kSiteGroupHeading = 5;
constexpr int kSeoHeading = 18;

QString WelcomePage() {
  return QStringLiteral(
      "<div style='margin:24px; color:#24313f'>"
      "<p style='font-size:16px; font-weight:bold'>视频教程</p>"
      "<p style='color:#6b7a8c'>在上方列表中选择一个教程，即可在这里打开观看。</p></div>");
}

// The poster of a tutorial: a dark screen with a play button and the title.
QImage TutorialPoster(const QString& title, const QFont& font) {
  QImage poster(1120, 560, QImage::Format_ARGB32_Premultiplied);
  poster.fill(Qt::transparent);
  QPainter p(&poster);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath screen;
  screen.addRoundedRect(QRectF(poster.rect()), 24, 24);
  QLinearGradient fill(0, 0, poster.width(), poster.height());
  fill.setColorAt(0, QColor(0x1f2a38));
  fill.setColorAt(1, QColor(0x1f5fb8));
  p.fillPath(screen, fill);
  const QPointF center(poster.width() / 2.0, poster.height() / 2.0 - 30);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 40));
  p.drawEllipse(center, 92, 92);
  p.setBrush(Qt::white);
  p.drawEllipse(center, 70, 70);
  p.setBrush(QColor(0x2f80ed));
  p.drawPolygon(
      QPolygonF({center + QPointF(-22, -34), center + QPointF(-22, 34), center + QPointF(38, 0)}));
  QFont big = font;
  big.setPixelSize(40);
  big.setBold(true);
  p.setFont(big);
  p.setPen(Qt::white);
  p.drawText(QRectF(0, poster.height() - 150, poster.width(), 80), Qt::AlignCenter, title);
  return poster;
}

}  // namespace

TutorialsPage::TutorialsPage(const ProductLinks& links, Dialogs& dialogs,
                             std::function<void(const QUrl&)> openUrl, QWidget* parent)
    : QWidget(parent), links_(links), dialogs_(dialogs), openUrl_(std::move(openUrl)) {
  setObjectName("tutorialsPage");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(18, 16, 18, 16);
  layout->setSpacing(10);

  auto* row = new QHBoxLayout;
  row->setSpacing(12);
  list_ = new ComboBox(this);
  list_->setObjectName("tutorialList");
  list_->setAccessibleName(QStringLiteral("组合框1"));
  for (const char* entry : kEntries) list_->addItem(QString::fromUtf8(entry));
  list_->setMinimumWidth(300);
  list_->setMaxVisibleItems(14);
  row->addWidget(list_);
  auto* hint = new QLabel(
      QStringLiteral("请点击列表进行观看（高级用户观看请暂停下载任务，以免不能流畅播放）"), this);
  hint->setProperty("muted", true);
  hint->setWordWrap(true);
  row->addWidget(hint, 1);
  layout->addLayout(row);

  browser_ = new QTextBrowser(this);
  browser_->setObjectName("tutorialBrowser");
  browser_->setAccessibleName(QStringLiteral("超文本浏览框1"));
  browser_->setOpenLinks(false);
  browser_->setHtml(WelcomePage());
  connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
    if (openUrl_) openUrl_(url);
  });
  layout->addWidget(browser_, 1);

  connect(list_, &QComboBox::currentIndexChanged, this, &TutorialsPage::TutorialSelected);
}

void TutorialsPage::TutorialSelected(int index) {
  if (index >= kFirstPlayable && index <= kLastPlayable) {
    ShowTutorial(index, list_->itemText(index));
    return;
  }
  if (index <= 0 || index == kSiteGroupHeading || index == kSeoHeading) return;
  dialogs_.ShowInformation(window(), QString::fromUtf8(texts::kTutorialComing));
}

void TutorialsPage::ShowTutorial(int lesson, const QString& title) {
  shown_ = QUrl(links_.HelpPage(QStringLiteral("tutorials/%1.html").arg(lesson)));
  const QString address = shown_.toString().toHtmlEscaped();
  const QUrl poster(QStringLiteral("poster:%1").arg(lesson));
  browser_->document()->addResource(QTextDocument::ImageResource, poster,
                                    TutorialPoster(title, font()));
  browser_->setHtml(
      QStringLiteral("<div align='center' style='margin:18px; color:#24313f'>"
                     "<p><a href='%2'><img src='%3' width='560' height='280'></a></p>"
                     "<p style='font-size:18px; font-weight:bold'>%1</p>"
                     "<p style='color:#6b7a8c'>本教程为在线视频，点击上方画面或下面的地址，"
                     "在网页浏览器中观看：</p>"
                     "<p><a href='%2' style='color:#2f80ed'>%2</a></p></div>")
          .arg(title.toHtmlEscaped(), address, poster.toString()));
}

}  // namespace harvanta
