#pragma once
// The download-management page: toolbar 工具条1, task list 超级列表框1 and
// status label 标签33. The page only shows; the main window handles commands.

#include <QWidget>
#include <array>

class QAction;
class QLabel;
class QTimer;
class QToolBar;
class QTreeView;

namespace harvanta {

class TaskListModel;

class DownloadPage : public QWidget {
  Q_OBJECT

 public:
  // Toolbar positions, separators counted.
  enum Button {
    kNewTask = 0,
    kAnalyse = 2,
    kDownload = 4,
    kStop = 6,
    kOpenFolder = 8,
    kTutorial = 10,
  };

  DownloadPage(TaskListModel& model, QWidget* parent = nullptr);

  // The toolbar button at `buttonIndex` (0, 2, ..., 10), or null.
  QAction* action(int buttonIndex) const;
  QToolBar* toolbar() const { return toolbar_; }
  QTreeView* taskList() const { return taskList_; }
  QLabel* statusLabel() const { return status_; }

 signals:
  void toolbarCommand(int buttonIndex);

 private:
  void FollowNewRows();

  QToolBar* toolbar_;
  QTreeView* taskList_;
  QLabel* status_;
  QTimer* scrollTimer_;
  bool followEnd_ = true;
  std::array<QAction*, 6> actions_{};
};

}  // namespace harvanta
