// A program read from an NC file in an open project: it takes the project's
// tools by their numbers and the project's blank, or the box its cuts
// sweep; the status line tells what cannot be simulated; and "Simulate"
// simulates it as it was read, without interpreting the process table over
// it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/forms.h"
#include "core/novalue.h"
#include "core/settings_form.h"
#include "mainwindow/main_form.h"
#include "ncoutput/stringgrid_form.h"
#include "support/main_form_forms.h"
#include "support/world.h"
#include "ui/testing/test_platform.h"

namespace read_program_test {

using GeomT = TFormaProgram::GeomT;

struct ReadWorld : MainFormForms {
  TempFolder folder;

  ~ReadWorld() { FormaProgram = nullptr; }
  ReadWorld() {
    FormaProgram = &main;
    world.Platform.advance(1000);
    settings.SetLanguage(1);
  }

  // The project's own program: a cylinder of diameter 8 as tool 1, a drill
  // of diameter 6 and 118 degrees as tool 3 and a tool 5 without a shape,
  // each on a move of its own, as the interpreter leaves them.
  void ProjectProgram(int type) {
    main.ProjectType = type;
    Move(1, 1, 4, 0);
    Move(3, 2, 6 / 2 / std::tan(59 * 3.14159265358979 / 180), 3);
    // A spot drill of 90 degrees, which the interpreter gives no shape.
    Move(5, 0, 0, 0);
    main.FinalizeProgram();
  }
  void Move(int tool, double shape, double radius, double value2) {
    ASSERT_TRUE(main.AddProgramElement());
    GeomT& e = *main.CurrentProgramElement;
    e.ElementType = 1;
    e.X2 = 10;
    e.Feed = 100;
    e.ToolNumber = tool;
    e.ToolShape = shape;
    e.ToolRadius = radius;
    e.ToolValue2 = value2;
  }
  bool Read(const std::string& text) {
    const std::string file = folder.path("program.nc");
    WriteFile(file, text);
    return main.ReadProgramInProject(file);
  }
  std::string StatusLine() const { return main.StatusBar.Panels.back().Text; }
};

// Two holes of tool 1 and a line of tool 3 at Z -2, in a milling program.
const char* kMilling =
    "T1 M6\nG0 X10 Y10 Z5\nG1 Z-11 F100\nG0 Z5\nX30\nG1 Z-11\nG0 Z5\n"
    "T3 M6\nG0 X0 Y40\nG1 Z-2 F50\nX20\nG0 Z5\nM30\n";

TEST(ReadProgram, TheProgramCutsWithTheProjectsToolsByTheirNumbers) {
  ReadWorld w;
  w.ProjectProgram(3);
  ASSERT_TRUE(w.Read(kMilling));
  EXPECT_EQ(w.main.NcProgramKind, 3);
  int cuts = 0;
  for (int i = 1; i <= w.main.ProgramElementCount; ++i) {
    const GeomT& e = *w.main.ProgramElement(i);
    SCOPED_TRACE(std::string(w.main.ElementLine(e)));
    EXPECT_EQ(e.ToolShape, e.ToolNumber == 1 ? 1 : 2);
    EXPECT_EQ(TFormaProgram::CompensationRadius(e), e.ToolNumber == 1 ? 4 : 3);
    cuts += e.Feed != NoValue;
  }
  EXPECT_EQ(cuts, 4);
  EXPECT_EQ(w.StatusLine(), "");
}

// The blank of the project settings, as the project's own program has it;
// without one, the box the cuts sweep with their tools, from the lowest cut
// to the highest; a turning blank lies about its axis.
TEST(ReadProgram, TheBlankIsTheProjectsOrElseTheBoxOfTheCuts) {
  struct Case {
    const char* name;
    int type;
    std::vector<std::string> settings;
    const char* program;
    TFormaProgram::BlankPointT low, high;
  } cases[] = {
      {"the project's blank", 3, {"x1=100", "x2=-50", "y1=-40", "y2=60", "z1=-30", "z2=2"}, kMilling,
       {-50, -40, -30}, {100, 60, 2}},
      {"a blank without Z", 3, {"x1=-50", "x2=50", "y1=-40", "y2=40"}, kMilling, {-50, -40, 0}, {50, 40, 0}},
      {"the box of the cuts", 3, {"/x1=-50", "x2=50"}, kMilling, {-3, 6, -11}, {34, 43, 5}},
      {"the turning blank", 2, {"v1=-80", "v2=2", "w=50"}, "T1\nG0 X30 Z2\nG1 Z-40 F0.2\nX40\n", {-80, -25, 0},
       {2, 25, 0}},
      {"the box of turning cuts", 2, {}, "T1\nG0 X30 Z2\nG1 Z-40 F0.2\nX40\n", {-40, -20, 0}, {2, 20, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReadWorld w;
    w.ProjectProgram(c.type);
    w.main.ProjectSettingsList = c.settings;
    ASSERT_TRUE(w.Read(c.program));
    EXPECT_TRUE(w.main.BlankValid);
    EXPECT_EQ(std::vector<double>({w.main.BlankMin.X, w.main.BlankMin.Y, w.main.BlankMin.Z, w.main.BlankMax.X,
                                   w.main.BlankMax.Y, w.main.BlankMax.Z}),
              std::vector<double>({c.low.X, c.low.Y, c.low.Z, c.high.X, c.high.Y, c.high.Z}));
  }
}

// What cannot be simulated is told in the status line: a tool the project
// has no number for (its moves keep no tool), and a program of which no move
// can be cut; outside a project nothing of the project is taken.
TEST(ReadProgram, TheStatusLineTellsWhatCannotBeSimulated) {
  ReadWorld probe;
  const auto& m = probe.settings.Messages;
  struct Case {
    const char* name;
    int type;
    const char* program;
    std::string said;
    bool blank;
  } cases[] = {
      {"a tool the project does not have", 3, "T7 M6\nG0 X0 Y0 Z5\nG1 Z-1 F100\nT1 M6\nG1 X10\nT8 M6\nG1 Y10\n",
       m.NcToolsNotInProject + " T7 T8", true},
      {"no cutting move", 3, "T1 M6\nG0 X0 Y0 Z5\nX10\nY10\n", m.NcNothingToSimulate, false},
      // As in the project's own simulation, a tool without a cutting shape
      // cuts nothing; the project has it.
      {"cuts of a project tool without a shape only", 3, "T5 M6\nG0 X0 Y0 Z5\nG1 Z-1 F100\n",
       m.NcNothingToSimulate, false},
      {"cuts of unknown tools only", 3, "G0 X0 Y0 Z5\nG1 Z-1 F100\n",
       m.NcNothingToSimulate + " " + m.NcToolsNotInProject + " T0", false},
      {"no project", 0, kMilling, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReadWorld w;
    w.ProjectProgram(c.type);
    ASSERT_TRUE(w.Read(c.program));
    EXPECT_EQ(w.StatusLine(), c.said);
    EXPECT_EQ(w.main.StatusBar.Tag, c.said.empty() ? 0 : 1);
    EXPECT_EQ(w.main.BlankValid, c.blank);
    for (int i = 1; i <= w.main.ProgramElementCount; ++i) {
      const GeomT& e = *w.main.ProgramElement(i);
      EXPECT_EQ(e.ToolShape, c.type != 0 && e.ToolNumber == 1 ? 1 : 0) << w.main.ElementLine(e);
    }
  }
}

// A file that cannot be read changes nothing, as ReadNcProgram says: the
// project's program and its blank stay.
TEST(ReadProgram, AMissingFileChangesNothing) {
  ReadWorld w;
  w.ProjectProgram(3);
  w.main.BlankMin = {-5, -5, -5};
  w.main.BlankMax = {5, 5, 0};
  w.main.BlankValid = true;
  EXPECT_TRUE(w.main.ReadProgramInProject(w.folder.path("none.nc")));
  EXPECT_EQ(w.main.ProgramElementCount, 3);
  EXPECT_EQ(w.main.NcProgramKind, 0);
  EXPECT_EQ(w.main.BlankMax.X, 5);
}

// "Simulate" over a program read in the project: the panel opens over the
// program as read (the process table is not interpreted over it), "Start"
// cuts its holes and its line with the project's tools, and closing the
// panel shows the program as read again.
TEST(ReadProgram, SimulateRunsTheProgramAsItWasRead) {
  ReadWorld w;
  w.ProjectProgram(3);
  w.main.ProjectSettingsList = {"x1=-50", "x2=50", "y1=-50", "y2=50", "z1=-30", "z2=2"};
  ASSERT_TRUE(w.Read(kMilling));
  const int elements = w.main.ProgramElementCount;
  TForma& f = w.main;
  f.BitmapWidth = 300;
  f.BitmapHeight = 200;
  f.ViewAnchorX = 150;
  f.ViewAnchorY = 100;
  f.ViewScale = 1;
  f.PanelLeft.Left = f.PanelLeft.Top = 0;
  f.PanelLeft.Width = 20;
  f.PanelLeft.Height = 200;
  f.PanelRight.Left = 280;
  f.PanelRight.Top = 0;
  f.PanelRight.Width = 20;
  f.PanelRight.Height = 200;
  w.grid.ActionAuto.Enabled = true;
  const int runs = w.grid.ActionAutoRuns;

  f.ButtonMillStartClick();
  ASSERT_TRUE(f.PanelOption.Visible);
  f.ButtonStartClick();
  EXPECT_EQ(w.grid.ActionAutoRuns, runs);
  EXPECT_EQ(f.NcProgramKind, 3);
  EXPECT_EQ(f.ProgramElementCount, elements);
  ASSERT_GT(f.SimulationWidth, 0);
  int holes = 0, line = 0, cut = 0;
  for (int x = 0; x <= f.SimulationWidth; ++x)
    for (int y = 0; y <= f.SimulationHeight; ++y) {
      const double h = f.SimulationCell(x, y).Height;
      holes += h == -11;
      line += h == -2;
      cut += h < 2 && h > -30;
    }
  EXPECT_GT(holes, 0);
  EXPECT_GT(line, 0);
  EXPECT_EQ(cut, holes + line);

  // Idle, "Закрыть" ("Cancel") closes the panel over the program as read.
  f.ButtonAbortClick();
  EXPECT_FALSE(f.PanelOption.Visible);
  EXPECT_EQ(w.grid.ActionAutoRuns, runs);
  EXPECT_EQ(f.NcProgramKind, 3);
  EXPECT_EQ(f.ProgramElementCount, elements);
}

}  // namespace read_program_test
