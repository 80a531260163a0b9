#include "app/keyword_tool_window.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>
#include <vector>

#include "app/engine_text.h"
#include "app/keyword_lookup.h"
#include "http/cookie_store.h"
#include "http/page_fetcher.h"
#include "ui/loading_spinner.h"
#include "ui/skinned_window.h"

namespace harvanta {

namespace {

// One lookup, on its worker thread. Everything it uses is its own (the
// fetcher, its cookie store, copies of the address and the word) except the
// closing flag, which it only reads. Results leave through the window's
// queued signal only; the window outlives the thread (it joins it).
void RunLookupWorker(KeywordToolWindow* window, int lookup, std::string searchAddress,
                     std::string word, const std::atomic<bool>* closing) {
  int handedPages = 0;
  bool handedLast = false;
  auto handOver = [&](int page, const QStringList& keywords, bool last) {
    emit window->pageFetched(lookup, page, keywords, last);
    handedPages = page;
    handedLast = last;
  };
  try {
    CookieStore cookies;
    PageFetcher fetcher(cookies);
    fetcher.SetStopCheck([closing] { return closing->load(); });
    RunKeywordLookup(
        searchAddress, word,
        [&fetcher](const std::string& address) { return fetcher.RequestText(address); },
        [&](int page, std::vector<std::string> keywords, bool last) {
          QStringList texts;
          texts.reserve(static_cast<qsizetype>(keywords.size()));
          for (const std::string& keyword : keywords) texts << FromEngineText(keyword);
          handOver(page, texts, last);
        });
  } catch (const std::exception&) {
    // No transfer could be set up (or memory ran out): the lookup ends with
    // what it has handed over, so that the window's accounts still close.
    if (!handedLast) handOver(handedPages + 1, {}, true);
  }
}

QLabel* Label(const QString& text, QWidget* parent) {
  return new QLabel(text, parent);
}

QLabel* Caption(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setProperty("muted", true);
  return label;
}

QLineEdit* CountBox(const QString& designName, QWidget* parent) {
  auto* box = new QLineEdit(parent);
  box->setAccessibleName(designName);
  box->setFixedWidth(64);
  box->setAlignment(Qt::AlignCenter);
  return box;
}

}  // namespace

KeywordToolWindow::KeywordToolWindow(std::string searchAddress, QWidget* parent)
    : QDialog(parent), searchAddress_(std::move(searchAddress)), random_(SystemRandomSource()) {
  setObjectName("keywordToolWindow");
  setWindowTitle(QStringLiteral("关键字工具"));
  setModal(true);
  ApplySkin(this, BuildBody(), CaptionButton::Close);
  resize(660, 560);
  setMinimumSize(560, 480);

  // Queued: the signal comes from the worker threads, the boxes live here.
  connect(this, &KeywordToolWindow::pageFetched, this, &KeywordToolWindow::ShowPage,
          Qt::QueuedConnection);
  connect(fetchButton_, &QPushButton::clicked, this, &KeywordToolWindow::FetchClicked);
  connect(searchEdit_, &QLineEdit::returnPressed, this, &KeywordToolWindow::FetchClicked);
  connect(pickButton_, &QPushButton::clicked, this, &KeywordToolWindow::PickClicked);
}

KeywordToolWindow::~KeywordToolWindow() {
  closing_ = true;
  // The transfers poll the flag while they wait, so the threads end promptly;
  // what they still hand over is dropped with the window's pending events.
  for (auto& [lookup, worker] : workers_) {
    if (worker.joinable()) worker.join();
  }
}

QWidget* KeywordToolWindow::BuildBody() {
  auto* body = new QWidget;
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(16, 14, 16, 16);
  layout->setSpacing(12);

  // The search word.
  auto* search = new QFrame(body);
  search->setProperty("card", true);
  auto* searchLayout = new QHBoxLayout(search);
  searchLayout->setContentsMargins(14, 10, 14, 10);
  searchLayout->setSpacing(10);
  searchLayout->addWidget(Label(QStringLiteral("请输入需要查询的关键字："), search));
  searchEdit_ = new QLineEdit(search);
  searchEdit_->setObjectName("searchEdit");
  searchEdit_->setAccessibleName(QStringLiteral("编辑框1"));
  searchLayout->addWidget(searchEdit_, 1);
  fetchButton_ = new QPushButton(QStringLiteral("获取"), search);
  fetchButton_->setObjectName("fetchButton");
  fetchButton_->setProperty("primary", true);
  fetchButton_->setAutoDefault(false);
  searchLayout->addWidget(fetchButton_);
  loading_ = new LoadingSpinner(20, search);
  loading_->setObjectName("loadingPicture");
  // Keeps its place in the row while hidden, so the row does not jump.
  QSizePolicy keepPlace = loading_->sizePolicy();
  keepPlace.setRetainSizeWhenHidden(true);
  loading_->setSizePolicy(keepPlace);
  loading_->hide();
  searchLayout->addWidget(loading_);
  layout->addWidget(search);

  // The keywords found: as lines of text and as a list.
  auto* results = new QHBoxLayout;
  results->setSpacing(12);
  auto* textColumn = new QVBoxLayout;
  textColumn->setSpacing(6);
  textColumn->addWidget(Caption(QStringLiteral("查询结果"), body));
  resultEdit_ = new QPlainTextEdit(body);
  resultEdit_->setObjectName("resultEdit");
  resultEdit_->setAccessibleName(QStringLiteral("编辑框2"));
  // One keyword per line, never wrapped: the line count is the keyword count plus one.
  resultEdit_->setLineWrapMode(QPlainTextEdit::NoWrap);
  textColumn->addWidget(resultEdit_, 1);
  results->addLayout(textColumn, 3);
  auto* listColumn = new QVBoxLayout;
  listColumn->setSpacing(6);
  listColumn->addWidget(Caption(QStringLiteral("关键字列表"), body));
  resultList_ = new QListWidget(body);
  resultList_->setObjectName("resultList");
  resultList_->setAccessibleName(QStringLiteral("列表框1"));
  resultList_->setUniformItemSizes(true);
  listColumn->addWidget(resultList_, 1);
  results->addLayout(listColumn, 2);
  layout->addLayout(results, 1);

  // The count, and the draw.
  auto* counts = new QHBoxLayout;
  counts->setSpacing(6);
  counts->addWidget(Label(QStringLiteral("总共："), body));
  countEdit_ = CountBox(QStringLiteral("编辑框5"), body);
  countEdit_->setObjectName("countEdit");
  counts->addWidget(countEdit_);
  counts->addWidget(Label(QStringLiteral("条记录"), body));
  counts->addStretch(1);
  counts->addWidget(Label(QStringLiteral("随机抽取"), body));
  pickEdit_ = CountBox(QStringLiteral("编辑框4"), body);
  pickEdit_->setObjectName("pickEdit");
  counts->addWidget(pickEdit_);
  counts->addWidget(Label(QStringLiteral("个关键字"), body));
  counts->addSpacing(6);
  pickButton_ = new QPushButton(QStringLiteral("获取关键字"), body);
  pickButton_->setObjectName("pickButton");
  pickButton_->setAutoDefault(false);
  counts->addWidget(pickButton_);
  layout->addLayout(counts);

  outputEdit_ = new QPlainTextEdit(body);
  outputEdit_->setObjectName("outputEdit");
  outputEdit_->setAccessibleName(QStringLiteral("编辑框3"));
  outputEdit_->setFixedHeight(96);
  layout->addWidget(outputEdit_);
  return body;
}

void KeywordToolWindow::FetchClicked() {
  loading_->show();
  resultList_->clear();
  resultEdit_->clear();

  const int lookup = nextLookup_++;
  ++awaitingFirstPage_;
  workers_.emplace(lookup, std::thread(RunLookupWorker, this, lookup, searchAddress_,
                                       ToEngineText(searchEdit_->text()), &closing_));
}

void KeywordToolWindow::ShowPage(int lookup, int page, const QStringList& keywords, bool last) {
  QTextCursor end(resultEdit_->document());
  end.movePosition(QTextCursor::End);
  for (const QString& keyword : keywords) {
    end.insertText(keyword + QStringLiteral(" \r\n"));
    resultList_->addItem(keyword);
  }
  if (page == 1 && --awaitingFirstPage_ == 0) loading_->hide();
  countEdit_->setText(QString::number(resultEdit_->blockCount()));

  if (!last) return;
  auto worker = workers_.find(lookup);
  if (worker == workers_.end()) return;
  // The worker's last act was this hand-over: it is ending, the join is short.
  if (worker->second.joinable()) worker->second.join();
  workers_.erase(worker);
}

void KeywordToolWindow::PickClicked() {
  outputEdit_->clear();
  const int picks = ReadCount(pickEdit_->text().toStdString());
  const int count = ReadCount(countEdit_->text().toStdString());
  const std::string drawn =
      DrawKeywords(resultEdit_->toPlainText().toStdString(), picks, count, random_);
  outputEdit_->setPlainText(QString::fromStdString(drawn));
}

}  // namespace harvanta
