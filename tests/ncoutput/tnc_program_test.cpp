#include "ncoutput/tnc_program.h"

#include <gtest/gtest.h>

#include <functional>

#include "machining/interpreter_helpers.h"
#include "ncoutput/generator_fixture.h"

namespace tnc_program_test {

using interpretertest::Lines;
using P = nc::PostProcessor;

struct Tnc : generatortest::GeneratorFixture<nc::GenerateTncProgram> {
  Tnc() : GeneratorFixture(3, P::Tnc426) {}
};

using generatortest::CycleRow;
using generatortest::Join;
using generatortest::Row;

// The expected programs: blocks of lines, each after a line "== name".
const generatortest::Programs& Expected() {
  static const auto programs = [] {
    auto m = generatortest::ReadPrograms("ncoutput/tnc_programs.txt",
                                         [](std::vector<std::string>& block, const std::string& line) {
                                           if (!line.starts_with("#")) block.push_back(line);
                                         });
    // The empty line that ends each block is no program line.
    for (auto& [_, lines] : m)
      while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return m;
  }();
  return programs;
}

const char* kProcess = R"(Object=Holes
Name=Drilling
Tool=Drill 8
T=1
S=2000
FV=120
CN=81
CZ0=0
CZ1=2
CZ2=12
Label=3
)";

TEST(TncProgram, WorkedExample) {
  Tnc t;
  ASSERT_EQ(t.Run("%3\ng81\nx10 y10\nx30 y10", kProcess), "");
  const auto r = t.Generate();
  ASSERT_EQ(r.Refusal, "");
  EXPECT_EQ(r.DefaultExtension, "h");
  const std::vector<std::string> want = {
      "0 BEGIN PGM 0 MM", "1 ; Drilling", "2 ; Drill 8", "3 TOOL CALL 1 Z S2000", "4 CYCL DEF 200 BOHREN ~",
      " Q200=2 ;SICHERHEITS-ABST. ~", " Q201=-12 ;TIEFE ~", " Q206=120 ;VORSCHUB TIEFENZ. ~",
      " Q202=12 ;ZUSTELL-TIEFE ~", " Q210=0 ;VERWEILZEIT OBEN ~", " Q203=+0 ;KOOR. OBERFLAECHE ~",
      " Q204=2 ;2. SICHERHEITS-ABST. ~", " Q211=0 ;VERWEILZEIT UNTEN;", "5 FN0: Q1=+2", "6 FN0: Q2=+2",
      "7 CALL LBL 3", "8 CALL LBL 250", "9 STOP M0", "10 ;", "11 M30", "12 ;", "13 LBL 3",
      "14 L X+10 Y+10 R0 FMAX M3", "15 L Z+Q1 FMAX", "16 L Z+Q2 F2000 M99", "17 L X+30 FMAX M99",
      "18 L Z+Q1 FMAX", "19 LBL 0", "20 ;", "21 LBL 250", "22 L Z+200 FMAX", "23 LBL 0", "24 ;"};
  EXPECT_EQ(Join(r.Lines), Join(want));
}

