/*
 * A QMainWindow built on the shared FormWindow base that shows a TFormaDxf form. The form is bound
 * by reference at construction. Private build methods set up menus, a tool bar, overlays and a
 * status bar around a drawing area, and refresh brings what is shown up to date. An event filter
 * and the close event let the window react to watched children and to being closed.
 */
#pragma once
#include <QImage>
#include <QMainWindow>
#include <array>
#include <vector>

#include "dxf/color_box_window.h"
#include "dxf/dxf_paint.h"
#include "ui/qt/form_window.h"

class QAbstractButton;
class QComboBox;
class QFrame;
class QLabel;
class QScrollBar;
class QListWidget;
class QLineEdit;
class QMenu;
class QProgressBar;
class TFormaDxf;

class TFormaDxfWindow : public ui::qt::FormWindow<QMainWindow> {
public:
  explicit TFormaDxfWindow(TFormaDxf& form, QWidget* parent = nullptr);

  void refresh() override;

  // The area the drawing is shown in; its picture is the form's bitmap.
  class DrawArea;

private:
  void buildMenus();
  void buildToolBar();
  void buildOverlays();
  void buildStatusBar();
  void areaResized();
  void refreshStatus();
  void showOptions();
  void applyEmbeddedFlags();
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* e) override;

  // Held by reference, so the form must outlive the window.
  TFormaDxf& Form;
  DrawArea* Area = nullptr;
  QWidget* ToolBar = nullptr;
  QMenu* PopupMenu = nullptr;
  QListWidget* OptionList = nullptr;
  QLineEdit* FocusHolder = nullptr;
  QProgressBar* Progress = nullptr;
  QWidget* Status = nullptr;
  std::array<QLabel*, 4> StatusPanels{};
  QScrollBar* HitScroll = nullptr;
  // Controls whose commands come with later work: shown, never enabled.
  std::vector<QAction*> laterActions_;
  std::vector<QAbstractButton*> laterButtons_;
  ColorBoxWidgets ColorPanel;
  bool fullScreen_ = false;
  bool embedded_ = false;
};
