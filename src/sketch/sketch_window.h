#pragma once
#include <QMainWindow>
#include <array>

#include "ui/qt/form_window.h"

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QTableView;
class ParameterGridModel;
class QToolButton;
class TFormaSketch;

// The sketch editor's window: the drawing over the whole client area above
// the status bar, the tool and selection bars over its top.
class TFormaSketchWindow : public ui::qt::FormWindow<QMainWindow> {
public:
  explicit TFormaSketchWindow(TFormaSketch& form, QWidget* parent = nullptr);
  void refresh() override;

  // The drawing area, for painting and for tests.
  QWidget* canvas() const { return Canvas; }
  // The drawing area's popup and the show and hide menus, for tests.
  QMenu* popupMenu() const { return PopupMenu; }
  QMenu* showMenu() const { return MenuView; }
  QMenu* hideMenu() const { return MenuEnabled; }

protected:
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

private:
  void refreshOwn();
  void showStatus();
  void placePanels();
  // Opens a menu with its top-left corner at the button's bottom-left one.
  void openUnder(QMenu* menu, QToolButton* button);
  // The embedded window is a tool window in front of the others.
  void applyWindowFlags();
  bool dragPanel(QWidget* panel, ui::Panel& record, QEvent* e);
  // The object is the parameter grid or lies inside it (its cell editor).
  bool InGrid(const QObject* object) const;

  TFormaSketch& Form;
  QWidget* Client = nullptr;
  QWidget* Canvas = nullptr;
  QWidget* ToolBar = nullptr;
  QWidget* SelectionBar = nullptr;
  QLineEdit* Edit = nullptr;
  QLineEdit* EditFocus = nullptr;
  QMenu* PopupMenu = nullptr;
  QMenu* MenuView = nullptr;
  QMenu* MenuEnabled = nullptr;
  QToolButton* SpeedButtonView = nullptr;
  QToolButton* SpeedButtonEnabled = nullptr;
  QWidget* PanelGrid = nullptr;
  QTableView* StringGrid = nullptr;
  ParameterGridModel* GridModel = nullptr;
  QComboBox* ComboBoxIndex = nullptr;
  QComboBox* ComboBoxColor = nullptr;
  QFrame* PanelColor = nullptr;
  QGroupBox* GroupBoxColor = nullptr;
  QGroupBox* GroupBoxScan = nullptr;
  QProgressBar* ProgressBar = nullptr;
  QPoint dragFrom_;
  std::array<QLabel*, 5> StatusPanels{};
};
