#pragma once
// The parts of the main window's widget. The frame (main_window.cpp) builds
// the view, the bars and the menus that hold controls of several concerns;
// each concern's window file builds its own controls, its own menus and its
// floating boxes, and the frame then says where the bars' controls stand.
#include <QWidget>
#include <initializer_list>

#include "mainwindow/main_paint.h"
#include "mainwindow/main_window.h"

class QMenu;
class QMenuBar;
class QToolButton;

namespace ui {
struct Action;
namespace qt {
class Binder;
}
}  // namespace ui

// The 2D view: fills the client area; the toolbar, the side panels, the
// status bar and the floating boxes lie over it. The mouse goes to the form.
class TFormaWindow::View : public QWidget {
public:
  explicit View(TFormaWindow& owner);

  QMenu* PopupMenu = nullptr;

protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  // The bars, panels and boxes over the view are its children: the mouse
  // entering one leaves the view's free area, though the view itself is
  // told nothing.
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void leaveEvent(QEvent* e) override;

private:
  TFormaWindow& owner_;
  SceneCache scene_;
};

// Where the concerns build: the parents of their controls. A control of a
// bar is built as the bar's child and laid out by the frame; a floating box
// is built over the view and placed by its record.
struct MainWindowPlaces {
  TForma& form;
  ui::qt::Binder& b;
  QWidget* view;
  QMenuBar* menuBar;
  QMenu* popup;
  QWidget* toolBar;
  QWidget* leftPanel;
  QWidget* rightPanel;
};

// A flat tool button of the bars and boxes, 30 pixels a side at least,
// showing a glyph and its design text as the tooltip; a toggle writes its
// record's Checked.
QToolButton* MainButton(ui::qt::Binder& b, QWidget* parent, const char* name, ui::Action& state, const char* glyph,
                        bool toggle, const char* design = "");
// Named actions of the window, for menus and buttons; a shortcut works
// wherever the focus is in the window.
struct MainAction {
  const char* name;
  ui::Action& state;
  const char* shortcut = "";
  const char* design = "";
};
void BuildActions(ui::qt::Binder& b, std::initializer_list<MainAction> actions);

void BuildGearWindow(MainWindowPlaces& at);
void BuildViewWindow(MainWindowPlaces& at);
void BuildBufferWindow(MainWindowPlaces& at);
void BuildSimulationWindow(MainWindowPlaces& at);
void BuildPanelsWindow(MainWindowPlaces& at);
void BuildProjectWindow(MainWindowPlaces& at);
