// The pieces windows share: the close question and dragging grid rows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QTableView>
#include <utility>
#include <vector>

#include "ui/qt/window_parts.h"

namespace window_parts_window_test {

// Counts each close query and answers with allow.
struct AskingForm {
  bool allow = true;
  int asked = 0;
  void FormCloseQuery(bool& canClose) {
    ++asked;
    canClose = allow;
  }
};

// Counts refreshes, so the test can check that the window is refreshed once whether or not it
// closes.
struct CountingWindow {
  int refreshes = 0;
  void refresh() { ++refreshes; }
};

TEST(WindowParts, TheFormsCloseQueryDecidesAndTheStateIsShownEitherWay) {
  for (const bool allow : {true, false}) {
    AskingForm form{allow};
    CountingWindow window;
    QCloseEvent e;
    // The event starts accepted, so the false case shows that CloseAllowed turns the refusal into
    // an ignored event.
    e.accept();
    EXPECT_EQ(ui::qt::CloseAllowed(window, form, &e), allow);
    EXPECT_EQ(e.isAccepted(), allow);
    EXPECT_EQ(form.asked, 1);
    EXPECT_EQ(window.refreshes, 1);
  }
}

struct Grid {
  // Five rows, three columns.
  QStandardItemModel model{5, 3};
  QTableView view;
  ui::qt::GridRowDrag drag;
  std::vector<std::pair<int, int>> moved;

  Grid() {
    view.setModel(&model);
    view.resize(300, 200);
    // Shown and laid out so that visualRect gives real cell positions to aim the mouse events at.
    view.show();
    QApplication::processEvents();
  }
  bool mouse(QEvent::Type type, int col, int row) {
    const QPointF at = view.visualRect(model.index(row, col)).center();
    // Moves carry no changing button; a release reports no buttons held afterwards.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, at, view.viewport()->mapToGlobal(at), button,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    // Returns whether the drag took the event; each finished drop is recorded as a from, to pair.
    return drag.mouse(&view, &e, 1, [this](int from, int to) { moved.emplace_back(from, to); });
  }
};

TEST(WindowParts, ARowDraggedByItsFixedCellOntoAnotherIsReportedMoved) {
  Grid g;
  // The press is in column 0, while the move and release land on other columns of row 1, so only
  // the row decides the target.
  EXPECT_TRUE(g.mouse(QEvent::MouseButtonPress, 0, 3));
  EXPECT_TRUE(g.mouse(QEvent::MouseMove, 1, 1));
  EXPECT_TRUE(g.mouse(QEvent::MouseButtonRelease, 2, 1));
  EXPECT_EQ(g.moved, (std::vector<std::pair<int, int>>{{3, 1}}));
  // Dropped on itself: nothing moves, the drag still ends.
  EXPECT_TRUE(g.mouse(QEvent::MouseButtonPress, 0, 2));
  EXPECT_TRUE(g.mouse(QEvent::MouseButtonRelease, 0, 2));
  EXPECT_EQ(g.moved.size(), 1u);
  // A press on a data cell is left to the grid, and so are moves and releases after it.
  EXPECT_FALSE(g.mouse(QEvent::MouseButtonPress, 1, 2));
  EXPECT_FALSE(g.mouse(QEvent::MouseMove, 1, 4));
  EXPECT_FALSE(g.mouse(QEvent::MouseButtonRelease, 1, 4));
  EXPECT_EQ(g.moved.size(), 1u);
}

}  // namespace window_parts_window_test
