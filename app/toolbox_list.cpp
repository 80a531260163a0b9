#include "app/toolbox_list.h"

#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>

#include "app/window_texts.h"
#include "ui/pictures.h"

namespace harvanta {

ToolboxList::ToolboxList(QWidget* parent) : QListWidget(parent) {
  setObjectName("toolList");
  setAccessibleName(QStringLiteral("超级列表框4"));
  setViewMode(QListView::IconMode);
  setMovement(QListView::Static);
  setResizeMode(QListView::Adjust);
  setFlow(QListView::LeftToRight);
  setWrapping(true);
  setUniformItemSizes(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setIconSize(QSize(52, 52));
  setGridSize(QSize(128, 112));
  setSpacing(6);
  setWordWrap(true);

  const Picture pictures[kEntryCount] = {
      Picture::ToolKeywords, Picture::ToolTraffic,    Picture::Download,   Picture::ToolSettings,
      Picture::ToolSeoTask,  Picture::ToolSeoTraffic, Picture::ToolEditor, Picture::ToolScreenshot,
  };
  for (int i = 0; i < kEntryCount; ++i) {
    auto* item = new QListWidgetItem(PictureIcon(pictures[i]),
                                     QString::fromUtf8(texts::kToolboxCaptions[i]), this);
    item->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
    item->setToolTip(QString::fromUtf8(texts::kToolboxHints[i]));
  }
}

QString ToolboxList::caption(int entry) const {
  const QListWidgetItem* entryItem = item(entry - 1);
  return entryItem ? entryItem->text() : QString();
}

void ToolboxList::ToolboxItemActivated() {
  // The current entry is the selected one; a click on empty space leaves none.
  const QListWidgetItem* current = currentItem();
  if (current == nullptr || !current->isSelected()) return;
  emit entryActivated(row(current) + 1);
}

void ToolboxList::mousePressEvent(QMouseEvent* event) {
  // A click beside the tiles leaves no current entry.
  if (!indexAt(event->position().toPoint()).isValid()) selectionModel()->clear();
  QListWidget::mousePressEvent(event);
}

void ToolboxList::mouseDoubleClickEvent(QMouseEvent* event) {
  QListWidget::mouseDoubleClickEvent(event);
  if (event->button() == Qt::LeftButton) ToolboxItemActivated();
}

void ToolboxList::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    ToolboxItemActivated();
    return;
  }
  QListWidget::keyPressEvent(event);
}

}  // namespace harvanta
