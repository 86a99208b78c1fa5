// Every ISO program the generators write, read back by the NC reader, gives
// the tool path the interpreter made for its project (and the TNC programs
// of led contours, read by the test itself, give theirs): the same cuts (end
// points, arc centres and directions, feeds) in the same order, and the same
// places reached by the positioning moves between them, within the
// programs' rounding.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/daten_form.h"
#include "core/settings_form.h"
#include "core/textfile.h"
#include "machining/interpreter_helpers.h"
#include "ncoutput/generator_fixture.h"
#include "ncoutput/iso_mill_program.h"
#include "ncoutput/iso_turn.h"
#include "ncoutput/tnc_program.h"
#include "ncoutput/tnc_reading.h"
#include "support/world.h"

namespace nc_round_trip_test {

using P = nc::PostProcessor;
using Program = TFormaProgram;

// One step of a tool path: a cut (a line or an arc at a feed) or the place
// that the positioning moves before the next cut reach. Positioning moves
// are compared by where they end only: the generators reach the same place
// by other rapid moves (a retract and a move across, where the view goes
// straight).
struct Step {
  bool cut = false;
  bool arc = false;
  double from[3] = {}, to[3] = {};
  double centre[2] = {};
  int direction = 0;  // arcs: 1 counter-clockwise, -1 clockwise
  double feed = 0;
  std::string text;
};

constexpr double kRounding = 0.001;

struct Path {
  std::vector<Step> steps;

