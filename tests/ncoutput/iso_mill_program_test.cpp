/*
 * Tests the milling program generator by running real contours and process lists through the
 * interpreter fixture, then generating programs for the Fanuc, 840C and 840D dialects. Some tests
 * hold whole expected programs inline. Most cases come from Rows() and are compared with blocks of
 * the iso_mill_programs.txt fixture file through Expected() and Shown(). Other tests parse
 * generated blocks with PlaceAfter and CallValues to follow the tool over drilling holes. The rest
 * check refusals with and without the interpreter, FinishMillingProgram on its own, and the
 * panel's dispatch through RegenerateProgram. Each case builds a fresh Mill, so only the static
 * expected programs are shared between tests.
 */
#include "ncoutput/iso_mill_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <string_view>

#include "machining/interpreter_helpers.h"
#include "ncoutput/generator_fixture.h"
#include "ncoutput/panel_regeneration.h"

namespace iso_mill_program_test {

using interpretertest::Lines;
using P = nc::PostProcessor;

// The fixture for project type 3 with Fanuc as its starting control; tests that need a Siemens
// dialect set in.Control after Run, since the interpreter's run does not depend on it.
struct Mill : generatortest::GeneratorFixture<nc::GenerateMillingProgram> {
  Mill() : GeneratorFixture(3, P::Fanuc) {}
};

using generatortest::CycleRow;
using generatortest::Join;
using generatortest::Row;

// The expected programs: blocks of lines, each after a line "== name" and
// ended by a line "==".
const generatortest::Programs& Expected() {
  // Static, so the fixture file is read once, on the first call, and shared by every test; the
  // lambda keeps every line of a block, empty ones included, so blank lines of an expected program
  // are compared as well.
  static const auto programs = generatortest::ReadPrograms(
      "ncoutput/iso_mill_programs.txt", [](std::vector<std::string>& block, const std::string& line) {
        block.push_back(line);
      });
  return programs;
}

// A program as its fixture file holds it, with the line that ends it.
std::string Shown(const std::vector<std::string>& lines) { return Join(lines) + "=="; }

// Contour 3 as drilling points: holes at (10,10) and (30,10), which the expected programs write as
// the positioning block "X10 Y10" and then "X30".
const char* kHoles = "%3\ng81\nx10 y10\nx30 y10";
// CN 81 over label 3; with kHoles it gives "G81 R2 Z-10 F100": R = CZ0 + CZ1 = 0 + 2, Z = CZ0 -
// CZ2 = 0 - 10, F = FV.
const char* kDrilling = R"(Object=Holes
Name=Drilling
Tool=Drill 8
T=1
S=1000
FV=100
CN=81
CZ0=0
CZ1=2
CZ2=10
Label=3
)";

// One drilling program under four option sets: defaults add the departure subprogram O250, its
// call M98 P250 and an M1 stop; Plan turns G99 into G98; Index numbers blocks from N0 but not "%",
// "O100" or empty lines; clearing Depart, M0, Tool and Process drops the call, the stop and both
// comments.
TEST(IsoMillProgram, FanucDrillingWithTheDepartureProgram) {
  struct Case {
    const char* name;
    std::function<void(nc::GeneratorInput&)> options;
    std::vector<std::string> want;
  } cases[] = {
      {"panel defaults", nullptr,
       {"%", "O100", "G17 G21 G54", "", "(Drilling)", "(Drill 8)", "T1 M6", "G0 G40 G49 G80 G90 D1 X10 Y10",
        "G0 G43 H1 Z2 S1000 M3", "G99 G81 R2 Z-10 F100", "X30", "G80", "M98 P250", "M1", "", "M30", "%", "", "%",
        "O250", "G0 Z200", "M99", "%", ""}},
      {"return to the start height", [](nc::GeneratorInput& in) { in.Options.Plan = true; },
       {"%", "O100", "G17 G21 G54", "", "(Drilling)", "(Drill 8)", "T1 M6", "G0 G40 G49 G80 G90 D1 X10 Y10",
        "G0 G43 H1 Z2 S1000 M3", "G98 G81 R2 Z-10 F100", "X30", "G80", "M98 P250", "M1", "", "M30", "%", "", "%",
        "O250", "G0 Z200", "M99", "%", ""}},
      {"block numbers", [](nc::GeneratorInput& in) { in.Options.Index = true; },
       {"%", "O100", "N0 G17 G21 G54", "", "N1 (Drilling)", "N2 (Drill 8)", "N3 T1 M6",
        "N4 G0 G40 G49 G80 G90 D1 X10 Y10", "N5 G0 G43 H1 Z2 S1000 M3", "N6 G99 G81 R2 Z-10 F100", "N7 X30",
        "N8 G80", "N9 M98 P250", "N10 M1", "", "N11 M30", "%", "", "%", "O250", "N12 G0 Z200", "N13 M99", "%", ""}},
      {"no departure, no stop, no comments",
       [](nc::GeneratorInput& in) {
         in.Options.Depart = false;
         in.Options.M0 = false;
         in.Options.Tool = false;
         in.Options.Process = false;
       },
       {"%", "O100", "G17 G21 G54", "", "T1 M6", "G0 G40 G49 G80 G90 D1 X10 Y10", "G0 G43 H1 Z2 S1000 M3",
        "G99 G81 R2 Z-10 F100", "X30", "G80", "", "M30", "%", ""}},
  };
  // A fresh Mill for each case, so options set by one case never reach the next.
  for (const auto& c : cases) {
    Mill m;
    ASSERT_EQ(m.Run(kHoles, kDrilling), "");
    if (c.options) c.options(m.in);
    const auto r = m.Generate();
    ASSERT_EQ(r.Refusal, "") << c.name;
    EXPECT_EQ(r.DefaultExtension, "nc");
    // Joined texts are compared so that a mismatch prints both programs whole instead of one
    // differing element.
    EXPECT_EQ(Join(r.Lines), Join(c.want)) << c.name;
  }
}