std::vector<Row> Rows() {
  std::vector<Row> rows;
  const char* kHole = "%3\ng81\nx10 y10";
  const struct {
    P control;
    const char* name;
  } controls[] = {{P::Tnc410, "410"}, {P::Tnc426, "426"}, {P::Tnc530, "530"}};
  for (const auto& c : controls)
    for (int cn : {81, 82, 83, 84, 85, 86, 87}) {
      const P control = c.control;
      rows.push_back({"cycle " + std::to_string(cn) + " " + c.name, kHole, CycleRow(cn), "",
                      [control](nc::GeneratorInput& in) {
                        in.Control = control;
                        in.Options.Depart = false;
                        in.Options.M0 = false;
                      }});
    }

  const char* kFlat = "%1\ng41\nx0 y0\nx20 y0\nx20 y20 b10\n%2\nx0 y30\nx10 y30\n";
  auto passes = [](int cn, const char* ci) {
    return "Object=Mill\nName=Passes\nTool=Mill 6\nT=2\nS=3000\nFV=50\nFH=300\nCN=" + std::to_string(cn) +
           "\nCZ0=0\nCZ1=2\nCZ2=5\nCI=" + ci + "\nLabel=1 2\n";
  };
  auto plain = [](nc::GeneratorInput& in) {
    in.Options.Depart = false;
    in.Options.M0 = false;
  };
  rows.push_back({"passes 91", kFlat, passes(91, "2"), "", plain});
  rows.push_back({"passes 91 with safety distance", kFlat, passes(91, "2"), "", [](nc::GeneratorInput& in) {
                    in.Options.Len = "1.0";
                    in.Options.Depart = false;
                  }});
  rows.push_back({"passes 92", kFlat, passes(92, "2"), "", plain});
  rows.push_back({"passes 92 with safety distance", kFlat, passes(92, "2"), "", [](nc::GeneratorInput& in) {
                    in.Options.Len = "1";
                    in.Options.M0 = false;
                  }});
  rows.push_back({"passes 91 in one pass become 92", kFlat, passes(91, "5"), "", plain});

  rows.push_back({"depth passes 93", "%7\nx0 y0\nx10 y0\nx10 y10\nx0 y10\nx0 y0\n",
                  "Object=Pocket\nName=Depth passes\nTool=Mill 6\nT=2\nS=3000\nFV=50\nFH=300\nCN=93\nCZ0=0\n"
                  "CZ1=2\nCZ2=4\nCI=2\nLabel=7\n",
                  "", [](nc::GeneratorInput& in) { in.Options.M8 = true; }});

  const char* kHoles = "%4\ng81\nx10 y10\nx20 y10\nx20 y30\n";
  const std::string drill4 =
      "Object=Holes\nName=Drilling\nTool=Drill 8\nT=1\nS=2000\nFV=120\nCN=81\nCZ0=0\nCZ1=2\nCZ2=12\nLabel=4\n";
  rows.push_back({"point subprogram", kHoles, drill4, "", plain});
  rows.push_back({"point subprogram over obstacles with coolant and rapid max", kHoles, drill4, "",
                  [](nc::GeneratorInput& in) {
                    in.Options.Plan = true;
                    in.Options.M8 = true;
                    in.Options.Rapid = "max";
                  }});
  const char* kContour =
      "Object=Mill\nName=Contour\nTool=Mill 6\nT=2\nS=3000\nFV=50\nFH=300\nCN=92\nCZ0=0\nCZ1=2\nCZ2=3\nLabel=1\n";
  rows.push_back({"flat subprogram with a gap", "%1\ng42\nx0 y0\nx20 y0\nx20 y20\n|\nx30 y20\nx40 y20\nx40 y0",
                  kContour, "", plain});
  rows.push_back({"flat subprogram with a gap after the first element",
                  "%1\ng41\nx0 y0\nx10 y0\n|\nx20 y0\nx30 y0\nx30 y10 b-10", kContour, "", plain});

  rows.push_back(
      {"all comments, blank and upper case", kHole,
       "Object=Bohrgruppe\nName=Bohren\nTool=Сверло ä 8\nT=1\nS=2000\nFV=120\nCN=81\nCZ0=0\nCZ1=2\nCZ2=12\nLabel=3\n",
       "x1=-100\nx2=100\ny1=-75.5\ny2=75\nz1=-30\nz2=2\n\"  Werkstück 17 \"\n\"\"\nno quote\n\"Kunde\" Nr",
       [](nc::GeneratorInput& in) {
         in.Options.Block = true;
         in.Options.Info = true;
         in.Options.Date = true;
         in.Options.Liste = true;
         in.Options.Group = true;
         in.Options.Reg = true;
         in.HasToolColumn = true;
         in.ToolCells = {"Сверло ä 8", "Mill 6", " ", "Mill 6"};
       }});

  const std::string twoDrills =
      "Object=Holes\nName=Drilling\nTool=Drill 8\nT=1\nS=2000\nFV=120\nCN=81\nCZ0=0\nCZ1=2\nCZ2=12\nLabel=3\n\n"
      "Object=Holes 2\nName=Deeper\nTool=DRILL 8\nT=1\nS=2000\nFV=100\nCN=81\nCZ0=0\nCZ1=2\nCZ2=20\nLabel=3\n";
  rows.push_back({"one tool call for two processes of one tool", kHole, twoDrills, "", nullptr});
  std::string otherSpeed = twoDrills;
  otherSpeed.replace(otherSpeed.rfind("S=2000"), 6, "S=2500");
  rows.push_back({"a new speed gives a new tool call", kHole, otherSpeed, "", nullptr});
  rows.push_back({"spindle limit lowers speed and feed", kHole,
                  "Object=Holes\nName=Drilling\nTool=Drill 8\nT=1\nS=2000\nFV=0.1\nCN=81\nCZ0=0\nCZ1=2\nCZ2=12\n"
                  "Label=3\n",
                  "smax=1000", nullptr});
  rows.push_back({"cutting speed and diameter, designation replaced", kHole,
                  "Object=Holes\nName=Drilling\nTool=Drill 8\nT=1\nS=120 10\nFV=100\nCN=81\nCZ0=0\nCZ1=2\nCZ2=12\n"
                  "Label=3\n",
                  "", [](nc::GeneratorInput& in) {
                    in.DesignationsFilled = true;
                    in.Designations = {{"Drill 8", "D8"}};
                  }});
  rows.push_back({"labels read as the interpreter reads them", "%3\ng81\nx10 y10\n%5\ng81\nx5 y5",
                  "Object=Holes\nName=Drilling\nTool=Drill 8\nT=1\nS=2000\nFV=120\nCN=81\nCZ0=0\nCZ1=2\nCZ2=12\n"
                  "Label=-3 4.6\n",
                  "", plain});
  rows.push_back({"fractional heights keep their decimals", kHole,
                  "Object=Holes\nName=Drilling\nTool=Drill 8\nT=1\nS=2000\nFV=120\nCN=81\nCZ0=10.2\nCZ1=1.2\n"
                  "CZ2=12\nCZ3=15.25\nLabel=3\n",
                  "", plain});
  rows.push_back({"no process list", "", "", "", [](nc::GeneratorInput& in) { in.Options.Date = true; }});
  return rows;
}

