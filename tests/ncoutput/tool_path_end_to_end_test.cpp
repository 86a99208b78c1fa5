// A process row through the real compiler, interpreter, tool-centre check and
// generator: what the view draws, what the check says and what the machine is
// told agree.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/settings_form.h"
#include "machining/interpreter_helpers.h"
#include "machining/refusal_checks.h"
#include "ncoutput/generator_fixture.h"
#include "ncoutput/iso_mill_program.h"
#include "ncoutput/iso_turn.h"
#include "ncoutput/tnc_program.h"
#include "support/world.h"

namespace tool_path_end_to_end_test {

using namespace interpretertest;
using P = nc::PostProcessor;

enum class Generator { Turning, Tnc, Milling };

struct Case {
  std::string name;
  int projectType;
  std::string contours;
  std::string processList;
  std::string runError;
  std::vector<Move> elements;
  bool checked;  // the tool-centre check's result
  Generator generator;
  P control;
  std::string refusal;
  // The program's lines that hold this, in order, without their block
  // numbers (none: not looked at).
  std::string word;
  std::vector<std::string> lines;
  // The row left out as the check and the program name it, with its value
  // and the tool's radius; empty when none is.
  std::string told = "";
};

struct Outcome {
  std::string runError;
  bool elementsAsWanted = false;
  bool checked = false;
  std::string told;  // what the check told of a refusal
  nc::GeneratorResult program;
};

template <nc::GeneratorResult (*Generate)(const nc::GeneratorInput&)>
Outcome RunCase(const Case& c) {
  generatortest::GeneratorFixture<Generate> t(c.projectType, c.control);
  t.f.world.template create<TFormaSettings>();
  FormaSettings->Messages.RowNotMachined = t.in.RowNotMachinedText;
  Outcome out;
  out.runError = t.Run(c.contours, c.processList);
  out.elementsAsWanted = SameMoves(t.f.program, c.elements);
  if (!out.elementsAsWanted) ADD_FAILURE() << Describe(t.f.program);
  t.f.world.Platform.answerMessage(ui::idOk);
  out.checked = t.f.program.BuildToolCentrePath();
  const auto& asked = t.f.world.Platform.AskedLog;
  if (!asked.empty()) out.told = asked.back().text;
  out.program = t.Generate();
  return out;
}

std::string Pocket(const std::string& width) {
  return "%1\ng41\nx0 y0\nx40 y0\nx40 y" + width + "\nx0 y" + width + "\nx0 y0\n";
}

// The pocket's element list: down 5 (the radius and the safety distance)
// inside the middle of its first side, the lead-in onto it, the four sides
// from there round at Z -2, on over the start by the tool's radius, the
// lead-out and up.
std::vector<Move> PocketMoves(double w) {
  return {V(20, 5, 2, -2, 100),
          L(20, 5, -2, 20, 0, -2, 200, 1, 1),
          L(20, 0, -2, 40, 0, -2, 200, 1, 1),
          L(40, 0, -2, 40, w, -2, 200, 1, 1),
          L(40, w, -2, 0, w, -2, 200, 1, 1),
          L(0, w, -2, 0, 0, -2, 200, 1, 1),
          L(0, 0, -2, 20, 0, -2, 200, 1, 1),
          L(20, 0, -2, 23, 0, -2, 200, 1, 1),
          L(23, 0, -2, 23, 5, -2, 200, 1, 1),
          V(23, 5, -2, 2, rapid)};
}

const char* kMill = "NAME=P\nTOOL=Mill\nT=1\nQ=6\nS=1000\nFV=100\nFH=200\n";

std::vector<Case> Cases() {
  const std::string passes = std::string(kMill) + "CN=91\nCZ0=0\nCZ1=2\nCZ2=-6\nCZ3=5\nCI=2\nLABEL=1";
  const std::vector<Move> passMoves = {
      V(0, 0, 5, 2, rapid),
      V(0, 0, 2, -2, 100), L(0, 0, -2, 10, 0, -2, 200, 0, 1),
      V(10, 0, -2, 5, rapid), L(10, 0, 5, 0, 0, 5, rapid), V(0, 0, 5, 2, rapid),
      V(0, 0, 2, -4, 100), L(0, 0, -4, 10, 0, -4, 200, 0, 1),
      V(10, 0, -4, 5, rapid), L(10, 0, 5, 0, 0, 5, rapid), V(0, 0, 5, 2, rapid),
      V(0, 0, 2, -6, 100), L(0, 0, -6, 10, 0, -6, 200, 0, 1),
      V(10, 0, -6, 5, rapid)};
  const std::string thread = "%2\nx5 y12\nx0 y10\nx-30 y10 thread m1.5 h-1 p2\n";
  // Three passes of the thread at the pitch, each back at the run-in
  // rapidly.
  const std::vector<Move> threadMoves = {
      L(5, 12, 0, 0, 11, 0, rapid),    L(0, 11, 0, 0, 10, 0, 1.5),      L(0, 10, 0, -30, 10, 0, 1.5),
      L(-30, 10, 0, -30, 11, 0, 1.5),  L(-30, 11, 0, 0, 11, 0, rapid),  L(0, 11, 0, 0, 9.5, 0, 1.5),
      L(0, 9.5, 0, -30, 9.5, 0, 1.5),  L(-30, 9.5, 0, -30, 11, 0, 1.5), L(-30, 11, 0, 0, 11, 0, rapid),
      L(0, 11, 0, 0, 9, 0, 1.5),       L(0, 9, 0, -30, 9, 0, 1.5),      L(-30, 9, 0, -30, 11, 0, 1.5),
      L(-30, 11, 0, 0, 11, 0, rapid)};
  return {
      {"a tool of 6 in a pocket 4 wide", 3, Pocket("4"), std::string(kMill) + "CN=91\nCZ0=0\nCZ1=2\nCZ2=2\nLABEL=1",
       "", {}, false, Generator::Tnc, P::Tnc530, "", "", {}, "LABEL=1 / P: 1: line at X40 Y0, tool on the left: L4 < L6 (R3)"},
      {"a tool of 6 in a pocket 5.9 wide", 3, Pocket("5.9"),
       std::string(kMill) + "CN=91\nCZ0=0\nCZ1=2\nCZ2=2\nLABEL=1", "", {}, false, Generator::Milling, P::Fanuc, "",
       "", {}, "LABEL=1 / P: 1: line at X40 Y0, tool on the left: L5.9 < L6 (R3)"},
      // The tool fits, but goes down nowhere the safety distance off both
      // walls.
      {"a tool of 6 in a pocket 6.1 wide", 3, Pocket("6.1"),
       std::string(kMill) + "CN=91\nCZ0=0\nCZ1=2\nCZ2=2\nLABEL=1", "", {}, false, Generator::Milling,
       P::Siemens840D, "", "", {}, "LABEL=1 / P: 1: plunge at X20 Y5, on the tool's side: A1.1 < R3+2"},
      {"a tool of 6 in a pocket 10 wide", 3, Pocket("10"),
       std::string(kMill) + "CN=91\nCZ0=0\nCZ1=2\nCZ2=2\nLABEL=1", "", PocketMoves(10), true, Generator::Tnc,
       P::Tnc530, "", "", {}},
      {"passes at -2, -4, -6 in the TNC program", 3, "%1\nx0 y0\nx10 y0", passes, "", passMoves, true,
       Generator::Tnc, P::Tnc530, "", "FN0: Q3=", {"FN0: Q3=-2", "FN0: Q3=-4", "FN0: Q3=-6"}},
      {"passes at -2, -4, -6 in the Fanuc program", 3, "%1\nx0 y0\nx10 y0", passes, "", passMoves, true,
       Generator::Milling, P::Fanuc, "", "#103=", {"#103=-2", "#103=-4", "#103=-6"}},
      {"passes at -2, -4, -6 in the Siemens program", 3, "%1\nx0 y0\nx10 y0", passes, "", passMoves, true,
       Generator::Milling, P::Siemens840D, "", "R3=", {"R3=-2", "R3=-4", "R3=-6"}},
      {"more passes than a program holds", 3, "%1\nx0 y0\nx10 y0",
       std::string(kMill) + "CN=92\nCZ0=0\nCZ1=2\nCZ2=140000\nCI=0.5\nLABEL=1",
       "LABEL=1 / P: CI=0.5: 280000 > 100000: more passes than a row may make: a larger CI or a smaller depth ?", {},
       false,
       Generator::Tnc, P::Tnc530,
       "LABEL=1 / P: CI=0.5: 280000 > 100000: more passes than a row may make: a larger CI or a smaller depth", "", {}},
      {"a thread without M3/M4", 2, thread, "NAME=Thread\nTOOL=T\nT=1\nS=100\nF=0.1\nLABEL=2", "", threadMoves,
       true, Generator::Turning, P::Fanuc,
       "LABEL=2 / Thread: M3/M4: a thread or a tap needs the spindle turning: M 3 or 4 in the row", "", {}},
      {"the thread with M3", 2, thread, "NAME=Thread\nTOOL=T\nT=1\nS=100\nF=0.1\nM=3\nLABEL=2", "", threadMoves,
       true, Generator::Turning, P::Fanuc, "", "G76", {"G76 P020060 Q100 R0.05", "G76 Z-30 X18 P1000 Q500 F1.5"}},
  };
}

TEST(ToolPathEndToEnd, ViewCheckAndProgramAgree) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const Outcome out = c.generator == Generator::Turning ? RunCase<nc::GenerateTurningProgram>(c)
                        : c.generator == Generator::Tnc   ? RunCase<nc::GenerateTncProgram>(c)
                                                          : RunCase<nc::GenerateMillingProgram>(c);
    EXPECT_EQ(out.runError, c.runError);
    EXPECT_TRUE(out.elementsAsWanted);
    EXPECT_EQ(out.checked, c.checked);
    // A row left out is named once, by its label line, the value and the
    // tool, alike by the check and by the program.
    if (!c.told.empty()) {
      EXPECT_EQ(out.told, "Row not machined:\r" + c.told);
      EXPECT_EQ(out.program.RefusedRows, std::vector<std::string>{"Row not machined: " + c.told});
      EXPECT_TRUE(refusalcheck::Holds(c.told));
    } else {
      EXPECT_EQ(out.told, "");
      EXPECT_TRUE(out.program.RefusedRows.empty());
    }
    EXPECT_EQ(out.program.Refusal, c.refusal);
    EXPECT_EQ(out.program.Lines.empty(), !c.refusal.empty());
    if (c.word.empty()) continue;
    std::vector<std::string> lines;
    for (const std::string& l : out.program.Lines)
      if (const std::size_t at = l.find(c.word); at != std::string::npos) lines.push_back(l.substr(at));
    EXPECT_EQ(lines, c.lines);
  }
}


