#pragma once
#include <QImage>
#include <QMainWindow>
#include <array>
#include <vector>

#include "dxf/color_box_window.h"
#include "dxf/viewer_paint.h"
#include "ui/qt/form_window.h"
#include "ui/qt/window_parts.h"

class QAbstractButton;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollBar;
class TFormaViewer;

class TFormaViewerWindow : public ui::qt::FormWindow<QMainWindow> {
public:
  explicit TFormaViewerWindow(TFormaViewer& form, QWidget* parent = nullptr);

  void refresh() override;
  // The form gives points of the drawing area.
  void moveCursorTo(int x, int y) override;

  // The area the capture is drawn in; its picture is the form's bitmap.
  class DrawArea;
  // The picture as the last paint left it.
  const QImage& Picture() const;

private:
  void buildToolBar();
  void buildMenus();
  void buildPanels();
  void buildStatusBar();
  void areaResized();
  void refreshStatus();
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  static int CurrentShift();
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

  TFormaViewer& Form;
  DrawArea* Area = nullptr;
  QWidget* ToolBar = nullptr;
  QWidget* Top = nullptr;
  QWidget* Bottom = nullptr;
  QMenu* PopupMenu = nullptr;
  QLineEdit* FocusHolder = nullptr;
  QPushButton* SaveClose = nullptr;
  QPushButton* Close = nullptr;
  QScrollBar* ElementScroll = nullptr;
  ColorBoxWidgets ColorPanel;
  QWidget* Status = nullptr;
  std::array<QLabel*, 8> StatusPanels{};
};