  void Position(const double to[3], const std::string& text) {
    if (!steps.empty() && !steps.back().cut) {
      std::copy(to, to + 3, steps.back().to);
      steps.back().text += " / " + text;
      return;
    }
    Step s;
    std::copy(to, to + 3, s.to);
    s.text = text;
    steps.push_back(s);
  }
  void Cut(Step s) {
    s.cut = true;
    steps.push_back(s);
  }
};

bool Near(const double* a, const double* b, int n) {
  for (int i = 0; i < n; ++i)
    if (std::fabs(a[i] - b[i]) > kRounding) return false;
  return true;
}

// Where the tool comes from before its first cut is the program's own
// start: the interpreter knows it, the program's first words set it. Where
// it goes after its last cut is the program's own end: a G99 cycle stays
// on its R plane, a Siemens cycle's return is the control's.
void Trim(Path& path) {
  if (!path.steps.empty() && !path.steps.front().cut) path.steps.erase(path.steps.begin());
  if (!path.steps.empty() && !path.steps.back().cut) path.steps.pop_back();
}

// The tool path of a program's elements. Hole positions of the interpreter
// (its moves point to a hole cycle record) are drawn as the view draws them:
// down from the safety plane to the bottom at the cycle's feed.
Path PathOf(const Program& p) {
  Path path;
  double lastHole[3] = {};
  bool drilled = false;
  for (int i = 1; i <= p.ProgramElementCount; ++i) {
    const Program::GeomT* e = p.ProgramElement(i);
    if (!e || (e->ElementType != 1 && e->ElementType != 2)) continue;
    std::ostringstream text;
    text.precision(10);
    text << "#" << i << " " << interpretertest::Describe(*e) << " '" << p.ElementLine(*e) << "'";
    Step s;
    s.text = text.str();
    s.feed = e->Feed;
    if (e->ElementType == 1) {
      s.from[0] = e->X1, s.from[1] = e->Y1, s.from[2] = e->Z1;
      s.to[0] = e->X2, s.to[1] = e->Y2, s.to[2] = e->Z2;
    } else {
      const double r = std::fabs(e->X2);
      s.arc = true;
      s.centre[0] = e->X1, s.centre[1] = e->Y1;
      s.direction = e->X2 < 0 ? -1 : 1;
      s.from[0] = e->X1 + r * std::cos(e->Y2), s.from[1] = e->Y1 + r * std::sin(e->Y2);
      s.from[2] = e->Z2 + e->HelixDepth;
      s.to[0] = e->X1 + r * std::cos(e->Z1), s.to[1] = e->Y1 + r * std::sin(e->Z1), s.to[2] = e->Z2;
    }
    // The view draws a hole cycle at both ends of a move of a hole cycle:
    // each hole once, in the order the moves reach them.
    const Program::HoleCycleT* hole = e->HoleCycle ? p.HoleCycleRecord(e->HoleCycle) : nullptr;
    if (hole && !s.arc) {
      const double safe = hole->SurfaceZ + hole->SafetyDistance;
      for (const double* end : {s.from, s.to}) {
        const double top[3] = {end[0], end[1], safe};
        if (drilled && Near(top, lastHole, 2)) continue;
        std::copy(top, top + 3, lastHole);
        drilled = true;
        path.Position(top, s.text);
        Step drill;
        std::copy(top, top + 3, drill.from);
        std::copy(top, top + 3, drill.to);
        drill.to[2] = hole->BottomZ;
        drill.feed = hole->Feed;
        drill.text = s.text + " (hole)";
        path.Cut(drill);
        // A tap feeds out as it fed in.
        if (hole->CycleNumber == 84) {
          Step out = drill;
          std::swap(out.from, out.to);
          out.text = s.text + " (tap out)";
          path.Cut(out);
        }
        const double back[3] = {end[0], end[1], hole->RetractZ};
        path.Position(back, s.text);
      }
      continue;
    }
    if (!s.arc && Near(s.from, s.to, 3)) continue;  // no move
    if (s.feed == NoValue) path.Position(s.to, s.text);
    else path.Cut(s);
  }
  Trim(path);
  return path;
}

std::string Describe(const Step& s) {
  std::ostringstream out;
  out << (s.cut ? (s.arc ? "arc " : "cut ") : "to ") << s.text;
  return out.str();
}

// The first step that differs, or success.
::testing::AssertionResult SamePath(const Path& made, const Path& read) {
  const std::size_t n = std::min(made.steps.size(), read.steps.size());
  for (std::size_t k = 0; k < n; ++k) {
    const Step& a = made.steps[k];
    const Step& b = read.steps[k];
    bool same = a.cut == b.cut && Near(a.to, b.to, 3);
    if (same && a.cut)
      same = a.arc == b.arc && Near(a.from, b.from, 3) && std::fabs(a.feed - b.feed) <= 1e-9 &&
             (!a.arc || (Near(a.centre, b.centre, 2) && a.direction == b.direction));
    if (!same)
      return ::testing::AssertionFailure() << "step " << k + 1 << " differs:\n  interpreter: " << Describe(a)
                                           << "\n  read back:   " << Describe(b);
  }
  if (made.steps.size() != read.steps.size()) {
    const Step& extra = made.steps.size() > n ? made.steps[n] : read.steps[n];
    return ::testing::AssertionFailure() << "the interpreter made " << made.steps.size() << " steps, the program "
                                         << read.steps.size() << "; the first extra: " << Describe(extra);
  }
  return ::testing::AssertionSuccess();
}

struct Project {
  const char* name;
  int type;  // 2 turning, 3 milling
  const char* contours;
  std::string processList;
  bool singleThreadMoves = false;  // threads as G33 moves, not as the control's cycle
  bool zone = false;               // "Зона" (Zone): holes return to the row's return plane
};

// Taps at the feed of speed times pitch, from the safety plane and back.
Project TappingProject() {
  return {"tapping", 3, "%3\ng81\nx10 y10\nx30 y10\nx30 y40",
          "Object=Taps\nName=Tapping\nTool=Tap M10\nT=3\nS=500\nFV=750\nCN=84\nCZ0=-1\nCZ1=2\nCZ2=10\nCM=1.5\n"
          "Label=3\n"};
}

// Holes whose row asks for a return plane of 20 over clamps, with "Зона"
// (Zone) or without.
Project ZoneProject(bool zone = true) {
  Project p{zone ? "drilling with a return plane over clamps" : "drilling under a return plane, without the zone", 3,
            "%3\ng81\nx10 y10\nx30 y10\nx30 y40",
            "Object=Holes\nName=Drilling\nTool=Drill 8\nT=1\nS=1000\nFV=100\nCN=81\nCZ0=-1\nCZ1=2\nCZ2=10\n"
            "CZ3=20\nLabel=3\n"};
  p.zone = zone;
  return p;
}

// The projects of the generator tests.
std::vector<Project> Projects() {
  const std::string mill = "Object=Mill\nName=Passes\nTool=Mill 6\nT=2\nS=3000\nFV=50\nFH=300\n";
  const char* kTwo = "%1\ng41\nx0 y0\nx20 y0\nx20 y20 b10\n%2\nx0 y30\nx10 y30\n";
  const char* kPieces = "%1\ng42\nx0 y0\nx20 y0\nx20 y20\n|\nx30 y20\nx40 y20\nx40 y0\n";
  const char* kThree = "%3\ng81\nx10 y10\nx30 y10\nx30 y40";
  auto holes = [](int cn) {
    return "Object=Holes\nName=Drilling\nTool=Drill 8\nT=1\nS=1000\nFV=100\nCN=" + std::to_string(cn) +
           "\nCZ0=-1\nCZ1=2\nCZ2=10\nCZ3=7.5\nCI=4\nLabel=3\n";
  };
  return {
      {"contours of two labels, every depth of one label before the next", 3, kTwo,
       mill + "CN=91\nCZ0=0\nCZ1=2\nCZ2=5\nCI=2\nLabel=1 2\n"},
      {"contours of two labels at one depth before the next", 3, kTwo,
       mill + "CN=92\nCZ0=0\nCZ1=2\nCZ2=5\nCI=2\nLabel=1 2\n"},
      {"a contour of two pieces, both at each depth", 3, kPieces,
       mill + "CN=91\nCZ0=0\nCZ1=2\nCZ2=4\nCI=2\nLabel=1\n"},
      {"an outline with an arc", 3, "%1 (Outline)\ng42\nx0 y0\nx20 y0\nx30 y10 b-10\nx30 y30\n",
       mill + "CN=92\nCZ0=0\nCZ1=2\nCZ2=3\nLabel=1\n"},
      {"a pocket in depth passes", 3, "%7 (Pocket)\nx0 y0\nx10 y0\nx10 y10\nx0 y10\nx0 y0\n",
       mill + "CN=93\nCZ0=0\nCZ1=2\nCZ2=4\nCI=2\nLabel=7\n"},
      {"a compensated pocket in depth passes", 3, "%7\ng42\nx-10 y0\nx10 y0\nx10 y10 b5\nx-10 y10\n",
       mill + "CN=93\nCZ0=0\nCZ1=2\nCZ2=4\nCI=2\nLabel=7\n"},
      // The pocket's hatching on both sides of an island, as the island
      // panel leaves it: lines in pieces.
      {"a pocket with an island", 3,
       "%8\nx0 y0\nx40 y0\nx40 y5\nx0 y5\nx0 y10\nx10 y10\n|\nx30 y10\nx40 y10\nx40 y15\nx30 y15\n|\nx10 y15\n"
       "x0 y15\nx0 y20\nx40 y20\n",
       mill + "CN=91\nCZ0=0\nCZ1=2\nCZ2=3\nCI=1.5\nLabel=8\n"},
      {"engraving", 3, "%9\nx0 y0\nx0 y10\nx5 y5 b5\n|\nx8 y0\nx8 y10\n|\nx12 y0\nx16 y10\nx20 y0\n",
       "Object=Text\nName=Engrave\nTool=Engraver\nT=4\nS=12000\nFV=30\nFH=200\nCN=92\nCZ0=0\nCZ1=1\nCZ2=0.3\n"
       "Label=9\n"},
      {"drilling", 3, kThree, holes(81)},
      {"drilling with a dwell", 3, kThree, holes(82)},
      {"deep drilling", 3, kThree, holes(83)},
      // Turning paths as the turning cycles leave them in a contour.
      {"roughing", 2,
       "%1\nx5 y20 max\nx2 y14\nx-30 y14 f0.3\nx-29 y15\nx2 y15 max\nx2 y11\nx-30 y11 f0.3\nx-29 y12\nx5 y20 max\n",
       "Name=Rough\nTool=Rougher\nT=3\nS=800\nF=0.3\nM=3\nLabel=1\n"},
      {"finishing", 2, "%1\nx2 y15\nx0 y15\nx-30 y15\nx-30 y25\n",
       "Name=Finish\nTool=Finisher\nT=1\nS=1000\nF=0.2\nM=4\nLabel=1\n"},
      {"finishing with arcs and compensation", 2,
       "%6\nx5 y10\ng42\nx0 y10\nx-10 y10 f0.1\nx-15 y15 b5\nx-25 y15\ng40\nx-30 y20\ng41\nx-35 y20\n"
       "x-40 y25 b-5 f0.3\nx-60 y25\n",
       "Name=Contour\nTool=Finisher\nT=1\nS=200\nF=0.2\nM=4\nLabel=6\n"},
      {"a groove", 2, "%2\nx-20 y20 max\nx-20 y16 f0.05\nx-20 y20 max\nx-23 y20\nx-23 y16 f0.05\nx-20 y16\nx-20 y20 max\n",
       "Name=Groove\nTool=Groover\nT=6\nS=600\nF=0.05\nM=3\nLabel=2\n"},
      {"a thread", 2, "%2\nx5 y12\nx0 y10\nx-30 y10 thread m1.5 h-1 p4 L1=2 L2=1\nx-35 y15\n",
       "Name=Thread\nTool=Thread M20\nT=7\nS=800\nF=0.1\nM=3\nLabel=2\n", true},
      TappingProject(),
      ZoneProject(),
      ZoneProject(false),
  };
}

// The program written to a file and read back as a user opens it.
void ReadBack(const nc::GeneratorResult& r, interpretertest::Program& read) {
  TempFolder folder;
  const std::string file = folder.path("program.nc");
  WriteFile(file, generatortest::Join(r.Lines));
  ASSERT_TRUE(read.ReadNcProgram(file));
}

template <nc::GeneratorResult (*Generator)(const nc::GeneratorInput&)>
void CheckRoundTrip(const Project& project, P control, const char* controlName) {
  SCOPED_TRACE(std::string(project.name) + " " + controlName);
  generatortest::GeneratorFixture<Generator> g(project.type, control);
  ASSERT_EQ(g.Run(project.contours, project.processList), "");
  g.in.Options.Depart = false;
  g.in.Options.M0 = false;
  g.in.Options.G33 = project.singleThreadMoves;
  g.in.Options.Plan = project.zone;
  const nc::GeneratorResult r = g.Generate();
  ASSERT_EQ(r.Refusal, "");

  interpretertest::Program read;
  ASSERT_NO_FATAL_FAILURE(ReadBack(r, read));
  const Path made = PathOf(g.f.program);
  ASSERT_FALSE(made.steps.empty());
  EXPECT_TRUE(SamePath(made, PathOf(read))) << "program:\n" << generatortest::Join(r.Lines);
}

const struct {
  P control;
  const char* name;
} kControls[] = {{P::Fanuc, "Fanuc"}, {P::Siemens840C, "840C"}, {P::Siemens840D, "840D"}};

TEST(NcRoundTrip, EveryProgramReadsBackAsItsToolPath) {
  for (const Project& project : Projects())
    for (const auto& c : kControls) {
      if (project.type == 3) CheckRoundTrip<nc::GenerateMillingProgram>(project, c.control, c.name);
      else CheckRoundTrip<nc::GenerateTurningProgram>(project, c.control, c.name);
    }
}

// Compensated contours led on and off: a pocket from a corner entered in the
// middle of its longest side, a round pocket entered along its radius, an
// outline with its own FL lines, one with FR arcs met along their tangents,
// each at several depths, and a round pocket in depth passes.
std::vector<Project> LedContourProjects() {
  const std::string mill = "Object=Mill\nName=Led\nTool=Mill 10\nT=2\nQ=10\nS=3000\nFV=50\nFH=300\n";
  const char* kRectangle = "%1\ng41\nx0 y0\nx60 y0\nx60 y40\nx0 y40\nx0 y0\n";
  const char* kRound = "%1\ng41\nx30 y0\nx0 y0 b15\nx30 y0 b15\n";
  return {
      {"a pocket from a corner, led in mid-side", 3, kRectangle, mill + "CN=92\nCZ0=0\nCZ1=2\nCZ2=6\nCI=3\nLabel=1\n"},
      {"a round pocket led along its radius", 3, kRound, mill + "CN=91\nCZ0=0\nCZ1=2\nCZ2=4\nCI=2\nLabel=1\n"},
      {"an outline with its own FL lines", 3,
       "%1\ng42\nx30 y0\nx60 y0\nx60 y40\nx0 y40\nx0 y0\nx30 y0\nfl 10 270 10 270\n",
       mill + "CN=92\nCZ0=0\nCZ1=2\nCZ2=4\nCI=2\nLabel=1\n"},
      {"an outline with FR arcs", 3, "%1\ng42\nx0 y0\nx60 y0\nx60 y40\nx0 y40\nx0 y0\nfr -10 180 -10 270\n",
       mill + "CN=92\nCZ0=0\nCZ1=2\nCZ2=4\nCI=2\nLabel=1\n"},
      {"a round pocket in depth passes", 3, kRound, mill + "CN=93\nCZ0=0\nCZ1=2\nCZ2=4\nCI=2\nLabel=1\n"},
  };
}

TEST(NcRoundTrip, LedContoursReadBackAsTheirToolPath) {
  for (const Project& project : LedContourProjects())
    for (const auto& c : kControls) CheckRoundTrip<nc::GenerateMillingProgram>(project, c.control, c.name);
}

// The tool path of a TNC program as its control runs it, from Start: L
// lines (FMAX rapid for the line alone, F and FQ feeds), CC centres and C
// arcs.
Path TncPath(const std::vector<std::string>& lines, const double start[3]) {
  tnctest::Walk walk(lines);
  Path path;
  double at[3] = {start[0], start[1], start[2]}, centre[2] = {}, feed = 0;
  walk.Run([&](const std::vector<std::string>& line, const std::string& raw) {
    if (line[0] == "CC") {
      for (const std::string& w : line) {
        if (w[0] == 'X') centre[0] = walk.Value(std::string_view(w).substr(1));
        if (w[0] == 'Y') centre[1] = walk.Value(std::string_view(w).substr(1));
      }
    } else if (line[0] == "L" || line[0] == "C") {
      Step s;
      std::copy(at, at + 3, s.from);
      bool rapid = false;
      for (const std::string& w : line) {
        if (w[0] == 'X' || w[0] == 'Y' || w[0] == 'Z') at[w[0] - 'X'] = walk.Value(std::string_view(w).substr(1));
        if (w == "FMAX") rapid = true;
        else if (w[0] == 'F') feed = walk.Value(std::string_view(w).substr(1));
        if (w.starts_with("DR")) s.direction = w == "DR+" ? 1 : -1;
      }
      std::copy(at, at + 3, s.to);
      s.text = raw;
      s.feed = feed;
      if (line[0] == "C") {
        s.arc = true;
        std::copy(centre, centre + 2, s.centre);
        path.Cut(s);
      } else if (!Near(s.from, s.to, 3)) {
        if (rapid) path.Position(s.to, raw);
        else path.Cut(s);
      }
    }
  });
  Trim(path);
  return path;
}

// The TNC programs of the led contours run as their tool path, in every TNC
// model.
TEST(NcRoundTrip, LedContoursInTncProgramsRunAsTheirToolPath) {
  for (const Project& project : LedContourProjects())
    for (const P model : {P::Tnc410, P::Tnc426, P::Tnc530}) {
      SCOPED_TRACE(std::string(project.name) +
                   (model == P::Tnc410 ? " TNC 410" : model == P::Tnc426 ? " TNC 426" : " TNC 530"));
      generatortest::GeneratorFixture<nc::GenerateTncProgram> g(project.type, model);
      ASSERT_EQ(g.Run(project.contours, project.processList), "");
      g.in.Options.Depart = false;
      g.in.Options.M0 = false;
      const nc::GeneratorResult r = g.Generate();
      ASSERT_EQ(r.Refusal, "");
      const Path made = PathOf(g.f.program);
      ASSERT_FALSE(made.steps.empty());
      EXPECT_TRUE(SamePath(made, TncPath(r.Lines, made.steps.front().from)))
          << "program:\n" << generatortest::Join(r.Lines);
    }
}

// The programs call programs of the control that they do not hold: the
// cycles 701..703 of CN 85..87 (with their values in parameters), the
// turning departure 100 and the 840C turning thread cycle L97. Read back, none
// is a load error, and each hole of the cycles 701..703 is drawn where it is
// called: down from the safety plane to the bottom, and its circle there.
TEST(NcRoundTrip, CallsOfTheControlsOwnProgramsReadBackWithoutErrors) {
  const char* kThree = "%3\ng81\nx10 y10\nx30 y10\nx30 y40";
  for (int cn : {85, 86, 87})
    for (const auto& c : kControls) {
      SCOPED_TRACE("CN " + std::to_string(cn) + " " + c.name);
      generatortest::GeneratorFixture<nc::GenerateMillingProgram> g(3, c.control);
      const std::string process = "Object=Holes\nName=Pocket\nTool=Mill 8\nT=1\nS=1000\nFV=100\nFH=300\nCN=" +
                                  std::to_string(cn) + "\nCZ0=-1\nCZ1=2\nCZ2=10\nCZ3=7.5\nCI=4\nCM=1.5\nCD=20\nLabel=3\n";
      ASSERT_EQ(g.Run(kThree, process), "");
      g.in.Options.Depart = true;
      const nc::GeneratorResult r = g.Generate();
      ASSERT_EQ(r.Refusal, "");
      interpretertest::Program read;
      ASSERT_NO_FATAL_FAILURE(ReadBack(r, read));
      EXPECT_TRUE(read.NcLoadErrors.empty()) << textfile::JoinLines(read.NcLoadErrors, "\n") << "\nprogram:\n"
                                             << generatortest::Join(r.Lines);
      // Each hole: a feed move down from the safety plane (1) to the bottom
      // (-11), then the circle of the diameter at the bottom.
      const double holes[][2] = {{10, 10}, {30, 10}, {30, 40}};
      std::size_t found = 0;
      for (int i = 1; i < read.ProgramElementCount && found < 3; ++i) {
        const Program::GeomT& down = *read.ProgramElement(i);
        const Program::GeomT& circle = *read.ProgramElement(i + 1);
        if (down.ElementType != 1 || down.X1 != down.X2 || down.Y1 != down.Y2 || down.Z1 != 1 || down.Z2 != -11)
          continue;
        EXPECT_NEAR(down.X1, holes[found][0], kRounding);
        EXPECT_NEAR(down.Y1, holes[found][1], kRounding);
        EXPECT_EQ(down.Feed, cn == 85 ? 100 : 300);
        EXPECT_EQ(circle.ElementType, 2);
        EXPECT_EQ(circle.X2, 10);
        EXPECT_EQ(circle.Z2, -11);
        ++found;
      }
      EXPECT_EQ(found, 3u) << "program:\n" << generatortest::Join(r.Lines);
    }

  const Project turning[] = {
      {"finishing with the departure", 2, "%1\nx2 y15\nx0 y15\nx-30 y15\nx-30 y25\n",
       "Name=Finish\nTool=Finisher\nT=1\nS=1000\nF=0.2\nM=4\nLabel=1\n"},
      {"a thread by the control's cycle", 2, "%2\nx5 y12\nx0 y10\nx-30 y10 thread m1.5 h-1 p4 L1=2 L2=1\nx-35 y15\n",
       "Name=Thread\nTool=Thread M20\nT=7\nS=800\nF=0.1\nM=3\nLabel=2\n"},
  };
  for (const Project& project : turning)
    for (const auto& c : kControls) {
      SCOPED_TRACE(std::string(project.name) + " " + c.name);
      generatortest::GeneratorFixture<nc::GenerateTurningProgram> g(2, c.control);
      ASSERT_EQ(g.Run(project.contours, project.processList), "");
      g.in.Options.Depart = true;
      const nc::GeneratorResult r = g.Generate();
      ASSERT_EQ(r.Refusal, "");
      interpretertest::Program read;
      ASSERT_NO_FATAL_FAILURE(ReadBack(r, read));
      EXPECT_TRUE(read.NcLoadErrors.empty()) << textfile::JoinLines(read.NcLoadErrors, "\n") << "\nprogram:\n"
                                             << generatortest::Join(r.Lines);
    }
}

// Every drilling row, CN 81 to 87, in every dialect, with and without
// "Зона" (Zone), read back: each of its three holes is drilled once, down
// from the safety plane to its bottom; between the holes the tool travels
// at the safety plane without the zone and at the row's return plane with
// it (the cycle programs 701..703 return to their own retract parameter,
// the row's return plane, either way).
TEST(NcRoundTrip, EveryHoleOfADrillingRowIsDrilledOnceInEveryDialect) {
  const std::map<std::pair<double, double>, int> holes = {{{10, 10}, 1}, {{30, 10}, 1}, {{30, 40}, 1}};
  for (int cn = 81; cn <= 87; ++cn)
    for (const bool zone : {false, true})
      for (const auto& c : kControls) {
        SCOPED_TRACE("CN " + std::to_string(cn) + (zone ? " with" : " without") + " the zone " + c.name);
        generatortest::GeneratorFixture<nc::GenerateMillingProgram> g(3, c.control);
        const std::string process = "Object=Holes\nName=Cycle\nTool=Tool 5\nT=5\nS=1000\nFV=100\nFH=200\nCN=" +
                                    std::to_string(cn) +
                                    "\nCZ0=-1\nCZ1=2\nCZ2=10\nCZ3=20\nCI=4\nCM=1.5\nCD=20\nLabel=3\n";
        ASSERT_EQ(g.Run("%3\ng81\nx10 y10\nx30 y10\nx30 y40", process), "");
        g.in.Options.Depart = false;
        g.in.Options.M0 = false;
        g.in.Options.Plan = zone;
        const nc::GeneratorResult r = g.Generate();
        ASSERT_EQ(r.Refusal, "");
        interpretertest::Program read;
        ASSERT_NO_FATAL_FAILURE(ReadBack(r, read));
        EXPECT_TRUE(read.NcLoadErrors.empty()) << textfile::JoinLines(read.NcLoadErrors, "\n");
        const double travel = cn <= 84 && !zone ? 1 : 20;
        std::map<std::pair<double, double>, int> drilled;
        for (int i = 1; i <= read.ProgramElementCount; ++i) {
          const Program::GeomT& e = *read.ProgramElement(i);
          if (e.ElementType != 1) continue;
          if (e.X1 == e.X2 && e.Y1 == e.Y2) {
            if (e.Feed != NoValue && e.Z1 == 1 && e.Z2 == -11) ++drilled[{e.X1, e.Y1}];
            continue;
          }
          // A move across after the first hole: at the plane the holes
          // return to.
          if (drilled.empty()) continue;
          EXPECT_NEAR(e.Z1, travel, kRounding) << interpretertest::Describe(e);
          EXPECT_NEAR(e.Z2, travel, kRounding) << interpretertest::Describe(e);
        }
        EXPECT_EQ(drilled, holes) << "program:\n" << generatortest::Join(r.Lines);
      }
}

constexpr const char* kRs274 = "/usr/bin/rs274";

// The tool path LinuxCNC's rs274 makes of a Fanuc program, in the steps of
// a Path. The words rs274 does not take are left out first: the "%" and
// the program number line before the program, M29 (the Fanuc rigid tapping
// mode) and the D words of G40 lines. The O lines of the subprograms after
// the program stay: rs274 calls them as a Fanuc control does.
Path Rs274Path(const std::vector<std::string>& lines) {
  TempFolder folder;
  std::string program;
  for (std::string line : lines) {
    const bool numberLine = line.size() > 1 && line[0] == 'O' && std::isdigit(static_cast<unsigned char>(line[1]));
    if (line == "%" || (numberLine && program.empty()) || line.starts_with("M29")) continue;
    for (std::size_t d = line.find(" D"); d != std::string::npos; d = line.find(" D", d)) {
      std::size_t end = d + 2;
      while (end < line.size() && std::isdigit(static_cast<unsigned char>(line[end]))) ++end;
      line.erase(d, end - d);
    }
    program += line + "\n";
  }
  WriteFile(folder.path("program.ngc"), program);
  WriteFile(folder.path("tools.tbl"), "T1 P1 D8 Z0 ;\nT3 P3 D10 Z0 ;\n");
  const std::string command = "HOME='" + folder.path("") + "' " + kRs274 + " -t '" + folder.path("tools.tbl") +
                              "' -g '" + folder.path("program.ngc") + "' '" + folder.path("canon.txt") +
                              "' > /dev/null 2>&1 < /dev/null";
  Path path;
  if (std::system(command.c_str()) != 0) {
    ADD_FAILURE() << "rs274 refused the program:\n" << program;
    return path;
  }
  std::string canon;
  EXPECT_TRUE(textfile::ReadText(folder.path("canon.txt"), canon));
  double at[3] = {}, feed = 0;
  std::istringstream in(canon);
  for (std::string line; std::getline(in, line);) {
    auto numbers = [&line](std::size_t from, double* out, int n) {
      for (int i = 0; i < n; ++i) {
        while (from < line.size() && (line[from] == ' ' || line[from] == ',' || line[from] == '(')) ++from;
        const auto [end, ec] = std::from_chars(line.data() + from, line.data() + line.size(), out[i]);
        if (ec != std::errc()) return false;
        from = static_cast<std::size_t>(end - line.data());
      }
      return true;
    };
    double v[3];
    if (const std::size_t f = line.find("SET_FEED_RATE("); f != std::string::npos && numbers(f + 14, v, 1)) feed = v[0];
    const std::size_t traverse = line.find("STRAIGHT_TRAVERSE("), cut = line.find("STRAIGHT_FEED(");
    if (line.find("ARC_FEED") != std::string::npos) ADD_FAILURE() << "an arc, which this reading does not take";
    const bool isCut = cut != std::string::npos;
    if ((traverse == std::string::npos && !isCut) ||
        !numbers(isCut ? cut + 14 : traverse + 18, v, 3))
      continue;
    if (!Near(at, v, 3)) {
      if (isCut) {
        Step s;
        std::copy(at, at + 3, s.from);
        std::copy(v, v + 3, s.to);
        s.feed = feed;
        s.text = "rs274: " + line;
        path.Cut(s);
      } else {
        path.Position(v, "rs274: " + line);
      }
    }
    std::copy(v, v + 3, at);
  }
  if (!path.steps.empty() && !path.steps.front().cut) path.steps.erase(path.steps.begin());
  if (!path.steps.empty() && !path.steps.back().cut) path.steps.pop_back();
  return path;
}

// A Fanuc program read back draws the cuts LinuxCNC's rs274 makes of it,
// with the same positions reached before each: tapping and holes with a
// return plane, where rs274 is installed.
TEST(NcRoundTrip, FanucHolesReadBackAsRs274RunsThem) {
  if (!std::filesystem::exists(kRs274)) GTEST_SKIP() << "rs274 is not installed";
  for (const Project& project : {TappingProject(), ZoneProject()}) {
    SCOPED_TRACE(project.name);
    generatortest::GeneratorFixture<nc::GenerateMillingProgram> g(3, P::Fanuc);
    ASSERT_EQ(g.Run(project.contours, project.processList), "");
    g.in.Options.Depart = false;
    g.in.Options.M0 = false;
    g.in.Options.Plan = project.zone;
    const nc::GeneratorResult r = g.Generate();
    ASSERT_EQ(r.Refusal, "");
    interpretertest::Program read;
    ASSERT_NO_FATAL_FAILURE(ReadBack(r, read));
    const Path rs274 = Rs274Path(r.Lines);
    ASSERT_FALSE(rs274.steps.empty());
    EXPECT_TRUE(SamePath(rs274, PathOf(read))) << "program:\n" << generatortest::Join(r.Lines);
  }
}

// Fanuc cycles written by hand, read as LinuxCNC's rs274 runs them: a new
// G8x block within a series keeps the series' initial plane, for G98's
// return and for incremental planes, whatever kind it switches to. The cut
// after G80 starts where the series left the tool.
TEST(NcRoundTrip, HandWrittenFanucCyclesReadAsRs274RunsThem) {
  if (!std::filesystem::exists(kRs274)) GTEST_SKIP() << "rs274 is not installed";
  struct Case {
    const char* name;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"G99 then G98 in a G81 block of its own",
       {"G0 X0 Y0 Z10 F200", "G99 G81 X10 Y10 R2 Z-5 F50", "G98 G81 X30", "G80", "G1 X40", "M2"}},
      {"G99 G81 then G98 G82 with its planes",
       {"G0 X0 Y0 Z10 F200", "G99 G81 X10 Y10 R2 Z-5 F50", "G98 G82 X30 R3 Z-6 P1", "G80", "G1 X40", "M2"}},
      {"incremental planes from the series' initial plane",
       {"G0 X0 Y0 Z10 F200", "G91 G99 G81 X10 Y10 R-8 Z-7 F50", "G98 G81 X20 R-8 Z-7", "G90 G80", "G1 X40",
        "M2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    world.create<TFormaDaten>();
    world.create<TFormaSettings>();
    TempFolder folder;
    WriteFile(folder.path("program.nc"), generatortest::Join(c.lines));
    interpretertest::Program read;
    ASSERT_TRUE(read.ReadNcProgram(folder.path("program.nc")));
    EXPECT_TRUE(read.NcLoadErrors.empty());
    const Path rs274 = Rs274Path(c.lines);
    ASSERT_FALSE(rs274.steps.empty());
    EXPECT_TRUE(SamePath(rs274, PathOf(read))) << "program:\n" << generatortest::Join(c.lines);
  }
}

// Programs written by hand where a control reads a line otherwise than its
// first comment suggests, read as rs274 runs them: an end word in a second
// comment ends neither the subprogram nor the program, and the move of a
// line that ends the program or a subprogram is made before the end.
// rs274 makes that move and then stops at an M99 that shares its block
// with a move (it takes it for a program stop): it runs the same program
// with the M99 on a line of its own.
TEST(NcRoundTrip, EndWordsReadAsRs274RunsThem) {
  if (!std::filesystem::exists(kRs274)) GTEST_SKIP() << "rs274 is not installed";
  struct Case {
    const char* file;
    std::string from, to;  // what rs274 is given in place of From
  };
  const Case cases[] = {
      {"end_word_in_second_comment.nc", "", ""},
      {"move_on_end_line.nc", "G1 X1 F100 M99", "G1 X1 F100\nM99"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    World world;
    world.create<TFormaDaten>();
    world.create<TFormaSettings>();
    const std::string path = std::string(ZARNO_TEST_DATA) + "/ncreader/" + c.file;
    interpretertest::Program read;
    ASSERT_TRUE(read.ReadNcProgram(path));
    EXPECT_TRUE(read.NcLoadErrors.empty());
    std::string text;
    ASSERT_TRUE(textfile::ReadText(path, text));
    if (!c.from.empty()) text.replace(text.find(c.from), c.from.size(), c.to);
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    const Path rs274 = Rs274Path(lines);
    ASSERT_FALSE(rs274.steps.empty());
    EXPECT_TRUE(SamePath(rs274, PathOf(read))) << "program:\n" << text;
  }
}

}  // namespace nc_round_trip_test
