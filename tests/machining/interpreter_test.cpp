// The interpreter's line loop, keys, tool state, checks, error texts and
// settings lines.
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "core/settings_form.h"
#include "core/textfile.h"
#include "interpreter_helpers.h"
#include "machining/row_messages.h"

namespace interpreter_test {

using namespace interpretertest;

// Drives the interpreter through a test Fixture: each test compiles contour text into the geometry
// store, runs a process list (and, where given, settings lines), then checks the string the run
// returns and the program it built. An empty string means the run finished. Otherwise the string
// names the failing line, the process and the reason. Each case table puts SCOPED_TRACE on every
// case, so a failure names its case. kOpen is an open two-point contour numbered 1, which most
// runs start from.
const char* kOpen = "%1\nx0 y0\nx10 y0";

// A milling process on contour 1 with the given extra lines before its
// cycle lines.
std::string MillingWith(const std::string& lines) {
  // The given lines go after the feeds and before CN, so a test can add NAME, S, FV, FH or M lines
  // that override these. The cycle is CN 91 with surface 0, safety distance 2, depth 2 and CZ3 5,
  // which every MillingWith("") run here expects to pass.
  return "NAME=Fraesen\nTOOL=Mill\nT=1\nS=1000\nFV=100\nFH=200\n" + lines +
         "CN=91\nCZ0=0\nCZ1=2\nCZ2=2\nCZ3=5\nLABEL=1";
}

// Every check that stops a run says the value that stopped it and what it
// must be, after the failing line and the process name; none ends in a bare
// "?".
TEST(Interpreter, ErrorTexts) {
  // projectType goes to the Fixture; the turning cases use 2, the milling cases 3, and 0 reads
  // nothing at all.
  struct Case {
    const char* name;
    int projectType;
    std::string process;
    std::string error;
  };
  // The shared tail of the message for a LABEL line reached before any T line; each case puts the
  // line text and the process name in front of it.
  const std::string noToolNumber = ": T: a row needs a tool number before its contours ?";
  // A drilling row for every hole cycle record the run holds, and one more.
  std::string drillingRows;
  // k runs from 0 to MaxHoleCycles inclusive, so the list holds MaxHoleCycles + 1 drilling rows on
  // hole contour 2, and only the last is refused.
  for (int k = 0; k <= TFormaProgram::MaxHoleCycles; ++k)
    drillingRows += "NAME=D\nTOOL=Drill\nT=1\nS=100\nFV=1\nCN=81\nCZ0=0\nCZ1=2\nLABEL=2\n\n";
  // N=12 makes the message start with 12 instead of the LABEL line. An unmatched line such as
  // XYZ=3 is reported, with a bare " ?", only when nothing follows it. The pass counts trace as
  // 200 / 0.001 = 200000 for CN 91 and (2 + 200) / 0.001 = 202000 for CN 93, both above 100000. CD
  // 8 fails against the diameter 10 from Q=10, while CD 10 passes.
  const Case cases[] = {
      {"a LABEL line before any T line", 3, "NAME=Bohrung\nTOOL=Drill\nS=1000\nLABEL=5",
       "LABEL=5 / Bohrung" + noToolNumber},
      {"a turning LABEL line before any T line", 2, "NAME=Drehen\nTOOL=Turn\nLABEL=1", "LABEL=1 / Drehen" + noToolNumber},
      {"a LABEL line without a value", 2, "NAME=Drehen\nTOOL=Turn\nT=1\nLABEL=",
       "LABEL= / Drehen: LABEL: the line needs the numbers of its contours ?"},
      {"a milling LABEL line without a value", 3, "NAME=P\nTOOL=Mill\nT=1\nS=100\nLABEL=",
       "LABEL= / P: LABEL: the line needs the numbers of its contours ?"},
      {"the last N= text replaces the line", 3, "N=12\nNAME=Bohrung\nTOOL=Drill\nLABEL=5", "12 / Bohrung" + noToolNumber},
      {"a line that matches nothing is reported when it is last", 3, "NAME=P\nTOOL=Mill\nT=1\nXYZ=3",
       "XYZ=3 / P ?"},
      {"a line that matches nothing is not reported in the middle", 3, "NAME=P\nTOOL=Mill\nT=1\nXYZ=3\nT=2", ""},
      {"a turning F line alone stays reported when last", 2, "NAME=P\nTOOL=Turn\nF=0.2", "F=0.2 / P ?"},
      {"S with a second value 0", 3, "NAME=P\nTOOL=Mill\nS=200 0",
       "S=200 0 / P: S=200 0: a cutting speed needs a diameter other than 0 ?"},
      {"milling without spindle speed", 3, "NAME=P\nTOOL=Mill\nT=1\nCN=91\nCZ0=0\nCZ1=2\nLABEL=1",
       "LABEL=1 / P: S=0: a milling row needs a spindle speed above 0 ?"},
      {"CZ0 missing", 3, "NAME=P\nTOOL=Mill\nT=1\nS=100\nFV=1\nFH=1\nCN=91\nCZ1=2\nLABEL=1",
       "LABEL=1 / P: CZ0: a milling row needs the height of its surface ?"},
      {"CZ1 missing", 3, "NAME=P\nTOOL=Mill\nT=1\nS=100\nFV=1\nFH=1\nCN=91\nCZ0=0\nLABEL=1",
       "LABEL=1 / P: CZ1: a milling row needs a safety distance other than 0 ?"},
      {"CZ1 zero", 3, "NAME=P\nTOOL=Mill\nT=1\nS=100\nFV=1\nFH=1\nCN=91\nCZ0=0\nCZ1=0\nLABEL=1",
       "LABEL=1 / P: CZ1=0: a milling row needs a safety distance other than 0 ?"},
      {"CN 91 without FV", 3, "NAME=P\nTOOL=Mill\nT=1\nS=100\nFH=1\nCN=91\nCZ0=0\nCZ1=2\nLABEL=1",
       "LABEL=1 / P: FV=0: the cycle needs a plunging feed above 0 ?"},
      {"CN 87 without FH", 3, "NAME=P\nTOOL=Mill\nT=1\nS=100\nFV=1\nCN=87\nCZ0=0\nCZ1=2\nLABEL=1",
       "LABEL=1 / P: FH=0: the cycle needs a horizontal feed above 0 ?"},
      {"CN 85 with a circle smaller than the tool", 3,
       "NAME=P\nTOOL=Mill\nT=1\nQ=10\nS=100\nFV=1\nFH=1\nCN=85\nCD=8\nCZ0=0\nCZ1=2\nLABEL=1",
       "LABEL=1 / P: CD=8 < D10: the circle must be at least as wide as the tool ?"},
      {"CN 86 with a circle of the tool's width passes the check", 3,
       "NAME=P\nTOOL=Mill\nT=1\nQ=10\nS=100\nFV=1\nFH=1\nCN=86\nCD=10\nCZ0=0\nCZ1=2\nLABEL=2", ""},
      {"CN 91 with more passes than a program holds", 3,
       "NAME=P\nTOOL=Mill\nT=1\nS=100\nFV=1\nFH=1\nCN=91\nCZ0=0\nCZ1=2\nCZ2=200\nCI=0.001\nLABEL=1",
       "LABEL=1 / P: CI=0.001: 200000 > 100000: more passes than a row may make: a larger CI or a smaller depth ?"},
      {"CN 93 with more passes than a program holds", 3,
       "NAME=P\nTOOL=Mill\nT=1\nS=100\nFV=1\nFH=1\nCN=93\nCZ0=0\nCZ1=2\nCZ2=200\nCI=0.001\nLABEL=1",
       "LABEL=1 / P: CI=0.001: 202000 > 100000: more passes than a row may make: a larger CI or a smaller depth ?"},
      {"more drilling rows than hole cycle records", 3, drillingRows,
       "LABEL=2 / D: LABEL: no more drilling rows fit into one run, at most " +
           std::to_string(TFormaProgram::MaxHoleCycles) + " ?"},
      {"an empty list", 3, "", ""},
      {"comments, blank lines and the end of the list", 3,
       "/ comment\n   \n\nNAME=P\nTOOL=Mill\n//\nLABEL=1", ""},
      {"a slash without a blank is a normal line", 3, "NAME=P\nTOOL=Mill\n/comment", "/comment / P ?"},
      {"no project: nothing is read", 0, "LABEL=5", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f(c.projectType);
    // Every case gets the same two contours: 1 is open and cut along, and 2 is a g81 hole contour
    // with one point at 5, 5.
    f.Compile(kOpen + std::string("\n%2\ng81\nx5 y5\n"));
    EXPECT_EQ(f.Run(c.process), c.error);
  }
}

// Contours with no tool named before them: the row makes no move and is
// left out with its reason, which every program names; the run goes on and
// makes the other rows, where it stopped before and every program was
// withheld.
TEST(Interpreter, ARowWithoutAToolIsLeftOutAndTheOthersAreMade) {
  // This reason carries no trailing " ?": a refused row is stored, not returned as the run's
  // error.
  const std::string reason = ": a row needs a tool of the tool library before its contours";
  struct Case {
    const char* name;
    int projectType;
    std::string process;
    std::map<std::size_t, std::string> refused;  // by the index of the label line
    bool made;                                   // the other rows' moves
  };
  // The keys are positions in the list split at line breaks. In the drilling case NAME, S, CN, CZ0
  // and CZ1 fill 0 to 4, so LABEL=2 is index 5. In the two-row case the blank line counts, which
  // puts LABEL=1 at 4. The first case has no NAME line, so its text has no " / name" part.
  const Case cases[] = {
      {"the only row: nothing is made, nothing stops", 3, "N=7 x\nLABEL=5", {{1, "LABEL=5" + reason}}, false},
      {"a drilling row before the first tool, named with its process", 3,
       "NAME=Bohrung\nS=1000\nCN=81\nCZ0=0\nCZ1=2\nLABEL=2\n\n" + MillingWith(""),
       {{5, "LABEL=2 / Bohrung" + reason}}, true},
      {"two rows before the first tool", 3,
       "NAME=A\nLABEL=2\n\nNAME=B\nLABEL=1\n\n" + MillingWith(""),
       {{1, "LABEL=2 / A" + reason}, {4, "LABEL=1 / B" + reason}}, true},
      {"a turning row before the first tool", 2,
       "NAME=Drehen\nF=0.2\nLABEL=1\n\nNAME=Fertig\nTOOL=Turn\nT=1\nF=0.2\nLABEL=1",
       {{2, "LABEL=1 / Drehen" + reason}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f(c.projectType);
    f.Compile(kOpen + std::string("\n%2\ng81\nx5 y5\n"));
    // Refusals leave the returned string empty; they show only in Leads->Refused.
    EXPECT_EQ(f.Run(c.process), "");
    EXPECT_EQ(f.program.Leads->Refused, c.refused);
    EXPECT_EQ(f.program.ProgramElementCount > 0, c.made);
  }
}

// A drilling row on a contour that is cut along says so: the contour, its
// kind and how to make it a hole contour; a missing contour is named as
// missing, and a hole contour is drilled.
TEST(Interpreter, ADrillingRowOnAContourCutAlongSaysWhichAndHowToChangeIt) {
  // The N= line sets the text every message of this row starts with, so each expected error begins
  // "Label=4" even when the LABEL line names 3 4 or 6.
  const std::string drilling = "N=Label=4\nNAME=Zentrieren D8\nTOOL=Drill\nT=1\nS=1000\nFV=100\nCN=81\nCZ0=0\nCZ1=2\nCZ2=3\n";
  // The cases append the contour number and its g code to this text, e.g. "4 g41".
  const std::string how =
      "a drilling row needs a hole contour: give the contour the type 81 in the Contours window (Contour type). "
      "Contour, type: ";
  const std::string noContour =
      "no contour has the number the row names: make it in the Contours window or give the row the number of one "
      "that exists. Contour: ";
  struct Case {
    const char* name;
    const char* contours;
    const char* labels;
    std::string error;
  } cases[] = {
      {"a G40 contour", "%4\nx0 y0\nx10 y0", "4", "Label=4 / Zentrieren D8: " + how + "4 g40 ?"},
      {"a G41 contour", "%4\ng41\nx0 y0\nx10 y0\nx10 y10", "4", "Label=4 / Zentrieren D8: " + how + "4 g41 ?"},
      {"a G42 contour after a hole contour", "%3\ng81\nx5 y5\n%4\ng42\nx0 y0\nx10 y0", "3 4",
       "Label=4 / Zentrieren D8: " + how + "4 g42 ?"},
      {"a contour that does not exist", "%3\ng81\nx5 y5", "4", "Label=4 / Zentrieren D8: " + noContour + "4 ?"},
      {"a hole contour", "%4\ng81\nx0 y0\nx10 y0", "4", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    f.Compile(c.contours);
    // With "3 4" the message names only contour 4 with g42, not hole contour 3.
    EXPECT_EQ(f.Run(drilling + "LABEL=" + c.labels), c.error);
  }
  // The reason belongs to the run that found it.
  Fixture f;
  f.Compile("%4\nx0 y0\nx10 y0\n%5\ng81\nx0 y0");
  ASSERT_NE(f.Run(drilling + "LABEL=4"), "");
  EXPECT_EQ(f.Run(drilling + "LABEL=5"), "");
  EXPECT_EQ(f.Run(drilling + "LABEL=6"), "Label=4 / Zentrieren D8: " + noContour + "6 ?");
}

// A tap cuts one pitch a turn: a tapping row without its pitch makes no
// move and is named with why, and the rows before and after it are made.
TEST(Interpreter, ATapWithoutItsPitchIsARefusedRowAndTheOtherRowsAreMade) {
  const std::string drilling = "NAME=Bohren\nTOOL=Drill\nT=1\nS=1000\nFV=100\nCN=81\nCZ0=0\nCZ1=2\nCZ2=10\nLABEL=2\n\n";
  // The tapping row has no LABEL line of its own. Each case adds its CM line and then LABEL=2, so
  // CM alone decides whether the row is made. FV=312.5 equals 250 × 1.25.
  const std::string tapping = "NAME=Gewindebohren M8\nTOOL=Tap\nT=2\nS=250\nFV=312.5\nCN=84\nCZ0=0\nCZ1=3\nCZ2=8\n";
  const std::string milling = "\nNAME=Kontur\nTOOL=Mill\nT=3\nS=1000\nFV=100\nFH=200\nCN=91\nCZ0=0\nCZ1=2\nCZ2=2\nLABEL=1";
  struct Case {
    const char* name;
    std::string pitch;
    bool refused;
  } cases[] = {
      {"no CM", "", true},
      {"CM=0", "CM=0\n", true},
      {"CM=-1.25 is the pitch 1.25", "CM=-1.25\n", false},
      {"CM=1.25", "CM=1.25\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    f.Compile(kOpen + std::string("\n%2\ng81\nx5 y5\nx15 y5\n"));
    // The same split list gives both the run's input and the index the refusal is stored under.
    const std::vector<std::string> list = Lines(drilling + tapping + c.pitch + "LABEL=2\n" + milling);
    ASSERT_EQ(f.Run(textfile::JoinLines(list)), "") << "a refused row does not stop the run";
    ASSERT_TRUE(f.program.Leads);
    // The tap's LABEL=2 is the second in the list. The first loop stops at the drilling row's
    // LABEL=2, and the second steps on to the next one.
    std::size_t tapLine = 0;
    while (tapLine < list.size() && list[tapLine] != "LABEL=2") ++tapLine;
    for (++tapLine; tapLine < list.size() && list[tapLine] != "LABEL=2";) ++tapLine;
    EXPECT_EQ(f.program.Leads->IsRefused(tapLine), c.refused);
    if (c.refused) {
      // The text says CM=0 both when CM is missing and when it is 0.
      EXPECT_EQ(f.program.Leads->Refused.at(tapLine), "LABEL=2 / Gewindebohren M8: CM=0: a tap needs its pitch");
    }
    // A set of process names ignores how many elements each row made; element numbers run from 1.
    std::set<std::string> made;
    for (int i = 1; i <= f.program.ProgramElementCount; ++i) made.insert(f.program.ProgramElement(i)->ProcessName);
    EXPECT_EQ(made, (c.refused ? std::set<std::string>{"Bohren", "Kontur"}
                               : std::set<std::string>{"Bohren", "Gewindebohren M8", "Kontur"}));
    // The tap's record taps at the speed times the pitch.
    EXPECT_EQ(f.program.HoleCycleCount, c.refused ? 1 : 2);
    // CM=-1.25 and CM=1.25 both give 250 × 1.25 = 312.5; the pitch's sign is dropped.
    if (!c.refused) {
      EXPECT_EQ(f.program.HoleCycleRecord(2)->Feed, 250 * 1.25);
    }
  }
}

// The reasons a run gives without the settings form are those of the
// English table, and each language gives its own.
TEST(Interpreter, EveryReasonIsTheLanguagesOwn) {
  using rowmessage::Id;
  const Id all[] = {Id::TapNeedsPitch,       Id::LeadOfItsOwn,          Id::NeedsSpindleSpeed,
                    Id::NeedsSurface,        Id::NeedsSafetyDistance,   Id::CircleSmallerThanTool,
                    Id::NeedsPlungingFeed,   Id::NeedsHorizontalFeed,   Id::TooManyPasses,
                    Id::NeedsToolNumber,     Id::NeedsLabel,            Id::HoleCyclesFull,
                    Id::CuttingSpeedNeedsDiameter, Id::TapNeedsFeed,    Id::ThreadNeedsFeed,
                    Id::ContourMissing,      Id::ContourRowNeedsCutContour, Id::MovesDoNotFit,
                    Id::TooManyPieces,       Id::DepthPassesDiffer,         Id::HoleContourNoHole,
                    Id::TurnNeedsSpindleSpeed, Id::TurnNeedsSpindleTurning, Id::CutNeedsFeed,
                    Id::ArcNotRapid,         Id::NeedsTool,                 Id::DrillingNeedsHoleContour};
  // These texts are read before any TFormaSettings exists, which gives the table a run uses
  // without the settings form.
  std::vector<std::string> builtIn;
  for (Id id : all) builtIn.push_back(rowmessage::Text(id));
  World world;
  world.create<TFormaDaten>();
  TFormaSettings& settings = world.create<TFormaSettings>();
  // Language 1 must give exactly these built-in texts, position by position.
  settings.SetLanguage(1);
  for (std::size_t k = 0; k < std::size(all); ++k) EXPECT_EQ(rowmessage::Text(all[k]), builtIn[k]) << k;
  // Language 0 must give, for every id, a non-empty text that differs from the built-in one; k
  // names the position in all.
  settings.SetLanguage(0);
  for (std::size_t k = 0; k < std::size(all); ++k) {
    EXPECT_NE(rowmessage::Text(all[k]), builtIn[k]) << k;
    EXPECT_FALSE(rowmessage::Text(all[k]).empty()) << k;
  }
}

// One and Two make moves, Three lacks CZ0 and stops the run, and Four is never made. Two and Four
// have no TOOL or T line and run with One's tool.
TEST(Interpreter, AFailureKeepsWhatTheProcessesBeforeMade) {
  Fixture f;
  f.Compile("%1\nx0 y0\nx10 y0\n%2\nx0 y5\nx10 y5");
  const std::string ok = "CN=91\nCZ0=0\nCZ1=2\nCZ2=2\nCZ3=5\n";
  const std::string list = "NAME=One\nTOOL=Mill\nT=1\nS=1000\nFV=100\nFH=200\n" + ok + "LABEL=1\n\nNAME=Two\n" + ok +
                           "LABEL=2\n\nNAME=Three\nCN=91\nCZ1=2\nLABEL=1\n\nNAME=Four\n" + ok + "LABEL=2";
  EXPECT_EQ(f.Run(list), "LABEL=1 / Three: CZ0: a milling row needs the height of its surface ?");
  std::string names;
  // Each name is added once, in element order, so the expected string also shows One's moves come
  // before Two's.
  for (int i = 1; i <= f.program.ProgramElementCount; ++i)
    if (names.find(f.program.ProgramElement(i)->ProcessName) == std::string::npos)
      names += f.program.ProgramElement(i)->ProcessName + " ";
  EXPECT_EQ(names, "One Two ");
  // No settings lines are given, so the limit stays 0.
  EXPECT_EQ(f.program.SpindleLimit, 0);
}

// Each case adds lines to the default row (S 1000, FV 100, FH 200). The test reads the first
// label-1 element as the cut and the first non-rapid label-0 element as the plunge.
TEST(Interpreter, ToolStateOfTheElements) {
  struct Case {
    const char* name;
    std::string lines;
    int spindle;
    double feed;  // of the cut, FH
    double plunge;
    int spindleCode, coolantCode;
  };
  // Without M, the spindle code is 3 and the coolant code 255. At S 2000, FH 0.05 and FV 0.1
  // become 100 and 200, and a feed of 1 becomes 2000. From "4 9 8 5 27" only 4 and 27, the later
  // of 8 and 27, are kept. S=1000.5 becomes 1000. S=1000 1000 +2999000 is a speed of 3000000 at
  // diameter 1000, and 3e9 / (π × 1000) ≈ 954929.7 rounds to 954930.
  const Case cases[] = {
      {"S and two values: a cutting speed at a diameter", "S=200 50\n", 1270, 200, 100, 3, 255},
      {"feeds per revolution", "S=2000\nFV=0.1\nFH=0.05\n", 2000, 100, 200, 3, 255},
      {"a feed of exactly 1 is per revolution", "S=2000\nFV=1\nFH=1\n", 2000, 2000, 2000, 3, 255},
      {"M codes: 3/4 and 7/8/27 only, the later wins", "M=4 9 8 5 27\n", 1000, 200, 100, 4, 27},
      {"M codes written with their letter, as on the control", "M=M4 m8\n", 1000, 200, 100, 4, 8},
      {"a rounded speed, halves to even", "S=1000.5\n", 1000, 200, 100, 3, 255},
      // An addend takes the cutting speed past the largest literal: the
      // speed times 1000 passes the integer's range, the spindle speed is
      // from the whole product, or held at the top of the range.
      {"a cutting speed whose product passes the range", "S=1000 1000 +2999000\n", 954930, 200, 100, 3, 255},
      {"a cutting speed beyond the range", "S=1 2 +1e12\n", INT32_MAX, 200, 100, 3, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    f.Compile(kOpen);
    ASSERT_EQ(f.Run(MillingWith(c.lines)), "");
    // Only the first match of each kind is kept. The plunge search skips rapid moves, which also
    // carry label 0.
    const TFormaProgram::GeomT* cut = nullptr;
    const TFormaProgram::GeomT* plunge = nullptr;
    for (int i = 1; i <= f.program.ProgramElementCount; ++i) {
      const auto* e = f.program.ProgramElement(i);
      if (e->Label == 1 && !cut) cut = e;
      if (e->Label == 0 && e->Feed != rapid && !plunge) plunge = e;
    }
    ASSERT_TRUE(cut && plunge) << Describe(f.program);
    EXPECT_EQ(cut->SpindleSpeed, c.spindle);
    EXPECT_EQ(cut->Feed, c.feed);
    EXPECT_EQ(plunge->Feed, c.plunge);
    EXPECT_EQ(cut->SpindleCode, c.spindleCode);
    EXPECT_EQ(cut->CoolantCode, c.coolantCode);
    EXPECT_EQ(cut->ToolName, "Mill");
    EXPECT_EQ(cut->ProcessName, "Fraesen");
    EXPECT_EQ(cut->ToolNumber, 1);
  }
}

TEST(Interpreter, ToolChangesAndToolIndexes) {
  Fixture f;
  f.Compile("%1\nx0 y0\nx10 y0\n%2\nx0 y5\nx10 y5");
  const std::string cycle = "CN=91\nCZ0=0\nCZ1=2\nCZ2=2\nCZ3=5\n";
  // The same tool again (other letter case) keeps its state; a tool without
  // a T line takes the previous number + 1 and starts from reset values.
  const std::string list = "NAME=Schruppen\nTOOL=Mill\nT=4\nS=1000\nFV=100\nFH=200\nM=8\n" + cycle +
                           "LABEL=1\n\nNAME=Schlichten\nTOOL=MILL\n" + cycle + "LABEL=2\n\nNAME=Bohren\nTOOL=Drill\n" +
                           "S=500\nFV=50\nFH=60\n" + cycle + "LABEL=1";
  ASSERT_EQ(f.Run(list), "");
  struct Want {
    const char* process;
    const char* tool;
    int number, index, spindle, coolant;
  };
  // ToolIndex counts TOOL lines, 1 to 3, so MILL gets index 2 though it shares number 4. Drill's 5
  // is 4 + 1.
  const Want wants[] = {{"Schruppen", "Mill", 4, 1, 1000, 8}, {"Schlichten", "MILL", 4, 2, 1000, 8},
                        {"Bohren", "Drill", 5, 3, 500, 255}};
  for (const Want& w : wants) {
    SCOPED_TRACE(w.process);
    const TFormaProgram::GeomT* e = nullptr;
    for (int i = 1; i <= f.program.ProgramElementCount && !e; ++i)
      if (f.program.ProgramElement(i)->ProcessName == w.process) e = f.program.ProgramElement(i);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->ToolName, w.tool);
    EXPECT_EQ(e->ToolNumber, w.number);
    EXPECT_EQ(e->ToolIndex, w.index);
    EXPECT_EQ(e->SpindleSpeed, w.spindle);
    EXPECT_EQ(e->CoolantCode, w.coolant);
  }
  // The tool filter lists the same tool twice, under each of its indexes.
  EXPECT_EQ(f.program.ComboBoxTool.Items, (std::vector<std::string>{"", "Mill", "MILL", "Drill"}));
}

TEST(Interpreter, TheNextToolNumberAtTheTopOfTheRange) {
  // An addend takes the tool number to the top of the integer's range; the
  // next tool, without a T line, stays there instead of wrapping around.
  Fixture f;
  f.Compile("%1\nx0 y0\nx10 y0\n%2\nx0 y5\nx10 y5");
  const std::string cycle = "S=1000\nFV=100\nFH=200\nCN=91\nCZ0=0\nCZ1=2\nCZ2=2\nCZ3=5\n";
  // T=1 +1e12 sums past INT32_MAX and is held there.
  ASSERT_EQ(f.Run("NAME=One\nTOOL=Mill\nT=1 +1e12\n" + cycle + "LABEL=1\n\nNAME=Two\nTOOL=Drill\n" + cycle +
                  "LABEL=2"),
            "");
  // Equal neighbouring numbers collapse into one entry, so both rows at INT32_MAX leave a single
  // value.
  std::vector<int> numbers;
  for (int i = 1; i <= f.program.ProgramElementCount; ++i)
    if (numbers.empty() || numbers.back() != f.program.ProgramElement(i)->ToolNumber)
      numbers.push_back(f.program.ProgramElement(i)->ToolNumber);
  EXPECT_EQ(numbers, (std::vector<int>{INT32_MAX}));
}

TEST(Interpreter, ToolShapes) {
  struct Case {
    double d, a, l;
    double shape, v1, v2, v3;
  };
  const double deg = std::acos(-1.0) / 180;
  // A diameter alone gives shape 1 and radius |D|/2 = 5. D 8 at 120 gives shape 2, v1 = 4 / tan
  // 60° with D's sign, and v2 = 4. Angles of 90 and 180 give shape 0. Three values give shape 3
  // with 30° and 60° in radians and |L| = 5. L of 0 or 101, or two equal angles, leave the values
  // 0. No values give shape 0.
  const Case cases[] = {
      {10, NoValue, NoValue, 1, 5, 0, 0},
      {-10, NoValue, NoValue, 1, 5, 0, 0},
      {8, 120, NoValue, 2, 4 / std::tan(60 * deg), 4, 0},
      {-8, 120, NoValue, 2, -4 / std::tan(60 * deg), 4, 0},
      {8, 90, NoValue, 0, 0, 0, 0},
      {8, 180, NoValue, 0, 0, 0, 0},
      {30, 60, 5, 3, 30 * deg, 60 * deg, 5},
      {30, 60, -5, 3, 30 * deg, 60 * deg, 5},
      {30, 60, 0, 3, 0, 0, 0},
      {30, 60, 101, 3, 0, 0, 0},
      {30, 30, 5, 3, 0, 0, 0},
      {NoValue, NoValue, NoValue, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.d << " " << c.a << " " << c.l);
    // Each output starts at -1, so a value the call leaves unset fails its check.
    double shape = -1, v1 = -1, v2 = -1, v3 = -1;
    TFormaProgram::SetToolShape(shape, v1, v2, v3, c.d, c.a, c.l);
    EXPECT_EQ(shape, c.shape);
    EXPECT_NEAR(v1, c.v1, 1e-12);
    EXPECT_NEAR(v2, c.v2, 1e-12);
    EXPECT_NEAR(v3, c.v3, 1e-12);
  }
}

// Blanks around the value are trimmed, while letter case and the ü stay.
TEST(Interpreter, ProcessNamesKeepTheirCase) {
  Fixture f;
  f.Compile(kOpen);
  ASSERT_EQ(f.Run(MillingWith("NAME= Bohren mit Kühlung \n")), "");
  EXPECT_EQ(f.program.ProgramElement(1)->ProcessName, "Bohren mit Kühlung");
}

TEST(Interpreter, ALabelLineDoesNotRewriteTheCycleValues) {
  // Two LABEL lines of one process cut at the same depth: the checks work
  // on a copy, so the second does not take CZ0 - |CZ2| a second time.
  Fixture f;
  f.Compile("%1\nx0 y0\nx10 y0\n%2\nx0 y5\nx10 y5");
  ASSERT_EQ(f.Run("NAME=P\nTOOL=Mill\nT=1\nS=1000\nFV=100\nFH=200\nCN=91\nCZ0=10\nCZ1=2\nCZ2=4\nCZ3=20\n"
                  "LABEL=1\nLABEL=2"),
            "");
  // 100 starts above every Z2. Each label's minimum is its cut depth, 10 - |4| = 6 for both.
  double lowest1 = 100, lowest2 = 100;
  for (int i = 1; i <= f.program.ProgramElementCount; ++i) {
    const auto* e = f.program.ProgramElement(i);
    if (e->Label == 1) lowest1 = std::min(lowest1, e->Z2);
    if (e->Label == 2) lowest2 = std::min(lowest2, e->Z2);
  }
  EXPECT_EQ(lowest1, 6);
  EXPECT_EQ(lowest2, 6);
}

// CZ2 6 with CI 2 would give depths -2, -4 and -6. With the option panel visible and
// ButtonRapid.Tag at 1, only one element carries label 1.
TEST(Interpreter, TheSimulationsRapidButtonMakesOnePlungePerPass) {
  Fixture f;
  f.Compile(kOpen);
  f.program.PanelOption.Visible = true;
  f.program.ButtonRapid.Tag = 1;
  ASSERT_EQ(f.Run("NAME=P\nTOOL=Mill\nT=1\nS=1000\nFV=100\nFH=200\nCN=91\nCZ0=0\nCZ1=2\nCZ2=6\nCZ3=5\nCI=2\nLABEL=1"),
            "");
  int passes = 0;
  for (int i = 1; i <= f.program.ProgramElementCount; ++i) passes += f.program.ProgramElement(i)->Label == 1;
  EXPECT_EQ(passes, 1);
}

// Expected blank corners, whether the blank counts as valid, and the spindle limit from smax;
// limit stays 0 where no case sets it.
struct SettingsCase {
  const char* settings;
  int projectType;
  double x1, y1, z1, x2, y2, z2;
  bool valid;
  int limit = 0;
};

TEST(Interpreter, SettingsLinesGiveTheBlankAndTheSpindleLimit) {
  // Unset minimum corners stay NoValue and unset maximum ones -NoValue. Once a project type is
  // set, Z shows 0 instead.
  const double none = NoValue;
  // x1=50 x2=-50 is stored as -50 to 50. Turning's w=60, also written "w 60", gives Y from -30 to
  // 30, with v1 and v2 as X. After smax=2500 the rest of that line stays unread, so x1=-1 stays
  // unset, while after smax=0 all four values are read. z1=5 with no z2 leaves the blank invalid,
  // while z1=z2=5 makes it valid. smax=1000.5 gives 1000. Slash lines are skipped, and trans and
  // rotate leave the blank alone.
  const SettingsCase cases[] = {
      {"x1=50 x2=-50\ny1=-20 y2=20\nz1=-30", 3, -50, -20, -30, 50, 20, 0, true},
      {"v1=-100 v2=0\nw=60", 2, -100, -30, 0, 0, 30, 0, true},
      {"v1=-100 v2=0\nw 60", 2, -100, -30, 0, 0, 30, 0, true},
      {"x1=0 x2=10 y1=0 y2=10 z1=5", 3, 0, 0, 5, 10, 10, 0, false},
      {"x1=0 x2=10 y1=0 y2=10 z1=5 z2=5", 3, 0, 0, 5, 10, 10, 5, true},
      {"/x1=-5 x2=5\nx1=0 x2=10 y1=0 y2=1", 3, 0, 0, 0, 10, 1, 0, true},
      {"x1=0 x2=10 y1=0 y2=1\ntrans w5", 3, 0, 0, 0, 10, 1, 0, true},
      {"x1=0 x2=10 y1=0 y2=1\nrotate a90 x5", 3, 0, 0, 0, 10, 1, 0, true},
      {"smax=2500 x1=-1\nx2=1", 3, none, none, 0, 1, -none, 0, false, 2500},
      {"smax 2000", 3, none, none, 0, -none, -none, 0, false, 2000},
      {"smax=0 x1=-1 x2=1 y1=-1 y2=1", 3, -1, -1, 0, 1, 1, 0, true},
      {"/smax=2000", 3, none, none, 0, -none, -none, 0, false, 0},
      {"smax=1000.5", 2, none, none, 0, -none, -none, 0, false, 1000},
      {"", 0, none, none, none, -none, -none, -none, false},
  };
  for (const SettingsCase& c : cases) {
    SCOPED_TRACE(c.settings);
    Fixture f(c.projectType);
    f.Compile(kOpen);
    // With an empty process list, only the settings lines act.
    EXPECT_EQ(f.Run("", c.settings), "");
    const TFormaProgram& p = f.program;
    EXPECT_EQ(p.BlankMin.X, c.x1);
    EXPECT_EQ(p.BlankMin.Y, c.y1);
    EXPECT_EQ(p.BlankMin.Z, c.z1);
    EXPECT_EQ(p.BlankMax.X, c.x2);
    EXPECT_EQ(p.BlankMax.Y, c.y2);
    EXPECT_EQ(p.BlankMax.Z, c.z2);
    EXPECT_EQ(p.BlankValid, c.valid);
    EXPECT_EQ(p.SpindleLimit, c.limit);
  }
}

// A failed run still reads the blank keys of its project type but does not order them: X stays 10
// to -10, the blank stays invalid and smax stays unread. Milling takes x1/x2 and ignores v1/v2.
// Turning takes v1/v2 as X and leaves Y at NoValue.
TEST(Interpreter, AfterAnErrorOnlyTheBlankKeysOfTheProjectTypeAreRead) {
  const char* settings = "x1=10 x2=-10\nv1=-7 v2=3\ny1=-1 y2=1\nsmax=100\ntrans x5";
  Fixture f;
  f.Compile(kOpen);
  EXPECT_EQ(f.Run("NAME=P\nTOOL=Mill\nLABEL=1", settings),
            "LABEL=1 / P: T: a row needs a tool number before its contours ?");
  EXPECT_EQ(f.program.BlankMin.X, 10) << "no swap after an error";
  EXPECT_EQ(f.program.BlankMax.X, -10);
  EXPECT_FALSE(f.program.BlankValid);
  EXPECT_EQ(f.program.SpindleLimit, 0);
  Fixture t(2);
  t.Compile(kOpen);
  EXPECT_EQ(t.Run("NAME=P\nTOOL=Turn\nLABEL=1", settings),
            "LABEL=1 / P: T: a row needs a tool number before its contours ?");
  EXPECT_EQ(t.program.BlankMin.X, -7);
  EXPECT_EQ(t.program.BlankMax.X, 3);
  EXPECT_EQ(t.program.BlankMin.Y, NoValue);
}

// Mill at S 5000 against smax 2500 runs at half speed, so FH 2000 gives 1000 and FV 1000 gives
// 500. Drill at 2000 is below the limit and keeps its record's 400 and 800.
TEST(Interpreter, ASpindleLimitScalesTheFeedsOfFasterElementsAndEachHoleRecordOnce) {
  Fixture f;
  f.Compile("%1\nx0 y0\nx10 y0\n%3\ng81\nx0 y0\nx5 y0\nx10 y0");
  ASSERT_EQ(f.Run("NAME=P\nTOOL=Mill\nT=1\nS=5000\nFV=1000\nFH=2000\nCN=91\nCZ0=0\nCZ1=2\nCZ2=2\nCZ3=5\nLABEL=1\n"
                  "NAME=D\nTOOL=Drill\nT=2\nS=2000\nFV=400\nFH=800\nCN=81\nCZ0=0\nCZ1=2\nCZ2=2\nLABEL=3",
                  "smax=2500"),
            "");
  const TFormaProgram& p = f.program;
  EXPECT_EQ(p.SpindleLimit, 2500);
  for (int i = 1; i <= p.ProgramElementCount; ++i) {
    const auto* e = p.ProgramElement(i);
    SCOPED_TRACE(Describe(*e));
    if (e->ToolName == "Mill") {
      EXPECT_EQ(e->SpindleSpeed, 2500);
      if (e->Label == 1) {
        EXPECT_EQ(e->Feed, 1000);
      }
      if (e->Label == 0 && e->Feed != rapid) {
        EXPECT_EQ(e->Feed, 500);
      }
    } else {
      EXPECT_EQ(e->SpindleSpeed, 2000) << "below the limit";
      // The drill's elements are rapid; its feeds sit in the hole record.
      EXPECT_EQ(e->Feed, rapid);
    }
  }
  ASSERT_EQ(p.HoleCycleCount, 1);
  EXPECT_EQ(p.HoleCycleRecord(1)->Feed, 400);
  EXPECT_EQ(p.HoleCycleRecord(1)->FeedHorizontal, 800);

  Fixture g;
  g.Compile("%3\ng81\nx0 y0\nx5 y0\nx10 y0");
  // Here the drill at S 5000 is halved to 2500, so 400 gives 200 and 800 gives 400.
  ASSERT_EQ(g.Run("NAME=D\nTOOL=Drill\nT=2\nS=5000\nFV=400\nFH=800\nCN=81\nCZ0=0\nCZ1=2\nCZ2=2\nLABEL=3", "smax=2500"),
            "");
  ASSERT_EQ(g.program.HoleCycleCount, 1);
  EXPECT_EQ(g.program.HoleCycleRecord(1)->Feed, 200) << "scaled once though two elements point to it";
  EXPECT_EQ(g.program.HoleCycleRecord(1)->FeedHorizontal, 400);
}

// Two runs of the same list give the same element count, so a run never appends to the last
// program. Variables[5], set to 3 between the runs, reads 0 after the second. PickedCleared is 2
// after two runs.
TEST(Interpreter, ARunStartsFromAnEmptyProgramAndResetsTheReadValues) {
  Fixture f;
  f.Compile(kOpen);
  ASSERT_EQ(f.Run(MillingWith("")), "");
  const int once = f.program.ProgramElementCount;
  f.daten.Variables[5] = 3;
  ASSERT_EQ(f.Run(MillingWith("")), "");
  EXPECT_EQ(f.program.ProgramElementCount, once);
  EXPECT_EQ(f.daten.Variables[5], 0);
  EXPECT_EQ(f.program.ActiveTool.LastX, NoValue) << "the modal state is reset at the end";
  EXPECT_EQ(f.program.PickedCleared, 2);
}

}  // namespace interpreter_test
