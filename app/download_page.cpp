#include "app/download_page.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include "app/task_list_model.h"
#include "ui/pictures.h"

namespace harvanta {

namespace {

// Rows with room to breathe; every row is as high as the first (uniform heights).
class RowDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(std::max(size.height(), option.fontMetrics.height() + 10));
    return size;
  }
};

}  // namespace

DownloadPage::DownloadPage(TaskListModel& model, QWidget* parent) : QWidget(parent) {
  setObjectName("downloadPage");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  toolbar_ = new QToolBar(this);
  toolbar_->setObjectName("toolbar");
  toolbar_->setAccessibleName(QStringLiteral("工具条1"));
  toolbar_->setIconSize(QSize(28, 28));
  toolbar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  toolbar_->setMovable(false);
  const struct {
    Picture picture;
    const char* caption;
    bool enabled;
  } buttons[] = {
      {Picture::NewTask, "新建下载任务", true},    {Picture::Analyse, "第一步：分析", true},
      {Picture::Download, "第二部：下载", false},  {Picture::Stop, "停止下载任务", false},
      {Picture::OpenFolder, "打开保存目录", true}, {Picture::Tutorial, "查看使用教程", true},
  };
  for (size_t i = 0; i < actions_.size(); ++i) {
    if (i > 0) toolbar_->addSeparator();
    const int buttonIndex = static_cast<int>(i) * 2;
    QAction* action =
        toolbar_->addAction(PictureIcon(buttons[i].picture), QString::fromUtf8(buttons[i].caption));
    action->setEnabled(buttons[i].enabled);
    connect(action, &QAction::triggered, this,
            [this, buttonIndex] { emit toolbarCommand(buttonIndex); });
    actions_[i] = action;
  }
  layout->addWidget(toolbar_);

  auto* body = new QWidget(this);
  auto* bodyLayout = new QVBoxLayout(body);
  bodyLayout->setContentsMargins(14, 12, 14, 10);
  bodyLayout->setSpacing(8);

  taskList_ = new QTreeView(body);
  taskList_->setObjectName("taskList");
  taskList_->setAccessibleName(QStringLiteral("超级列表框1"));
  taskList_->setModel(&model);
  taskList_->setItemDelegate(new RowDelegate(taskList_));
  taskList_->setIconSize(QSize(12, 12));
  taskList_->setRootIsDecorated(false);
  taskList_->setItemsExpandable(false);
  taskList_->setUniformRowHeights(true);
  taskList_->setAlternatingRowColors(true);
  taskList_->setSelectionBehavior(QAbstractItemView::SelectRows);
  taskList_->setSelectionMode(QAbstractItemView::SingleSelection);
  taskList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  taskList_->setTextElideMode(Qt::ElideMiddle);
  // The address column takes the room the window gives; the others keep their widths.
  QHeaderView* header = taskList_->header();
  header->setStretchLastSection(false);
  header->setSectionsMovable(false);
  for (int column = 0; column < TaskListModel::kColumnCount; ++column) {
    taskList_->setColumnWidth(column, TaskListModel::kWidths[column]);
  }
  header->setSectionResizeMode(TaskListModel::kAddress, QHeaderView::Stretch);
  bodyLayout->addWidget(taskList_, 1);

  status_ = new QLabel(body);
  status_->setObjectName("statusLabel");
  status_->setAccessibleName(QStringLiteral("标签33"));
  status_->setProperty("muted", true);
  status_->setMinimumHeight(22);
  status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  bodyLayout->addWidget(status_);
  layout->addWidget(body, 1);

  // New rows keep the list at its end while the user has not scrolled away;
  // the scrolling is coalesced so that a burst of rows costs one scroll.
  scrollTimer_ = new QTimer(this);
  scrollTimer_->setSingleShot(true);
  scrollTimer_->setInterval(30);
  connect(scrollTimer_, &QTimer::timeout, taskList_, &QTreeView::scrollToBottom);
  QScrollBar* bar = taskList_->verticalScrollBar();
  connect(bar, &QScrollBar::valueChanged, this,
          [this, bar](int value) { followEnd_ = value >= bar->maximum(); });
  connect(&model, &QAbstractItemModel::rowsInserted, this, &DownloadPage::FollowNewRows);
}

QAction* DownloadPage::action(int buttonIndex) const {
  if (buttonIndex < 0 || buttonIndex % 2 != 0 || buttonIndex / 2 >= 6) return nullptr;
  return actions_[static_cast<size_t>(buttonIndex / 2)];
}

void DownloadPage::FollowNewRows() {
  if (followEnd_ && !scrollTimer_->isActive()) scrollTimer_->start();
}

}  // namespace harvanta
