#pragma once
// The new-task wizard "新建任务": six pages (选择夹1) switched by the wizard's
// own buttons. Page 0 chooses the kind of download; pages 1, 3 and 5 create a
// static-page, template or dynamic task; pages 2 and 4 carry settings that
// nothing reads. Finishing accepts the dialog with the new task; any other
// way of closing it creates nothing.

#include <QDialog>
#include <QString>
#include <optional>

#include "app/product_links.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTimer;

namespace harvanta {

class Dialogs;
class ReachabilityProbe;
class StepIndicator;

// What a finished wizard creates: the row title, the task name and the start address, as typed.
struct NewTask {
  QString rowTitle;
  QString taskName;
  QString startUrl;
};

struct WizardTimings {
  int reachabilityTimeoutMs = 8000;
  // How long "获取正常！" stays before the wizard closes.
  int successPauseMs = 2000;
};

class NewTaskWizard : public QDialog {
  Q_OBJECT

 public:
  enum Page {
    kKindPage = 0,
    kStaticPage = 1,
    kFileTypesPage = 2,
    kTemplatePage = 3,
    kDatabasePage = 4,
    kDynamicPage = 5,
  };

  NewTaskWizard(Dialogs& dialogs, const ProductLinks& links,
                std::function<void(const QUrl&)> openUrl, WizardTimings timings = {},
                QWidget* parent = nullptr);
  ~NewTaskWizard() override;

  // The task a successful finish created.
  const std::optional<NewTask>& createdTask() const { return created_; }
  int currentPage() const;

  // Handlers of the wizard's controls.
  void WizardNext();
  void WizardBack();
  void DatabaseChoiceClicked();
  void SqlOptionClicked();
  void FinishStaticTask();
  void FinishDynamicTask();
  void FinishTemplateTask();

  // Controls, by their design names.
  QRadioButton* option(int number) const;  // 单选框1 .. 单选框5
  QLineEdit* staticNameEdit() const { return edit11_; }
  QLineEdit* staticAddressEdit() const { return edit1_; }
  QLineEdit* homePageEdit() const { return edit2_; }
  QComboBox* cmsList() const { return combo1_; }
  QLabel* templateResultLabel() const { return label10_; }
  QLineEdit* dynamicNameEdit() const { return edit8_; }
  QLineEdit* dynamicAddressEdit() const { return edit10_; }
  QCheckBox* sqlOption() const { return sqlOption_; }
  // The page's buttons: "下一步", "完成", "保存" (the forward one) and "上一步".
  QPushButton* forwardButton(int page) const;
  QPushButton* backButton(int page) const;

 public slots:
  void reject() override;

 private:
  QWidget* BuildKindPage();
  QWidget* BuildStaticPage();
  QWidget* BuildFileTypesPage();
  QWidget* BuildTemplatePage();
  QWidget* BuildDatabasePage();
  QWidget* BuildDynamicPage();
  QWidget* PageFrame(const QString& heading, QWidget* content, int page,
                     const QString& forwardCaption, const QString& tutorial,
                     const QString& tutorialPage);
  void GoTo(int page);
  void FinishNamedTask(QLineEdit* name, QLineEdit* address, const char* rowTitle);
  void TemplateProbeFinished(int result);
  void ShowTemplateResult(const QString& text, const QColor& color);
  void Complete(NewTask task);

  Dialogs& dialogs_;
  const ProductLinks& links_;
  std::function<void(const QUrl&)> openUrl_;
  WizardTimings timings_;

  StepIndicator* steps_;
  QStackedWidget* pages_;
  QButtonGroup* kinds_;
  QRadioButton* options_[5] = {};
  QLineEdit* edit11_ = nullptr;
  QLineEdit* edit1_ = nullptr;
  QLineEdit* edit2_ = nullptr;
  QComboBox* combo1_ = nullptr;
  QLabel* label10_ = nullptr;
  QLineEdit* edit8_ = nullptr;
  QLineEdit* edit10_ = nullptr;
  QCheckBox* sqlOption_ = nullptr;
  QPushButton* forward_[6] = {};
  QPushButton* back_[6] = {};

  ReachabilityProbe* probe_;
  QTimer* successPause_;
  QString probedAddress_;
  std::optional<NewTask> created_;
};

}  // namespace harvanta
