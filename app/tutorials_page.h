#pragma once
// The tutorials page: a drop-down list of tutorial titles (组合框1) and a
// browser (超文本浏览框1). Entries 1 to 4 show their page of the product's
// help site; the other tutorials are announced as coming; entries 0, 5 and 18
// (the prompt and two group headings) do nothing.
//
// The browser is a text browser: it shows a local page naming the tutorial,
// whose link opens the tutorial's address in the desktop's web browser.

#include <QUrl>
#include <QWidget>
#include <functional>

#include "app/product_links.h"

class QComboBox;
class QTextBrowser;

namespace harvanta {

class Dialogs;

class TutorialsPage : public QWidget {
  Q_OBJECT

 public:
  TutorialsPage(const ProductLinks& links, Dialogs& dialogs,
                std::function<void(const QUrl&)> openUrl, QWidget* parent = nullptr);

  // Handler of the list's selection change, `index` counted from 0.
  void TutorialSelected(int index);

  QComboBox* list() const { return list_; }
  QTextBrowser* browser() const { return browser_; }
  // The tutorial address the browser shows; empty before the first one.
  QUrl shownAddress() const { return shown_; }

 private:
  void ShowTutorial(int lesson, const QString& title);

  const ProductLinks& links_;
  Dialogs& dialogs_;
  std::function<void(const QUrl&)> openUrl_;
  QComboBox* list_;
  QTextBrowser* browser_;
  QUrl shown_;
};

}  // namespace harvanta
