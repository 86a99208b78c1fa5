#pragma once
// Pieces that several windows build or handle alike: placing a window on its
// screen, the forms' typeface, actions and tool buttons, dragging grid rows,
// a drawing area kept from paint to paint and showing a form's texts and
// action records.
#include <QCloseEvent>
#include <QFont>
#include <QImage>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <set>
#include <span>
#include <vector>
#include <string>

#include "ui/form.h"

class QAbstractButton;
class QAction;
class QBoxLayout;
class QEvent;
class QKeySequence;
class QLabel;
class QMainWindow;
class QMenu;
class QObject;
class QString;
class QTableView;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace ui {
struct Action;
}  // namespace ui

namespace ui::qt {

class Binder;
enum class Check;

// The central widget of a main window under name: a column without margins
// or spacing that the window fills from the top.
QVBoxLayout* CentralColumn(QMainWindow& window, const char* name);
// A status bar 20 pixels high, named StatusBar, of framed panels named
// StatusBarPanel0, StatusBarPanel1, ... filled into panels.
QWidget* StatusPanelRow(QWidget* parent, std::span<QLabel*> panels);

// Moves the window to the middle of the screen's free area.
void CenterOnScreen(QWidget* window);

// The window that a dialog opened now belongs to: the window whose handler
// asks, unless a modal run of another window holds the input (then that
// one), else the active window. Null when no window is shown.
QWidget* DialogOwner();
// Makes a dialog that is about to be shown modally a transient of owner, so
// that it opens in front of it, and keeps it above the windows that stay on
// top while any is shown.
void KeepInFront(QWidget& dialog, QWidget* owner);
// After the modal run of a window that KeepInFront placed: a window of its
// own again, with its own flags once it is hidden.
void LeaveFront(QWidget& window);
// A window that is about to be shown while a modal run of another window
// holds the input: it becomes that window's transient, in front of it and
// taking input beside it. Without such a run it is a window of its own.
void PlaceBesideModalRun(QWidget& window);

// The one place where a window's flags change. The flags become the window's
// own (whether it stays on top among them); a window that is shown, or in the
// middle of being shown, keeps the flags it has until it is next shown:
// changing them takes a window off the screen, and a modal run would take
// that for its end.
void SetWindowFlags(QWidget& window, Qt::WindowFlags flags);
// The window's own flags, as the last SetWindowFlags or its constructor set
// them.
Qt::WindowFlags OwnWindowFlags(const QWidget& window);
// Right before a window is shown: it takes its own flags when it was flagged
// otherwise while it was shown.
void TakeOwnFlags(QWidget& window);

// The typeface of the forms, Tahoma, at the given size in pixels.
QFont Tahoma(int pixelSize);

// A named action of the window; a shortcut, when there is one, works
// wherever the focus is in the window.
QAction* WindowAction(QWidget* window, const char* name, const QKeySequence& shortcut);

// A flat tool button showing a glyph, at least size by size, its design
// caption as the tooltip until the form's texts replace it.
QToolButton* ToolButton(QWidget* parent, const char* name, const QString& glyph, bool checkable, const char* design,
                        int size);

// One tool button of a window's tool bar: its name, its record, the glyph it
// shows, how it keeps Checked and its design hint.
struct ToolButtonItem {
  const char* name;
  Action* state;
  const char* glyph;
  Check check;
  const char* design;
};
// The buttons of a tool bar's items, bound through the binder, in the items'
// order, each at least size by size.
std::vector<QToolButton*> ToolButtons(Binder& b, QWidget* parent, std::span<const ToolButtonItem> items, int size);
// The same buttons, added to line one after another.
void AddToolButtons(Binder& b, QWidget* parent, QBoxLayout* line, std::span<const ToolButtonItem> items, int size);

// Drags a row of a grid by one of its fixed cells onto another row. The
// window passes the grid viewport's mouse presses, moves and releases; a row
// dropped on another one is reported as moved(from, to) in view rows.
class GridRowDrag {
public:
  bool mouse(QTableView* grid, QEvent* e, int fixedCols, const std::function<void(int from, int to)>& moved);

private:
  int from_ = -1;
};

// A drawing area, named Canvas, whose picture is kept from paint to paint.
// At every paint Prepare runs first and gives the picture's size; the
// picture, black when it is new, is drawn by Paint while the area is enabled
// and copied to the screen; AfterPaint then shows what the paint changed
// beside it (the status bar). An empty size paints nothing.
class PictureArea : public QWidget {
public:
  PictureArea(QWidget* parent, std::function<QSize()> prepare, std::function<void(QImage&)> paint);

  std::function<void()> AfterPaint;

protected:
  void paintEvent(QPaintEvent*) override;

private:
  std::function<QSize()> prepare_;
  std::function<void(QImage&)> paint_;
  QImage picture_;
};

// Asks the form whether its window may close (FormCloseQuery) and shows the
// form's state; a refusal ignores the close event. True when it may close.
template <class Window, class FormT>
bool CloseAllowed(Window& window, FormT& form, QCloseEvent* e) {
  bool canClose = true;
  form.FormCloseQuery(canClose);
  window.refresh();
  if (!canClose) e->ignore();
  return canClose;
}

// The texts the form holds for the named control, or null.
const ControlText* FindText(const TextTable& texts, const std::string& name);

// Shows an action record and its texts on a menu item, on a button (the hint
// as its tooltip), and on a menu.
void ShowAction(QAction* item, const ControlText* text, const Action* state);
void ShowButton(QAbstractButton* button, const ControlText* text, const Action* state);
void ShowMenu(QMenu* menu, const ControlText* text, const Action* state);

// The controls of a window whose commands come with later work: every named
// action (but sub-menus) and button without a handler, and the widgets
// named. They are shown but never enabled, whatever their records say.
class LaterControls {
public:
  void collect(QWidget& window, const std::set<std::string>& handled, std::initializer_list<const char*> widgets);
  // After every refresh of the window.
  void disable() const;

private:
  std::vector<QObject*> actions_, buttons_, widgets_;
};

}  // namespace ui::qt
