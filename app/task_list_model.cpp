#include "app/task_list_model.h"

#include <QColor>

#include "ui/pictures.h"
#include "ui/skin_colors.h"

namespace harvanta {

TaskListModel::TaskListModel(QObject* parent) : QAbstractTableModel(parent) {
  showTimer_.setSingleShot(true);
  showTimer_.setInterval(kShowIntervalMs);
  connect(&showTimer_, &QTimer::timeout, this, &TaskListModel::ShowPendingRows);
}

void TaskListModel::AppendRow(const QString& title, const QString& address, const QString& state) {
  rows_.push_back({title, address, state});
  if (!showTimer_.isActive()) showTimer_.start();
}

void TaskListModel::ShowPendingRows() {
  showTimer_.stop();
  const int all = size();
  if (shown_ == all) return;
  beginInsertRows({}, shown_, all - 1);
  shown_ = all;
  endInsertRows();
}

void TaskListModel::SetRowState(int row, const QString& state) {
  if (row < 0 || row >= size()) return;
  rows_[static_cast<size_t>(row)].state = state;
  // A row the views do not have yet shows its new state when it is shown.
  if (row >= shown_) return;
  const QModelIndex cell = index(row, kState);
  emit dataChanged(cell, cell, {Qt::DisplayRole});
}

void TaskListModel::RemoveRow(int row) {
  if (row < 0 || row >= size()) return;
  // The views first get every row, so that the row removed is one they know.
  ShowPendingRows();
  beginRemoveRows({}, row, row);
  rows_.erase(rows_.begin() + row);
  shown_ = size();
  endRemoveRows();
}

QString TaskListModel::Cell(int row, int column) const {
  if (row < 0 || row >= size()) return {};
  const Row& r = rows_[static_cast<size_t>(row)];
  switch (column) {
    case kTitle:
      return r.title;
    case kAddress:
      return r.address;
    case kState:
      return r.state;
    default:
      return {};
  }
}

int TaskListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : shown_;
}

int TaskListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

QVariant TaskListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  if (role == Qt::DisplayRole) return Cell(index.row(), index.column());
  if (role == Qt::DecorationRole && index.column() == kAddress) {
    return MarkerFor(rows_[static_cast<size_t>(index.row())].title);
  }
  if (role == Qt::ToolTipRole && index.column() == kAddress) return Cell(index.row(), kAddress);
  if (role == Qt::ForegroundRole && index.column() == kState) {
    // The state cell's colour says at a glance how the row ended.
    const QString& state = rows_[static_cast<size_t>(index.row())].state;
    if (state == QStringLiteral("下载失败")) return QColor(0xd1, 0x34, 0x38);
    if (state == QStringLiteral("下载完毕")) return QColor(0x1f, 0x8f, 0x4e);
    return QColor(0x4a, 0x5a, 0x6e);
  }
  return {};
}

QIcon TaskListModel::MarkerFor(const QString& title) const {
  auto cached = markers_.constFind(title);
  if (cached != markers_.constEnd()) return *cached;
  // One colour per kind of row; tasks and unknown titles share the accent.
  static const std::pair<const char*, QRgb> kColors[] = {
      {"图片文件", skin::kGreen}, {"媒体文件", skin::kViolet}, {"压缩文件", skin::kAmber},
      {"执行文件", skin::kRed},   {"未知文件", skin::kMuted},  {"下载取回", 0x1aa3b8},
  };
  QRgb color = skin::kAccent;
  for (const auto& [kind, rgb] : kColors) {
    if (title == QString::fromUtf8(kind)) color = rgb;
  }
  return *markers_.insert(title, MarkerIcon(skin::Color(color)));
}

QVariant TaskListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  switch (section) {
    case kTitle:
      return QStringLiteral("编号");
    case kAddress:
      return QStringLiteral("远程文件地址");
    case kState:
      return QStringLiteral("下载进度");
    default:
      return {};
  }
}

}  // namespace harvanta
