#pragma once
// The drawn navigation bar of the main window: a dark column of items, each a
// glyph over its caption. Clicking an item reports its number (from 1, top to
// bottom); the window decides whether the item becomes the current one. Items
// are roomy when the bar is tall and close up when it is short, down to the
// height that still shows each glyph and caption whole (minimumSizeHint).

#include <QString>
#include <QWidget>
#include <vector>

#include "ui/pictures.h"

namespace harvanta {

class NavigationBar : public QWidget {
  Q_OBJECT

 public:
  explicit NavigationBar(QWidget* parent = nullptr);

  void AddItem(const QString& caption, Picture glyph);
  int count() const { return static_cast<int>(items_.size()); }
  QString caption(int number) const;

  // The highlighted item (from 1), 0 for none.
  int current() const { return current_; }
  void SetCurrent(int number);

  // The area of item `number`, for clicks in tests and for tooltips.
  QRect ItemRect(int number) const;
  // Where item `number` draws its caption.
  QRect CaptionRect(int number) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  void itemClicked(int number);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  int ItemAt(QPoint point) const;
  int ItemHeight() const;
  int CaptionHeight() const;
  int SmallestItemHeight() const;

  struct Item {
    QString caption;
    Picture glyph;
  };
  std::vector<Item> items_;
  int current_ = 0;
  int hovered_ = 0;
  int pressed_ = 0;
};

}  // namespace harvanta
