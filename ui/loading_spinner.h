#pragma once
// The loading picture: a ring whose bright arc turns while the picture is shown.
// It animates only while visible.

#include <QWidget>

class QTimer;

namespace harvanta {

class LoadingSpinner : public QWidget {
  Q_OBJECT

 public:
  explicit LoadingSpinner(int size, QWidget* parent = nullptr);

  // True while the arc turns (the picture is shown).
  bool animating() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  QTimer* timer_;
  int angle_ = 0;
};

}  // namespace harvanta
