#pragma once
// A page of the main window for one of the program's modules (site group,
// SEO, toolbox): a heading with the module's glyph and what it is for, above
// a content area that the module fills in.

#include <QStringList>
#include <QWidget>

#include "ui/pictures.h"

class QPushButton;
class QVBoxLayout;

namespace harvanta {

class ModulePage : public QWidget {
  Q_OBJECT

 public:
  ModulePage(const QString& title, const QString& description, Picture glyph,
             QWidget* parent = nullptr);

  // Where the module puts its controls.
  QVBoxLayout* content() const { return content_; }

  // Fills the content with what an optional module offers: a card listing its
  // `features`, and a card with `note` and the button that fetches the module
  // (named "moduleButton"), which is returned.
  QPushButton* AddModuleOffer(const QStringList& features, const QString& note,
                              const QString& buttonCaption);

 private:
  QVBoxLayout* content_;
};

}  // namespace harvanta