// The plate's outline, 120 by 80 with corners rounded by 10, from the end of
// a corner's arc or from the middle of the side after it, once round. It
// starts with a line, square to which the generators lead the tool on and
// off.
std::string RoundedOutline(const std::string& side, bool clockwise, bool midSide) {
  const std::string ccw[] = {"x110 y0", "x120 y10 b10", "x120 y70", "x110 y80 b10",
                             "x10 y80", "x0 y70 b10",   "x0 y10",   "x10 y0 b10"};
  const std::string cw[] = {"x0 y70",  "x10 y80 b-10", "x110 y80", "x120 y70 b-10",
                            "x120 y10", "x110 y0 b-10", "x10 y0",   "x0 y10 b-10"};
  const std::string middle = clockwise ? "x0 y40" : "x60 y0";
  std::string text = "%1\n" + side + "\n" + (midSide ? middle : clockwise ? "x0 y10" : "x10 y0") + "\n";
  for (const std::string& e : clockwise ? cw : ccw) text += e + "\n";
  return midSide ? text + middle + "\n" : text;
}

// A plate: its outline milled round G41 by a tool of 12, a pocket finished
// G41 by a tool of 10, each contour run both ways round. The generators
// write every row; the simulation's check must take them too.
TEST(ToolPathEndToEnd, ThePlatesRowsSimulateAsTheyAreWritten) {
  struct Row {
    std::string name;
    std::string contour;
    std::string row;
  };
  const std::string outline = "Object=Mill\nName=Outline\nTool=Mill 12\nT=1\nQ=12\nS=3000\nFV=100\nFH=400\n"
                              "CN=92\nCZ0=0\nCZ1=2\nCZ2=10\nCI=5\nLABEL=1";
  const std::string pocket = "Object=Mill\nName=Pocket\nTool=Mill 10\nT=2\nQ=10\nS=3000\nFV=100\nFH=400\n"
                             "CN=91\nCZ0=0\nCZ1=2\nCZ2=5\nCI=2.5\nLABEL=1";
  const std::vector<Row> rows = {
      {"outline clockwise", "%1\ng41\nx0 y0\nx0 y80\nx120 y80\nx120 y0\nx0 y0\n", outline},
      {"outline counter-clockwise", "%1\ng41\nx0 y0\nx120 y0\nx120 y80\nx0 y80\nx0 y0\n", outline},
      {"pocket counter-clockwise", "%1\ng41\nx30 y20\nx90 y20\nx90 y60\nx30 y60\nx30 y20\n", pocket},
      {"pocket clockwise", "%1\ng41\nx30 y20\nx30 y60\nx90 y60\nx90 y20\nx30 y20\n", pocket},
      {"pocket with corners of the tool's radius",
       "%1\ng41\nx35 y20\nx85 y20\nx90 y25 b5\nx90 y55\nx85 y60 b5\nx35 y60\nx30 y55 b5\nx30 y25\nx35 y20 b5\n",
       pocket},
      {"pocket starting mid-side", "%1\ng41\nx60 y20\nx90 y20\nx90 y60\nx30 y60\nx30 y20\nx60 y20\n", pocket},
      {"outline with rounded corners", RoundedOutline("g41", false, false), outline},
      {"outline with rounded corners G42", RoundedOutline("g42", false, false), outline},
      {"outline with rounded corners clockwise", RoundedOutline("g41", true, false), outline},
      {"outline with rounded corners clockwise G42", RoundedOutline("g42", true, false), outline},
      {"outline with rounded corners starting mid-side", RoundedOutline("g41", false, true), outline},
      {"outline with rounded corners clockwise starting mid-side G42", RoundedOutline("g42", true, true), outline},
      {"outline with a bay", "%1\ng41\nx0 y0\nx60 y0\nx80 y0 b10\nx120 y0\nx120 y80\nx0 y80\nx0 y0\n", outline},
  };
  for (const Row& r : rows) {
    for (const P control : {P::Tnc530, P::Fanuc}) {
      SCOPED_TRACE(r.name + (control == P::Tnc530 ? " / TNC" : " / Fanuc"));
      nc::GeneratorResult program;
      bool checked = false;
      std::size_t asked = 0;
      if (control == P::Tnc530) {
        generatortest::GeneratorFixture<nc::GenerateTncProgram> t(3, control);
        t.f.world.template create<TFormaSettings>();
        ASSERT_EQ(t.Run(r.contour, r.row), "");
        program = t.Generate();
        t.f.world.Platform.answerMessage(ui::idOk);
        checked = t.f.program.BuildToolCentrePath();
        asked = t.f.world.Platform.AskedLog.size();
      } else {
        generatortest::GeneratorFixture<nc::GenerateMillingProgram> t(3, control);
        t.f.world.template create<TFormaSettings>();
        ASSERT_EQ(t.Run(r.contour, r.row), "");
        program = t.Generate();
        t.f.world.Platform.answerMessage(ui::idOk);
        checked = t.f.program.BuildToolCentrePath();
        asked = t.f.world.Platform.AskedLog.size();
      }
      EXPECT_EQ(program.Refusal, "");
      EXPECT_FALSE(program.Lines.empty());
      EXPECT_TRUE(checked);
      EXPECT_EQ(asked, 0u);
    }
  }
}

