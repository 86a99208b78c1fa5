// Every stop of a run at a row's contours, made from the process table as a
// user fills it: the caption names the row, what does not fit and what to
// change, never a bare "?", and the program panel shows the same caption
// in an ISO and a TNC dialect instead of a program. A row the run makes and
// a generator refuses is told in the run's words too.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/settings_form.h"
#include "core/textfile.h"
#include "machining/program_form.h"
#include "ncoutput/stringgrid_form.h"
#include "support/process_cells.h"
#include "support/world.h"

namespace row_stop_reasons_test {

using nc::PostProcessor;
using MessageInfoT = TFormaSettings::MessageInfoT;

// A project of the given type (3 milling, 2 turning) with its process table
// over the forms it reads.
struct ProcessTableForms {
  World world;
  TFormaDaten& daten = world.create<TFormaDaten>();
  TFormaGeom& geom = world.create<TFormaGeom>();
  TFormaSettings& settings = world.create<TFormaSettings>();
  TFormaStringGrid& grid = world.create<TFormaStringGrid>();
  TFormaProgram program;

  explicit ProcessTableForms(int type) {
    FormaProgram = &program;
    program.ProjectType = type;
    program.ProjectSettingsList.clear();
    grid.SetupProcessGrid();
    // The reasons in a language of the interface, not the built-in English.
    settings.SetLanguage(0);
  }
  ~ProcessTableForms() { FormaProgram = nullptr; }

