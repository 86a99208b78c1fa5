#include "ncoutput/iso_turn.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <sstream>

#include "machining/interpreter_helpers.h"
#include "machining/refusal_checks.h"
#include "core/novalue.h"
#include "support/world.h"
#include "ncoutput/generator_fixture.h"
#include "ncoutput/iso_mill_program.h"
#include "ncoutput/panel_regeneration.h"

namespace iso_turn_test {

using interpretertest::Lines;
using P = nc::PostProcessor;

struct Turn : generatortest::GeneratorFixture<nc::GenerateTurningProgram> {
  Turn() : GeneratorFixture(2, P::Fanuc) {}
};

using generatortest::Join;
using generatortest::Row;

// The expected programs: blocks of lines, each after a line "== name" and
// ended by an empty line (the program's own empty lines are written "~").
const generatortest::Programs& Expected() {
  static const auto programs = generatortest::ReadPrograms(
      "ncoutput/iso_turn_programs.txt", [](std::vector<std::string>& block, const std::string& line) {
        if (!line.starts_with("#") && !line.empty()) block.push_back(line == "~" ? std::string() : line);
      });
  return programs;
}

// Empty lines as the fixture file writes them.
std::string Shown(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += (l.empty() ? "~" : l) + "\n";
  return s;
}

const char* kFinish = "%1\nx2 y15\nx0 y15\nx-30 y15\nx-30 y25\n";
const char* kFinishProcess = "Name=Finish\nTool=Finisher\nT=1\nS=1000\nF=0.2\nM=4\nLabel=1\n";

TEST(IsoTurnProgram, WorkedExample) {
  Turn t;
  ASSERT_EQ(t.Run(kFinish, kFinishProcess), "");
  const auto r = t.Generate();
  ASSERT_EQ(r.Refusal, "");
  EXPECT_EQ(r.DefaultExtension, "nc");
  const std::vector<std::string> want = {"%",      "O100",         "G50 S3000", "",        "(Finish)",
                                         "(Finisher)", "M98 P100", "T0101",     "G18 G40 G54 G90 G95 G96 G99",
                                         "S1000",  "M4",           "G0 Z2 X30", "G1 Z0 F0.2", "G1 Z-30",
                                         "G1 X50", "M98 P100",     "M5",        "M1",      "",
                                         "M30",    "%"};
  EXPECT_EQ(Join(r.Lines), Join(want));

  t.in.Options.Index = true;
  const std::vector<std::string> numbered = {
      "%",          "O100",          "N10 G50 S3000", "",
      "N20 (Finish)", "N30 (Finisher)", "N40 M98 P100", "N50 T0101",
      "N60 G18 G40 G54 G90 G95 G96 G99", "N70 S1000", "N80 M4", "N90 G0 Z2 X30",
      "N100 G1 Z0 F0.2", "N110 G1 Z-30", "N120 G1 X50", "N130 M98 P100",
      "N140 M5",    "N150 M1",       "",              "N160 M30",
      "%"};
  EXPECT_EQ(Join(t.Generate().Lines), Join(numbered));
}

// Every control in turn.
const struct {
  P control;
  const char* name;
} kControls[] = {{P::Fanuc, "Fanuc"}, {P::Siemens840C, "840C"}, {P::Siemens840D, "840D"}};

std::vector<Row> Rows() {
  std::vector<Row> rows;
  const char* kTap = "%1\nx10 y0\nx5 y0 max\nx-20 y0 tapping m1.5\n";
  const char* kTapping = "Name=Tapping\nTool=Tap M10\nT=5\nS=300\nM=3\nLabel=1\n";
  const char* kThread = "%2\nx5 y12\nx0 y10\nx-30 y10 thread m1.5 h-1 p4 L1=2 L2=1\nx-35 y15\n";
  const char* kThreading = "Name=Thread\nTool=Thread M20\nT=7\nS=800\nF=0.1\nM=3\nLabel=2\n";
  for (const auto& c : kControls) {
    const P control = c.control;
    auto on = [control](nc::GeneratorInput& in) {
      in.Control = control;
      in.Options.M8 = true;
    };
    rows.push_back({std::string("tapping ") + c.name, kTap, kTapping, "", on});
    rows.push_back({std::string("thread ") + c.name, kThread, kThreading, "", on});
    rows.push_back({std::string("worked example ") + c.name + " with every option", kFinish,
                    "Object=Shaft 17\n" + std::string(kFinishProcess),
                    "smax=2500\nx1=-40\nx2=2\ny1=0\ny2=26.25\n\"Kunde  Müller\"\n\"\"\nno quote\n\"open",
                    [control](nc::GeneratorInput& in) {
                      in.Control = control;
                      nc::CheckAllOptions(in.Options, true);
                      in.Options.M8 = true;
                      in.Options.Reg = true;
                      in.HasToolColumn = true;
                      in.ToolCells = {"Finisher", " ", "Finisher", "Rougher"};
                    }});
  }
  // Two threads in one contour as single moves: each written once, in order.
  const char* kTwoThreads =
      "%3\nx5 y12\nx0 y10\nx-20 y10 thread m1.5 h-0.8 p2\nx-25 y14\nx-30 y14\n"
      "x-50 y14 thread m2 h-1 p2\nx-55 y20\n";
  for (const P control : {P::Fanuc, P::Siemens840D})
    rows.push_back({std::string("single thread moves ") + (control == P::Fanuc ? "Fanuc" : "840D"), kTwoThreads,
                    "Name=Threads\nTool=Thread\nT=2\nS=600\nF=0.15\nM=3\nLabel=3\n", "",
                    [control](nc::GeneratorInput& in) {
                      in.Control = control;
                      in.Options.G33 = true;
                    }});
  // A thread right after another: the first one's moves end where the
  // second one's record begins.
  rows.push_back({"single moves of adjacent threads",
                  "%3\nx5 y12\nx0 y10\nx-20 y10 thread m1.5 h-0.8 p1\nx-40 y10 thread m1 h-0.5 p1\nx-45 y20\n",
                  "Name=Threads\nTool=Thread\nT=2\nS=600\nF=0.15\nM=3\nLabel=3\n", "", [](nc::GeneratorInput& in) {
                    in.Options.G33 = true;
                    in.Options.Depart = in.Options.M0 = false;
                  }});
  rows.push_back({"taper threads", "%4\nx5 y12\nx0 y10\nx-30 y9.5 thread m2 h-1 p3\n%5\nx5 y12\nx0 y9.5\n"
                  "x-30 y10 thread m2 h1 p3\n",
                  "Name=Taper\nTool=Thread\nT=3\nS=500\nM=3\nLabel=4 5\n", "",
                  [](nc::GeneratorInput& in) { in.Options.M0 = false; }});

  // Arcs with their centres, feeds of the contour, compensation on, off and
  // on again between neighbours, and the cancel at the end.
  rows.push_back({"arcs and compensation changes",
                  "%6\nx5 y10\ng42\nx0 y10\nx-10 y10 f0.1\nx-15 y15 b5\nx-25 y15\ng40\nx-30 y20\ng41\nx-35 y20\n"
                  "x-40 y25 b-5 f0.3\nx-60 y25\n",
                  "Name=Contour\nTool=Finisher\nT=1\nS=200 50\nF=0.2\nM=4\nLabel=6\n", "",
                  [](nc::GeneratorInput& in) { in.Options.Depart = false; }});
  // A finishing path as the turning dialog writes it with no approach and no
  // departure line, from the axis up the face and along the shaft: the
  // compensation comes on along a move of its own onto the face and goes off
  // along one away from the last cut, nose radius + 1 off the profile on the
  // tool's side, for every control.
  for (const auto& c : kControls) {
    const P control = c.control;
    rows.push_back({std::string("compensation on and off off the profile ") + c.name,
                    "%7\ng40\nv0 w0 max\nw28 g42 f0.2\nv-1 w30\nv-50\nw40\nv-80 g40\n",
                    "Name=Finish\nTool=Finisher\nT=1\nS=200\nQ=0.8\nF=0.2\nM=4\nLabel=7\n", "",
                    [control](nc::GeneratorInput& in) {
                      in.Control = control;
                      in.Options.Depart = in.Options.M0 = false;
                    }});
  }
  // Tool 4 with the labels 1 and -2: offset 4 set by the tool change, 54 for
  // the reversed contour; start position from the main window.
  rows.push_back({"offsets of reversed contours", "%1\nx0 y10\nx-20 y10\n%2\nx-20 y10\nx-20 y20\n",
                  "Name=Both ways\nTool=Turner\nT=4\nS=1500\nF=0.25\nM=3 8\nLabel=1 -2\n", "",
                  [](nc::GeneratorInput& in) {
                    in.Refer = true;
                    in.ReferenceX = 50;
                    in.ReferenceY = 40;
                  }});
  // Plane, offset and speed mode from the G cell, a group per object with
  // its resets, and a replaced tool designation.
  rows.push_back({"G cells, groups and designations", "%1\nx0 y10\nx-20 y10\n",
                  "Object=First\nName=Rough\nTool=Rougher\nT=3\nG=97 55\nS=800\nF=0.3\nM=3\nLabel=1\n\n"
                  "Object=Second\nName=Finish\nTool=Finisher\nT=12\nG=19 57\nS=1200\nF=0.1\nM=4\nLabel=1\n",
                  "", [](nc::GeneratorInput& in) {
                    in.Options.Group = true;
                    in.DesignationsFilled = true;
                    in.Designations = {{"Finisher", "DCLNR"}, {"Rougher", ""}};
                  }});
  rows.push_back({"G cells on the 840D", "%1\nx0 y10\nx-20 y10\n",
                  "Name=Rough\nTool=Rougher\nT=3\nG=97 18\nS=800\nF=0.3\nM=3\nLabel=1\n", "",
                  [](nc::GeneratorInput& in) { in.Control = P::Siemens840D; }});
  return rows;
}

TEST(IsoTurnProgram, ProgramsOfTheFixtures) {
  for (const Row& row : Rows()) generatortest::ExpectProgramOfRow<Turn>(row, Expected(), Shown);
}

// One cut of a turning tool path: a feed move of some length, where it
// starts and ends (an arc with its centre and direction), and the
// compensation left on after it (a move that ends compensation leaves none).
struct Cut {
  double from[2] = {}, to[2] = {};
  bool arc = false;
  double centre[2] = {};
  int direction = 0;
  int compensation = 0;
  std::string text;
};

// The cuts of a program's elements; `read` for a program read back, whose
// G40 move carries the compensation it ends.
std::vector<Cut> CutsOf(const TFormaProgram& p, bool read) {
  std::vector<Cut> cuts;
  for (int i = 1; i <= p.ProgramElementCount; ++i) {
    const TFormaProgram::GeomT* e = p.ProgramElement(i);
    if (!e || (e->ElementType != 1 && e->ElementType != 2) || e->Feed == NoValue) continue;
    // A tapping cycle is the control's: the reader draws its G84 as a hole.
    if (e->ElementCode == 284 || e->HoleCycle != 0) continue;
    Cut c;
    if (e->ElementType == 1) {
      c.from[0] = e->X1, c.from[1] = e->Y1, c.to[0] = e->X2, c.to[1] = e->Y2;
    } else {
      const double r = std::fabs(e->X2);
      c.arc = true;
      c.centre[0] = e->X1, c.centre[1] = e->Y1;
      c.direction = e->X2 < 0 ? -1 : 1;
      c.from[0] = e->X1 + r * std::cos(e->Y2), c.from[1] = e->Y1 + r * std::sin(e->Y2);
      c.to[0] = e->X1 + r * std::cos(e->Z1), c.to[1] = e->Y1 + r * std::sin(e->Z1);
    }
    if (!c.arc && std::hypot(c.to[0] - c.from[0], c.to[1] - c.from[1]) < 0.001) continue;
    const std::string line = p.ElementLine(*e);
    c.compensation = read && line.find("G40") != std::string::npos ? 0 : e->Compensation;
    std::ostringstream text;
    text.precision(10);
    text << "#" << i << " " << interpretertest::Describe(*e) << " g4" << c.compensation << " '" << line << "'";
    c.text = text.str();
    cuts.push_back(c);
  }
  return cuts;
}

bool Near(const double* a, const double* b) {
  // Diameters are written to 0.001, radii so to half of it.
  return std::fabs(a[0] - b[0]) <= 0.001 && std::fabs(a[1] - b[1]) <= 0.001;
}

::testing::AssertionResult SameCuts(const std::vector<Cut>& made, const std::vector<Cut>& read) {
  const std::size_t n = std::min(made.size(), read.size());
  for (std::size_t k = 0; k < n; ++k) {
    const Cut& a = made[k];
    const Cut& b = read[k];
    const bool same = a.arc == b.arc && Near(a.from, b.from) && Near(a.to, b.to) &&
                      a.compensation == b.compensation &&
                      (!a.arc || (Near(a.centre, b.centre) && a.direction == b.direction));
    if (!same)
      return ::testing::AssertionFailure() << "cut " << k + 1 << " differs:\n  tool path: " << a.text
                                           << "\n  read back: " << b.text;
  }
  if (made.size() != read.size()) {
    const Cut& extra = made.size() > n ? made[n] : read[n];
    return ::testing::AssertionFailure() << "the tool path has " << made.size() << " cuts, the program "
                                         << read.size() << "; the first extra: " << extra.text;
  }
  return ::testing::AssertionSuccess();
}

// The tool path the view, the path check and the simulation show is the
// program's: for every row of the fixtures, the Fanuc program read back by
// the NC reader cuts the same moves under the same compensation, up to the
// last cut and the move that leaves the profile. Threads are compared as
// the single moves the tool path draws; a tapping cycle, which the reader
// draws as a hole, is left aside.
TEST(IsoTurnProgram, TheToolPathIsTheProgramReadBack) {
  for (const Row& row : Rows()) {
    SCOPED_TRACE(row.name);
    Turn t;
    ASSERT_EQ(t.Run(row.contours, row.processList, row.settings), "");
    if (row.options) row.options(t.in);
    t.in.Control = P::Fanuc;
    t.in.Options.G33 = true;
    const auto r = t.Generate();
    ASSERT_EQ(r.Refusal, "");
    TempFolder folder;
    const std::string file = folder.path("program.nc");
    WriteFile(file, Join(r.Lines));
    interpretertest::Program read;
    ASSERT_TRUE(read.ReadNcProgram(file));
    const std::vector<Cut> made = CutsOf(t.f.program, false);
    if (!row.name.starts_with("tapping")) {
      ASSERT_FALSE(made.empty());
    }
    EXPECT_TRUE(SameCuts(made, CutsOf(read, true))) << "program:\n" << Join(r.Lines);
  }
}

// A thread or a tapping cycle needs a turning spindle: without an M3 or M4
// written for its tool, and none since the last M5, the row is refused.
TEST(IsoTurnProgram, AThreadOrTappingNeedsATurningSpindle) {
  const char* kContours = "%1\nx5 y10\nx-20 y10\n%2\nx5 y12\nx0 y10\nx-30 y10 thread m1.5 h-1 p2\n"
                          "%3\nx10 y0\nx5 y0 max\nx-20 y0 tapping m1.5\n";
  struct Case {
    const char* name;
    const char* processList;
    const char* refusal;
  } cases[] = {
      {"a thread without M3/M4", "Name=Thread\nTool=T\nT=1\nS=100\nF=0.1\nLabel=2\n",
       "Label=2 / Thread: M3/M4: a thread or a tap needs the spindle turning: M 3 or 4 in the row"},
      {"a thread with M3", "Name=Thread\nTool=T\nT=1\nS=100\nF=0.1\nM=3\nLabel=2\n", ""},
      {"a thread with M4", "Name=Thread\nTool=T\nT=1\nS=100\nF=0.1\nM=4\nLabel=2\n", ""},
      // The M column as a machinist fills it: the word with its letter.
      {"a thread with M written as M3", "Name=Thread\nTool=T\nT=1\nS=100\nF=0.1\nM=M3\nLabel=2\n", ""},
      {"a thread with m4 m8", "Name=Thread\nTool=T\nT=1\nS=100\nF=0.1\nM=m4 m8\nLabel=2\n", ""},
      {"a lettered M5 turns no spindle", "Tool=T\nT=1\nS=100\nF=0.1\nM=M5\nLabel=2\n",
       "Label=2: M3/M4: a thread or a tap needs the spindle turning: M 3 or 4 in the row"},
      {"other M words turn no spindle", "Tool=T\nT=1\nS=100\nF=0.1\nM=5 8\nLabel=2\n",
       "Label=2: M3/M4: a thread or a tap needs the spindle turning: M 3 or 4 in the row"},
      {"an M3 of the tool before", "Tool=T\nT=1\nS=100\nM=3\nT=2\nF=0.1\nLabel=2\n",
       "Label=2: M3/M4: a thread or a tap needs the spindle turning: M 3 or 4 in the row"},
      {"the M5 that ends a block", "Tool=T\nT=1\nS=100\nF=0.1\nM=3\nLabel=1\nLabel=2\n",
       "Label=2: M3/M4: a thread or a tap needs the spindle turning: M 3 or 4 in the row"},
      {"a new M3 after it", "Tool=T\nT=1\nS=100\nF=0.1\nM=3\nLabel=1\nM=3\nLabel=2\n", ""},
      {"tapping without M3/M4", "Name=Tapping\nTool=T\nT=1\nS=100\nLabel=3\n",
       "Label=3 / Tapping: M3/M4: a thread or a tap needs the spindle turning: M 3 or 4 in the row"},
      {"tapping with M3", "Name=Tapping\nTool=T\nT=1\nS=100\nM=3\nLabel=3\n", ""},
      {"a contour without thread needs none", "Tool=T\nT=1\nS=100\nF=0.1\nLabel=1\n", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const P control : {P::Fanuc, P::Siemens840C, P::Siemens840D}) {
      Turn t;
      ASSERT_EQ(t.Run(kContours, c.processList), "");
      t.in.Control = control;
      const auto r = t.Generate();
      EXPECT_EQ(r.Refusal, c.refusal);
      EXPECT_EQ(r.Lines.empty(), *c.refusal != 0);
    }
  }
}

// A cut needs a turning speed: a speed line that gives none (0, by rounding
// too, or a cutting speed at a negative diameter) refuses the next cut,
// named by its label line; a good speed line after it mends it.
TEST(IsoTurnProgram, ACutNeedsASpindleSpeed) {
  struct Case {
    const char* name;
    const char* processList;
    const char* refusal;
  } cases[] = {
      {"a negative diameter", "Name=Rough\nTool=T\nT=1\nS=200 -50\nF=0.1\nM=3\nLabel=1\n",
       "Label=1 / Rough: S=200 -50: a turning row needs a spindle speed above 0"},
      {"a negative speed at a negative diameter", "Tool=T\nT=1\nS=-200 -50\nF=0.1\nM=3\nLabel=1\n",
       "Label=1: S=-200 -50: a turning row needs a spindle speed above 0"},
      {"speed 0", "Tool=T\nT=1\nS=0\nF=0.1\nM=3\nLabel=1\n",
       "Label=1: S=0: a turning row needs a spindle speed above 0"},
      {"a cutting speed rounding to 0", "Tool=T\nT=1\nS=1 1000\nF=0.1\nM=3\nLabel=1\n",
       "Label=1: S=1 1000: a turning row needs a spindle speed above 0"},
      {"the smallest speed", "Tool=T\nT=1\nS=1\nF=0.1\nM=3\nLabel=1\n", ""},
      {"a negative speed counts by its size", "Tool=T\nT=1\nS=-800\nF=0.1\nM=3\nLabel=1\n", ""},
      {"a good speed after a bad one", "Tool=T\nT=1\nS=200 -50\nS=200 50\nF=0.1\nM=3\nLabel=1\n", ""},
      {"a new tool forgets it", "Tool=T\nT=1\nS=0\nTool=U\nT=2\nS=500\nF=0.1\nM=3\nLabel=1\n", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const P control : {P::Fanuc, P::Siemens840C, P::Siemens840D}) {
      Turn t;
      ASSERT_EQ(t.Run("%1\nx5 y10\nx-20 y10\n", c.processList), "");
      t.in.Control = control;
      const auto r = t.Generate();
      EXPECT_EQ(r.Refusal, c.refusal);
      EXPECT_EQ(r.Lines.empty(), *c.refusal != 0);
    }
  }
}

// Input that no interpreter run lets through, or that a changed store or
// record list makes: a reason and no program, or the move left out; never
// a crash, a NaN or an infinity in the text.
TEST(IsoTurnProgram, BadInput) {
  struct Case {
    const char* name;
    const char* contours;
    const char* processList;
    std::function<void(Turn&)> change;
    const char* refusal;
    const char* lines;  // the moves written for the label, "" when refused
  } cases[] = {
      {"a rapid arc", "%1\nx0 y10\nx-10 y20 b10\n", "Name=Arc\nTool=T\nT=1\nS=100\nF=0.1\nLabel=1\n",
       [](Turn& t) {
         for (int i = 1; i <= t.f.geom.ElementCount; ++i)
           if (auto* e = t.f.geom.Element(i); e && e->ElementType == 2) e->Feed = NoValue;
       },
       "Label=1 / Arc: %1 G0 G3: no control cuts an arc at rapid: give the contour's arc a feed instead of g0", ""},
      {"a rapid arc without a name", "%1\nx0 y10\nx-10 y20 b-10\n", "Tool=T\nT=1\nS=100\nF=0.1\nLabel=1\n",
       [](Turn& t) {
         for (int i = 1; i <= t.f.geom.ElementCount; ++i)
           if (auto* e = t.f.geom.Element(i); e && e->ElementType == 2) e->Feed = NoValue;
       },
       "Label=1: %1 G0 G2: no control cuts an arc at rapid: give the contour's arc a feed instead of g0", ""},
      {"a cutting speed at diameter 0", "%1\nx0 y10\nx-10 y10\n", "Tool=T\nT=1\nS=200 0\nF=0.1\nLabel=1\n",
       nullptr, "S=200 0: a cutting speed needs a diameter other than 0", ""},
      {"a label without contour", "%1\nx0 y10\nx-10 y10\n", "Tool=T\nT=1\nS=100\nF=0.1\nLabel=9 -8\n", nullptr,
       "", "D51|"},
      {"a thread record index out of range", "%2\nx5 y12\nx0 y10\nx-30 y10 thread m1.5 h-1 p2\n",
       "Tool=T\nT=1\nS=100\nF=0.1\nLabel=2\n",
       [](Turn& t) {
         for (int i = 1; i <= t.f.geom.ElementCount; ++i)
           if (auto* e = t.f.geom.Element(i); e && e->CycleIndex >= 0) e->CycleIndex = 7;
       },
       "", "G0 Z5 X24|G0 Z0 X22|"},
      {"a thread record of another kind", "%2\nx5 y12\nx0 y10\nx-30 y10 thread m1.5 h-1 p2\n",
       "Tool=T\nT=1\nS=100\nF=0.1\nLabel=2\n", [](Turn& t) { t.in.Cycles[0].Kind = 5; }, "",
       "G0 Z5 X24|G0 Z0 X22|"},
      {"a thread record without its depth", "%2\nx5 y12\nx0 y10\nx-30 y10 thread m1.5 h-1 p2\n",
       "Tool=T\nT=1\nS=100\nF=0.1\nLabel=2\n", [](Turn& t) { t.in.Cycles[0].Values[24] = NoValue; }, "",
       "G0 Z5 X24|G0 Z0 X22|"},
      {"no contour store", "", "Tool=T\nT=1\nS=100\nF=0.1\nLabel=1\n", [](Turn& t) { t.in.Contours = nullptr; },
       "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Turn t;
    if (*c.contours) t.f.Compile(c.contours);
    t.Take(c.processList);
    t.in.Options = {};
    t.in.Options.Depart = t.in.Options.M0 = t.in.Options.Tool = t.in.Options.Process = false;
    if (c.change) c.change(t);
    const auto r = t.Generate();
    EXPECT_EQ(r.Refusal, c.refusal);
    if (*c.refusal) {
      EXPECT_TRUE(r.Lines.empty());
      continue;
    }
    // The lines between the speed and the block end.
    std::string moves;
    bool in = false;
    for (const std::string& l : r.Lines) {
      if (l == "M5") break;
      if (in) moves += l + "|";
      in = in || l.starts_with("S");
    }
    EXPECT_EQ(moves, c.lines);
    const std::string text = Join(r.Lines);
    EXPECT_EQ(text.find("nan"), std::string::npos);
    EXPECT_EQ(text.find("inf"), std::string::npos);
  }
}

// Every cut of a roughing path is written as a feed move with a feed in force:
// the rapid word of the path's start line stays on that line, and a row
// without a feed is refused with its label line named.
TEST(IsoTurnProgram, ACutIsNeverRapid) {
  const char* kRoughing = "%1\ng40\nv0 w38 max\nv-50\nw40\nv-80\nw41 max\nv0 max\nw36 max\nv-50\n";
  struct Case {
    const char* name;
    const char* processList;
    const char* refusal;
    const char* lines;
  } cases[] = {
      {"the row's feed", "Tool=T\nT=1\nG=96\nS=200\nF=0.3\nM=4\nLabel=1\n", "",
       "M4|G0 Z0 X38|G1 Z-50 F0.3|G1 X40|G1 Z-80|G0 X41|G0 Z0|G0 X36|G1 Z-50|"},
      {"a row without a feed", "Name=Rough\nTool=T\nT=1\nS=200\nM=4\nLabel=1\n",
       "Label=1 / Rough: F: a cut needs a feed: F in the row or on the contour", ""},
      {"a feed of 0", "Tool=T\nT=1\nS=200\nF=0\nM=4\nLabel=1\n",
       "Label=1: F: a cut needs a feed: F in the row or on the contour", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const P control : {P::Fanuc, P::Siemens840D}) {
      Turn t;
      t.f.Compile(kRoughing);
      t.Take(c.processList);
      t.in.Control = control;
      t.in.Options = {};
      t.in.Options.Depart = t.in.Options.M0 = t.in.Options.Tool = t.in.Options.Process = false;
      const auto r = t.Generate();
      EXPECT_EQ(r.Refusal, c.refusal);
      EXPECT_EQ(r.Lines.empty(), *c.refusal != 0);
      std::string moves;
      bool in = false;
      for (const std::string& l : r.Lines) {
        if (l == "M5") break;
        if (in) moves += l + "|";
        in = in || l.starts_with("S");
      }
      EXPECT_EQ(moves, c.lines);
    }
  }
}

// The process list read line by line: what each line writes, with the
// frame and the contour left out (no LABEL line).
TEST(IsoTurnProgram, ProcessLines) {
  struct Case {
    const char* name;
    const char* processList;
    std::function<void(nc::OptionsT&)> options;
    const char* lines;
  } cases[] = {
      {"a speed rounded half to even, of any sign", "S=-1000.5", nullptr, "S1000|"},
      {"a cutting speed rounded to tens", "S=200 50", nullptr, "S1270|"},
      {"speed 0 writes nothing", "S=0", nullptr, ""},
      {"M3 and M4 with coolant after each", "M=3 4 5 8", [](nc::OptionsT& o) { o.M8 = true; }, "M3|M8|M4|M8|"},
      {"M without coolant", "M=4 8", nullptr, "M4|"},
      {"an object named like a number is no tool change", "Object=12\nName=T=3\nTool=S=5", nullptr,
       "(T=3)|(S=5)|"},
      {"comments of object, name and tool", "Object=Welle\nName=Schlichten\nTool=DCLNR",
       [](nc::OptionsT& o) { o.Group = true; }, "(Welle)|(Schlichten)|(DCLNR)|"},
      {"empty comments are not written", "Object=\nName=\nTool=", [](nc::OptionsT& o) { o.Group = true; }, ""},
      {"a tool change without the departure", "T=7", [](nc::OptionsT& o) { o.Depart = false; },
       "T0707|{G18} G40 {G54} G90 G95 {G96} G99|"},
      {"a tool number of two digits", "T=12.4", [](nc::OptionsT& o) { o.Depart = false; },
       "T1212|{G18} G40 {G54} G90 G95 {G96} G99|"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    nc::GeneratorInput in;
    in.ProjectType = 2;
    in.Control = P::Fanuc;
    if (c.options) c.options(in.Options);
    in.ProcessList = Lines(c.processList);
    const auto r = nc::GenerateTurningProgram(in);
    ASSERT_EQ(r.Refusal, "");
    std::string lines;
    for (std::size_t i = 4; i + 2 < r.Lines.size(); ++i) lines += r.Lines[i] + "|";
    EXPECT_EQ(lines, c.lines);
  }
}

TEST(IsoTurnProgram, PlaceholdersOfEveryControl) {
  struct Case {
    const char* name;
    std::string line;
    int number;
    P control;
    std::string want;
  } cases[] = {
      {"plane", "0 {G18} G40 {G54}", 19, P::Fanuc, "0 G19 G40 {G54}"},
      {"offset", "0 {G18} G40 {G54}", 57, P::Siemens840C, "0 {G18} G40 G57"},
      {"speed off on Fanuc", "0 G95 {G96} G99", 97, P::Fanuc, "0 G95 G97 G99"},
      {"G97 never on the 840D", "0 G95 {G96}", 97, P::Siemens840D, "0 G95 "},
      {"G95 on the 840D", "0 G95 {G96}", 95, P::Siemens840D, "0 G95 G95"},
      {"number 0 removes", "0 G95 {G96}", 0, P::Fanuc, "0 G95 "},
      {"no placeholder", "0 G95 G96", 97, P::Fanuc, "0 G95 G96"},
  };
  for (auto c : cases) {
    const std::string name = c.line.find("{G18}") != std::string::npos && c.number < 50 ? "G18"
                             : c.line.find("{G54}") != std::string::npos && c.number > 50 && c.number < 60 ? "G54"
                                                                                                            : "G96";
    nc::ReplaceGPlaceholder(name, c.number, c.line, c.control);
    EXPECT_EQ(c.line, c.want) << c.name;
  }
}

TEST(IsoTurnProgram, FinishingSteps) {
  struct Case {
    const char* name;
    std::vector<std::string> in;
    bool index, upper;
    std::vector<std::string> out;
  } cases[] = {
      {"markers removed and blocks trimmed", {"%", "0 G0 Z2 ", "0  LIMS=3000", "", "0 (a  b)"}, false, false,
       {"%", "G0 Z2", "LIMS=3000", "", "(a b)"}},
      {"blocks numbered from 10 in tens", {"O100", "0 G50 S3000", "", "0 M30", "%"}, true, false,
       {"O100", "N10 G50 S3000", "", "N20 M30", "%"}},
      {"a trailing blank stays as one", {"0 G84 R5 Z-20 F1.5 ", "0 L100  "}, true, false,
       {"N10 G84 R5 Z-20 F1.5 ", "N20 L100 "}},
      {"a leading slash stays in front", {"/0 G0 X10", "0 G1 X5"}, true, false, {"/N10 G0 X10", "N20 G1 X5"}},
      {"a slash without numbers is no block", {"/0 G0 X10"}, false, false, {"/0 G0 X10"}},
      {"plus minus", {"0 G76 Z-31 X18  R+-0.5 P1000"}, false, false, {"G76 Z-31 X18 R-0.5 P1000"}},
      {"upper case of every line", {"0 (Müller straße)", "%mpf"}, false, true, {"(MÜLLER STRAßE)", "%MPF"}},
      {"upper case with numbers", {"0 ; abc"}, true, true, {"N10 ; ABC"}},
  };
  for (const auto& c : cases) {
    auto lines = c.in;
    nc::FinishTurningProgram(lines, c.index, c.upper);
    EXPECT_EQ(lines, c.out) << c.name;
  }
}

// A turning row that the interpreter refused is left out of the program,
// as a milling row is, and the program names it; the other rows are
// written, and the panel shows the refusal above them.
TEST(IsoTurnProgram, ARowTheInterpreterRefusedIsLeftOutAndNamed) {
  const std::string contours = std::string(kFinish) + "%2\nx2 y40\nx-10 y40\nx-10 y45\n";
  const std::string list = std::string(kFinishProcess) + "\nName=Face\nTool=Facer\nT=2\nS=800\nF=0.1\nM=3\nLabel=2\n";
  for (const auto& c : kControls) {
    SCOPED_TRACE(c.name);
    Turn t;
    ASSERT_EQ(t.Run(contours, list), "");
    t.in.Control = c.control;
    const nc::GeneratorResult whole = t.Generate();
    ASSERT_TRUE(whole.RefusedRows.empty());
    const std::size_t finishLabel = 6;
    ASSERT_EQ(t.in.ProcessList[finishLabel], "Label=1");
    auto leads = std::make_shared<leads::ProgramLeadsT>();
    leads->Refused[finishLabel] = "Label=1 / Finish: 1: arc at v-30 w30, tool on the right: R0.8 = R0.8";
    t.in.Leads = leads;
    const nc::GeneratorResult left = t.Generate();
    ASSERT_EQ(left.Refusal, "");
    EXPECT_EQ(left.RefusedRows, std::vector<std::string>{"Row not machined: " + leads->Refused[finishLabel]});
    // The finishing row's moves are gone, the facing row's are all there.
    const std::string all = Join(whole.Lines), kept = Join(left.Lines);
    EXPECT_NE(all.find("Z-30"), std::string::npos);
    EXPECT_EQ(kept.find("Z-30"), std::string::npos) << kept;
    EXPECT_NE(kept.find("Z-10"), std::string::npos) << kept;
    EXPECT_LT(left.Lines.size(), whole.Lines.size());

    const auto panel = nc::RegenerateProgram(true, "", t.in, nc::StandardGenerators(), "Program not generated:");
    EXPECT_EQ(panel.Caption, left.RefusedRows.front());
    EXPECT_EQ(panel.Refusals, panel.Caption);
    EXPECT_EQ(panel.Text, left.Lines);
  }
}

// The panel reaches the generator through the dispatch; a refusal shows as
// the interpreter's errors do, with the program text empty.
TEST(IsoTurnProgram, ThroughThePanel) {
  const nc::GeneratorSet generators = nc::StandardGenerators();
  for (const auto& c : kControls) {
    SCOPED_TRACE(c.name);
    Turn t;
    ASSERT_EQ(t.Run(kFinish, kFinishProcess), "");
    t.in.Control = c.control;
    auto panel = nc::RegenerateProgram(true, "", t.in, generators, "Program not generated:");
    EXPECT_EQ(panel.Caption, "");
    EXPECT_TRUE(panel.SaveEnabled);
    EXPECT_EQ(panel.Text, t.Generate().Lines);

    t.in.ProcessList = Lines("Name=Finish\nTool=Finisher\nT=1\nS=100 0\nLabel=1\n");
    panel = nc::RegenerateProgram(true, "", t.in, generators, "Program not generated:");
    EXPECT_EQ(panel.Caption, "Program not generated: S=100 0: a cutting speed needs a diameter other than 0 ?");
    EXPECT_TRUE(panel.Text.empty());
    EXPECT_FALSE(panel.SaveEnabled);
  }
  // A milling project gets the milling program, a turning project with a
  // TNC control none.
  Turn t;
  ASSERT_EQ(t.Run(kFinish, kFinishProcess), "");
  t.in.ProjectType = 3;
  nc::GeneratorResult result;
  EXPECT_TRUE(nc::GenerateProgram(t.in, generators, result));
  EXPECT_EQ(result.Lines, nc::GenerateMillingProgram(t.in).Lines);
  t.in.ProjectType = 2;
  t.in.Control = P::Tnc530;
  EXPECT_FALSE(nc::GenerateProgram(t.in, generators, result));
}


// A finishing contour as a profile chained from a drawing leaves it: a 0.2
// stub of the front face, and 0.4 of the chuck-side face of the Ø40 with
// the departure back up it, all under g42.
const char* kStubs = "%1\nv2 w19.6 g42 f0.2\nv0 w19.6\nv0 w20\nv-30 w20\nv-30 w40\nv-60 w40\nv-60 w39.2\nv-60 w45.2\n";

// A row whose round nose cannot follow its contour under compensation is
// not machined, and the program says where and with which nose; without a
// nose radius the tip path is written, compensation going off on the move
// that turns back along the face.
TEST(IsoTurnProgram, ARowWhoseNoseCannotFollowItsContourIsNotMachined) {
  struct Case {
    const char* name;
    const char* tool;
    std::string refused;
  };
  const Case cases[] = {
      {"a 0.4 nose refused at the face's stub", "Q=0.8\n",
       "Row not machined: Label=1 / Finish: 1: step or recess at v0 w19.8, tool on the right (R0.4)"},
      {"a nose smaller than both stubs refused where the path turns back", "Q=0.2\n",
       "Row not machined: Label=1 / Finish: 1: turn back at v-60 w39.2, tool on the right (R0.1)"},
      {"no nose radius: the tip path", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Turn t;
    ASSERT_EQ(t.Run(kStubs, std::string("Name=Finish\nTool=Finisher\nT=1\nS=200\n") + c.tool + "F=0.2\nM=4\nLabel=1\n"),
              "");
    t.in.Options.Depart = t.in.Options.M0 = false;
    const nc::GeneratorResult r = t.Generate();
    ASSERT_EQ(r.Refusal, "");
    const std::string program = Join(r.Lines);
    if (!c.refused.empty()) {
      EXPECT_EQ(r.RefusedRows, std::vector<std::string>{c.refused});
      EXPECT_FALSE(refusalcheck::Read(c.refused).compared) << "no value against a limit where there is none";
      EXPECT_EQ(program.find("\nG1 "), std::string::npos) << program;
      continue;
    }
    EXPECT_TRUE(r.RefusedRows.empty());
    EXPECT_NE(program.find("G1 X39.2\nG1 X45.2 G40\n"), std::string::npos) << program;
  }
}

// A row written without compensation is cut with the nose at the tool's
// imaginary tip: down the far wall of a groove the nose reaches into the
// collar before it, and the row is left out with where and with which
// nose; a tool without a nose radius cuts it as written.
TEST(IsoTurnProgram, ARowWithoutCompensationIsJudgedWithTheNoseAtItsTip) {
  const char* kGroove = "%1\nv2 w20 f0.2\nv-20 w20\nv-20 w14\nv-25 w14\nv-25 w20\nv-40 w20\n";
  struct Case {
    const char* name;
    const char* tool;
    std::string refused;
  };
  const Case cases[] = {
      {"a 0.8 nose into the collar", "Q=1.6\n",
       "Row not machined: Label=1 / Finish: 1: cut without compensation at v-19.2 w19.6, on the part's side (R0.8)"},
      {"no nose radius: the tip path as written", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Turn t;
    ASSERT_EQ(t.Run(kGroove, std::string("Name=Finish\nTool=Finisher\nT=1\nS=200\n") + c.tool + "F=0.2\nM=4\nLabel=1\n"),
              "");
    const nc::GeneratorResult r = t.Generate();
    ASSERT_EQ(r.Refusal, "");
    const std::string program = Join(r.Lines);
    if (!c.refused.empty()) {
      EXPECT_EQ(r.RefusedRows, std::vector<std::string>{c.refused});
      EXPECT_TRUE(refusalcheck::NamesRadius(c.refused, 0.8)) << c.refused;
      EXPECT_EQ(program.find("\nG1 "), std::string::npos) << program;
      continue;
    }
    EXPECT_TRUE(r.RefusedRows.empty());
    EXPECT_NE(program.find("G1 X14\n"), std::string::npos) << program;
  }
}

}  // namespace iso_turn_test
