#pragma once
// A button drawn from pictures: one each for normal, pressed, hot (under the
// mouse) and disabled. Its text is the caption of the pictures it shows.

#include <QAbstractButton>

#include "updater/tolvane_pictures.h"

namespace harvanta {

class PictureButton : public QAbstractButton {
 public:
  explicit PictureButton(QWidget* parent = nullptr);

  // Shows `pictures` from now on; the button's text becomes their caption.
  void SetPictures(ButtonPictures pictures);
  const ButtonPictures& Pictures() const { return pictures_; }
  // The picture for the button's present state.
  const QPixmap& CurrentPicture() const;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  ButtonPictures pictures_;
};

}  // namespace harvanta
