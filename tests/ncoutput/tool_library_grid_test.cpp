// The tool commands over the process table form: the library list of the
// project type, taking a line into the current row, "Открыть" ("Open"),
// the "1.." button and the summary's write-back on leaving it.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/daten_form.h"
#include "core/settings_form.h"
#include "machining/program_form.h"
#include "ncoutput/stringgrid_form.h"
#include "support/world.h"

namespace tool_library_grid_test {

// Counts the refreshes that mark the project as modified.
class Program : public TFormaProgram {
public:
  int Modified = 0;
  void RefreshView(int modified) override { Modified += modified; }
};

struct Tools {
  World world;
  TFormaDaten& daten = world.create<TFormaDaten>();
  TFormaSettings& settings = world.create<TFormaSettings>();
  TFormaStringGrid& grid = world.create<TFormaStringGrid>();
  Program program;

  explicit Tools(int type) {
    FormaProgram = &program;
    program.ProjectType = type;
    std::vector<std::string> lines;
    grid.SetupColumns(type, lines);
    grid.StringGrid.SetSize(grid.StringGrid.ColCount, 4);
    daten.LocateToolFile();
  }
  ~Tools() { FormaProgram = nullptr; }
  int Choose(const std::string& prefix) {
    for (std::size_t i = 0; i < grid.ListBoxToolLoad.Items.size(); ++i)
      if (grid.ListBoxToolLoad.Items[i].starts_with(prefix)) return static_cast<int>(i);
    ADD_FAILURE() << prefix;
    return -1;
  }
};

TEST(ToolCommands, LibraryLineIntoTheCurrentRowThenNumbering) {
  Tools t(3);
  ASSERT_TRUE(t.grid.LoadToolList());
  EXPECT_EQ(t.grid.ToolLines.size(), t.grid.ListBoxToolLoad.Items.size());
  t.grid.SetCell(t.grid.ColumnTool, 1, "Bohrer 8");
  t.grid.StringGrid.Row = 2;
  t.grid.ListBoxToolLoad.ItemIndex = t.Choose("\"Bohrer 8\"");
  t.grid.ListBoxToolLoad.Visible = true;
  t.grid.SpeedButtonIndex.Checked = true;
  t.grid.ListBoxToolLoadDblClick();
  EXPECT_EQ(t.grid.Cell(t.grid.ColumnTool, 2), "Bohrer 8");
  EXPECT_EQ(t.grid.Cell(t.grid.ColumnName, 2), "Bohren");
  EXPECT_EQ(t.grid.Cell(t.grid.ColumnQ, 2), "8 118 117");
  EXPECT_EQ(t.grid.Cell(t.grid.ColumnS, 2), "1200");
  // The library's T4 gives way to the numbering: one tool, one number.
  EXPECT_EQ(t.grid.Cell(t.grid.ColumnT, 1), "1");
  EXPECT_EQ(t.grid.Cell(t.grid.ColumnT, 2), "1");
  EXPECT_TRUE(t.grid.SpeedButtonIndexRed);
  EXPECT_FALSE(t.grid.ListBoxToolLoad.Visible);
  EXPECT_GE(t.program.Modified, 1);

  t.grid.SpeedButtonIndex.Checked = false;
  t.grid.SpeedButtonIndexClick();
  EXPECT_EQ(t.grid.Cell(t.grid.ColumnT, 2), "2");
  EXPECT_FALSE(t.grid.SpeedButtonIndexRed);

  // "Открыть" ("Open") only while the list is shown.
  t.grid.POpenClick();
  EXPECT_TRUE(t.world.Platform.ShellOpened.empty());
  t.grid.ListBoxToolLoad.Visible = true;
  t.grid.POpenClick();
  EXPECT_EQ(t.world.Platform.ShellOpened, std::vector<std::string>{t.daten.ToolFile});
}

TEST(ToolCommands, TurningSectionAndAMissingFile) {
  Tools t(2);
  ASSERT_TRUE(t.grid.LoadToolList());
  t.grid.StringGrid.Row = 1;
  t.grid.ListBoxToolLoad.ItemIndex = t.Choose("\"Schruppstahl 80\"");
  t.grid.ListBoxToolLoadDblClick();
  EXPECT_EQ(t.grid.Cell(t.grid.ColumnQ, 1), "95 80 0.8");
  EXPECT_EQ(t.grid.Cell(t.grid.ColumnG, 1), "96");
  EXPECT_EQ(t.grid.Cell(t.grid.ColumnF, 1), "0.3");
  EXPECT_EQ(t.grid.Cell(t.grid.ColumnM, 1), "4");

  std::filesystem::remove(t.daten.ToolFile);
  EXPECT_FALSE(t.grid.LoadToolList());
}

TEST(ToolCommands, SummaryWritesBackOnLeavingOnlyAfterAnEdit) {
  Tools t(3);
  t.settings.Messages.ToolNameCaption = "Tool name";
  t.grid.SetCell(t.grid.ColumnTool, 1, "Bohrer 8");
  t.grid.SetCell(t.grid.ColumnS, 1, "1200");
  t.grid.SetCell(t.grid.ColumnTool, 3, "Bohrer 8");
  t.grid.SetCell(t.grid.ColumnS, 3, "900");
  t.grid.FillToolSummary();
  ASSERT_EQ(t.grid.StringGridTool.RowCount, 3);  // the tool and an empty last row
  EXPECT_EQ(t.grid.StringGridTool.Cells[0][0], "Tool name");
  EXPECT_EQ(t.grid.StringGridTool.Cells[2][1], "1200");

  t.grid.StringGridToolExit();
  EXPECT_EQ(t.grid.Cell(t.grid.ColumnS, 3), "900") << "not edited: nothing written";
  t.grid.StringGridTool.Cells[2][1] = "1500";
  t.grid.StringGridToolSetEditText();
  const int before = t.program.Modified;
  t.grid.StringGridToolExit();
  EXPECT_EQ(t.grid.Cell(t.grid.ColumnS, 1), "1500");
  EXPECT_EQ(t.grid.Cell(t.grid.ColumnS, 3), "1500");
  EXPECT_EQ(t.program.Modified, before + 1);
  EXPECT_EQ(t.grid.StringGridTool.Tag, 1);
}

}  // namespace tool_library_grid_test
