#pragma once
// A drop-down list in the program's look: the style sheet draws its box, this
// draws the chevron that tells it opens.

#include <QComboBox>

namespace harvanta {

class ComboBox : public QComboBox {
  Q_OBJECT

 public:
  using QComboBox::QComboBox;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace harvanta
