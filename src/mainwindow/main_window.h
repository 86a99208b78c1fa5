#pragma once
#include <QImage>
#include <QMainWindow>
#include <array>
#include <memory>

#include "ui/qt/form_window.h"

class TForma;
class QMenu;
class QWidget;
class QLabel;
class SimulationPicture;

class TFormaWindow : public ui::qt::FormWindow<QMainWindow> {
public:
  explicit TFormaWindow(TForma& form, QWidget* parent = nullptr);
  ~TFormaWindow() override;

  // The main window appears maximised, never smaller than 800 x 600.
  void show() override;
  void refresh() override;

  // The view picture and the picture of the milling simulation, as large as
  // the client area.
  QImage DrawBitmap;
  QImage SimulationBitmap;
  // The milling simulation paints into both; while the view is frozen the
  // screen shows the picture it copied last.
  std::unique_ptr<SimulationPicture> SimulationPainter;
  bool ShowsSimulationBitmap = false;

protected:
  void closeEvent(QCloseEvent* e) override;
  void showEvent(QShowEvent* e) override;
  bool event(QEvent* e) override;

private:
  class View;
  friend class View;

  // The view was resized: the form lays out and the pictures follow.
  void viewResized();
  void placePanels();
  void refreshStatusBar();
  // The form's state on the controls, the view's pointer and a requested
  // focus; refresh() also repaints the view.
  void showFormState();
  // After a paint: the states the paint changed go onto the controls once
  // the paint is over.
  void showPaintedStates();
  bool paintedStatesQueued_ = false;
  // The menus and bars that hold controls of several concerns.
  void buildMenus(QMenu* popup);
  void layOutBars();
  void buildStatusBar();

  TForma& Form;
  View* ViewArea = nullptr;
  QWidget* ToolBar = nullptr;
  QWidget* LeftPanel = nullptr;
  QWidget* RightPanel = nullptr;
  QWidget* Status = nullptr;
  std::array<QLabel*, 8> StatusPanels{};
};
