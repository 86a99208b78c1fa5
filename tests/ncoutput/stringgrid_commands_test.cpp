// The process table window's commands over the form: questions through the
// dialog interface, the depth formula's input loop, marks and labels.
#include <gtest/gtest.h>

#include "core/daten_form.h"
#include "core/input_form.h"
#include "core/settings_form.h"
#include "machining/program_form.h"
#include "ncoutput/stringgrid_form.h"
#include "support/input_answer.h"
#include "support/world.h"

namespace stringgrid_commands_test {

struct Grid {
  World world;
  TFormaDaten& daten = world.create<TFormaDaten>();
  TFormaInput& input = world.create<TFormaInput>();
  TFormaStringGrid& grid = world.create<TFormaStringGrid>();
  TFormaSettings& settings = world.create<TFormaSettings>();

  Grid() {
    std::vector<std::string> lines;
    grid.SetupColumns(3, lines);
    grid.StringGrid.SetSize(grid.StringGrid.ColCount, 4);
    for (int r = 1; r <= 3; ++r) grid.SetCell(grid.ColumnName, r, "p" + std::to_string(r));
  }
  void Answer(std::optional<std::string> text) {
    world.Platform.expectModal([this, text](ui::Form&) {
      AnswerInput(input, text);
    });
  }
};

TEST(ProcessTableCommands, DeleteAsksTheDeleteQuestionThroughTheDialogs) {
  Grid g;
  g.grid.StringGrid.Row = 2;
  g.world.Platform.answerMessage(ui::idNo);
  g.grid.ActionDeleteRowExecute();
  EXPECT_EQ(g.grid.StringGrid.RowCount, 4);
  ASSERT_EQ(g.world.Platform.AskedLog.size(), 1u);
  EXPECT_EQ(g.world.Platform.AskedLog[0].text, g.settings.Messages.DeleteQuestion);
  g.world.Platform.answerMessage(ui::idYes);
  g.grid.ActionDeleteRowExecute();
  EXPECT_EQ(g.grid.StringGrid.RowCount, 3);
  EXPECT_EQ(g.grid.StringGridAbort.RowCount, 1);
}

TEST(ProcessTableCommands, DepthFormulaAsksAgainUntilValidAndRemembers) {
  Grid g;
  g.grid.StringGrid.Row = 1;
  g.Answer("0 8 89");
  g.Answer("0 8 90 2");
  g.grid.Formel_ZClick();
  EXPECT_EQ(g.grid.Cell(g.grid.ColumnCZ2, 1), "-6");
  EXPECT_EQ(g.grid.StringGrid.Col, g.grid.ColumnCZ2);
  EXPECT_EQ(g.grid.FormelInput, "0 8 90 2");
  EXPECT_EQ(g.input.Caption, "Рассчитать глубину");
  // The question is titled as the menu item in the current language.
  g.grid.Texts["Formel_Z"].Caption = "Calculate depth";
  g.grid.StringGrid.Row = 2;
  g.Answer(std::nullopt);
  g.grid.Formel_ZClick();
  EXPECT_EQ(g.input.Caption, "Calculate depth");
  EXPECT_EQ(g.grid.Cell(g.grid.ColumnCZ2, 2), "");
  g.world.Platform.expectAllUsed();
}

TEST(ProcessTableCommands, MarksAndSelectedLabels) {
  Grid g;
  for (int r : {3, 1}) {
    g.grid.StringGrid.Row = r;
    g.grid.RowsIndexClick();
  }
  EXPECT_EQ(g.grid.Cell(0, 3), "| 1");
  EXPECT_EQ(g.grid.Cell(0, 1), "| 2");
  g.grid.RowsIndexClick();  // removes the mark of row 1
  EXPECT_EQ(g.grid.Cell(0, 1), "");

  std::array<std::int32_t, 255> selection{};
  selection[1] = -4;
  selection[2] = 1002;
  selection[4] = 9;  // after the first 0: not taken
  g.grid.StringGrid.Row = 2;
  g.grid.PutSelectedLabels(selection);
  EXPECT_EQ(g.grid.Cell(g.grid.ColumnLabel, 2), "") << "no tool: nothing written";
  g.grid.SetCell(g.grid.ColumnTool, 2, "Mill");
  g.grid.PutSelectedLabels(selection);
  EXPECT_EQ(g.grid.Cell(g.grid.ColumnLabel, 2), "4 1002");

  // "Геометрия" ("Geometry") hands the row's contours to the main window.
  struct Main : TFormaProgram {
    std::vector<std::int32_t> shown;
    void EditContourSelection(const std::vector<std::int32_t>& n) override { shown = n; }
  } main;
  FormaProgram = &main;
  g.grid.SetCell(g.grid.ColumnLabel, 2, "-3.4 7");
  g.grid.ActionParameterGeomExecute();
  FormaProgram = nullptr;
  EXPECT_EQ(main.shown, (std::vector<std::int32_t>{3, 7}));
}

}  // namespace stringgrid_commands_test
