#pragma once
// The toolbox list 超级列表框4 on the toolbox page: the program's tools as
// large tiles. A double-click runs the current entry; the main window knows
// what each entry does.

#include <QListWidget>

namespace harvanta {

class ToolboxList : public QListWidget {
  Q_OBJECT

 public:
  // Entries, from 1, in list order.
  enum Entry {
    kKeywordTool = 1,
    kTrafficMonitor = 2,
    kDownloadManager = 3,
    kSettings = 4,
    kSeoTasks = 5,
    kSeoTraffic = 6,
    kPageEditor = 7,
    kSiteScreenshot = 8,
  };
  static constexpr int kEntryCount = 8;

  explicit ToolboxList(QWidget* parent = nullptr);

  // The double-click handler (Enter runs it too): reads the current entry and
  // reports it with entryActivated; with no current entry nothing happens.
  void ToolboxItemActivated();

  // The caption of `entry` (1 to kEntryCount).
  QString caption(int entry) const;

 signals:
  void entryActivated(int entry);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace harvanta
