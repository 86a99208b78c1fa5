#pragma once
// Pieces that several windows build or handle alike: placing a window on its
// screen, tool buttons, dragging grid rows and showing a form's action records.
#include <QCloseEvent>
#include <functional>

class QAction;
class QEvent;
class QMenu;
class QString;
class QTableView;
class QToolButton;
class QWidget;

namespace ui {
struct Action;
struct ControlText;
}  // namespace ui

namespace ui::qt {

// Moves the window to the middle of the screen's free area.
void CenterOnScreen(QWidget* window);

// A flat tool button showing a glyph, at least size by size, its design
// caption as the tooltip until the form's texts replace it.
QToolButton* ToolButton(QWidget* parent, const char* name, const QString& glyph, bool checkable, const char* design,
                        int size);

// Drags a row of a grid by one of its fixed cells onto another row. The
// window passes the grid viewport's mouse presses, moves and releases; a row
// dropped on another one is reported as moved(from, to) in view rows.
class GridRowDrag {
public:
  bool mouse(QTableView* grid, QEvent* e, int fixedCols, const std::function<void(int from, int to)>& moved);

private:
  int from_ = -1;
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

// Shows an action record and its texts on a menu item, and on a menu.
void ShowAction(QAction* item, const ControlText* text, const Action* state);
void ShowMenu(QMenu* menu, const ControlText* text, const Action* state);

}  // namespace ui::qt