TEST(TncProgram, ProgramsOfTheFixtures) {
  for (const Row& row : Rows()) generatortest::ExpectProgramOfRow<Tnc>(row, Expected(), Join);
}

// An open depth-pass contour is cut back and forth: its arcs turn the
// other way on the way back.
TEST(TncProgram, DepthPassArcsTurnWithTheirDirection) {
  Tnc t;
  ASSERT_EQ(t.Run("%8\nx0 y0\nx10 y0\nx20 y10 b10\nx20 y20\n",
                  "Object=A\nTool=Mill\nT=2\nS=3000\nFV=50\nFH=300\nCN=93\nCZ0=0\nCZ1=2\nCZ2=4\nCI=2\nLabel=8\n"),
            "");
  const auto r = t.Generate();
  ASSERT_EQ(r.Refusal, "");
  std::vector<std::string> arcs;
  for (const std::string& l : r.Lines)
    if (const std::size_t at = l.find(" C "); at != std::string::npos) arcs.push_back(l.substr(at + 1));
  EXPECT_EQ(arcs, (std::vector<std::string>{"C X+20 Y+10 DR+", "C X+10 Y+0 DR-", "C X+20 Y+10 DR+"}));
}

TEST(TncProgram, RefusalsSayWhy) {
  struct Case {
    const char* name;
    const char* contours;
    const char* processList;
    std::function<void(nc::GeneratorInput&)> options;
    const char* refusal;
  } cases[] = {
      {"contour 105 and the depth passes of 5", "%105\nx0 y0\nx10 y0\n%5\nx0 y0\nx10 y0\nx10 y10",
       "Object=A\nTool=Mill\nT=2\nS=3000\nFV=50\nFH=300\nCN=92\nCZ0=0\nCZ1=2\nCZ2=1\nLabel=105\n\n"
       "Object=B\nTool=Mill\nT=2\nS=3000\nFV=50\nFH=300\nCN=93\nCZ0=0\nCZ1=2\nCZ2=2\nCI=1\nLabel=5\n",
       nullptr, "The same label for the contours 105, 1005"},
      {"contour 250 and the departure label", "%250\nx0 y0\nx10 y0",
       "Object=A\nTool=Mill\nT=2\nS=3000\nFV=50\nFH=300\nCN=92\nCZ0=0\nCZ1=2\nCZ2=1\nLabel=250\n", nullptr,
       "The same label for the contours 250, 250"},
      {"S missing in a new group", "%3\ng81\nx10 y10",
       "Object=A\nName=First\nTool=Drill\nT=1\nS=2000\nFV=120\nCN=81\nCZ0=0\nCZ1=2\nCZ2=12\nLabel=3\n\n"
       "Object=B\nName=Second\nCN=81\nCZ0=0\nCZ1=2\nCZ2=12\nLabel=3\n",
       nullptr, "Label=3 / Second: S=0: a milling row needs a spindle speed above 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Tnc t;
    ASSERT_EQ(t.Run(c.contours, c.processList), "");
    if (c.options) c.options(t.in);
    const auto r = t.Generate();
    EXPECT_EQ(r.Refusal, c.refusal);
    EXPECT_TRUE(r.Lines.empty());
  }
  // Without the departure label, contour 250 is no clash.
  Tnc t;
  ASSERT_EQ(t.Run("%250\nx0 y0\nx10 y0",
                  "Object=A\nTool=Mill\nT=2\nS=3000\nFV=50\nFH=300\nCN=92\nCZ0=0\nCZ1=2\nCZ2=1\nLabel=250\n"),
            "");
  t.in.Options.Depart = false;
  EXPECT_EQ(t.Generate().Refusal, "");
}

// Rows that the interpreter would refuse reach the generator only when the
// two disagree; the generator refuses them by itself.
TEST(TncProgram, RefusesWhatTheInterpreterWouldRefuse) {
  const auto* geom = static_cast<const TFormaGeom*>(nullptr);
  std::vector<generatortest::RefusedList> cases = {
      {"no CZ1", "Object=A\nTool=D\nT=1\nS=100\nFV=10\nCN=81\nCZ0=0\nCZ2=5\nLabel=3\n",
       "Label=3: CZ1: a milling row needs a safety distance other than 0"},
      {"no CZ0", "Object=A\nName=P\nTool=D\nT=1\nS=100\nFV=10\nCN=81\nCZ1=2\nCZ2=5\nLabel=3\n",
       "Label=3 / P: CZ0: a milling row needs the height of its surface"},
      {"FV 0", "Object=A\nTool=D\nT=1\nS=100\nFV=0\nCN=81\nCZ0=0\nCZ1=2\nCZ2=5\nLabel=3\n",
       "Label=3: FV=0: the cycle needs a plunging feed above 0"},
      {"FH missing", "Object=A\nTool=D\nT=1\nS=100\nFV=10\nCN=85\nCZ0=0\nCZ1=2\nCZ2=5\nLabel=3\n",
       "Label=3: FH=0: the cycle needs a horizontal feed above 0"},
      {"zero diameter", "Object=A\nTool=D\nT=1\nS=100 0\nFV=10\nCN=81\nCZ0=0\nCZ1=2\nCZ2=5\nLabel=3\n",
       "S=100 0: a cutting speed needs a diameter other than 0"},
      {"negative diameter", "Object=A\nTool=D\nT=1\nS=200 -50\nFV=10\nCN=81\nCZ0=0\nCZ1=2\nCZ2=5\nLabel=3\n",
       "Label=3: S=-1270: a milling row needs a spindle speed above 0"},
      {"negative diameter, no cutting cycle", "Object=A\nName=P\nTool=D\nT=1\nS=200 -50\nCN=88\nCZ0=0\nCZ1=2\nLabel=3\n",
       "Label=3 / P: S=-1270: a milling row needs a spindle speed above 0"},
      {"a speed row rounding to 0", "Object=A\nTool=D\nT=1\nS=1 1000\nFV=10\nCN=81\nCZ0=0\nCZ1=2\nCZ2=5\nLabel=3\n",
       "Label=3: S=0: a milling row needs a spindle speed above 0"},
  };
  for (const auto& row : generatortest::TooManyPassesLists()) cases.push_back(row);
  for (const auto& row : generatortest::TapsWithoutPitchOrSpeedLists()) cases.push_back(row);
  for (const auto& c : cases) {
    nc::GeneratorInput in;
    in.ProjectType = 3;
    in.Control = P::Tnc530;
    in.Contours = geom;
    in.ProcessList = Lines(c.processList);
    const auto r = nc::GenerateTncProgram(in);
    EXPECT_EQ(r.Refusal, c.refusal) << c.name;
    EXPECT_TRUE(r.Lines.empty()) << c.name;
  }
  // A LABEL line without a value writes nothing; a label without a contour
  // is called but gets no subprogram.
  nc::GeneratorInput in;
  in.Control = P::Tnc426;
  in.Options.Depart = false;
  in.ProcessList = Lines("Object=A\nTool=D\nT=1\nS=100\nFV=10\nCN=81\nCZ0=0\nCZ1=2\nCZ2=5\nLabel=\n\n"
                         "Object=B\nTool=E\nT=2\nS=100\nFV=10\nCN=81\nCZ0=0\nCZ1=2\nCZ2=5\nLabel=9\n");
  const auto r = nc::GenerateTncProgram(in);
  ASSERT_EQ(r.Refusal, "");
  const std::string text = Join(r.Lines);
  EXPECT_EQ(text.find("TOOL CALL 1"), std::string::npos);
  EXPECT_NE(text.find("CALL LBL 9\n"), std::string::npos);
  EXPECT_EQ(text.find("LBL 9\n", text.find("M30")), std::string::npos);
}

TEST(TncProgram, FinishingSteps) {
  struct Case {
    const char* name;
    std::vector<std::string> in;
    bool upper;
    std::vector<std::string> out;
  } cases[] = {
      {"numbers from 0 on trimmed lines", {"0 BEGIN PGM 0 MM", "  0 CYCL DEF 208 ~", "  Q200=2 ; ~", "0 ; "},
       false, {"0 BEGIN PGM 0 MM", "1 CYCL DEF 208 ~", " Q200=2 ; ~", "2 ;"}},
      {"plus minus and blanks", {"0 L  X+-10   Y+5 R0", "  Q203=+-1.5 ;A  B ~"}, false,
       {"0 L X-10 Y+5 R0", " Q203=-1.5 ;A B ~"}},
      {"doubled empty blocks", {"0 A", "0", "0", "0", "0 B"}, false, {"0 A", "1", "2 B"}},
      {"a run of empty blocks keeps its last two", {"0", "0", "0", "0"}, false, {"0", "1"}},
      {"an empty pair at the end stays", {"0 A", "0", "0"}, false, {"0 A", "1", "2"}},
      {"upper case of every line", {"0 ; Сверло ä ß", " q1 ; x"}, true, {"0 ; СВЕРЛО Ä ß", " Q1 ; X"}},
      {"lines without the marker keep their text", {"; x", "", "10 y"}, false, {"; x", "", "10 y"}},
  };
  for (const auto& c : cases) {
    auto lines = c.in;
    nc::FinishTncProgram(lines, c.upper);
    EXPECT_EQ(lines, c.out) << c.name;
  }
}

}  // namespace tnc_program_test
