#include "contours/geom_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QTableView>
#include <algorithm>
#include <cstdlib>

#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/form_commands.h"
#include "core/input_form.h"
#include "support/command_log.h"
#include "support/world.h"

namespace geom_window_test {

using Lines = std::vector<std::string>;

struct TableWindow {
  World world;
  TFormaDaten& daten = world.create<TFormaDaten>();
  TFormaGeom& geom = world.create<TFormaGeom>();
  TFormaInput& input = world.create<TFormaInput>();
  CommandLog log;
  TFormaGeomWindow window{geom};

  TableWindow() {
    geom.Texts["StringGrid"].Items = {"Contour", "Comment", "Type", "Hide"};
    geom.ContourTexts[1] = {"(Flange)", "g41", "x0 y0", "x40", "y20"};
    geom.ContourTexts[2] = {"(Holes)", "g81", "d6.5 12", "x10 y10"};
    geom.ContourTexts[3] = {"(Pocket)", "g42", "x0 y0", "x10"};
    geom.ContourTexts[7] = {"(Slot)", "x0 y0", "x10"};
    geom.ContourVisible[7] = 0;
  }
  QTableView* grid() { return window.findChild<QTableView*>("StringGrid"); }
  QListWidget* bin() { return window.findChild<QListWidget*>("ListBox"); }
  QString cell(int col, int row) { return grid()->model()->index(row - 1, col).data().toString(); }
  void mouse(QEvent::Type type, int col, int row) {
    QWidget* viewport = grid()->viewport();
    const QPoint at = grid()->visualRect(grid()->model()->index(row - 1, col)).center();
    QMouseEvent e(type, at, viewport->mapToGlobal(at), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &e);
  }
  void key(QWidget* target, int k) {
    QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
    QApplication::sendEvent(target, &e);
  }
};

TEST(GeomWindow, ControlsCarryTheNamesOfTheTextMap) {
  TableWindow w;
  EXPECT_EQ(w.window.objectName(), "TFormaGeom");
  for (const char* name : {"ActionDelete", "ActionDeleteUndo", "ActionDeleteUndoList", "ActionEdit", "PCreate",
                           "PCreate_G40", "PCreate_G41", "PCreate_G42", "PCreate_G81", "PDeleteAll", "PList", "PLoad",
                           "ReplaceName", "ReplaceTyp", "StringGrid", "ListBox", "PopupMenu"})
    EXPECT_TRUE(w.geom.Controls.contains(name)) << name;
  EXPECT_TRUE(w.window.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(w.window.minimumSize(), QSize(360, 240));
}

TEST(GeomWindow, ShowingFillsTheGridFromTheStore) {
  TableWindow w;
  w.window.show();
  struct Row {
    int row;
    const char *number, *name, *kind, *marker;
  } rows[] = {
      {1, "1...", "Flange", "g41", ""},
      {2, "2...", "Holes", "g81...6.5 12 ", ""},
      {4, "4", "", "g40", ""},
      {7, "7...", "Slot", "g40", "Hide"},
      {253, "253", "", "g40", ""},
  };
  EXPECT_EQ(w.grid()->model()->rowCount(), 253);
  for (const auto& r : rows) {
    EXPECT_EQ(w.cell(0, r.row).toStdString(), r.number) << r.row;
    EXPECT_EQ(w.cell(1, r.row).toStdString(), r.name) << r.row;
    EXPECT_EQ(w.cell(2, r.row).toStdString(), r.kind) << r.row;
    EXPECT_EQ(w.cell(3, r.row).toStdString(), r.marker) << r.row;
  }
  EXPECT_EQ(w.grid()->model()->headerData(3, Qt::Horizontal).toString(), "Hide");
  // The columns follow the window's width.
  const auto& widths = w.geom.StringGrid.ColWidths;
  for (int c = 0; c < 4; ++c) EXPECT_EQ(w.grid()->columnWidth(c), widths[static_cast<std::size_t>(c)]) << c;
  EXPECT_EQ(widths[0], 56);
  EXPECT_EQ(widths[2], 75);
  w.window.hide();
}

TEST(GeomWindow, DraggingARowByItsNumberExchangesTwoContours) {
  TableWindow w;
  w.window.show();
  const Lines third = w.geom.ContourTexts[3], seventh = w.geom.ContourTexts[7];
  w.mouse(QEvent::MouseButtonPress, 0, 3);
  w.mouse(QEvent::MouseMove, 1, 7);
  w.mouse(QEvent::MouseButtonRelease, 1, 7);
  EXPECT_EQ(w.geom.ContourTexts[3], seventh);
  EXPECT_EQ(w.geom.ContourTexts[7], third);
  EXPECT_EQ(w.cell(1, 7).toStdString(), "Pocket");
  w.world.Platform.advance(200);
  EXPECT_EQ(w.log.Codes, (std::vector<int>{CmdRedraw, CmdProjectModified}));
  w.window.hide();
}

TEST(GeomWindow, ClicksAndKeysReachTheForm) {
  TableWindow w;
  w.window.show();
  // A click in the hide column hides the contour and enables Delete.
  w.mouse(QEvent::MouseButtonPress, 3, 1);
  w.mouse(QEvent::MouseButtonRelease, 3, 1);
  EXPECT_EQ(w.geom.StringGrid.Row, 1);
  EXPECT_EQ(w.geom.StringGrid.Col, 3);
  EXPECT_EQ(w.geom.ContourVisible[1], 0);
  EXPECT_TRUE(w.window.findChild<QAction*>("ActionDelete")->isEnabled());

  // Enter in the name column asks the editor to edit the contour.
  w.grid()->setCurrentIndex(w.grid()->model()->index(1, 1));
  EXPECT_EQ(w.geom.StringGrid.Row, 2);
  w.log.Codes.clear();
  w.key(w.grid(), Qt::Key_Return);
  EXPECT_EQ(w.log.Codes, (std::vector<int>{CmdEditContour}));

  // Delete, then the bin: Esc hides it and keeps the window.
  w.window.findChild<QAction*>("ActionDelete")->trigger();
  EXPECT_TRUE(w.geom.ContourTexts[2].empty());
  EXPECT_EQ(w.bin()->count(), 5);
  w.window.findChild<QAction*>("PList")->trigger();
  EXPECT_TRUE(w.bin()->isVisible());
  w.key(w.bin(), Qt::Key_Escape);
  EXPECT_FALSE(w.bin()->isVisible());
  EXPECT_TRUE(w.window.isVisible());

  // A double click in the bin restores the block.
  w.window.findChild<QAction*>("PList")->trigger();
  w.bin()->setCurrentRow(1);
  emit w.bin()->itemDoubleClicked(w.bin()->item(1));
  EXPECT_EQ(w.geom.ContourTexts[2], (Lines{"(Holes)", "g81", "d6.5 12", "x10 y10"}));
  EXPECT_EQ(w.bin()->count(), 0);
  EXPECT_FALSE(w.bin()->isVisible());
  EXPECT_FALSE(w.window.findChild<QAction*>("PList")->isEnabled());

  // Esc without the bin closes the window.
  w.key(w.grid(), Qt::Key_Escape);
  EXPECT_FALSE(w.window.isVisible());
}

// Each character as the keyboard sends it to the widget with the focus.
void Type(QWidget* fallback, const std::string& text) {
  for (const char c : text) {
    QWidget* receiver = QApplication::focusWidget() ? QApplication::focusWidget() : fallback;
    QKeyEvent press(QEvent::KeyPress, QChar(c).toUpper().unicode(), Qt::NoModifier, QString(QChar(c)));
    QApplication::sendEvent(receiver, &press);
    QKeyEvent release(QEvent::KeyRelease, QChar(c).toUpper().unicode(), Qt::NoModifier, QString(QChar(c)));
    QApplication::sendEvent(receiver, &release);
  }
}

// A comment typed into the name cell is kept, and Enter stores it as the
// contour's name instead of opening the editor; Esc drops what was typed.
TEST(GeomWindow, TextTypedIntoANameCellIsStoredByEnter) {
  TableWindow w;
  w.window.show();
  QApplication::setActiveWindow(&w.window);
  w.grid()->setFocus();
  w.grid()->setCurrentIndex(w.grid()->model()->index(1, 1));
  w.log.Codes.clear();
  Type(w.grid(), "Nut M8");
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr) << "typing opens the cell for editing";
  EXPECT_EQ(editor->text().toStdString(), "Nut M8");
  w.key(editor, Qt::Key_Return);
  // The editor commits after its key, and the form takes the name after that.
  QApplication::processEvents();
  QApplication::processEvents();
  EXPECT_EQ(w.geom.ContourTexts[2], (Lines{"(Nut M8)", "g81", "d6.5 12", "x10 y10"}));
  const auto edited = std::find(w.log.Codes.begin(), w.log.Codes.end(), CmdEditContour);
  EXPECT_EQ(edited, w.log.Codes.end()) << "Enter stored the name; no editor opened";
  w.world.Platform.advance(200);
  EXPECT_NE(std::find(w.log.Codes.begin(), w.log.Codes.end(), CmdProjectModified), w.log.Codes.end());

  // A contour without a name gets one as its first line.
  w.geom.ContourTexts[4] = {"g40", "x0 y0", "x5"};
  w.geom.RefreshContourGrid();
  w.grid()->setFocus();
  w.grid()->setCurrentIndex(w.grid()->model()->index(3, 1));
  Type(w.grid(), "Web");
  w.key(QApplication::focusWidget(), Qt::Key_Return);
  QApplication::processEvents();
  QApplication::processEvents();
  EXPECT_EQ(w.geom.ContourTexts[4], (Lines{"(Web)", "g40", "x0 y0", "x5"}));

  // Esc drops the typed text and keeps the window.
  w.grid()->setFocus();
  w.grid()->setCurrentIndex(w.grid()->model()->index(0, 1));
  Type(w.grid(), "Other");
  w.key(QApplication::focusWidget(), Qt::Key_Escape);
  QApplication::processEvents();
  ASSERT_FALSE(w.geom.ContourTexts[1].empty());
  EXPECT_EQ(w.geom.ContourTexts[1].front(), "(Flange)");
  EXPECT_TRUE(w.window.isVisible());

  // Enter without typing still edits the contour.
  w.grid()->setFocus();
  w.log.Codes.clear();
  w.key(w.grid(), Qt::Key_Return);
  EXPECT_EQ(w.log.Codes, (std::vector<int>{CmdEditContour}));
  // Other columns take no text.
  w.grid()->setCurrentIndex(w.grid()->model()->index(0, 2));
  Type(w.grid(), "x");
  EXPECT_EQ(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
  w.window.hide();
}

TEST(GeomWindow, MenuTextsFollowTheForm) {
  TableWindow w;
  w.geom.Texts["ReplaceName"].Caption = "Contour name";
  w.geom.Texts["PCreate"].Caption = "New";
  w.geom.Repaint();
  EXPECT_EQ(w.window.findChild<QAction*>("ReplaceName")->text(), "Contour name");
  EXPECT_EQ(w.window.findChild<QMenu*>("PCreate")->title(), "New");
  EXPECT_EQ(w.window.findChild<QAction*>("ActionEdit")->shortcut(), QKeySequence(Qt::ALT | Qt::Key_E));
  EXPECT_EQ(w.window.findChild<QAction*>("ActionDelete")->shortcut(), QKeySequence(Qt::Key_Delete));
}

// Renders the window; with ZARNO_GRAB_DIR set, the picture is kept there.
TEST(GeomWindow, RendersOffscreen) {
  TableWindow w;
  w.window.resize(480, 320);
  w.window.show();
  w.grid()->setCurrentIndex(w.grid()->model()->index(0, 1));
  const QPixmap picture = w.window.grab();
  EXPECT_FALSE(picture.isNull());
  if (const char* dir = std::getenv("ZARNO_GRAB_DIR")) {
    picture.save(QString(dir) + "/contour_table.png");
    w.geom.StringGrid.Row = 3;
    w.geom.StringGridClick();
    w.geom.ActionDeleteExecute();
    w.geom.ListBox.Visible = true;
    w.geom.Repaint();
    w.window.grab().save(QString(dir) + "/contour_table_bin.png");
    w.geom.ListBox.Visible = false;
    w.geom.Repaint();
    QMenu* menu = w.window.findChild<QMenu*>("PopupMenu");
    menu->popup(w.window.mapToGlobal(QPoint(40, 40)));
    menu->grab().save(QString(dir) + "/contour_table_menu.png");
    menu->hide();
    w.geom.Texts["StringGrid"].Items = {"Контур", "Комментарий", "Тип", "Скрыть"};
    w.window.resize(360, 240);
    w.geom.RefreshContourGrid();
    w.window.grab().save(QString(dir) + "/contour_table_small.png");
  }
  w.window.hide();
}

}  // namespace geom_window_test