  void Compile(const std::string& contours) {
    std::string error;
    ASSERT_EQ(geom.CompileContours(textfile::SplitLines(contours), error), CompileStatus::Done) << error;
  }
  void Rows(const std::vector<Cells>& rows) {
    grid.StringGrid.SetSize(grid.StringGrid.ColCount, static_cast<int>(rows.size()) + 1);
    for (std::size_t r = 0; r < rows.size(); ++r) Fill(grid, static_cast<int>(r) + 1, rows[r]);
  }
};

// A milling row of tool Mill (S 1000, FV 100, FH 200, surface 0, safety 2,
// depth 2, retract 5) with the given cells after those.
Cells Milling(const std::string& name, const Cells& more) {
  Cells row = {{"Name", name}, {"Tool", "Mill"}, {"T", "1"},   {"S", "1000"}, {"FV", "100"},
               {"FH", "200"},  {"CZ0", "0"},     {"CZ1", "2"}, {"CZ2", "2"},  {"CZ3", "5"}};
  row.insert(row.end(), more.begin(), more.end());
  return row;
}

const char* kOpen = "%1\nx0 y0\nx10 y0";
const char* kTwoOpen = "%1\nx0 y0\nx10 y0\n%2\nx0 y20\nx10 y20";
const char* kHoles = "%3\ng81\nx5 y5\nx15 y5";

// A contour of 1,001 pieces, one more than a row's chain table holds.
std::string ThousandAndOnePieces() {
  std::string contour = "%1\n";
  for (int k = 0; k < 1001; ++k)
    contour += "x" + std::to_string(3 * k) + " y0\nx" + std::to_string(3 * k + 1) + " y0\n|\n";
  return contour;
}

struct StopCase {
  const char* fault;
  int projectType;
  std::string contours;
  std::vector<Cells> rows;
  // The caption's start: the label line of the stopped row and its name.
  std::string row;
  // The reason: the message that says it, and the values that follow it;
  // a full store's reason stands after the line's key.
  std::string MessageInfoT::*message;
  std::string values;
  bool full = false;
};

std::vector<StopCase> Cases() {
  const Cells turning = {{"Name", "Drehen"}, {"Tool", "Turn"}, {"T", "1"}, {"F", "0.2"}};
  auto withLabel = [](Cells row, const std::string& label) {
    row.emplace_back("Label", label);
    return row;
  };
  return {
      {"a turning row naming a contour that does not exist", 2, kOpen, {withLabel(turning, "1 7")},
       "Label=1 7 / Drehen", &MessageInfoT::RowContourMissing, "7"},
      {"a reversed turning label names the contour without its sign", 2, kOpen, {withLabel(turning, "-7")},
       "Label=-7 / Drehen", &MessageInfoT::RowContourMissing, "7"},
      {"a drilling row naming a contour that does not exist", 3, kHoles,
       {Milling("Bohren", {{"CN", "81"}, {"Label", "3 9"}})}, "Label=3 9 / Bohren", &MessageInfoT::RowContourMissing,
       "9"},
      {"a drilling row on a hole contour whose two points lie closer than a hole", 3, "%3\ng81\nx5 y5\nx5.0005 y5",
       {Milling("Bohren", {{"CN", "82"}, {"Label", "3"}})}, "Label=3 / Bohren", &MessageInfoT::HoleContourNoHole, "3"},
      {"a drilling row's second hole contour with no hole, reached from the first", 3,
       std::string(kHoles) + "\n%4\ng81\nx25 y5\nx25.0005 y5", {Milling("Bohren", {{"CN", "82"}, {"Label", "3 4"}})},
       "Label=3 4 / Bohren", &MessageInfoT::HoleContourNoHole, "4"},
      {"a drilling row's label 0", 3, kHoles, {Milling("Bohren", {{"CN", "81"}, {"Label", "0"}})},
       "Label=0 / Bohren", &MessageInfoT::RowContourMissing, "0"},
      {"a CN 91 row naming a contour that does not exist", 3, kTwoOpen,
       {Milling("Kontur", {{"CN", "91"}, {"Label", "9"}})}, "Label=9 / Kontur", &MessageInfoT::RowContourMissing,
       "9"},
      {"a CN 92 row naming another contour than the store's one element", 3, kOpen,
       {Milling("Tasche", {{"CN", "92"}, {"Label", "2"}})}, "Label=2 / Tasche", &MessageInfoT::RowContourMissing,
       "2"},
      {"a CN 92 row's label 0 after a contour, which made nothing before", 3, kTwoOpen,
       {Milling("Tasche", {{"CN", "92"}, {"Label", "1 0 2"}})}, "Label=1 0 2 / Tasche",
       &MessageInfoT::RowContourMissing, "0"},
      {"a CN 93 row naming a contour that does not exist", 3, kOpen,
       {Milling("Tiefe", {{"CN", "93"}, {"Label", "9"}})}, "Label=9 / Tiefe", &MessageInfoT::RowContourMissing, "9"},
      {"a CN 93 row on a hole contour", 3, kHoles, {Milling("Tiefe", {{"CN", "93"}, {"Label", "3"}})},
       "Label=3 / Tiefe", &MessageInfoT::ContourRowNoCutContour, "3 g81"},
      {"a CN 91 row on a hole contour after a contour it cuts", 3, std::string(kOpen) + "\n" + kHoles,
       {Milling("Kontur", {{"CN", "91"}, {"Label", "1 3"}})}, "Label=1 3 / Kontur",
       &MessageInfoT::ContourRowNoCutContour, "3 g81"},
      {"a second CN 93 row on the contour with another depth", 3, kOpen,
       {Milling("Tiefe", {{"CN", "93"}, {"Label", "1"}}),
        Milling("Tiefer", {{"CN", "93"}, {"CZ2", "4"}, {"Label", "1"}})},
       "Label=1 / Tiefer", &MessageInfoT::DepthPassesDiffer, "1"},
      {"a second CN 93 row on the contour with another step, which would cut at the first row's depths", 3, kOpen,
       {Milling("Tiefe", {{"CN", "93"}, {"CZ2", "4"}, {"CI", "2"}, {"Label", "1"}}),
        Milling("Feiner", {{"CN", "93"}, {"CZ2", "4"}, {"CI", "1"}, {"Label", "1"}})},
       "Label=1 / Feiner", &MessageInfoT::DepthPassesDiffer, "1"},
      {"a CN 91 row whose contour falls into more pieces than a row cuts", 3, ThousandAndOnePieces(),
       {Milling("Kontur", {{"CN", "91"}, {"Label", "1"}})}, "Label=1 / Kontur", &MessageInfoT::RowTooManyPieces,
       "1000", true},
      {"a CN 91 row whose passes fill the tool path", 3, kOpen,
       {Milling("Kontur", {{"CN", "91"}, {"CZ1", "1"}, {"CZ2", "1000"}, {"CI", "0.01"}, {"Label", "1"}})},
       "Label=1 / Kontur", &MessageInfoT::RowMovesDoNotFit, "100000", true},
      {"a CN 93 row whose depth passes fill the contour store", 3, kOpen,
       {Milling("Tiefe", {{"CN", "93"}, {"CZ1", "1"}, {"CZ2", "998"}, {"CI", "0.01"}, {"Label", "1"}})},
       "Label=1 / Tiefe", &MessageInfoT::RowMovesDoNotFit, "100000", true},
  };
}

TEST(RowStopReasons, TheCaptionAndTheProgramPanelSayWhatStoppedTheRow) {
  for (const StopCase& c : Cases()) {
    SCOPED_TRACE(c.fault);
    ProcessTableForms t(c.projectType);
    t.Compile(c.contours);
    t.Rows(c.rows);
    const std::string& reason = t.settings.Messages.*c.message;
    ASSERT_FALSE(reason.empty()) << "the language gives the reason";
    const std::string values = c.values.empty() ? "" : " " + c.values;
    const std::string caption = c.row + (c.full ? ": LABEL: " : ": ") + reason + values + " ?";

    t.grid.ActionAutoExecute();
    EXPECT_FALSE(t.grid.LastRunSucceeded);
    EXPECT_EQ(t.grid.Caption, caption);

    // Opening the panel runs the table again; each dialect shows the stop
    // and no program.
    t.grid.PProgramClick();
    const PostProcessor iso = PostProcessor::Fanuc;
    const PostProcessor other = c.projectType == 3 ? PostProcessor::Tnc530 : PostProcessor::Siemens840D;
    for (PostProcessor control : {iso, other}) {
      t.grid.PostProcessorClick(control);
      EXPECT_EQ(t.grid.Caption, caption) << static_cast<int>(control);
      EXPECT_TRUE(t.grid.MemoCnc.Lines.empty()) << static_cast<int>(control);
    }
  }
}

// A row whose tool was cleared, with no row naming a tool before it, is left
// out: the run goes on, the panel names the row with its reason, and each
// dialect's program names it at its head and holds the other row. The run
// stopped at it before, and every program was withheld; earlier still the
// programs called a subprogram they did not hold.
TEST(RowStopReasons, ARowWithoutAToolIsLeftOutInEveryDialect) {
  const Cells turning = {{"Name", "Drehen"}, {"Tool", "Turn"}, {"T", "1"}, {"S", "800"}, {"F", "0.2"}, {"M", "3"}};
  auto with = [](Cells row, const Cells& more) {
    row.insert(row.end(), more.begin(), more.end());
    return row;
  };
  const struct {
    const char* what;
    int projectType;
    std::string contours;
    std::vector<Cells> rows;
    std::string row;  // as the panel names it
    std::vector<PostProcessor> controls;
  } cases[] = {
      {"a milling contour row before a drilling row", 3, std::string(kOpen) + "\n" + kHoles,
       {Milling("Kontur", {{"CN", "91"}, {"Tool", ""}, {"Label", "1"}}),
        Milling("Bohren", {{"CN", "81"}, {"Label", "3"}})},
       "Label=1 / Kontur",
       {PostProcessor::Fanuc, PostProcessor::Siemens840C, PostProcessor::Siemens840D, PostProcessor::Tnc410,
        PostProcessor::Tnc426, PostProcessor::Tnc530}},
      {"a turning row before another", 2, kTwoOpen,
       {with({{"Name", "Schruppen"}, {"F", "0.3"}}, {{"Label", "1"}}), with(turning, {{"Label", "2"}})},
       "Label=1 / Schruppen", {PostProcessor::Fanuc, PostProcessor::Siemens840C, PostProcessor::Siemens840D}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ProcessTableForms t(c.projectType);
    t.Compile(c.contours);
    t.Rows(c.rows);
    t.grid.ActionAutoExecute();
    EXPECT_TRUE(t.grid.LastRunSucceeded) << t.grid.Caption;
    const std::string named = t.settings.Messages.RowNotMachined + " " + c.row + ": " + t.settings.Messages.RowNeedsTool;
    t.grid.PProgramClick();
    for (const PostProcessor control : c.controls) {
      SCOPED_TRACE(static_cast<int>(control));
      t.grid.PostProcessorClick(control);
      EXPECT_EQ(t.grid.Caption, named);
      std::string program;
      for (const std::string& line : t.grid.MemoCnc.Lines) program += line + "\n";
      const std::size_t head = program.find(t.settings.Messages.RowNotMachined + " " + c.row + ":");
      const std::size_t other = program.find(c.projectType == 3 ? "Bohren" : "Drehen");
      EXPECT_NE(head, std::string::npos) << program;
      EXPECT_NE(other, std::string::npos) << "the other row is written\n" << program;
      EXPECT_LT(head, other) << program;
    }
  }
}

// Rows the run makes but a generator refuses, told in the words the run
// uses for such values: a new group ("Object") that starts without its
// spindle speed and feed, which the run takes over from the group before it
// and the programs do not; a thread row that never turns the spindle on.
TEST(RowStopReasons, TheProgramPanelSaysWhyAGeneratorRefusesARowTheRunMade) {
  struct Case {
    const char* fault;
    int projectType;
    const char* contours;
    std::vector<Cells> rows;
    std::vector<PostProcessor> controls;
    std::string row;
    std::string MessageInfoT::*message;
  } cases[] = {
      {"a new milling group without its speed", 3, kHoles,
       {{{"Object", "A"}, {"Name", "First"}, {"Tool", "Drill"}, {"T", "1"}, {"S", "2000"}, {"FV", "120"},
         {"CN", "81"}, {"CZ0", "0"}, {"CZ1", "2"}, {"CZ2", "12"}, {"Label", "3"}},
        {{"Object", "B"}, {"Name", "Second"}, {"CN", "81"}, {"CZ0", "0"}, {"CZ1", "2"}, {"CZ2", "12"},
         {"Label", "3"}}},
       {PostProcessor::Fanuc, PostProcessor::Siemens840D, PostProcessor::Tnc530}, "Label=3 / Second: S=0",
       &MessageInfoT::RowNeedsSpindleSpeed},
      {"a thread with the spindle standing", 2, "%2\nx5 y12\nx0 y10\nx-30 y10 thread m1.5 h-1 p2",
       {{{"Name", "Gewinde"}, {"Tool", "Turn"}, {"T", "1"}, {"S", "100"}, {"F", "0.1"}, {"Label", "2"}}},
       {PostProcessor::Fanuc, PostProcessor::Siemens840C, PostProcessor::Siemens840D}, "Label=2 / Gewinde: M3/M4",
       &MessageInfoT::TurnNeedsSpindleTurning},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    ProcessTableForms t(c.projectType);
    t.Compile(c.contours);
    t.Rows(c.rows);
    t.grid.ActionAutoExecute();
    ASSERT_EQ(t.grid.Caption, "") << "the run makes the rows";
    t.grid.PProgramClick();
    const MessageInfoT& m = t.settings.Messages;
    ASSERT_FALSE((m.*c.message).empty());
    for (PostProcessor control : c.controls) {
      t.grid.PostProcessorClick(control);
      EXPECT_EQ(t.grid.Caption, m.ProgramNotGenerated + " " + c.row + ": " + m.*c.message + " ?")
          << static_cast<int>(control);
      EXPECT_TRUE(t.grid.MemoCnc.Lines.empty()) << static_cast<int>(control);
    }
  }
}

}  // namespace row_stop_reasons_test