// Where the tool centre goes through the material: the cuts in the plane
// (lines with their ends, arcs with their ends, centre and signed radius)
// and the places where it plunges below and rises from the blank's top.
struct CentreStep {
  char kind;  // 'l' line, 'a' arc, 'd' plunge, 'u' rise
  double v[7] = {};
};

std::vector<CentreStep> CentreSteps(const TFormaProgram& p) {
  std::vector<CentreStep> steps;
  for (int i = 1; i <= p.ProgramElementCount; ++i) {
    const TFormaProgram::GeomT* e = p.ProgramElement(i);
    if (!e) continue;
    if (e->ElementType == 2) {
      const double r = std::fabs(e->X2);
      steps.push_back({'a',
                       {e->X1 + r * std::cos(e->Y2), e->Y1 + r * std::sin(e->Y2), e->X1 + r * std::cos(e->Z1),
                        e->Y1 + r * std::sin(e->Z1), e->X1, e->Y1, e->X2}});
    } else if (e->ElementType == 1 && e->Z1 == e->Z2) {
      if (e->Feed != NoValue && std::hypot(e->X2 - e->X1, e->Y2 - e->Y1) >= 0.001)
        steps.push_back({'l', {e->X1, e->Y1, e->X2, e->Y2}});
    } else if (e->ElementType == 1 && e->Z2 < 0 && e->Z2 < e->Z1) {
      steps.push_back({'d', {e->X2, e->Y2}});
    } else if (e->ElementType == 1 && e->Z1 < 0 && e->Z2 > e->Z1) {
      steps.push_back({'u', {e->X1, e->Y1}});
    }
  }
  return steps;
}

