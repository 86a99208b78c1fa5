// What a roughing row leaves deeper than its allowance and one step, named
// where the operator looks: the program panel names it with the row, the
// program says it in a comment at the row, and a later row that cuts more of
// it in one pass than the roughing's step says so in the panel. The rows'
// contours are the paths the turning box writes, notes and all, in the
// contour slots as the box stores them.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/input_form.h"
#include "core/settings_form.h"
#include "machining/program_form.h"
#include "machining/turn_form.h"
#include "machining/turn_leftover.h"
#include "ncoutput/nc_program.h"
#include "ncoutput/stringgrid_form.h"
#include "support/process_cells.h"
#include "support/world.h"

namespace roughing_leftovers_test {

using Lines = std::vector<std::string>;

struct Line {
  double x1, y1, x2, y2;
};

// The new user's shaft: Ø20 front, a collar Ø30 from Z-10 to -20, Ø22 to
// -50, a Ø36 shoulder to -55.
const std::vector<Line> kShaft = {{0, 10, -10, 10},  {-10, 10, -10, 15}, {-10, 15, -20, 15}, {-20, 15, -20, 11},
                                  {-20, 11, -50, 11}, {-50, 11, -50, 18}, {-50, 18, -55, 18}};
// The recess as a groove up to the surface the roughing leaves over it.
const std::vector<Line> kRecess = {{-20, 15.5, -20, 11}, {-20, 11, -50, 11}, {-50, 11, -50, 15.5}};

// The process table of a turning project over the real interpreter and
// generator, the program panel showing Fanuc.
struct Lathe {
  World world;
  TFormaDaten& daten = world.create<TFormaDaten>();
  TFormaGeom& geom = world.create<TFormaGeom>();
  TFormaInput& input = world.create<TFormaInput>();
  TFormaSettings& settings = world.create<TFormaSettings>();
  TFormaStringGrid& grid = world.create<TFormaStringGrid>();
  TFormaTurn& turn = world.create<TFormaTurn>();
  TFormaProgram program;

  Lathe() {
    FormaProgram = &program;
    program.ProjectType = 2;
    settings.SetLanguage(1);
    std::vector<std::string> settingsLines;
    grid.SetupColumns(2, settingsLines);
  }
  ~Lathe() { FormaProgram = nullptr; }

