// The process table's Program menu after a value is typed into a cell: the
// main window's repaint tick runs the table, and the menu follows the run
// at once, without another cell being clicked.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QTableView>
#include <cstdlib>
#include <string>
#include <vector>

#include "ncoutput/stringgrid_window.h"
#include "support/main_window_world.h"

namespace program_menu_window_test {

// The main window world with the process table reaching the main window's
// tool path, as the program sets it up, and the table's window shown.
struct TableWorld : MainWindowWorld {
  TFormaStringGridWindow table{grid};

  TableWorld() {
    FormaProgram = &main;
    main.StartProject(3);
    // Two holes as the contour window keeps them; every tick compiles them.
    geom.ContourTexts[3] = {"( )", "g81", "x10 y10", "x30 y10"};
    geom.ContourVisible[3] = 1;
    table.resize(900, 300);
    table.show();
  }
  ~TableWorld() { FormaProgram = nullptr; }

  // A value typed into a cell and the cell left, as the table's editor
  // commits it.
  void Type(int column, int row, const std::string& text) {
    QAbstractItemModel* cells = table.findChild<QTableView*>("StringGrid")->model();
    cells->setData(cells->index(row - grid.StringGrid.FixedRows, column), QString::fromStdString(text), Qt::EditRole);
  }
  // The repaint tick after the edit runs the table; the window shows it.
  void Tick() {
    world.Platform.advance(500);
    QApplication::processEvents();
  }
  // The column under the header, which the table has no index field for.
  int Column(const std::string& header) const {
    for (int c = 0; c < grid.StringGrid.ColCount; ++c)
      if (grid.Cell(c, 0) == header) return c;
    return -1;
  }
  bool ProgramMenuEnabled() { return table.findChild<QAction*>("PProgram")->isEnabled(); }
  void Grab(const char* name) {
    QApplication::processEvents();
    if (const char* dir = std::getenv("ZARNO_GRAB_DIR")) table.grab().save(QString(dir) + "/" + name + ".png");
  }
};

TEST(ProgramMenuWindow, TheProgramMenuFollowsTheTableAfterEveryTypedValue) {
  TableWorld w;
  TFormaStringGrid& g = w.grid;
  g.StringGrid.SetSize(g.StringGrid.ColCount, 2);
  const std::vector<std::pair<int, const char*>> row = {
      {g.ColumnName, "Bohren"}, {g.ColumnTool, "Bohrer 8"}, {g.ColumnT, "1"},    {g.ColumnS, "0"},
      {w.Column("FV"), "100"},      {g.ColumnCN, "81"},         {g.ColumnCZ0, "0"}, {g.ColumnCZ1, "2"},
      {g.ColumnCZ2, "-10"},     {g.ColumnLabel, "3"}};
  for (const auto& [column, text] : row) g.SetCell(column, 1, text);
  g.StringGrid.Row = 1;
  g.StringGrid.Col = g.ColumnS;
  w.main.RefreshView(1);
  w.Tick();
  g.StringGridClick();
  ASSERT_NE(g.Caption, "") << "a row without a spindle speed stops the run";
  EXPECT_NE(g.Caption.find("S=0"), std::string::npos) << g.Caption;
  w.Tick();
  EXPECT_FALSE(w.ProgramMenuEnabled()) << "no program from a table that does not run";
  w.Grab("program_menu_grey");

  // The speed typed: the run succeeds and the menu lights up, no other
  // cell clicked.
  w.Type(g.ColumnS, 1, "1000");
  w.Tick();
  EXPECT_EQ(g.Caption, "");
  EXPECT_TRUE(g.PProgram.Enabled);
  EXPECT_TRUE(w.ProgramMenuEnabled()) << "the menu follows the typed value";
  w.Grab("program_menu_after_typing");

  // And back: a value that stops the run greys it again at once.
  w.Type(g.ColumnS, 1, "0");
  w.Tick();
  EXPECT_NE(g.Caption, "");
  EXPECT_FALSE(w.ProgramMenuEnabled());
}

}  // namespace program_menu_window_test
