#pragma once
// The information page, shown at start: the announcement label 标签_公告 with
// the link "刷新公告", and the version panel "版本验证".

#include <QColor>
#include <QWidget>

class QLabel;
class QPushButton;

namespace harvanta {

class InfoPage : public QWidget {
  Q_OBJECT

 public:
  explicit InfoPage(QWidget* parent = nullptr);

  void SetAnnouncement(const QString& text);
  void SetNewestVersion(const QString& text);
  void SetVersionStatus(const QString& text, const QColor& color);

  QLabel* announcementLabel() const { return announcement_; }
  QLabel* currentVersionLabel() const { return currentVersion_; }
  QLabel* newestVersionLabel() const { return newestVersion_; }
  QLabel* versionStatusLabel() const { return versionStatus_; }
  QPushButton* refreshLink() const { return refresh_; }

 signals:
  void refreshAnnouncementRequested();

 private:
  QLabel* announcement_;
  QLabel* noAnnouncement_;
  QLabel* currentVersion_;
  QLabel* newestVersion_;
  QLabel* versionStatus_;
  QPushButton* refresh_;
};

// The colour a label's text is shown in (its palette's text colour).
QColor TextColorOf(const QLabel* label);

}  // namespace harvanta