// Fanuc taps at the feed per minute of speed times pitch, written with its
// decimals when that is no whole number.
TEST(IsoMillProgram, FanucTappingFeedIsSpeedTimesPitch) {
  struct Case {
    const char* speed;
    const char* want;
  };
  // With CM=1.5 the feed is S × CM: 1000 × 1.5 = 1500 is whole and written without decimals; 333 ×
  // 1.5 = 499.5 keeps its decimal.
  const Case cases[] = {{"1000", "G99 G84 R2 Z-10 F1500"}, {"333", "G99 G84 R2 Z-10 F499.5"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    Mill m;
    ASSERT_EQ(m.Run(kHoles, "Object=Taps\nTool=Tap\nT=1\nS=" + std::string(c.speed) +
                                "\nCN=84\nCZ0=0\nCZ1=2\nCZ2=10\nCM=1.5\nLabel=3\n"),
              "");
    const auto r = m.Generate();
    ASSERT_EQ(r.Refusal, "");
    std::string tapping;
    // Keeps the last line that contains G84; with none, tapping stays empty and the comparison
    // shows "".
    for (const std::string& l : r.Lines)
      if (l.find("G84") != std::string::npos) tapping = l;
    EXPECT_EQ(tapping, c.want);
  }
}

// The three dialects the fixture rows are made for; each name ends a row name, so the fixture file
// holds one block per dialect.
const struct {
  P control;
  const char* name;
} kControls[] = {{P::Fanuc, "fanuc"}, {P::Siemens840C, "840c"}, {P::Siemens840D, "840d"}};

// Builds every fixture row anew on each call. Each row name must be distinct, begin with exactly
// one prefix of the three groups below and have a block in the fixture file;
// EveryRowHasAGroupAndAFixture checks the last two.
std::vector<Row> Rows() {
  std::vector<Row> rows;
  // Three holes chained by lines: the cycle serves the first, the positions
  // the other two.
  const char* kThree = "%3\ng81\nx10 y10\nx30 y10\nx30 y40";
  // 3 controls × 7 cycles = 21 rows named like "cycle 84 840d"; departure and stop are off so the
  // programs differ only in their cycle blocks.
  for (const auto& c : kControls)
    for (int cn : {81, 82, 83, 84, 85, 86, 87}) {
      // The lambda captures the control by value; it runs later, inside ExpectProgramOfRow, after
      // Rows has returned.
      const P control = c.control;
      rows.push_back({"cycle " + std::to_string(cn) + " " + c.name, kThree, CycleRow(cn), "",
                      [control](nc::GeneratorInput& in) {
                        in.Control = control;
                        in.Options.Depart = false;
                        in.Options.M0 = false;
                      }});
    }
  for (const auto& c : kControls) {
    const P control = c.control;
    rows.push_back({std::string("drilling over the safety plane ") + c.name, kThree, CycleRow(81), "",
                    [control](nc::GeneratorInput& in) {
                      in.Control = control;
                      in.Options.Plan = true;
                    }});
  }

  // Two contours: label 1 is compensated with G41 and ends in an arc (b10), label 2 is an open
  // line of two points; the pass rows mill both.
  const char* kFlat = "%1\ng41\nx0 y0\nx20 y0\nx20 y20 b10\n%2\nx0 y30\nx10 y30\n";
  // A CN 91 or 92 row over labels 1 and 2 to CZ2=5 with a step of CI; CI equal to the depth, as in
  // "5", leaves room for a single pass.
  auto passes = [](int cn, const char* ci) {
    return "Object=Mill\nName=Passes\nTool=Mill 6\nT=2\nS=3000\nFV=50\nFH=300\nCN=" + std::to_string(cn) +
           "\nCZ0=0\nCZ1=2\nCZ2=5\nCI=" + ci + "\nLabel=1 2\n";
  };
  // Options for a control with the departure program on or off and Len as text; M0 is always off.
  // Len defaults to "0", and the rows with a safety distance pass "1.0" or "1".
  auto on = [](P control, bool depart, const char* len = "0") {
    return [=](nc::GeneratorInput& in) {
      in.Control = control;
      in.Options.Depart = depart;
      in.Options.M0 = false;
      in.Options.Len = len;
    };
  };
  rows.push_back({"passes 91 fanuc", kFlat, passes(91, "2"), "", on(P::Fanuc, false)});
  rows.push_back({"passes 91 with safety distance 840c", kFlat, passes(91, "2"), "", on(P::Siemens840C, false, "1.0")});
  rows.push_back({"passes 92 840d", kFlat, passes(92, "2"), "", on(P::Siemens840D, false)});
  rows.push_back({"passes 92 with safety distance fanuc", kFlat, passes(92, "2"), "", on(P::Fanuc, true, "1")});
  rows.push_back({"passes 91 in one pass become 92 840c", kFlat, passes(91, "5"), "", on(P::Siemens840C, false)});

  // A closed square labelled 7 with the contour name "Pocket", which the depth-pass subprogram
  // writes as its comment.
  const char* kSquare = "%7 (Pocket)\nx0 y0\nx10 y0\nx10 y10\nx0 y10\nx0 y0\n";
  const std::string depth =
      "Object=Pocket\nName=Depth passes\nTool=Mill 6\nT=2\nS=3000\nFV=50\nFH=300\nCN=93\nCZ0=0\n"
      "CZ1=2\nCZ2=4\nCI=2\nLabel=7\n";
  // Keeps the Fanuc control and the default departure and stop, and only switches coolant on.
  rows.push_back({"depth passes 93 fanuc with coolant", kSquare, depth, "", [](nc::GeneratorInput& in) {
                    in.Options.M8 = true;
                  }});
  rows.push_back({"depth passes 93 840d", kSquare, depth, "", on(P::Siemens840D, true)});
  // A G42 contour with an arc (b5) under the same depth passes, so the compensation has to appear
  // in the repeated subprogram.
  rows.push_back({"compensated depth passes 93 fanuc", "%7\ng42\nx-10 y0\nx10 y0\nx10 y10 b5\nx-10 y10\n",
                  depth, "", on(P::Fanuc, false)});

  // A flat CN 92 contour row on label 1 to CZ2=3 with no CI.
  const char* kContour =
      "Object=Mill\nName=Contour\nTool=Mill 6\nT=2\nS=3000\nFV=50\nFH=300\nCN=92\nCZ0=0\nCZ1=2\nCZ2=3\nLabel=1\n";
  rows.push_back({"flat G42 contour of a line, an arc and a line fanuc",
                  "%1 (Outline)\ng42\nx0 y0\nx20 y0\nx30 y10 b-10\nx30 y30\n", kContour, "", on(P::Fanuc, false)});
  // Rapid "max" together with coolant on the 840C.
  rows.push_back({"flat G42 contour with rapid max 840c", "%1\ng42\nx0 y0\nx20 y0\nx30 y10 b10\nx30 y30\n",
                  kContour, "", [](nc::GeneratorInput& in) {
                    in.Control = P::Siemens840C;
                    in.Options.Rapid = "max";
                    in.Options.M8 = true;
                  }});
  // A line "|" splits contour 1 into two pieces; the next row places the split right after the
  // first element.
  rows.push_back({"flat subprogram with a gap 840d", "%1\ng42\nx0 y0\nx20 y0\nx20 y20\n|\nx30 y20\nx40 y20\nx40 y0",
                  kContour, "", on(P::Siemens840D, false)});
  rows.push_back({"flat subprogram with a gap after the first element fanuc",
                  "%1\ng41\nx0 y0\nx10 y0\n|\nx20 y0\nx30 y0\nx30 y10 b-10", kContour, "", on(P::Fanuc, false)});
  // Label 5 carries a flat CN 92 row and a CN 93 depth row, so one label is milled in two ways in
  // one program.
  rows.push_back({"label 5 on siemens", "%5\nx0 y0\nx10 y0\n",
                  "Object=Mill\nName=Contour\nTool=Mill 6\nT=2\nS=3000\nFV=50\nFH=300\nCN=92\nCZ0=0\nCZ1=2\nCZ2=3\n"
                  "Label=5\n\nObject=Pocket\nName=Depth\nTool=Mill 6\nT=2\nS=3000\nFV=50\nFH=300\nCN=93\nCZ0=0\n"
                  "CZ1=2\nCZ2=2\nCI=2\nLabel=5\n",
                  "", on(P::Siemens840C, false)});

  // Holes of two labels: a chain and a single point after it.
  const char* kTwoLabels = "%3\ng81\nx10 y10\nx30 y10\nx30 y40\n%4\ng81\nx50 y50\n";
  // A CN 85 row with CI=3 and CD=30 over the given labels.
  auto pocket = [](const char* labels) {
    return std::string("Object=Pockets\nName=Circular\nTool=Mill 10\nT=3\nS=2000\nFV=80\nFH=200\nCN=85\nCZ0=0\n"
                       "CZ1=2\nCZ2=6\nCI=3\nCD=30\nLabel=") +
           labels + "\n";
  };
  // The same two-label pocket on all three dialects; the row names record a call after each
  // position on the 840C and Fanuc and a modal call on the 840D.
  rows.push_back({"hole positions of two labels with the call 840c", kTwoLabels, pocket("3 4"), "",
                  on(P::Siemens840C, false)});
  rows.push_back({"hole positions of two labels with the call fanuc", kTwoLabels, pocket("3 4"), "",
                  on(P::Fanuc, false)});
  rows.push_back({"hole positions of two labels modal 840d", kTwoLabels, pocket("3 4"), "", on(P::Siemens840D, false)});
  // Drilling over both labels, where label 4 is a single point after the chain of label 3.
  rows.push_back({"a single hole after a chain fanuc", kTwoLabels,
                  "Object=Holes\nName=Drilling\nTool=Drill 8\nT=1\nS=1000\nFV=100\nCN=81\nCZ0=0\nCZ1=2\nCZ2=10\n"
                  "Label=3 4\n",
                  "", on(P::Fanuc, false)});

  // Every text option on: non-ASCII process, object and tool names for the upper-case step, blank
  // limits x1 to z2, and settings text lines in several shapes (quoted with inner blanks, empty
  // quotes, unquoted, a quote followed by more text). The tool column holds a blank cell and a
  // repeated "Mill 6".
  for (const auto& c : kControls) {
    const P control = c.control;
    rows.push_back(
        {std::string("all comments, blank and upper case ") + c.name, kHoles,
         "Object=Bohrgruppe\nName=Bohren\nTool=Сверло ä 8\nT=1\nS=2000\nFV=120\nCN=81\nCZ0=0\nCZ1=2\nCZ2=12\n"
         "Label=3\n",
         "x1=-100\nx2=100\ny1=-75.5\ny2=75\nz1=-30\nz2=2\n\"  Werkstück 17 \"\n\"\"\nno quote\n\"Kunde\" Nr",
         [control](nc::GeneratorInput& in) {
           in.Control = control;
           in.Options.Block = true;
           in.Options.Info = true;
           in.Options.Date = true;
           in.Options.Liste = true;
           in.Options.Group = true;
           in.Options.Reg = true;
           in.Options.Index = true;
           in.HasToolColumn = true;
           in.ToolCells = {"Сверло ä 8", "Mill 6", " ", "Mill 6"};
         }});
  }

  // Two processes on T=1 whose tool names differ only in case ("Drill 8", "DRILL 8"); the row name
  // records a single tool change.
  const std::string twoDrills =
      "Object=Holes\nName=Drilling\nTool=Drill 8\nT=1\nS=2000\nFV=120\nCN=81\nCZ0=0\nCZ1=2\nCZ2=12\nLabel=3\n\n"
      "Object=Holes 2\nName=Deeper\nTool=DRILL 8\nT=1\nS=2000\nFV=100\nCN=81\nCZ0=0\nCZ1=2\nCZ2=20\nLabel=3\n";
  rows.push_back({"one tool change for two processes of one tool", kHoles, twoDrills, "", nullptr});
  // The second process has no Object or Tool line, so it keeps the tool of the first; it drills
  // label 4 with CN 83 and CI=5.
  rows.push_back({"the kept tool moves to the next contour 840d", "%3\ng81\nx10 y10\nx30 y10\n%4\ng81\nx60 y5\n",
                  "Object=Holes\nName=Drilling\nTool=Drill 8\nT=1\nS=2000\nFV=120\nCN=81\nCZ0=0\nCZ1=2\nCZ2=12\n"
                  "Label=3\n\nName=Deeper\nCN=83\nCZ0=0\nCZ1=2\nCZ2=20\nCI=5\nLabel=4\n",
                  "", [](nc::GeneratorInput& in) { in.Control = P::Siemens840D; }});
  // The setting smax=1000 lies below S=2000, so the row shows the limit applied to the speed and
  // the feed written with it.
  rows.push_back({"spindle limit lowers speed and feed", kHoles,
                  "Object=Holes\nName=Drilling\nTool=Drill 8\nT=1\nS=2000\nFV=0.1\nCN=81\nCZ0=0\nCZ1=2\nCZ2=12\n"
                  "Label=3\n",
                  "smax=1000", nullptr});
  // "S=120 10" gives a cutting speed and a diameter instead of a spindle speed; the tapping row
  // goes to CZ2=-10; Designations replace the tool names "Drill 8" and "Tap M10" in the output.
  rows.push_back({"cutting speed and diameter, designations replaced", kHoles,
                  "Object=Holes\nName=Drilling\nTool=Drill 8\nT=1\nS=120 10\nFV=100\nCN=81\nCZ0=0\nCZ1=2\nCZ2=12\n"
                  "Label=3\n\nObject=Holes\nName=Tapping\nTool=Tap M10\nT=2\nS=500\nCN=84\nCZ0=0\nCZ1=2\nCZ2=-10\n"
                  "CM=1.5\nLabel=3\n",
                  "", [](nc::GeneratorInput& in) {
                    in.Control = P::Siemens840D;
                    in.DesignationsFilled = true;
                    in.Designations = {{"Drill 8", "17"}, {"Tap M10", "GB M10"}};
                  }});
  // Label=-3 and Label=4.6 are not plain label numbers; the fixture holds what the generator makes
  // of them after the interpreter has read them.
  rows.push_back({"labels read as the interpreter reads them", "%3\ng81\nx10 y10\n%5\nx5 y5\nx15 y5",
                  "Object=Holes\nName=Drilling\nTool=Drill 8\nT=1\nS=2000\nFV=120\nCN=81\nCZ0=0\nCZ1=2\nCZ2=12\n"
                  "Label=-3\n\nObject=Mill\nName=Contour\nTool=Mill 6\nT=2\nS=3000\nFV=50\nFH=300\nCN=91\nCZ0=0\n"
                  "CZ1=2\nCZ2=3\nLabel=4.6\n",
                  "", on(P::Siemens840C, false)});
  // Fractional CZ0, CZ1 and CZ3 values, to show that heights keep their decimals in the 840C
  // program.
  rows.push_back({"fractional heights keep their decimals 840c", kFlat,
                  "Object=Mill\nName=Passes\nTool=Mill 6\nT=2\nS=3000\nFV=50\nFH=300\nCN=92\nCZ0=10.2\nCZ1=1.2\n"
                  "CZ2=2\nCZ3=15.25\nLabel=2\n",
                  "", on(P::Siemens840C, false)});
  // No contours and no process list: the program is only its frame, with the date.
  rows.push_back({"no process list 840d", "", "", "", [](nc::GeneratorInput& in) {
                    in.Control = P::Siemens840D;
                    in.Options.Date = true;
                  }});
  return rows;
}

// The X and Y a block of a program takes the tool to, from Before: its X
// and Y words (none inside a cycle's parentheses).
std::pair<double, double> PlaceAfter(const std::string& block, std::pair<double, double> before) {
  // Cuts the block at its first '(' so cycle parameters and comments are never read as
  // coordinates; without '(' find gives npos and the whole block is kept.
  const std::string words = block.substr(0, block.find('('));
  for (std::size_t at = 0; at < words.size(); ++at) {
    // An address counts only at the start of the block or after a blank, so an X or Y inside a
    // longer word is skipped; e.g. in "G81 X10 Y10 R2=1" both the X and the Y qualify.
    if ((words[at] != 'X' && words[at] != 'Y') || (at > 0 && words[at - 1] != ' ')) continue;
    double v = 0;
    const auto [end, error] = std::from_chars(words.data() + at + 1, words.data() + words.size(), v);
    // The number must run to a blank or to the end of the words: "X10Y10" is skipped, and so is
    // "Y+5", since from_chars reads no leading '+'; "G0 X30" after (10,10) gives (30,10).
    if (error != std::errc() || (end != words.data() + words.size() && *end != ' ')) continue;
    (words[at] == 'X' ? before.first : before.second) = v;
  }
  return before;
}

// The values between the parentheses of a cycle call, one a comma.
std::vector<std::string> CallValues(const std::string& block) {
  // Starts with one empty value so every comma opens the next; "CYCLE81(1,-1,2,-11,,)" gives 6
  // values: "1", "-1", "2", "-11", "", "". Callers pass a line holding a cycle call with '('.
  std::vector<std::string> values(1);
  for (std::size_t at = block.find('(') + 1; at < block.size() && block[at] != ')'; ++at) {
    if (block[at] == ',')
      values.emplace_back();
    else
      values.back() += block[at];
  }
  return values;
}

// Siemens drilling rows of three holes, CN 81 to 87, with and without the
// zone. The cycle is set where the tool does not stand over the first hole
// (it waits over the second), and every hole, the first included, is then
// reached by a block of its own that moves the tool: the 840D's modal call
// runs after each block that moves, the 840C's cycle block carries the first
// hole itself. The cycle words stand in their places (840D CYCLE84: RTP,
// RFP, SDIS, DP, DPR, DTB, SDAC, MPIT, PIT, POSS, SST, SST1), and the plane
// the tool returns to between the holes is the safety plane without the
// zone, the row's return plane with it.
TEST(IsoMillProgram, SiemensDrillingRowsReachEveryHoleAfterTheCycleIsSet) {
  using Place = std::pair<double, double>;
  // The holes of the contour in order; reached must equal them exactly, so a hole served twice or
  // left out fails.
  const std::vector<Place> holes = {{10, 10}, {30, 10}, {30, 40}};
  for (const P control : {P::Siemens840C, P::Siemens840D})
    for (int cn = 81; cn <= 87; ++cn)
      for (const bool zone : {false, true}) {
        // The 840D sets the cycle with MCALL and writes CYCLE calls; the 840C writes G8x blocks
        // with R parameters or, for CN 85 and above, R lines and an L70x call.
        const bool d840 = control == P::Siemens840D;
        SCOPED_TRACE(std::string(d840 ? "840D" : "840C") + " CN " + std::to_string(cn) + (zone ? " zone" : ""));
        Mill m;
        ASSERT_EQ(m.Run("%3\ng81\nx10 y10\nx30 y10\nx30 y40", CycleRow(cn)), "");
        m.in.Control = control;
        m.in.Options.Plan = zone;
        m.in.Options.Depart = false;
        m.in.Options.M0 = false;
        const auto r = m.Generate();
        ASSERT_EQ(r.Refusal, "");
        const std::vector<std::string>& lines = r.Lines;
        const std::string program = Join(lines);
        // SAFE = CZ0 + CZ1 = 1, CZ3 = 7.5, the bottom CZ0 - CZ2 = -11.
        const std::string back = zone ? "7.5" : "1";
        // The 840C's cycle subprogram for CN 85 to 87: 85 → "L701", 86 → "L702", 87 → "L703"; it
        // is only looked for in those cases.
        const std::string program7 = "L70" + std::to_string(cn - 84);

        // NAN until a block sets X or Y, so a place not yet reached never equals a hole.
        Place at{NAN, NAN};
        std::vector<Place> reached;
        std::size_t k = 0;
        // The 840C writes CN 85 to 87 as R parameter lines and a plain L70x call at each position,
        // with no modal cycle to set.
        if (control == P::Siemens840C && cn >= 85) {
          // A plain call after each position: the first at the first hole,
          // where the tool change took the tool.
          for (; k < lines.size() && lines[k] != program7; ++k) at = PlaceAfter(lines[k], at);
          ASSERT_LT(k, lines.size()) << program;
          // R1 = CZ3 = 7.5, R2 = SAFE = 1, R3 = bottom = -11, R4 = FV = 100 only for CN 85, R5 =
          // FH = 200, R6 = CM = 1.5 for CN 87 and CI = 4 otherwise, R7 = CD = 20.
          EXPECT_EQ(lines[k - 1], "R1=7.5 R2=1 R3=-11" + std::string(cn == 85 ? " R4=100" : "") + " R5=200 R6=" +
                                      (cn == 87 ? "1.5" : "4") + " R7=20")
              << program;
          for (; k < lines.size() && lines[k] != "M30"; ++k) {
            at = PlaceAfter(lines[k], at);
            if (lines[k] == program7) reached.push_back(at);
          }
          EXPECT_EQ(reached, holes) << program;
          continue;
        }
        // Finds the block that sets the cycle: "MCALL " on the 840D, "G81" to "G87" on the 840C.
        auto sets = [&](const std::string& line) {
          return d840 ? line.starts_with("MCALL ") : line.starts_with("G" + std::to_string(cn));
        };
        for (; k < lines.size() && !sets(lines[k]); ++k) at = PlaceAfter(lines[k], at);
        ASSERT_LT(k, lines.size()) << program;
        // Where the tool waits while the cycle is set: not over the first hole.
        EXPECT_EQ(at, holes[1]) << program;
        const std::string& call = lines[k];
        if (!d840) {
          // The 840C's cycle block names the first hole itself and so drills it there.
          EXPECT_TRUE(call.starts_with("G" + std::to_string(cn) + " X10 Y10 ")) << call;
          EXPECT_NE(call.find(" R2=1 R3=-11 "), std::string::npos) << call;
          // R10 may end the block, so it is accepted either followed by a blank or at the end of
          // the line.
          EXPECT_TRUE(call.find(" R10=" + back + " ") != std::string::npos || call.ends_with(" R10=" + back)) << call;
          if (cn == 84) {
            EXPECT_NE(call.find(" R9=1.5 "), std::string::npos) << call;
          }
          // The 840C's cycle block is the one that reaches the first hole.
          reached.push_back(PlaceAfter(call, at));
        } else if (cn >= 85) {
          EXPECT_EQ(call, "MCALL " + program7);
        } else {
          // RTP is the return plane, RFP = CZ0 = -1, SDIS = CZ1 = 2, DP = the bottom -11.
          const std::vector<std::string> v = CallValues(call);
          ASSERT_GE(v.size(), 4u) << call;
          EXPECT_EQ(std::vector<std::string>(v.begin(), v.begin() + 4), (std::vector<std::string>{back, "-1", "2", "-11"}))
              << call;
          if (cn == 84) {
            // DPR, DTB, SDAC, then no thread size but the lead, POSS, SST, SST1.
            EXPECT_EQ(v, (std::vector<std::string>{back, "-1", "2", "-11", "", "0", "3", "", "1.5", "0", "1000", "1000"}))
                << call;
          }
        }
        // Blocks are followed up to the line that cancels the cycle.
        const std::string end = d840 ? "MCALL" : "G80";
        // The 840C continues from the first hole its cycle block drilled; the 840D from the second
        // hole, where the tool waited while the cycle was set.
        Place before = reached.empty() ? at : reached.back();
        for (++k; k < lines.size() && lines[k] != end; ++k) {
          const Place next = PlaceAfter(lines[k], before);
          // Each block moves the tool to the next hole.
          EXPECT_NE(next, before) << lines[k];
          reached.push_back(next);
          before = next;
        }
        // The cancelling line must be present, or the holes were not closed off by it.
        EXPECT_LT(k, lines.size()) << program;
        EXPECT_EQ(reached, holes) << program;
      }
}

// A row of one hole, or of holes that all lie in one place, drills it once:
// a hole where the one before lies gets no block. Every dialect takes the
// tool over the hole before it comes down. The 840D serves it with a plain
// call where the tool stands: a modal call would wait for a block that moves.
// The 840C's cycle block names the hole where the tool stands. Fanuc drills
// in its cycle block as always.
TEST(IsoMillProgram, ARowOfOneHoleDrillsItOnce) {
  using V = std::vector<std::string>;
  // Fanuc positions over the hole at the tool change and drills in its cycle block; its tool-off
  // block carries G49, while the Siemens blocks below have none. Z7.5 is CZ3 of CycleRow.
  const V fanuc = {"T5 M6", "G0 G40 G49 G80 G90 D5 X10 Y10", "G0 G43 H5 Z7.5 S1000 M3", "G99 G81 R1 Z-11 F100", "G80",
                   "", "M30"};
  // A single CYCLE81 with no MCALL, since a modal call would only run after a block that moves.
  const V d840 = {"T5 M6", "G0 G40 G80 G90 D5 X10 Y10", "G0 G43 H5 Z7.5 S1000 M3", "CYCLE81(1,-1,2,-11,,) F100", "",
                  "M30"};
  const V c840 = {"T5 M6", "G0 G40 G80 G90 D5 X10 Y10", "G0 G43 H5 Z7.5 S1000 M3", "G81 X10 Y10 R2=1 R3=-11 R10=1 F100",
                  "G80", "", "M30"};
  // Both Siemens dialects serve CN 85 with the R lines and a plain call L701 at the place where
  // the tool stands.
  const V pocket = {"T5 M6", "G0 G40 G80 G90 D5 X10 Y10", "G0 G43 H5 Z7.5 S1000 M3",
                    "R1=7.5 R2=1 R3=-11 R4=100 R5=200 R6=4 R7=20", "L701", "", "M30"};
  struct Case {
    const char* contour;
    P control;
    int cn;
    V want;  // from the tool change to M30
  } cases[] = {
      {"%3\ng81\nx10 y10", P::Fanuc, 81, fanuc},
      {"%3\ng81\nx10 y10", P::Siemens840D, 81, d840},
      {"%3\ng81\nx10 y10\nx10 y10\nx10 y10", P::Siemens840D, 81, d840},
      {"%3\ng81\nx10 y10", P::Siemens840D, 85, pocket},
      {"%3\ng81\nx10 y10", P::Siemens840C, 81, c840},
      {"%3\ng81\nx10 y10\nx10 y10\nx10 y10", P::Siemens840C, 81, c840},
      {"%3\ng81\nx10 y10", P::Siemens840C, 85, pocket},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.contour) + " CN " + std::to_string(c.cn) + " control " +
                 std::to_string(static_cast<int>(c.control)));
    Mill m;
    ASSERT_EQ(m.Run(c.contour, CycleRow(c.cn)), "");
    m.in.Control = c.control;
    m.in.Options.Depart = false;
    m.in.Options.M0 = false;
    const auto r = m.Generate();
    ASSERT_EQ(r.Refusal, "");
    // The slice runs from the tool change to M30 inclusive; "from < to" fails as well when either
    // line is missing, since end is never less than a found line and equal to itself.
    const auto from = std::find(r.Lines.begin(), r.Lines.end(), "T5 M6");
    const auto to = std::find(r.Lines.begin(), r.Lines.end(), "M30");
    ASSERT_TRUE(from < to) << Join(r.Lines);
    EXPECT_EQ(V(from, to + 1), c.want) << Join(r.Lines);
  }
}

