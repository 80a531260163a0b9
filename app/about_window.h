#pragma once
// The about window "关于我们": the program's logo and name, its language,
// platforms and version, and the two notices (rights holder, legal warning).

#include <QDialog>

namespace harvanta {

class AboutWindow : public QDialog {
  Q_OBJECT

 public:
  explicit AboutWindow(QWidget* parent = nullptr);
};

}  // namespace harvanta
