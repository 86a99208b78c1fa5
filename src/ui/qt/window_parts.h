#pragma once
// Pieces that several windows build or handle alike: placing a window on its
// screen, dragging grid rows and showing a form's action records.
#include <functional>

class QAction;
class QEvent;
class QMenu;
class QTableView;
class QWidget;

namespace ui {
struct Action;
struct ControlText;
}  // namespace ui

namespace ui::qt {

// Moves the window to the middle of the screen's free area.
void CenterOnScreen(QWidget* window);

// Drags a row of a grid by one of its fixed cells onto another row. The
// window passes the grid viewport's mouse presses, moves and releases; a row
// dropped on another one is reported as moved(from, to) in view rows.
class GridRowDrag {
public:
  bool mouse(QTableView* grid, QEvent* e, int fixedCols, const std::function<void(int from, int to)>& moved);

private:
  int from_ = -1;
};

// Shows an action record and its texts on a menu item, and on a menu.
void ShowAction(QAction* item, const ControlText* text, const Action* state);
void ShowMenu(QMenu* menu, const ControlText* text, const Action* state);

}  // namespace ui::qt
