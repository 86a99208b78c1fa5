// The process table's automatic run through the main window's repaint chain
// with the real interpreter.
#include <gtest/gtest.h>

#include "all_forms.h"
#include "support/process_cells.h"
#include "ui/testing/test_platform.h"

namespace process_table_run_test {

TEST(ProcessTableRun, TheRepaintChainShowsTheInterpretersErrorAndClearsIt) {
  World world;
  TForma& main = world.create<TForma>();
  FormaProgram = &main;
  world.create<TFormaDaten>();
  TFormaGeom& geom = world.create<TFormaGeom>();
  TFormaStringGrid& grid = world.create<TFormaStringGrid>();
  TFormaSettings& settings = world.create<TFormaSettings>();
  world.Platform.advance(1000);

  main.ProjectType = 3;
  main.ProjectSettingsList.clear();
  grid.SetupProcessGrid();
  geom.ContourTexts[1] = {"g40", "x0 y0", "x10 y0", "x10 y10", "x0 y10", "x0 y0"};
  // No spindle speed: the interpreter refuses the LABEL line.
  Fill(grid, 1, {{"Name", "Pocket"}, {"Tool", "Mill"}, {"T", "1"}, {"CN", "91"}, {"CZ0", "0"}, {"CZ1", "2"},
                 {"Label", "1"}});
  grid.SetCell(0, 1, "9");
  main.RefreshView(1);
  world.Platform.advance(1000);
  // The caption says why, in the interface's language.
  ASSERT_FALSE(settings.Messages.RowNeedsSpindleSpeed.empty());
  EXPECT_EQ(grid.Caption, "Label=1 / Pocket: S=0: " + settings.Messages.RowNeedsSpindleSpeed + " ?");
  EXPECT_FALSE(grid.LastRunSucceeded);
  EXPECT_EQ(grid.Cell(0, 1), "1");  // renumbered
  EXPECT_EQ(grid.ProcessList.front(), "Name=Pocket");
  EXPECT_TRUE(grid.ActionAuto.Enabled);

  Fill(grid, 1, {{"S", "1000"}, {"FV", "100"}, {"FH", "200"}, {"CZ2", "2"}, {"CZ3", "5"}});
  main.RefreshView(1);
  world.Platform.advance(1000);
  EXPECT_EQ(grid.Caption, "");
  EXPECT_TRUE(grid.LastRunSucceeded);
  EXPECT_GT(main.ProgramElementCount, 0);

  // Without a NAME column nothing runs: caption and list stay.
  grid.SetCell(grid.ColumnName, 0, "Title");
  grid.LocateColumns();
  grid.ProcessList = {"kept"};
  main.RefreshView(1);
  world.Platform.advance(1000);
  EXPECT_EQ(grid.ProcessList, std::vector<std::string>{"kept"});
  FormaProgram = nullptr;
}

}  // namespace process_table_run_test
