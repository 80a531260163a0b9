#pragma once
// The caption bar of every skinned window: the program's logo, the window's
// title and the buttons 帮助, 主菜单, 最小化, 最大化 and 关闭, drawn by us.
// Dragging it moves the window; a double click maximises or restores it.

#include <QFlags>
#include <QPoint>
#include <QWidget>

class QToolButton;

namespace harvanta {

enum class CaptionButton {
  Help = 0x01,
  Menu = 0x02,
  Minimise = 0x04,
  Maximise = 0x08,
  Close = 0x10,
};
Q_DECLARE_FLAGS(CaptionButtons, CaptionButton)
Q_DECLARE_OPERATORS_FOR_FLAGS(CaptionButtons)

class CaptionBar : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kHeight = 38;

  // `window` is the top-level window the bar moves, minimises, maximises and closes.
  CaptionBar(QWidget* window, CaptionButtons buttons, QWidget* parent = nullptr);

  // The button, or null when the bar has none of that kind.
  QToolButton* button(CaptionButton which) const;

 signals:
  void helpRequested();
  // The menu button was pressed; `below` is the global point under its lower left corner.
  void menuRequested(QPoint below);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QToolButton* AddButton(CaptionButton which, const QString& name, const QString& objectName);
  void ToggleMaximised();
  void ShowWindowState();

  QWidget* window_;
  CaptionButtons buttons_;
  QToolButton* help_ = nullptr;
  QToolButton* menu_ = nullptr;
  QToolButton* minimise_ = nullptr;
  QToolButton* maximise_ = nullptr;
  QToolButton* close_ = nullptr;
  // Moving by hand where the window system cannot move the window itself.
  bool dragging_ = false;
  QPoint dragOffset_;
};

}  // namespace harvanta