// Compares the programs of the rows whose names begin with one of Prefixes.
void CheckFixtures(std::initializer_list<std::string_view> Prefixes) {
  // Rows is rebuilt for each group, and ExpectProgramOfRow runs each chosen row with a fresh Mill.
  for (const Row& row : Rows()) {
    bool chosen = false;
    for (std::string_view prefix : Prefixes) chosen = chosen || std::string_view(row.name).starts_with(prefix);
    if (chosen) generatortest::ExpectProgramOfRow<Mill>(row, Expected(), Shown);
  }
}

// The rows in three groups, by the beginnings of their names.
const std::initializer_list<std::string_view> kCycleRows = {"cycle ", "drilling "};
// Each row name must begin with exactly one of the prefixes over all three groups; "passes " and
// "depth " rows are all in this group.
const std::initializer_list<std::string_view> kSubprogramRows = {"passes ", "depth ", "compensated ", "flat ",
                                                                 "label 5", "hole ", "a single"};
const std::initializer_list<std::string_view> kOptionRows = {
    "all ", "one ", "the kept", "spindle ", "cutting ", "labels ", "fractional ", "no process"};

TEST(IsoMillProgram, CyclesOfTheFixtures) { CheckFixtures(kCycleRows); }
TEST(IsoMillProgram, PassesAndSubprogramsOfTheFixtures) { CheckFixtures(kSubprogramRows); }
TEST(IsoMillProgram, OptionsAndToolsOfTheFixtures) { CheckFixtures(kOptionRows); }

