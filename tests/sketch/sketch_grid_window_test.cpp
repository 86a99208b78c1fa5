// The command list and the parameter grid in the sketch window: choosing a
// command, typing values through the key filter, and a picture.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QClipboard>
#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTableView>
#include <cmath>
#include <cstdlib>
#include <string>

#include "sketch/sketch_window.h"
#include "sketch_forms.h"

namespace sketch_grid_window_test {

using namespace sketchtest;

struct GridWindow : SketchForms {
  TFormaSketchWindow window{sketch};
  GridWindow() {
    window.resize(1000, 700);
    window.show();
    QApplication::setActiveWindow(&window);
  }
  ~GridWindow() { window.hide(); }
  QComboBox* List() { return window.findChild<QComboBox*>("ComboBoxIndex"); }
  QTableView* Grid() { return window.findChild<QTableView*>("StringGrid"); }
  void Choose(int item) {
    List()->setCurrentIndex(item);
    emit List()->activated(item);
  }
  // Types each character where the focus is, as the keyboard would: Qt's
  // key code where it has one for the character.
  void Type(const QString& text) {
    for (QChar c : text) {
      int key = 0;
      if (c.isDigit()) key = Qt::Key_0 + c.digitValue();
      else if (c.toUpper() >= 'A' && c.toUpper() <= 'Z') key = Qt::Key_A + (c.toUpper().unicode() - 'A');
      else if (c == ' ') key = Qt::Key_Space;
      else if (c == '\b') key = Qt::Key_Backspace;
      else if (c.unicode() < 0x80) key = c.unicode();
      QWidget* to = QApplication::focusWidget();
      ASSERT_NE(to, nullptr);
      QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
      QApplication::sendEvent(to, &press);
      QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
      QApplication::sendEvent(QApplication::focusWidget(), &release);
    }
  }
  std::string Header(int column) {
    return Grid()->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().toStdString();
  }
};

TEST(SketchGridWindow, ChoosingACommandShowsItsParametersAndTypingFillsThem) {
  GridWindow w;
  TFormaSketch& s = w.sketch;
  w.Choose(1);
  EXPECT_EQ(s.CommandCode, 102);
  EXPECT_EQ(w.Header(0), "X1");
  EXPECT_EQ(w.Header(5), "L");
  EXPECT_EQ(w.Header(6), "");
  // The focus went to the focus field: keys reach the shortcuts.
  EXPECT_EQ(QApplication::focusWidget(), w.window.findChild<QLineEdit*>("EditFocus"));

  w.Grid()->setFocus();
  EXPECT_EQ(w.Grid()->currentIndex().column(), 0);
  // A blank, "/" and a letter without a column are dropped; "x" moves on to
  // X2, "l" to L.
  w.Type("12 /q");
  EXPECT_EQ(s.StringGrid.Cells[0][1], "12");
  w.Type("x-3,5");
  EXPECT_EQ(s.StringGrid.Col, 2);
  EXPECT_EQ(w.Grid()->currentIndex().column(), 2);
  EXPECT_EQ(s.StringGrid.Cells[0][1], "12");
  EXPECT_EQ(s.StringGrid.Cells[2][1], "-3,5");
  EXPECT_DOUBLE_EQ(s.GetParameterValue("X2"), -3.5);
  w.Type("L4\b7");
  EXPECT_EQ(s.StringGrid.Col, 5);
  EXPECT_EQ(s.StringGrid.Cells[5][1], "7");
  // "x" after the last X column goes back to column 0.
  w.Type("x");
  EXPECT_EQ(s.StringGrid.Col, 0);
  EXPECT_EQ(w.Grid()->currentIndex().column(), 0);

  // Characters typed into the command list change nothing.
  w.List()->setFocus();
  w.Type("3");
  EXPECT_EQ(s.ComboBoxIndex.ItemIndex, 1);
  EXPECT_EQ(s.CommandCode, 102);
}

// Pasted text is not typed: it reaches the cell whole and is read by the
// cell rules.
TEST(SketchGridWindow, APastedCellIsReadByTheCellRules) {
  GridWindow w;
  TFormaSketch& s = w.sketch;
  w.Add(0, 1, {0, 0, 10, 0, 0});
  w.Choose(18);
  w.Grid()->setFocus();
  QApplication::clipboard()->setText("1 10");
  QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
  QApplication::sendEvent(w.Grid(), &f2);
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr);
  QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QString(QChar(0x16)));
  QApplication::sendEvent(editor, &paste);
  EXPECT_EQ(s.StringGrid.Cells[0][1], "1 10");
  EXPECT_NEAR(s.GetParameterValue("A"), std::atan(0.05), 1e-15);
}

TEST(SketchGridWindow, TheAxisFlagsFollowTheCommand) {
  GridWindow w;
  TFormaSketch& s = w.sketch;
  w.Add(0, 1, {0, 0, 10, 0, 0});
  w.Choose(15);
  auto* x = w.window.findChild<QAction*>("PParall_X");
  auto* y = w.window.findChild<QAction*>("PParall_Y");
  auto* copy = w.window.findChild<QAction*>("PCopy");
  EXPECT_TRUE(x->isEnabled() && y->isEnabled() && copy->isEnabled());
  x->trigger();
  y->trigger();
  EXPECT_FALSE(s.PParall_X.Checked);
  EXPECT_TRUE(s.PParall_Y.Checked);
  EXPECT_FALSE(x->isChecked());
  w.Choose(17);
  EXPECT_FALSE(x->isEnabled() || y->isEnabled());
  EXPECT_FALSE(y->isChecked());
  EXPECT_TRUE(copy->isEnabled());
}

// The window with a command chosen, values typed and an element hovered.
TEST(SketchGridWindow, Picture) {
  const char* dir = std::getenv("ZARNO_GRAB_DIR");
  if (!dir) GTEST_SKIP() << "ZARNO_GRAB_DIR names no folder";
  GridWindow w;
  w.Add(0, 1, {-80, -30, 80, -30, 0});
  w.Add(0, 2, {0, 0, 40, 0, 3.14159});
  w.Add(1, 1, {-60, 20, -20, 40, 0});
  w.sketch.SpeedButtonCursor.Checked = true;
  // The window settles (its resize fits the view) before the mouse moves.
  QApplication::processEvents();
  w.sketch.ActionReferensExecute();
  w.Choose(4);
  w.Grid()->setFocus();
  w.Type("10y-5r25a30");
  double sx, sy;
  w.sketch.SketchWorldToScreen(-40, 30, sx, sy);
  for (QPoint at : {QPoint(300, 400), QPoint(int(sx) + 2, int(sy) + 3)}) {
    QMouseEvent move(QEvent::MouseMove, QPointF(at), w.window.canvas()->mapToGlobal(QPointF(at)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w.window.canvas(), &move);
  }
  w.sketch.Repaint();
  QApplication::processEvents();
  w.window.grab().save(QString(dir) + "/sketch_grid.png");
  EXPECT_EQ(w.sketch.SnapElementIndex, 3);
}

}  // namespace sketch_grid_window_test
