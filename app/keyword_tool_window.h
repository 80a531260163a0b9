#pragma once
// The keyword tool "关键字工具": looks up keywords related to a search word on
// the keyword site, lists them, and draws a random selection joined by commas.
//
// Each click of "获取" starts a lookup on a worker thread of its own. The worker
// never touches a widget: it fetches with its own page fetcher and cookie store
// and hands every result page to the window's thread through a queued signal,
// where the keywords are appended. Two lookups may run at once; both append to
// the same boxes, a page at a time. Closing the window ends running lookups
// (their transfers are aborted) and waits for their threads.

#include <QDialog>
#include <QStringList>
#include <atomic>
#include <map>
#include <string>
#include <thread>

#include "app/keyword_draw.h"

class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace harvanta {

class LoadingSpinner;

class KeywordToolWindow : public QDialog {
  Q_OBJECT

 public:
  // `searchAddress`: the keyword site's search address (KeywordSiteSettings).
  explicit KeywordToolWindow(std::string searchAddress, QWidget* parent = nullptr);
  ~KeywordToolWindow() override;

  // "获取": shows the loading picture, empties the result boxes and starts a
  // lookup of the search box's word on a worker thread; returns at once.
  void FetchClicked();
  // "获取关键字": the draw, from the result box's text and the two count boxes.
  void PickClicked();

  // The draw's random numbers; the system's random source unless replaced.
  void SetRandomSource(RandomSource random) { random_ = std::move(random); }
  // Lookups that have not handed over their last page yet.
  int runningLookups() const { return static_cast<int>(workers_.size()); }

  QLineEdit* searchEdit() const { return searchEdit_; }
  QPushButton* fetchButton() const { return fetchButton_; }
  LoadingSpinner* loadingPicture() const { return loading_; }
  QPlainTextEdit* resultEdit() const { return resultEdit_; }
  QListWidget* resultList() const { return resultList_; }
  QLineEdit* countEdit() const { return countEdit_; }
  QLineEdit* pickEdit() const { return pickEdit_; }
  QPushButton* pickButton() const { return pickButton_; }
  QPlainTextEdit* outputEdit() const { return outputEdit_; }

 signals:
  // Emitted on a lookup's worker thread, delivered queued on the window's thread:
  // the keywords of result page `page` of lookup `lookup`; `last` when none follows.
  void pageFetched(int lookup, int page, const QStringList& keywords, bool last);

 private:
  QWidget* BuildBody();
  void ShowPage(int lookup, int page, const QStringList& keywords, bool last);

  std::string searchAddress_;
  RandomSource random_;

  QLineEdit* searchEdit_ = nullptr;
  QPushButton* fetchButton_ = nullptr;
  LoadingSpinner* loading_ = nullptr;
  QPlainTextEdit* resultEdit_ = nullptr;
  QListWidget* resultList_ = nullptr;
  QLineEdit* countEdit_ = nullptr;
  QLineEdit* pickEdit_ = nullptr;
  QPushButton* pickButton_ = nullptr;
  QPlainTextEdit* outputEdit_ = nullptr;

  // Worker threads by lookup number, joined once they have handed over their last page.
  std::map<int, std::thread> workers_;
  int nextLookup_ = 1;
  // Lookups whose first page has not arrived; the loading picture shows while there are any.
  int awaitingFirstPage_ = 0;
  // Set when the window goes; the workers' transfers see it and end.
  std::atomic<bool> closing_{false};
};

}  // namespace harvanta
