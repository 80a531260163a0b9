#pragma once
// The rows of the task list 超级列表框1: one row per task (kept from earlier
// runs or created in this one), per file the analysis found and per file the
// download fetched. Rows are appended and their state cell may change; a task
// row is removed when its task is. Appending costs the same at
// row 100 000 as at row 1: new rows are held back and shown to the views in
// batches, at most every kShowIntervalMs, so that a burst of rows costs one
// layout and one repaint of the list instead of one per row.

#include <QAbstractTableModel>
#include <QHash>
#include <QIcon>
#include <QString>
#include <QTimer>
#include <vector>

namespace harvanta {

class TaskListModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { kTitle = 0, kAddress = 1, kState = 2, kColumnCount = 3 };
  // Column widths in pixels, left to right.
  static constexpr int kWidths[kColumnCount] = {80, 300, 150};

  static constexpr int kShowIntervalMs = 50;

  explicit TaskListModel(QObject* parent = nullptr);

  void AppendRow(const QString& title, const QString& address, const QString& state);
  void SetRowState(int row, const QString& state);
  // Removes a row; the rows after it move up by one.
  void RemoveRow(int row);
  // Shows the views every row appended so far.
  void ShowPendingRows();

  // Every row appended, shown to the views or not yet.
  int size() const { return static_cast<int>(rows_.size()); }
  QString Cell(int row, int column) const;

  // What the views see: the rows shown so far.
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

 private:
  struct Row {
    QString title;
    QString address;
    QString state;
  };
  QIcon MarkerFor(const QString& title) const;

  std::vector<Row> rows_;
  int shown_ = 0;
  QTimer showTimer_;
  mutable QHash<QString, QIcon> markers_;
};

}  // namespace harvanta