// Every row must fall into exactly one group and have a fixture block; with distinct row names,
// equal counts then mean the file holds no block that no row uses.
TEST(IsoMillProgram, EveryRowHasAGroupAndAFixture) {
  std::size_t rows = 0;
  for (const Row& row : Rows()) {
    ++rows;
    int groups = 0;
    for (const auto* group : {&kCycleRows, &kSubprogramRows, &kOptionRows})
      for (std::string_view prefix : *group) groups += std::string_view(row.name).starts_with(prefix) ? 1 : 0;
    EXPECT_EQ(groups, 1) << row.name;
    EXPECT_TRUE(Expected().contains(row.name)) << row.name;
  }
  EXPECT_EQ(rows, Expected().size());
}

// The depth-pass subprogram names its contour in a comment after its label
// line; a contour without a name, or with a name of blanks, gets no comment
// at all rather than an empty one.
TEST(IsoMillProgram, TheDepthPassSubprogramsCommentIsItsContoursName) {
  const std::string depth =
      "Object=Pocket\nName=Depth passes\nTool=Mill 6\nT=2\nS=3000\nFV=50\nFH=300\nCN=93\nCZ0=0\n"
      "CZ1=2\nCZ2=4\nCI=2\nLabel=7\n";
  // The square without a header line, so each case puts its own "%7" line with or without a name
  // before it.
  const char* kSquare = "x0 y0\nx10 y0\nx10 y10\nx0 y10\nx0 y0\n";
  struct Case {
    P control;
    const char* label;
    const char* header;
    const char* comment;  // the line after the label line, empty for none
  } cases[] = {
      {P::Fanuc, "O107", "%7 (Pocket)\n", "(Pocket)"},
      {P::Fanuc, "O107", "%7\n", ""},
      {P::Fanuc, "O107", "%7 ( )\n", ""},
      {P::Siemens840C, "SPF107", "%7 (Pocket)\n", "(Pocket)"},
      {P::Siemens840C, "SPF107", "%7\n", ""},
      {P::Siemens840D, "SPF107", "%7 (Pocket)\n", "; Pocket"},
      {P::Siemens840D, "SPF107", "%7\n", ""},
  };
  // Finds the subprogram's label line; the line after it is either the comment or, without one,
  // the first move.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.label) + " of " + c.header);
    Mill m;
    ASSERT_EQ(m.Run(std::string(c.header) + kSquare, depth), "");
    m.in.Control = c.control;
    const auto r = m.Generate();
    ASSERT_EQ(r.Refusal, "");
    const auto label = std::find(r.Lines.begin(), r.Lines.end(), c.label);
    ASSERT_TRUE(label != r.Lines.end() && label + 1 != r.Lines.end()) << Join(r.Lines);
    if (*c.comment)
      EXPECT_EQ(label[1], c.comment);
    else
      EXPECT_TRUE(label[1].starts_with("G0 X0 Y0")) << label[1];
    // An empty "()" anywhere fails, whether the name was missing or made of blanks.
    EXPECT_EQ(std::count(r.Lines.begin(), r.Lines.end(), "()"), 0) << Join(r.Lines);
  }
}

