#pragma once
// The new-task wizard "新建任务": six pages (选择夹1) switched by the wizard's
// own buttons. Page 0 chooses the kind of download; pages 1, 3 and 5 create a
// static-page, template or dynamic task with its options (a complete copy and
// its other hosts, a login, a cookies file); page 2 shows and saves the file
// filter of every new task; page 4 carries settings that nothing reads.
// Finishing accepts the dialog with the new task; any other way of closing it
// creates nothing.

#include <QDialog>
#include <QString>
#include <functional>
#include <optional>

#include "app/product_links.h"
#include "crawler/task_options.h"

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
struct FilterStore;

// What a finished wizard creates: the row title, the task name and the start address, as typed,
// and the options the task's page chose. The file filter and the transfer settings are not the
// wizard's: they come from the settings.
struct NewTask {
  QString rowTitle;
  QString taskName;
  QString startUrl;
  TaskOptions options;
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

  // Asks for a file name to open; an empty text when the user chose none.
  using FileChooser = std::function<QString(QWidget* parent)>;

  // `filters` shows the stored file filter on page 2 and receives what "保存" saves.
  NewTaskWizard(Dialogs& dialogs, const ProductLinks& links,
                std::function<void(const QUrl&)> openUrl, const FilterStore& filters,
                WizardTimings timings = {}, QWidget* parent = nullptr);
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
  void SaveFileTypes();
  void ChooseCookiesFile();

  // The cookies.txt file of the dynamic task; empty for none.
  const QString& cookiesFile() const { return cookiesFile_; }
  void SetCookiesFile(const QString& path);
  // Replaces the file dialog that "导入Cookies文件" opens.
  void SetCookiesFileChooser(FileChooser chooser) { chooseCookiesFile_ = std::move(chooser); }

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
  // Page 1: "生成离线浏览副本" and the other hosts of a complete copy.
  QCheckBox* completeCopyOption() const { return completeCopy_; }
  QLineEdit* requisiteHostsEdit() const { return requisiteHosts_; }
  // Page 2: its five options, from the top (1 .. 5), and 编辑框6 and 编辑框9.
  QRadioButton* fileTypeOption(int number) const;
  QLineEdit* sizeLimitEdit() const { return edit6_; }
  QLineEdit* fileTypesEdit() const { return edit9_; }
  // Page 5: "保存目标网站目录结构取回所有数据", 账号 (编辑框13), 密码 (编辑框14) and the cookies
  // file.
  QCheckBox* keepStructureOption() const { return keepStructure_; }
  QLineEdit* accountEdit() const { return edit13_; }
  QLineEdit* passwordEdit() const { return edit14_; }
  QPushButton* cookiesButton() const { return cookiesButton_; }
  QLabel* cookiesLabel() const { return cookiesLabel_; }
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
  // Shows the stored file filter on page 2.
  void ShowStoredFilter();
  // Shows the message of a missing name or address; true when both are given.
  bool NameAndAddressGiven(QLineEdit* name, QLineEdit* address);
  void TemplateProbeFinished(int result);
  void ShowTemplateResult(const QString& text, const QColor& color);
  void Complete(NewTask task);

  Dialogs& dialogs_;
  const ProductLinks& links_;
  std::function<void(const QUrl&)> openUrl_;
  const FilterStore& filters_;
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
  QCheckBox* completeCopy_ = nullptr;
  QLineEdit* requisiteHosts_ = nullptr;
  QRadioButton* fileTypeOptions_[5] = {};
  QLineEdit* edit6_ = nullptr;
  QLineEdit* edit9_ = nullptr;
  QCheckBox* keepStructure_ = nullptr;
  QLineEdit* edit13_ = nullptr;
  QLineEdit* edit14_ = nullptr;
  QPushButton* cookiesButton_ = nullptr;
  QPushButton* cookiesClear_ = nullptr;
  QLabel* cookiesLabel_ = nullptr;
  QString cookiesFile_;
  FileChooser chooseCookiesFile_;
  QPushButton* forward_[6] = {};
  QPushButton* back_[6] = {};

  ReachabilityProbe* probe_;
  QTimer* successPause_;
  QString probedAddress_;
  std::optional<NewTask> created_;
};

}  // namespace harvanta
