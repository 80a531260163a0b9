#include "app/info_page.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/window_texts.h"
#include "ui/link_button.h"
#include "ui/pictures.h"
#include "ui/skin_colors.h"

namespace harvanta {

namespace {

// The banner at the top of the page: logo, name and what the program does.
class Banner : public QWidget {
 public:
  explicit Banner(QWidget* parent) : QWidget(parent) { setFixedHeight(118); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    QLinearGradient fill(0, 0, width(), height());
    fill.setColorAt(0, QColor(0x2f80ed));
    fill.setColorAt(1, QColor(0x1b4f9c));
    p.fillPath(shape, fill);
    // Soft rings on the right: a hint of a globe.
    p.setClipPath(shape);
    p.setPen(QPen(QColor(255, 255, 255, 28), 14));
    p.setBrush(Qt::NoBrush);
    const QPointF c(width() - 70, height() / 2.0 + 10);
    for (qreal r : {50.0, 95.0, 140.0}) p.drawEllipse(c, r, r);
    p.setClipping(false);

    const int logo = 72;
    p.drawPixmap(QRect(26, (height() - logo) / 2, logo, logo),
                 DrawPicture(Picture::Logo, logo, Qt::white, devicePixelRatioF()));
    QFont title = font();
    title.setPixelSize(28);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRect(118, 22, width() - 140, 40), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromUtf8(texts::kProgramTitle));
    QFont subtitle = font();
    subtitle.setPixelSize(14);
    p.setFont(subtitle);
    p.setPen(QColor(255, 255, 255, 215));
    p.drawText(
        QRect(120, 64, width() - 140, 24), Qt::AlignLeft | Qt::AlignVCenter,
        QStringLiteral("整站下载：分析网站的每个页面，把图片、媒体、压缩包等文件完整取回本地"));
  }
};

QFrame* Card(QWidget* parent) {
  auto* card = new QFrame(parent);
  card->setProperty("card", true);
  return card;
}

QLabel* Caption(const QString& text, QWidget* parent, const char* property = "muted") {
  auto* label = new QLabel(text, parent);
  label->setProperty(property, true);
  return label;
}

}  // namespace

InfoPage::InfoPage(QWidget* parent) : QWidget(parent) {
  setObjectName("infoPage");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(18, 16, 18, 16);
  layout->setSpacing(14);
  layout->addWidget(new Banner(this));

  auto* cards = new QHBoxLayout;
  cards->setSpacing(14);

  // Announcement card.
  QFrame* news = Card(this);
  auto* newsLayout = new QVBoxLayout(news);
  newsLayout->setContentsMargins(18, 14, 18, 16);
  newsLayout->setSpacing(10);
  auto* newsHead = new QHBoxLayout;
  newsHead->addWidget(Caption(QStringLiteral("软件公告"), news, "subheading"));
  newsHead->addStretch(1);
  refresh_ = MakeLinkButton(QStringLiteral("刷新公告"), news);
  refresh_->setObjectName("refreshAnnouncement");
  connect(refresh_, &QPushButton::clicked, this, &InfoPage::refreshAnnouncementRequested);
  newsHead->addWidget(refresh_);
  newsLayout->addLayout(newsHead);
  announcement_ = new QLabel(news);
  announcement_->setObjectName("announcementLabel");
  announcement_->setAccessibleName(QStringLiteral("标签_公告"));
  announcement_->setWordWrap(true);
  announcement_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  announcement_->setTextFormat(Qt::PlainText);
  announcement_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  newsLayout->addWidget(announcement_);
  noAnnouncement_ = Caption(QStringLiteral("暂无公告"), news);
  newsLayout->addWidget(noAnnouncement_);
  newsLayout->addStretch(1);
  cards->addWidget(news, 3);

  // Version panel.
  QFrame* version = Card(this);
  auto* grid = new QGridLayout(version);
  grid->setContentsMargins(18, 14, 18, 16);
  grid->setHorizontalSpacing(10);
  grid->setVerticalSpacing(12);
  grid->addWidget(Caption(QStringLiteral("版本验证"), version, "subheading"), 0, 0, 1, 2);
  grid->addWidget(Caption(QStringLiteral("当前版本："), version), 1, 0);
  currentVersion_ = new QLabel(QString::fromUtf8(texts::kVersion), version);
  currentVersion_->setObjectName("currentVersionLabel");
  grid->addWidget(currentVersion_, 1, 1);
  grid->addWidget(Caption(QStringLiteral("最新版本："), version), 2, 0);
  newestVersion_ = new QLabel(version);
  newestVersion_->setObjectName("newestVersionLabel");
  grid->addWidget(newestVersion_, 2, 1);
  grid->addWidget(Caption(QStringLiteral("版本状态："), version), 3, 0);
  versionStatus_ = new QLabel(QString::fromUtf8(texts::kNewVersionFound), version);
  versionStatus_->setObjectName("versionStatusLabel");
  grid->addWidget(versionStatus_, 3, 1);
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(4, 1);
  cards->addWidget(version, 2);

  // The three steps of a copy, as the toolbar of the download page names them.
  QFrame* steps = Card(this);
  auto* stepsLayout = new QVBoxLayout(steps);
  stepsLayout->setContentsMargins(18, 14, 18, 16);
  stepsLayout->setSpacing(12);
  stepsLayout->addWidget(Caption(QStringLiteral("快速上手"), steps, "subheading"));
  auto* tiles = new QHBoxLayout;
  tiles->setSpacing(18);
  const struct {
    Picture picture;
    const char* title;
    const char* text;
  } kSteps[] = {
      {Picture::NewTask, "新建下载任务", "在“下载管理”中填写任务名和网址，创建下载任务。"},
      {Picture::Analyse, "第一步：分析", "分析整个网站：保存每个页面，列出全部文件。"},
      {Picture::Download, "第二部：下载", "取回列出的文件，按网站的目录结构保存到本地。"},
  };
  for (const auto& step : kSteps) {
    auto* tile = new QHBoxLayout;
    tile->setSpacing(12);
    auto* icon = new QLabel(steps);
    icon->setPixmap(DrawPicture(step.picture, 36));
    icon->setAlignment(Qt::AlignTop);
    tile->addWidget(icon);
    auto* words = new QVBoxLayout;
    words->setSpacing(3);
    auto* title = new QLabel(QString::fromUtf8(step.title), steps);
    title->setStyleSheet(QStringLiteral("font-weight: bold;"));
    words->addWidget(title);
    QLabel* text = Caption(QString::fromUtf8(step.text), steps);
    text->setWordWrap(true);
    words->addWidget(text);
    words->addStretch(1);
    tile->addLayout(words, 1);
    tiles->addLayout(tile, 1);
  }
  stepsLayout->addLayout(tiles);
  layout->addWidget(steps);
  layout->addLayout(cards, 1);
  SetAnnouncement({});
}

void InfoPage::SetAnnouncement(const QString& text) {
  announcement_->setText(text);
  announcement_->setVisible(!text.isEmpty());
  noAnnouncement_->setVisible(text.isEmpty());
}

void InfoPage::SetNewestVersion(const QString& text) {
  newestVersion_->setText(text);
}

void InfoPage::SetVersionStatus(const QString& text, const QColor& color) {
  versionStatus_->setText(text);
  // A style sheet of its own: the program's style sheet colours every label.
  versionStatus_->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(color.name()));
}

QColor TextColorOf(const QLabel* label) {
  const_cast<QLabel*>(label)->ensurePolished();
  return label->palette().color(label->foregroundRole());
}

}  // namespace harvanta