// "(...)" is no comment to an 840D: every comment of its programs, in the
// main program and in every subprogram, starts with ";".
TEST(IsoMillProgram, Every840DCommentStartsWithASemicolon) {
  // Runs every row but keeps only those whose options end on the 840D.
  std::size_t comments = 0;
  for (const Row& row : Rows()) {
    Mill m;
    ASSERT_EQ(m.Run(row.contours, row.processList, row.settings), "") << row.name;
    if (row.options) row.options(m.in);
    if (m.in.Control != P::Siemens840D) continue;
    const auto r = m.Generate();
    for (const std::string& line : r.Lines) {
      // On a line without "CYCLE" no parenthesis may appear at all; on a CYCLE line the first one
      // must be the call's own '('.
      EXPECT_EQ(line.find_first_of("()"), line.find("CYCLE") == std::string::npos ? std::string::npos
                                                                                  : line.find('('))
          << row.name << ": " << line;
      comments += line.starts_with(";") ? 1 : 0;
    }
  }
  // At least one ";" comment must have been written, so the loop above did not pass without
  // checking any comment.
  EXPECT_GT(comments, 0u);
  // A named contour's subprogram, flat and with heights.
  Mill m;
  ASSERT_EQ(m.Run("%1 (Outline)\ng42\nx0 y0\nx20 y0\nx30 y10 b-10\nx30 y30\n%7 (Pocket)\nx0 y0\nx10 y0\nx10 y10\n",
                  "Object=Mill\nName=Contour\nTool=Mill 6\nT=2\nS=3000\nFV=50\nFH=300\nCN=92\nCZ0=0\nCZ1=2\nCZ2=3\n"
                  "Label=1\n\nObject=Pocket\nName=Depth\nTool=Mill 6\nT=2\nS=3000\nFV=50\nFH=300\nCN=93\nCZ0=0\n"
                  "CZ1=2\nCZ2=2\nCI=2\nLabel=7\n"),
            "");
  m.in.Control = P::Siemens840D;
  const std::string program = Join(m.Generate().Lines);
  // The flat subprogram of label 1 and the depth-pass subprogram of label 7 each carry the
  // contour's name as a ";" comment right after their label line.
  EXPECT_NE(program.find("\nSPF01\n; Outline\n"), std::string::npos) << program;
  EXPECT_NE(program.find("\nSPF107\n; Pocket\n"), std::string::npos) << program;
  EXPECT_EQ(program.find("(Outline)"), std::string::npos) << program;
}