  // The path of a cycle over the profile as the turning box writes it,
  // stored as contour n.
  void Path(int n, const std::vector<Line>& profile, const TurnCycleValues& v) {
    turn.ClearTurnLists();
    for (const Line& l : profile) {
      ASSERT_TRUE(turn.AddInputElement());
      turn.InputElements.Current->ElementType = 1;
      turn.InputElements.Current->Geometry = {l.x1, l.y1, l.x2, l.y2, 0};
    }
    ASSERT_EQ(turn.RunTurnCycle(v, TurnBlank{}).Fault, TurnFault::None) << "contour " << n;
    Lines text;
    ASSERT_TRUE(turn.WriteTurnPathText(text));
    leftover::AddNotes(text, turn.RoughingLeaves);
    geom.ContourTexts[static_cast<std::size_t>(n)] = text;
  }
  // The slots compiled, the rows in the table, the panel opened.
  void Open(const std::vector<Cells>& rows) {
    Lines whole;
    for (int n = 1; n <= 9; ++n) {
      const Lines& text = geom.ContourTexts[static_cast<std::size_t>(n)];
      if (text.empty()) continue;
      whole.push_back("%" + std::to_string(n));
      whole.insert(whole.end(), text.begin(), text.end());
    }
    std::string error;
    ASSERT_EQ(geom.CompileContours(whole, error), CompileStatus::Done);
    ASSERT_EQ(error, "");
    grid.StringGrid.SetSize(grid.StringGrid.ColCount, static_cast<int>(rows.size()) + 1);
    for (std::size_t r = 0; r < rows.size(); ++r) Fill(grid, static_cast<int>(r) + 1, rows[r]);
    grid.PProgramClick();
    ASSERT_TRUE(grid.PanelCnc.Visible);
    ASSERT_TRUE(grid.LastRunSucceeded) << grid.Caption;
    ASSERT_FALSE(grid.MemoCnc.Lines.empty()) << grid.Caption;
  }
};

TurnCycleValues Roughing(double m) {
  TurnCycleValues v;
  v.Cycle = 1;
  v.Typ = 2;
  v.E3 = 0.5;
  v.M = m;
  v.F = 0.3;
  return v;
}

TurnCycleValues Finishing() {
  TurnCycleValues v;
  v.Cycle = 0;
  v.Typ = 2;
  v.F = 0.1;
  v.L1 = 3;
  v.A1 = 0;
  v.L2 = 3;
  v.A2 = 3.14159265358979 / 2;
  return v;
}

TurnCycleValues Grooving() {
  TurnCycleValues v;
  v.Cycle = 3;
  v.K = 1;
  v.M = 1;
  v.F = 0.1;
  return v;
}

Cells Row(const char* name, const char* tool, const char* t, const char* label) {
  return {{"NAME", name}, {"TOOL", tool}, {"T", t}, {"S", "200"}, {"F", "0.2"}, {"M", "4"}, {"LABEL", label}};
}

TEST(RoughingLeftovers, ThePanelAndTheProgramNameWhatRoughingLeavesAndWhatAFinishingPassMeets) {
  const std::string leaves = " Z-20.5…-49.5 Ø31: 4.5 mm";
  struct Case {
    const char* name;
    double step;
    bool groove;          // a groove roughing of the recess between
    bool finishingFirst;  // the finishing row before the roughing
    bool named;
    bool met;
  };
  const Case cases[] = {
      {"the finishing pass turns the recess the roughing left in one cut", 1, false, false, true, true},
      {"a groove roughing between takes the recess a step at a time", 1, true, false, true, false},
      {"a roughing step deeper than the recess leaves nothing to name", 5, false, false, false, false},
      {"a finishing pass before the roughing meets nothing it left", 1, false, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Lathe f;
    f.Path(1, kShaft, Roughing(c.step));
    f.Path(2, kShaft, Finishing());
    f.Path(3, kRecess, Grooving());
    std::vector<Cells> rows = {Row("Rough", "Roughing tool", "1", "1"), Row("Finish", "Finishing tool", "2", "2")};
    if (c.groove) rows.insert(rows.begin() + 1, Row("Groove", "Groove tool", "3", "3"));
    if (c.finishingFirst) std::swap(rows[0], rows[1]);
    f.Open(rows);
    const std::string& caption = f.grid.Caption;
    const std::string named = "/ Rough: " + f.settings.Messages.TurnRoughingLeaves + leaves;
    const std::string met = "/ Finish: " + f.settings.Messages.TurnMeetsLeftStock + leaves + " > m1";
    EXPECT_EQ(caption.find(named) != std::string::npos, c.named) << caption;
    EXPECT_EQ(caption.find(met) != std::string::npos, c.met) << caption;
    // Only what is named and met is said.
    const auto said = std::count(caption.begin(), caption.end(), '|') + (caption.empty() ? 0 : 1);
    EXPECT_EQ(said, int(c.named) + int(c.met)) << caption;
    // The program says it at the roughing row: after its tool, before its
    // first move.
    const Lines& program = f.grid.MemoCnc.Lines;
    const auto comment = std::find_if(program.begin(), program.end(), [](const std::string& l) {
      return l.find("Z-20.5..-49.5 X31: 4.5 mm") != std::string::npos;
    });
    ASSERT_EQ(comment != program.end(), c.named);
    if (!c.named) continue;
    EXPECT_TRUE(comment->starts_with("(") && comment->ends_with(")")) << *comment;
    const auto tool = std::find(program.begin(), program.end(), "T0101");
    ASSERT_NE(tool, program.end());
    EXPECT_LT(tool, comment);
    EXPECT_TRUE(std::none_of(tool, comment, [](const std::string& l) { return l.starts_with("G1 ") || l.starts_with("G0 "); }));
    EXPECT_TRUE((comment + 1)->starts_with("G0 ")) << *(comment + 1);
    if (::testing::Test::HasFailure())
      for (const std::string& l : program) std::cout << l << "\n";
  }
}

// The comment at the row takes the form of the dialect's other comments:
// round brackets for Fanuc and the 840C, a semicolon for the 840D, which
// reads no comment in brackets.
TEST(RoughingLeftovers, TheCommentAtTheRowTakesTheDialectsForm) {
  const struct {
    nc::PostProcessor control;
    const char* form;
  } cases[] = {{nc::PostProcessor::Fanuc, "(%)"}, {nc::PostProcessor::Siemens840C, "(%)"},
               {nc::PostProcessor::Siemens840D, "; %"}};
  Lathe f;
  f.Path(1, kShaft, Roughing(1));
  f.Open({Row("Rough", "Roughing tool", "1", "1")});
  for (const auto& c : cases) {
    f.grid.CheckPostProcessor(c.control);
    f.grid.GenerateProgram();
    const Lines& program = f.grid.MemoCnc.Lines;
    const auto comment = std::find_if(program.begin(), program.end(), [](const std::string& l) {
      return l.find("Z-20.5..-49.5 X31: 4.5 mm") != std::string::npos;
    });
    ASSERT_NE(comment, program.end()) << static_cast<int>(c.control);
    const std::string form = c.form;
    const std::string before = form.substr(0, form.find('%')), after = form.substr(form.find('%') + 1);
    EXPECT_TRUE(comment->starts_with(before) && comment->ends_with(after)) << *comment;
  }
}

}  // namespace roughing_leftovers_test