std::string Describe(const std::vector<CentreStep>& steps) {
  std::ostringstream s;
  for (const CentreStep& c : steps) {
    s << "  " << c.kind;
    for (const double v : c.v) s << " " << v;
    s << "\n";
  }
  return s.str();
}

::testing::AssertionResult SameCentrePath(const std::vector<CentreStep>& made, const std::vector<CentreStep>& read) {
  bool same = made.size() == read.size();
  for (std::size_t k = 0; same && k < made.size(); ++k) {
    same = made[k].kind == read[k].kind;
    for (int j = 0; same && j < 7; ++j) same = std::fabs(made[k].v[j] - read[k].v[j]) <= 0.001;
  }
  if (same) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the check made:\n"
                                       << Describe(made) << "the program read back gives:\n"
                                       << Describe(read);
}

// The program a generator writes for a compensated row, read back with the
// tool's radius in the control's offset register, gives the tool centre the
// path that the check makes of the row: the same cuts, plunges and rises
// within the program's rounding.
TEST(ToolPathEndToEnd, TheCheckedPathIsTheOneTheProgramGivesTheControl) {
  const std::string outline = "Object=Mill\nName=Outline\nTool=Mill 12\nT=1\nQ=12\nS=3000\nFV=100\nFH=400\n"
                              "CN=92\nCZ0=0\nCZ1=2\nCZ2=10\nCI=5\nLABEL=1";
  struct Row {
    std::string name, contour;
    // The first pass as another control's interpreter (LinuxCNC's rs274)
    // moves the tool centre for the same moves written in its dialect;
    // none: not compared.
    std::vector<CentreStep> control = {};
  };
  const Row rows[] = {
      {"G41",
       RoundedOutline("g41", false, false),
       {{'d', {10, 8}},
        {'l', {10, 8, 16, 6}},
        {'l', {16, 6, 110, 6}},
        {'a', {110, 6, 114, 10, 110, 10, 4}},
        {'l', {114, 10, 114, 70}},
        {'a', {114, 70, 110, 74, 110, 70, 4}},
        {'l', {110, 74, 10, 74}},
        {'a', {10, 74, 6, 70, 10, 70, 4}},
        {'l', {6, 70, 6, 10}},
        {'a', {6, 10, 10, 6, 10, 10, 4}},
        {'l', {10, 6, 16, 6}},
        {'l', {16, 6, 16, 8}},
        {'u', {16, 8}}}},
      {"G42",
       RoundedOutline("g42", false, false),
       {{'d', {10, -8}},
        {'l', {10, -8, 16, -6}},
        {'l', {16, -6, 110, -6}},
        {'a', {110, -6, 126, 10, 110, 10, 16}},
        {'l', {126, 10, 126, 70}},
        {'a', {126, 70, 110, 86, 110, 70, 16}},
        {'l', {110, 86, 10, 86}},
        {'a', {10, 86, -6, 70, 10, 70, 16}},
        {'l', {-6, 70, -6, 10}},
        {'a', {-6, 10, 10, -6, 10, 10, 16}},
        {'l', {10, -6, 16, -6}},
        {'l', {16, -6, 16, -8}},
        {'u', {16, -8}}}},
      {"clockwise G41", RoundedOutline("g41", true, false)},
      {"clockwise G42", RoundedOutline("g42", true, false)},
      {"G41 from mid-side", RoundedOutline("g41", false, true)},
      {"clockwise G42 from mid-side",
       RoundedOutline("g42", true, true),
       {{'d', {8, 40}},
        {'l', {8, 40, 6, 46}},
        {'l', {6, 46, 6, 70}},
        {'a', {6, 70, 10, 74, 10, 70, -4}},
        {'l', {10, 74, 110, 74}},
        {'a', {110, 74, 114, 70, 110, 70, -4}},
        {'l', {114, 70, 114, 10}},
        {'a', {114, 10, 110, 6, 110, 10, -4}},
        {'l', {110, 6, 10, 6}},
        {'a', {10, 6, 6, 10, 10, 10, -4}},
        {'l', {6, 10, 6, 40}},
        {'l', {6, 40, 6, 46}},
        {'l', {6, 46, 8, 46}},
        {'u', {8, 46}}}},
      {"rectangle G41", "%1\ng41\nx0 y0\nx120 y0\nx120 y80\nx0 y80\nx0 y0\n"},
      // A semicircular bay in the first side, its corners gone round on the
      // tool's outside.
      {"a bay G41",
       "%1\ng41\nx0 y0\nx60 y0\nx80 y0 b10\nx120 y0\nx120 y80\nx0 y80\nx0 y0\n",
       {{'d', {60, 72}},
        {'l', {60, 72, 54, 74}},
        {'l', {54, 74, 6, 74}},
        {'l', {6, 74, 6, 6}},
        {'l', {6, 6, 60, 6}},
        {'a', {60, 6, 66, 0, 60, 0, -6}},
        {'a', {66, 0, 74, 0, 70, 0, 4}},
        {'a', {74, 0, 80, 6, 80, 0, -6}},
        {'l', {80, 6, 114, 6}},
        {'l', {114, 6, 114, 74}},
        {'l', {114, 74, 60, 74}},
        {'l', {60, 74, 54, 74}},
        {'l', {54, 74, 54, 72}},
        {'u', {54, 72}}}},
      {"a bay G42", "%1\ng42\nx0 y0\nx60 y0\nx80 y0 b10\nx120 y0\nx120 y-80\nx0 y-80\nx0 y0\n"},
  };
  for (const Row& row : rows)
    for (const P control : {P::Fanuc, P::Siemens840D}) {
      SCOPED_TRACE(row.name + (control == P::Fanuc ? " / Fanuc" : " / 840D"));
      generatortest::GeneratorFixture<nc::GenerateMillingProgram> t(3, control);
      t.f.world.template create<TFormaSettings>();
      ASSERT_EQ(t.Run(row.contour, outline), "");
      t.in.Options.Depart = false;
      const nc::GeneratorResult program = t.Generate();
      ASSERT_EQ(program.Refusal, "");
      const TFormaProgram::GeomT tool = *t.f.program.ProgramElement(2);
      ASSERT_EQ(tool.ToolRadius, 6);
      EXPECT_TRUE(t.f.program.BuildToolCentrePath());
      const std::vector<CentreStep> made = CentreSteps(t.f.program);
      // Two passes, each down, round and up.
      ASSERT_GE(made.size(), 12u) << Describe(made);
      if (!row.control.empty()) {
        const std::vector<CentreStep> pass(made.begin(), made.begin() + std::ssize(row.control));
        EXPECT_TRUE(SameCentrePath(pass, row.control));
      }

      TempFolder folder;
      const std::string file = folder.path("program.nc");
      WriteFile(file, generatortest::Join(program.Lines));
      interpretertest::Program read;
      read.ProjectType = 3;
      ASSERT_TRUE(read.ReadNcProgram(file));
      for (int i = 1; i <= read.ProgramElementCount; ++i)
        if (TFormaProgram::GeomT* e = read.ProgramElement(i)) {
          e->ToolShape = tool.ToolShape;
          e->ToolRadius = tool.ToolRadius;
          e->ToolValue2 = tool.ToolValue2;
        }
      EXPECT_TRUE(read.BuildToolCentrePath());
      EXPECT_TRUE(SameCentrePath(made, CentreSteps(read)))
          << "program:\n" << generatortest::Join(program.Lines);
    }
}

}  // namespace tool_path_end_to_end_test