TEST(IsoMillProgram, RefusalsSayWhy) {
  // Ends in "Label=", so each case appends its label number and the newline.
  const char* kMill = "Object=A\nTool=Mill\nT=2\nS=3000\nFV=50\nFH=300\nCN=92\nCZ0=0\nCZ1=2\nCZ2=1\nLabel=";
  // Clashes of a contour label with the Fanuc main program O100, with the departure program 250,
  // or with the number a depth-pass subprogram takes; each case records whether a dialect and the
  // departure option make it a clash.
  struct Case {
    const char* name;
    const char* contours;
    std::string processList;
    P control;
    bool depart;
    const char* refusal;
  } cases[] = {
      {"contour 100 and the Fanuc main program", "%100\nx0 y0\nx10 y0", std::string(kMill) + "100\n", P::Fanuc,
       true, "The same label for the contours O100, 100"},
      {"the depth passes of 100 and contour 200", "%100\nx0 y0\nx10 y0\nx10 y10\n%200\nx0 y0\nx10 y0",
       "Object=B\nTool=Mill\nT=2\nS=3000\nFV=50\nFH=300\nCN=93\nCZ0=0\nCZ1=2\nCZ2=2\nCI=1\nLabel=100\n\n" +
           std::string(kMill) + "200\n",
       P::Fanuc, false, "The same label for the contours 1100, 200"},
      {"contour 100 on Siemens", "%100\nx0 y0\nx10 y0", std::string(kMill) + "100\n", P::Siemens840C, true, ""},
      {"a drilling contour 100 gets no subprogram", "%100\ng81\nx0 y0\nx10 y0",
       "Object=A\nTool=D\nT=1\nS=1000\nFV=50\nCN=81\nCZ0=0\nCZ1=2\nCZ2=5\nLabel=100\n", P::Fanuc, true, ""},
      {"contour 105 and the depth passes of 5", "%105\nx0 y0\nx10 y0\n%5\nx0 y0\nx10 y0\nx10 y10",
       std::string(kMill) + "105\n\n" +
           "Object=B\nTool=Mill\nT=2\nS=3000\nFV=50\nFH=300\nCN=93\nCZ0=0\nCZ1=2\nCZ2=2\nCI=1\nLabel=5\n",
       P::Siemens840D, true, "The same label for the contours 105, 1005"},
      {"contour 250 and the departure program", "%250\nx0 y0\nx10 y0", std::string(kMill) + "250\n",
       P::Siemens840D, true, "The same label for the contours 250, 250"},
      {"contour 250 without the departure program", "%250\nx0 y0\nx10 y0", std::string(kMill) + "250\n",
       P::Fanuc, false, ""},
      {"S missing in a new group", "%3\ng81\nx10 y10",
       "Object=A\nName=First\nTool=Drill\nT=1\nS=2000\nFV=120\nCN=81\nCZ0=0\nCZ1=2\nCZ2=12\nLabel=3\n\n"
       "Object=B\nName=Second\nCN=81\nCZ0=0\nCZ1=2\nCZ2=12\nLabel=3\n",
       P::Fanuc, true, "Label=3 / Second: S=0: a milling row needs a spindle speed above 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Mill m;
    ASSERT_EQ(m.Run(c.contours, c.processList), "");
    m.in.Control = c.control;
    m.in.Options.Depart = c.depart;
    const auto r = m.Generate();
    EXPECT_EQ(r.Refusal, c.refusal);
    // Lines are empty exactly when the generator refused, and filled when it did not.
    EXPECT_EQ(r.Lines.empty(), *c.refusal != 0);
  }
}

// Rows that the interpreter would refuse reach the generator only when the
// two disagree; the generator refuses them by itself.
TEST(IsoMillProgram, RefusesWhatTheInterpreterWouldRefuse) {
  // The generator is called without the interpreter, contours or cycles, so each refusal below is
  // its own; each is checked on all three dialects.
  std::vector<generatortest::RefusedList> cases = {
      {"no CZ1", "Object=A\nTool=D\nT=1\nS=100\nFV=10\nCN=81\nCZ0=0\nCZ2=5\nLabel=3\n",
       "Label=3: CZ1: a milling row needs a safety distance other than 0"},
      {"no CZ0", "Object=A\nName=P\nTool=D\nT=1\nS=100\nFV=10\nCN=81\nCZ1=2\nCZ2=5\nLabel=3\n",
       "Label=3 / P: CZ0: a milling row needs the height of its surface"},
      {"FV 0", "Object=A\nTool=D\nT=1\nS=100\nFV=0\nCN=83\nCZ0=0\nCZ1=2\nCZ2=5\nLabel=3\n",
       "Label=3: FV=0: the cycle needs a plunging feed above 0"},
      {"FH missing", "Object=A\nTool=D\nT=1\nS=100\nFV=10\nCN=86\nCZ0=0\nCZ1=2\nCZ2=5\nLabel=3\n",
       "Label=3: FH=0: the cycle needs a horizontal feed above 0"},
      {"no speed for a cycle without feeds", "Object=A\nTool=D\nT=1\nCN=88\nCZ0=0\nCZ1=2\nLabel=3\n",
       "Label=3: S=0: a milling row needs a spindle speed above 0"},
      {"zero diameter", "Object=A\nTool=D\nT=1\nS=100 0\nFV=10\nCN=81\nCZ0=0\nCZ1=2\nCZ2=5\nLabel=3\n",
       "S=100 0: a cutting speed needs a diameter other than 0"},
      {"negative diameter", "Object=A\nTool=D\nT=1\nS=200 -50\nFV=10\nCN=81\nCZ0=0\nCZ1=2\nCZ2=5\nLabel=3\n",
       "Label=3: S=-1270: a milling row needs a spindle speed above 0"},
      {"negative diameter, no cycle", "Object=A\nName=P\nTool=D\nT=1\nS=200 -50\nLabel=3\n",
       "Label=3 / P: S=-1270: a milling row needs a spindle speed above 0"},
      {"a speed row rounding to 0", "Object=A\nTool=D\nT=1\nS=1 1000\nFV=10\nCN=81\nCZ0=0\nCZ1=2\nCZ2=5\nLabel=3\n",
       "Label=3: S=0: a milling row needs a spindle speed above 0"},
  };
  // The shared lists that every milling generator refuses alike are checked here as well.
  for (const auto& row : generatortest::TooManyPassesLists()) cases.push_back(row);
  for (const auto& row : generatortest::TapsWithoutPitchOrSpeedLists()) cases.push_back(row);
  for (const auto& c : cases)
    for (const auto& control : kControls) {
      nc::GeneratorInput in;
      in.ProjectType = 3;
      in.Control = control.control;
      in.ProcessList = Lines(c.processList);
      const auto r = nc::GenerateMillingProgram(in);
      EXPECT_EQ(r.Refusal, c.refusal) << c.name << " " << control.name;
      EXPECT_TRUE(r.Lines.empty()) << c.name << " " << control.name;
    }
  // A LABEL line without a value writes nothing; a label without a contour
  // is called but has no start position and gets no subprogram.
  nc::GeneratorInput in;
  // Project type and contours are left unset; only the process list is given.
  in.Control = P::Fanuc;
  in.Options.Depart = false;
  in.ProcessList = Lines("Object=A\nTool=D\nT=1\nS=100\nFV=10\nCN=81\nCZ0=0\nCZ1=2\nCZ2=5\nLabel=\n\n"
                         "Object=B\nTool=E\nT=2\nS=100\nFV=10\nFH=20\nCN=92\nCZ0=0\nCZ1=2\nCZ2=5\nLabel=9\n");
  const auto r = nc::GenerateMillingProgram(in);
  ASSERT_EQ(r.Refusal, "");
  const std::string text = Join(r.Lines);
  EXPECT_EQ(text.find("T1 M6"), std::string::npos);
  // The tool change of T2 is followed by a tool-off block with no X or Y, since label 9 has no
  // contour to start from.
  EXPECT_NE(text.find("T2 M6\nG0 G40 G49 G80 G90 D2\n"), std::string::npos);
  EXPECT_NE(text.find("M98 P9\n"), std::string::npos);
  // No subprogram O9 is written, though M98 P9 calls it.
  EXPECT_EQ(text.find("O9\n"), std::string::npos);
}

// A leading "0 " marks a block to number; lines without it, such as "%", "O100" and "", are only
// trimmed. "0 G98  G81 R2" becomes "N1 G98 G81 R2". Runs of empty marked blocks shrink to one when
// numbering ("0","0","0" → "N1") but stay empty lines without it; upper case turns "ä" into "Ä"
// and leaves "ß".
TEST(IsoMillProgram, FinishingSteps) {
  using V = std::vector<std::string>;
  struct Case {
    const char* name;
    V in;
    bool index, upper;
    V out;
  } cases[] = {
      {"markers removed and lines trimmed", {"%", "O100", "0 G17 G21 G54", "", "0 G0 Z2 M3 M8 ", " 0 X1"}, false,
       false, {"%", "O100", "G17 G21 G54", "", "G0 Z2 M3 M8", "X1"}},
      {"N numbers from 0 on marked lines only", {"%", "O100", "0 G17", "", "0 G98  G81 R2", "%SPF250", "0 M17 "},
       true, false, {"%", "O100", "N0 G17", "", "N1 G98 G81 R2", "%SPF250", "N2 M17"}},
      {"plus minus and blanks", {"0 G1  X+-10   Y+5", "(A  B)"}, false, false, {"G1 X-10 Y+5", "(A B)"}},
      {"doubled empty blocks before numbering", {"0 A", "0", "0", "0", "0 B"}, true, false,
       {"N0 A", "N1", "N2 B"}},
      {"without numbers the empty blocks are empty lines", {"0 A", "0", "0", "0 B"}, false, false,
       {"A", "", "", "B"}},
      {"upper case of every line", {"0 (Сверло ä ß)", "%spf05"}, false, true, {"(СВЕРЛО Ä ß)", "%SPF05"}},
  };
  for (const auto& c : cases) {
    auto lines = c.in;
    // FinishMillingProgram changes the lines in place, so the case's copy is passed.
    nc::FinishMillingProgram(lines, c.index, c.upper);
    EXPECT_EQ(lines, c.out) << c.name;
  }
}

// The panel's text must equal the direct generation on each supported dialect, with saving
// enabled; with Tnc426 the text is empty.
TEST(IsoMillProgram, ThePanelDispatchesMillingProjectsToIt) {
  Mill m;
  ASSERT_EQ(m.Run(kHoles, kDrilling), "");
  nc::GeneratorSet set;
  set.Milling = nc::GenerateMillingProgram;
  for (const auto& control : kControls) {
    m.in.Control = control.control;
    const auto panel = nc::RegenerateProgram(true, "", m.in, set, "Program not generated:");
    EXPECT_EQ(panel.Text, nc::GenerateMillingProgram(m.in).Lines) << control.name;
    EXPECT_TRUE(panel.SaveEnabled) << control.name;
  }
  m.in.Control = P::Tnc426;
  EXPECT_TRUE(nc::RegenerateProgram(true, "", m.in, set, "").Text.empty());
  m.in.Control = P::Fanuc;
  m.in.ProcessList = Lines("Object=A\nTool=D\nT=1\nS=100\nFV=10\nCN=81\nCZ0=0\nCZ2=5\nLabel=3\n");
  const auto refused = nc::RegenerateProgram(true, "", m.in, set, "Program not generated:");
  EXPECT_TRUE(refused.Text.empty());
  // The caption joins the given prefix, the refusal and " ?", and saving is then disabled.
  EXPECT_EQ(refused.Caption,
            "Program not generated: Label=3: CZ1: a milling row needs a safety distance other than 0 ?");
  EXPECT_FALSE(refused.SaveEnabled);
}

}  // namespace iso_mill_program_test
