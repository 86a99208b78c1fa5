// The process table and the main window together, with the real compiler
// and interpreter: the table's button opens it, "Геометрия" ("Geometry") and
// the geometry panel exchange contour numbers, and "E" checks a fresh program
// each time.
#include <gtest/gtest.h>

#include "all_forms.h"
#include "support/main_form_forms.h"
#include "support/process_cells.h"
#include "ui/testing/test_platform.h"

namespace process_table_main_test {

std::vector<double> Geometry(const TForma& form) {
  std::vector<double> values;
  for (int i = 1; i <= form.ProgramElementCount; ++i)
    if (const TFormaProgram::GeomT* e = form.ProgramElement(i))
      values.insert(values.end(), {e->ElementType, e->X1, e->Y1, e->X2, e->Y2});
  return values;
}

// A milling project with one contour milled with G41 by a 10 mm cutter.
struct Project : MainFormForms {

  Project() {
    FormaProgram = &main;
    world.Platform.advance(1000);
    main.ProjectType = 3;
    grid.SetupProcessGrid();
    geom.ContourTexts[1] = {"g41", "x0 y0", "x40 y0", "x40 y30", "x0 y30", "x0 y0"};
    geom.ContourTexts[2] = {"g40", "x60 y0", "x70 y0"};
    Fill(grid, 1, {{"Name", "Outline"}, {"Tool", "Mill 10"}, {"T", "1"}, {"Q", "10"}, {"S", "1000"}, {"FV", "100"},
                   {"FH", "200"}, {"CN", "91"}, {"CZ0", "0"}, {"CZ1", "2"}, {"CZ2", "5"}, {"CZ3", "5"},
                   {"Label", "1"}});
    main.RefreshView(1);
    world.Platform.advance(1000);
  }
  ~Project() { FormaProgram = nullptr; }
};

TEST(ProcessTableMain, PathCheckButtonNeverOffsetsTwice) {
  Project p;
  ASSERT_EQ(p.grid.Caption, "");
  ASSERT_GT(p.main.ProgramElementCount, 0);
  const std::vector<double> plain = Geometry(p.main);
  p.grid.StringGridClick();
  EXPECT_TRUE(p.grid.SpeedButtonRadius.Enabled);

  p.grid.SpeedButtonRadiusClick();
  const std::vector<double> centre = Geometry(p.main);
  EXPECT_NE(centre, plain);
  p.grid.SpeedButtonRadiusClick();
  EXPECT_EQ(Geometry(p.main), centre) << "the second check starts from a fresh program";
  EXPECT_TRUE(p.world.Platform.AskedLog.empty());
  // The main window's toggle still shows the plain path when switched off.
  p.main.ActionRadius.Tag = 1;
  p.main.ActionRadiusExecute();
  EXPECT_EQ(Geometry(p.main), plain);
}

TEST(ProcessTableMain, GeometryPanelTakesAndGivesBackTheRowsContours) {
  Project p;
  p.grid.Show();
  p.grid.StringGrid.Row = 1;
  p.grid.StringGrid.Col = p.grid.ColumnLabel;
  p.grid.SetCell(p.grid.ColumnLabel, 1, "-1 2.4");
  p.main.Selection[5] = 9;  // an older selection is cleared
  p.grid.StringGridClick();
  ASSERT_TRUE(p.grid.ActionParameterGeom.Enabled);
  p.grid.ActionParameterGeomExecute();
  EXPECT_FALSE(p.grid.Visible());
  EXPECT_TRUE(p.main.PanelGeom.Visible);
  EXPECT_EQ(p.main.Selection[1], 1);
  EXPECT_EQ(p.main.Selection[2], 2);
  EXPECT_EQ(p.main.Selection[3], 0);
  EXPECT_EQ(p.main.Selection[5], 0);

  // The operator picks contour 2 twice more (a negative entry) and saves.
  p.main.Selection[3] = -2;
  p.main.ButtonStringGridSaveClick();
  EXPECT_EQ(p.grid.Cell(p.grid.ColumnLabel, 1), "1 2 2");
  EXPECT_FALSE(p.main.PanelGeom.Visible);
  EXPECT_TRUE(p.grid.Visible());
  EXPECT_EQ(p.main.Selection[1], 0);

  // "Закрыть" ("Cancel") leaves the row as it is.
  p.grid.ActionParameterGeomExecute();
  p.main.Selection[1] = 7;
  p.main.ButtonStringGridAbortClick();
  EXPECT_EQ(p.grid.Cell(p.grid.ColumnLabel, 1), "1 2 2");
  EXPECT_TRUE(p.grid.Visible());
}

TEST(ProcessTableMain, MainWindowButtonShowsTheTableWithItsCommandStates) {
  Project p;
  p.grid.SpeedButtonProcess.Enabled = false;
  p.main.SpeedButtonProcessClick();
  EXPECT_TRUE(p.grid.Visible());
  EXPECT_TRUE(p.grid.SpeedButtonProcess.Enabled) << "the cell click ran";
  EXPECT_TRUE(p.grid.ActionParameterGeom.Enabled);
  p.main.SpeedButtonProcessClick();
  EXPECT_FALSE(p.grid.Visible());
}

}  // namespace process_table_main_test
