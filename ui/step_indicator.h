#pragma once
// The row of page captions above the wizard's pages: every caption is shown,
// the current one stands out. It only shows where the wizard is; the pages
// are switched by the wizard's own buttons.

#include <QStringList>
#include <QWidget>

namespace harvanta {

class StepIndicator : public QWidget {
  Q_OBJECT

 public:
  explicit StepIndicator(QStringList captions, QWidget* parent = nullptr);

  int current() const { return current_; }
  void SetCurrent(int index);
  const QStringList& captions() const { return captions_; }

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QStringList captions_;
  int current_ = 0;
};

}  // namespace harvanta
