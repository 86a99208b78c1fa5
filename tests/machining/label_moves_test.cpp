// The moves of LABEL lines on contours compiled by the real compiler.
#include <array>
#include <cmath>
#include <numbers>

#include "interpreter_helpers.h"

namespace label_moves_test {

using namespace interpretertest;

// Checks the moves LABEL lines make over contours built by the compiler, along with hole records,
// depth-pass copies, stores and their errors. Each case compiles contour text, runs a process list
// (and any settings lines) through a Fixture, and then compares the program's elements with a
// wanted list through SameMoves or reads single fields. Fixture without an argument serves the
// milling rows and Fixture(2) the turning rows. pi serves the angle checks for form tools and
// turned arcs.
constexpr double pi = std::numbers::pi;

// A milling process: tool Mill, S 1000, FV 100, FH 200, then the given lines.
std::string Milling(const std::string& cycle) {
  // The feeds give the values the wanted moves show: plunges at 100 and cuts at 200.
  return "NAME=Fraesen\nTOOL=Mill\nT=1\nS=1000\nFV=100\nFH=200\n" + cycle;
}

// One run: project type, contour text, process list and the elements it must produce, in order;
// zone is copied to HoleReturnToRetract first.
struct MoveCase {
  const char* name;
  int projectType;
  const char* contours;
  std::string process;
  std::vector<Move> want;
  bool zone = false;  // "Зона" (Zone): the holes return to CZ3
};

const char* kOpen = "%1\nx0 y0\nx10 y0";
// The square closes at its start, so each pass cuts all four sides before it retracts from 0, 0.
const char* kSquare = "%1\nx0 y0\nx10 y0\nx10 y10\nx0 y10\nx0 y0";
const char* kTwoOpen = "%1\nx0 y0\nx10 y0\n%2\nx0 y20\nx10 y20";

// Why a row stops at a label that names no contour; the contour follows.
const std::string kNoContour =
    "no contour has the number the row names: make it in the Contours window or give the row the number of one "
    "that exists. Contour: ";
// Holes of two labels, one element shorter than 0.001, drilled by one tool,
// and one of them again by another.
const char* kHoles = "%3\ng81\nx0 y0\nx10 y0\nx10 y10\nx10.0005 y10\n%4\ng81\nx5 y5";
// Mill drills contours 3 and 4 with CN 81 at the safety plane 0 + 2 = 2 and CZ3 3. Countersink, T
// 2, then drills contour 4 again with CN 82. The point at x10.0005 lies within 0.001 of x10, so
// contour 3 gives three holes.
const std::string kTwoHoleRows = Milling("CN=81\nCZ0=0\nCZ1=2\nCZ2=10\nCZ3=3\nLABEL=3 4\nNAME=Senken\nTOOL=Countersink\n"
                                         "T=2\nS=500\nFV=50\nCN=82\nCZ0=0\nCZ1=2\nCZ2=1\nLABEL=4");

// CZ0 10, CZ2 6 and CI 2 give passes at 8, 6 and 4, each plunged from 10 + 2 = 12. CZ0 0, CZ2 6
// and CI 4 give -4 and then -6, the last pass stopping at the bottom. With CI, a '|' gap gives two
// pieces, and each depth is cut on both pieces before the next. CN 92 does the same across its
// labels, linked at CZ3. Without CI there is one pass to the bottom.
std::vector<MoveCase> Cases() {
  // Hole moves stay at the safety plane, or at CZ3 with zone. Between rows of one tool the wanted
  // moves climb from the plate's 2 to the boss's CZ3 50, where the boss's safety plane is 20 + 2 =
  // 22. The contour after holes climbs from 2 to its CZ3 5. The turning case starts and ends at
  // 50, 60, links labels at rapid, and cuts its f0.1 element at 0.1 instead of F 0.3.
  return {
      // Each depth of CN 91 as the programs cut it: down from the safety
      // plane at the plunge feed, the pass, and back up to CZ3.
      {"CN 91, open contour: passes at 8, 6 and 4, each from the safety plane and back to CZ3",
       3,
       kOpen,
       Milling("CN=91\nCZ0=10\nCZ1=2\nCZ2=6\nCZ3=20\nCI=2\nLABEL=1"),
       {V(0, 0, 20, 12, rapid),                                                                       //
        V(0, 0, 12, 8, 100), L(0, 0, 8, 10, 0, 8, 200, 0, 1),                                        //
        V(10, 0, 8, 20, rapid), L(10, 0, 20, 0, 0, 20, rapid), V(0, 0, 20, 12, rapid),               //
        V(0, 0, 12, 6, 100), L(0, 0, 6, 10, 0, 6, 200, 0, 1),                                        //
        V(10, 0, 6, 20, rapid), L(10, 0, 20, 0, 0, 20, rapid), V(0, 0, 20, 12, rapid),               //
        V(0, 0, 12, 4, 100), L(0, 0, 4, 10, 0, 4, 200, 0, 1),                                        //
        V(10, 0, 4, 20, rapid)}},
      {"CN 91, closed contour: every pass from the safety plane, as the programs cut it",
       3,
       kSquare,
       Milling("CN=91\nCZ0=10\nCZ1=2\nCZ2=6\nCZ3=20\nCI=2\nLABEL=1"),
       {V(0, 0, 20, 12, rapid),
        V(0, 0, 12, 8, 100), L(0, 0, 8, 10, 0, 8, 200, 0, 1), L(10, 0, 8, 10, 10, 8, 200, 0, 1),
        L(10, 10, 8, 0, 10, 8, 200, 0, 1), L(0, 10, 8, 0, 0, 8, 200, 0, 1),
        V(0, 0, 8, 20, rapid), V(0, 0, 20, 12, rapid),
        V(0, 0, 12, 6, 100), L(0, 0, 6, 10, 0, 6, 200, 0, 1), L(10, 0, 6, 10, 10, 6, 200, 0, 1),
        L(10, 10, 6, 0, 10, 6, 200, 0, 1), L(0, 10, 6, 0, 0, 6, 200, 0, 1),
        V(0, 0, 6, 20, rapid), V(0, 0, 20, 12, rapid),
        V(0, 0, 12, 4, 100), L(0, 0, 4, 10, 0, 4, 200, 0, 1), L(10, 0, 4, 10, 10, 4, 200, 0, 1),
        L(10, 10, 4, 0, 10, 4, 200, 0, 1), L(0, 10, 4, 0, 0, 4, 200, 0, 1),
        V(0, 0, 4, 20, rapid)}},
      {"CN 91 with a surface at 0: passes at -4 and -6, as the NC program makes them",
       3,
       kOpen,
       Milling("CN=91\nCZ0=0\nCZ1=2\nCZ2=6\nCZ3=5\nCI=4\nLABEL=1"),
       {V(0, 0, 5, 2, rapid),
        V(0, 0, 2, -4, 100), L(0, 0, -4, 10, 0, -4, 200, 0, 1),
        V(10, 0, -4, 5, rapid), L(10, 0, 5, 0, 0, 5, rapid), V(0, 0, 5, 2, rapid),
        V(0, 0, 2, -6, 100), L(0, 0, -6, 10, 0, -6, 200, 0, 1),
        V(10, 0, -6, 5, rapid)}},
      {"CN 91 over a contour of two pieces and two depths: both pieces at one depth, then the next",
       3,
       "%1\nx0 y0\nx10 y0\n|\nx20 y0\nx30 y0",
       Milling("CN=91\nCZ0=0\nCZ1=1\nCZ2=4\nCZ3=5\nCI=2\nLABEL=1"),
       {V(0, 0, 5, 1, rapid), V(0, 0, 1, -2, 100), L(0, 0, -2, 10, 0, -2, 200, 0, 1), V(10, 0, -2, 5, rapid),
        L(10, 0, 5, 20, 0, 5, rapid), V(20, 0, 5, 1, rapid), V(20, 0, 1, -2, 100),
        L(20, 0, -2, 30, 0, -2, 200, 0, 1), V(30, 0, -2, 5, rapid),
        L(30, 0, 5, 0, 0, 5, rapid), V(0, 0, 5, 1, rapid), V(0, 0, 1, -4, 100), L(0, 0, -4, 10, 0, -4, 200, 0, 1),
        V(10, 0, -4, 5, rapid),
        L(10, 0, 5, 20, 0, 5, rapid), V(20, 0, 5, 1, rapid), V(20, 0, 1, -4, 100),
        L(20, 0, -4, 30, 0, -4, 200, 0, 1), V(30, 0, -4, 5, rapid)}},
      {"CN 92 with two contours: every chain at one depth before the next, linked at CZ3",
       3,
       kTwoOpen,
       Milling("CN=92\nCZ0=0\nCZ1=2\nCZ2=6\nCZ3=5\nCI=3\nLABEL=1 2"),
       {V(0, 0, 5, 2, rapid), V(0, 0, 2, -3, 100), L(0, 0, -3, 10, 0, -3, 200, 0, 1), V(10, 0, -3, 5, rapid),
        L(10, 0, 5, 0, 20, 5, rapid), V(0, 20, 5, 2, rapid), V(0, 20, 2, -3, 100),
        L(0, 20, -3, 10, 20, -3, 200, 0, 2), V(10, 20, -3, 5, rapid),
        L(10, 20, 5, 0, 0, 5, rapid), V(0, 0, 5, 2, rapid), V(0, 0, 2, -6, 100), L(0, 0, -6, 10, 0, -6, 200, 0, 1),
        V(10, 0, -6, 5, rapid),
        L(10, 0, 5, 0, 20, 5, rapid), V(0, 20, 5, 2, rapid), V(0, 20, 2, -6, 100),
        L(0, 20, -6, 10, 20, -6, 200, 0, 2), V(10, 20, -6, 5, rapid)}},
      {"CN 91 over a contour broken by a gap: two chains, each to full depth",
       3,
       "%1\nx0 y0\nx10 y0\n|\nx20 y0\nx30 y0",
       Milling("CN=91\nCZ0=0\nCZ1=1\nCZ2=2\nCZ3=5\nLABEL=1"),
       {V(0, 0, 5, 1, rapid), V(0, 0, 1, -2, 100), L(0, 0, -2, 10, 0, -2, 200, 0, 1), V(10, 0, -2, 5, rapid),
        L(10, 0, 5, 20, 0, 5, rapid), V(20, 0, 5, 1, rapid), V(20, 0, 1, -2, 100),
        L(20, 0, -2, 30, 0, -2, 200, 0, 1), V(30, 0, -2, 5, rapid)}},
      // Between the holes the cycle returns to the safety plane, not to CZ3.
      // After a tool change the next tool comes over every row: up to the
      // highest retract plane, here the first row's, and down over its hole.
      {"CN 81: hole moves at the safety plane on the hole record; over every row after the tool change",
       3,
       kHoles,
       kTwoHoleRows,
       {L(0, 0, 2, 10, 0, 2, rapid, 0, 0, 1), L(10, 0, 2, 10, 10, 2, rapid, 0, 0, 1),
        L(10, 10, 2, 5, 5, 2, rapid, 0, 0, 1), L(5, 5, 2, 5, 5, 2, rapid, 0, 0, 1), V(5, 5, 2, 3, rapid),
        V(5, 5, 3, 2, rapid), L(5, 5, 2, 5, 5, 2, rapid, 0, 0, 2)}},
      {"CN 81 with the zone: hole moves at CZ3",
       3,
       kHoles,
       kTwoHoleRows,
       {L(0, 0, 3, 10, 0, 3, rapid, 0, 0, 1), L(10, 0, 3, 10, 10, 3, rapid, 0, 0, 1),
        L(10, 10, 3, 5, 5, 3, rapid, 0, 0, 1), L(5, 5, 3, 5, 5, 3, rapid, 0, 0, 1), V(5, 5, 3, 2, rapid),
        L(5, 5, 2, 5, 5, 2, rapid, 0, 0, 2)},
       true},
      // From one row to the next of the same tool: up over both rows'
      // retract planes where the tool stands lower, across, down to the next
      // row's; no straight line from the safety plane into a boss.
      {"holes on a boss after holes on the plate: up to the boss's CZ3 before the move across",
       3,
       "%3\ng81\nx0 y0\nx10 y0\n%4\ng81\nx50 y50\nx60 y50",
       Milling("CN=81\nCZ0=0\nCZ1=2\nCZ2=10\nCZ3=3\nLABEL=3\nNAME=Boss\nTOOL=Mill\nT=1\nCN=81\nCZ0=20\n"
               "CZ1=2\nCZ2=5\nCZ3=50\nLABEL=4"),
       {L(0, 0, 2, 10, 0, 2, rapid, 0, 0, 1), V(10, 0, 2, 50, rapid), L(10, 0, 50, 50, 50, 50, rapid),
        L(50, 50, 22, 60, 50, 22, rapid, 0, 0, 2)}},
      {"holes on the plate after holes on a boss: across at the boss's CZ3, down to the plate's",
       3,
       "%3\ng81\nx0 y0\nx10 y0\n%4\ng81\nx50 y50\nx60 y50",
       Milling("CN=81\nCZ0=20\nCZ1=2\nCZ2=5\nCZ3=50\nLABEL=4\nNAME=Plate\nTOOL=Mill\nT=1\nCN=81\nCZ0=0\n"
               "CZ1=2\nCZ2=10\nCZ3=3\nLABEL=3"),
       {L(50, 50, 22, 60, 50, 22, rapid, 0, 0, 1), V(60, 50, 22, 50, rapid), L(60, 50, 50, 0, 0, 50, rapid),
        V(0, 0, 50, 3, rapid), L(0, 0, 2, 10, 0, 2, rapid, 0, 0, 2)}},
      {"a contour after holes of the same tool: up from the safety plane to the contour's CZ3",
       3,
       "%1\nx20 y0\nx30 y0\n%3\ng81\nx0 y0\nx10 y0",
       Milling("CN=81\nCZ0=0\nCZ1=2\nCZ2=10\nCZ3=3\nLABEL=3\nNAME=Slot\nTOOL=Mill\nT=1\nCN=92\nCZ0=0\n"
               "CZ1=2\nCZ2=6\nCZ3=5\nLABEL=1"),
       {L(0, 0, 2, 10, 0, 2, rapid, 0, 0, 1), V(10, 0, 2, 5, rapid), L(10, 0, 5, 20, 0, 5, rapid),
        V(20, 0, 5, 2, rapid), V(20, 0, 2, -6, 100), L(20, 0, -6, 30, 0, -6, 200, 0, 1), V(30, 0, -6, 5, rapid)}},
      {"turning copies with the start position: approach, a rapid link between labels, return",
       2,
       "%1\nx0 y10\nx-20 y10\n%2\nx-30 y20\nx-40 y20 f0.1",
       "NAME=Drehen\nTOOL=Turn\nT=1\nF=0.3\nLABEL=1 2",
       {L(50, 60, 0, 0, 10, 0, rapid), L(0, 10, 0, -20, 10, 0, 0.3), L(-20, 10, 0, -30, 20, 0, rapid),
        L(-30, 20, 0, -40, 20, 0, 0.1), L(-40, 20, 0, 50, 60, 0, rapid)}},
  };
}

TEST(LabelMoves, ElementListsOfLabelLines) {
  for (const MoveCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    Fixture f(c.projectType);
    // This is set before Compile and Run, so the hole rows of the run read it.
    f.program.HoleReturnToRetract = c.zone;
    f.Compile(c.contours);
    // With SpeedButtonRefer checked, the wanted turning moves start and end at ReferenceX and
    // ReferenceY.
    if (c.projectType == 2) {
      f.program.SpeedButtonRefer.Checked = true;
      f.program.ReferenceX = 50;
      f.program.ReferenceY = 60;
    }
    EXPECT_EQ(f.Run(c.process), "");
    EXPECT_TRUE(SameMoves(f.program, c.want));
  }
}

// MachineChain returns false for the pairs (0, 1) and (1, 2) and adds no element for either.
TEST(LabelMoves, AChainOutsideTheStoreMakesNoMove) {
  Fixture f;
  f.Compile(kOpen);
  TFormaProgram& p = f.program;
  EXPECT_FALSE(p.MachineChain(0, 1));
  EXPECT_FALSE(p.MachineChain(1, 2)) << "beyond the store";
  EXPECT_EQ(p.ProgramElementCount, 0);
}

TEST(LabelMoves, HoleRecordsHoldTheCheckedCycleValues) {
  // CZ1 is held to 1..10, the safety distance from which the view draws
  // the plunge and every program plunges; CZ3 defaults to that safety
  // plane, never below it.
  struct Case {
    const char* safety;
    double want[10];
  };
  // From CZ0 2, CZ2 -8, CD -6, CM -1.5 and CI 0: CD and CM lose their signs, and the bottom is 2 -
  // 8 = -6. CZ3 defaults to the safety plane 2 + 1 = 3, or 2 + 10 = 12 when CZ1 is 20. With CI 0
  // the plunge step runs from that plane to the bottom: 3 + 6 = 9 or 12 + 6 = 18.
  const Case cases[] = {
      {"0.5", {6, 100, 200, 1.5, 83, 2, 1, -6, 3, 9}},
      {"20", {6, 100, 200, 1.5, 83, 2, 10, -6, 12, 18}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.safety);
    Fixture f;
    f.Compile("%3\ng81\nx5 y5");
    ASSERT_EQ(f.Run(Milling("CN=83\nCM=-1.5\nCZ0=2\nCZ1=" + std::string(c.safety) +
                            "\nCZ2=-8\nCI=0\nCD=-6\nLABEL=3")),
              "");
    ASSERT_EQ(f.program.HoleCycleCount, 1);
    const auto& h = *f.program.HoleCycleRecord(1);
    // The ten fields line up with want by position; the message names the index that differs.
    const double got[10] = {h.CircleDiameter, h.Feed,     h.FeedHorizontal, h.ThreadPitch, h.CycleNumber,
                            h.SurfaceZ,       h.SafetyDistance, h.BottomZ, h.RetractZ,    h.PlungeStep};
    for (int k = 0; k < 10; ++k) EXPECT_EQ(got[k], c.want[k]) << "value " << k;
  }
}

// A tap cuts one pitch a turn: its record's feed is the speed times the
// pitch, what every program taps at, whatever FV says; a spindle limit
// lowers it with the speed.
TEST(LabelMoves, ATapRecordFeedsAtSpeedTimesPitch) {
  // S 500 × CM 1.5 gives 750 whatever FV says. CM -1.25 with no FV gives 500 × 1.25 = 625. smax
  // 400 lowers the speed, so the feed becomes 400 × 1.5 = 600.
  struct Case {
    const char* process;
    const char* settings;
    double feed;
  } cases[] = {
      {"NAME=Tap\nTOOL=Tap M10\nT=1\nS=500\nFV=100\nCN=84\nCM=1.5\nCZ0=0\nCZ1=2\nCZ2=10\nLABEL=3", "", 750},
      {"NAME=Tap\nTOOL=Tap M10\nT=1\nS=500\nCN=84\nCM=-1.25\nCZ0=0\nCZ1=2\nCZ2=10\nLABEL=3", "", 625},
      {"NAME=Tap\nTOOL=Tap M10\nT=1\nS=500\nFV=100\nCN=84\nCM=1.5\nCZ0=0\nCZ1=2\nCZ2=10\nLABEL=3", "smax=400",
       600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.process);
    Fixture f;
    f.Compile("%3\ng81\nx5 y5\nx15 y5");
    ASSERT_EQ(f.Run(c.process, c.settings), "");
    // Both holes of contour 3 share one record.
    ASSERT_EQ(f.program.HoleCycleCount, 1);
    EXPECT_DOUBLE_EQ(f.program.HoleCycleRecord(1)->Feed, c.feed);
  }
}

// LABEL=-3 runs contour 3 backwards: Reversed is 2, yet X1 keeps the contour's start. Q gives the
// angles 30 and 60 and a fourth value. With 1 they become 180 - 30 = 150 and 180 - 60 = 120, with
// 2 they become 360 - 30 = 330 and 360 - 60 = 300, and with 0 they stay.
TEST(LabelMoves, TurningLabelsRunBackwardsMirrorAFormToolsAngles) {
  struct Case {
    double mirror;
    double angle1, angle2;  // degrees
  };
  for (const Case& c : {Case{1, 150, 120}, Case{2, 330, 300}, Case{0, 30, 60}}) {
    SCOPED_TRACE(c.mirror);
    Fixture f(2);
    f.Compile("%3\nx0 y10\nx-20 y10");
    const std::string q = "Q=30 60 5 " + std::to_string(int(c.mirror));
    ASSERT_EQ(f.Run("NAME=Form\nTOOL=Form\nT=1\n" + q + "\nF=0.2\nLABEL=-3"), "");
    ASSERT_EQ(f.program.ProgramElementCount, 1);
    const auto& e = *f.program.ProgramElement(1);
    EXPECT_EQ(e.Reversed, 2);
    EXPECT_EQ(e.ToolShape, 3);
    EXPECT_NEAR(e.ToolRadius, c.angle1 * pi / 180, 1e-12);
    EXPECT_NEAR(e.ToolValue2, c.angle2 * pi / 180, 1e-12);
    EXPECT_EQ(e.X1, 0) << "the contour keeps its own direction";
  }
  Fixture f(2);
  f.Compile("%3\nx0 y10\nx-20 y10");
  // Q=0.8 for this tool gives radius 0.4, unchanged by the reversal.
  ASSERT_EQ(f.Run("NAME=Turn\nTOOL=Turn\nT=1\nQ=0.8\nF=0.2\nLABEL=-3"), "");
  EXPECT_EQ(f.program.ProgramElement(1)->ToolRadius, 0.4) << "a cylindrical tool keeps its radius";
}

TEST(LabelMoves, ThreadsWithoutFeedTakeTheProcessFeed) {
  Fixture f(2);
  f.Compile("%1\nx0 y10\nx-30 y10 thread m1.5 h-1");
  // Cycle 0's value 23 is zeroed after compiling; the run sets it to the process's F 2.
  f.daten.Cycles[0].Values[23] = 0;
  ASSERT_EQ(f.Run("NAME=Gewinde\nTOOL=Thread\nT=3\nF=2\nLABEL=1"), "");
  EXPECT_EQ(f.daten.Cycles[0].Values[23], 2);
  // Without a process feed there is none to take.
  Fixture g(2);
  g.Compile("%1\nx0 y10\nx-30 y10 thread m1.5 h-1");
  g.daten.Cycles[0].Values[23] = 0;
  // Without an F line, the zeroed value leads to the F=0 message and the run stops.
  EXPECT_EQ(g.Run("NAME=Gewinde\nTOOL=Thread\nT=3\nLABEL=1"),
            "LABEL=1 / Gewinde: F=0: a thread needs its pitch as a feed (F) above 0 ?");
}

TEST(LabelMoves, ATappingMoveNeedsAFeed) {
  Fixture f(2);
  f.Compile("%1\nx0 y0\nx-20 y0 tapping m1");
  for (int i = 1; i <= f.geom.ElementCount; ++i)
    if (auto* e = f.geom.Element(i); e && e->ElementCode == 284) e->Feed = 0;
  EXPECT_EQ(f.Run("NAME=Tap\nTOOL=Tap\nT=4\nLABEL=1"), "LABEL=1 / Tap: F=0: a tapping element needs a feed (F) above 0 ?");
  EXPECT_EQ(f.Run("NAME=Tap\nTOOL=Tap\nT=4\nF=1\nLABEL=1"), "");
}

TEST(LabelMoves, DepthPassesAreCopiedWithTheirZAndFeeds) {
  Fixture f;
  f.Compile(kOpen);
  // CN 93 builds its passes as contour 1001 in the geometry store. The program's elements copy
  // them one for one, in order, each at label 0, with Z1 from Geometry[4], Z2 from Extra and the
  // element's feed.
  const std::string process = Milling("CN=93\nCZ0=0\nCZ1=2\nCZ2=4\nCZ3=5\nCI=2\nLABEL=1");
  ASSERT_EQ(f.Run(process), "");
  std::vector<const TFormaGeom::GeomT*> passes;
  for (int i = 1; i <= f.geom.ElementCount; ++i)
    if (auto* e = f.geom.Element(i); e && e->Contour == 1001) passes.push_back(e);
  ASSERT_FALSE(passes.empty());
  ASSERT_EQ(f.program.ProgramElementCount, static_cast<int>(passes.size()));
  double lowest = 0;
  for (std::size_t k = 0; k < passes.size(); ++k) {
    const auto& e = *f.program.ProgramElement(static_cast<int>(k) + 1);
    const auto& s = *passes[k];
    EXPECT_EQ(e.ElementType, s.ElementType);
    EXPECT_EQ(e.X1, s.Geometry[0]);
    EXPECT_EQ(e.Y2, s.Geometry[3]);
    EXPECT_EQ(e.Z1, s.Geometry[4]);
    EXPECT_EQ(e.Z2, s.Extra);
    EXPECT_EQ(e.Feed, s.Feed);
    EXPECT_EQ(e.Label, 0);
    lowest = std::min(lowest, e.Z2);
  }
  EXPECT_EQ(lowest, -4) << "the passes reach the bottom CZ0 - |CZ2|";

  // A second run rebuilds the passes rather than reusing the old ones: a
  // deeper bottom reaches the path.
  ASSERT_EQ(f.Run(Milling("CN=93\nCZ0=0\nCZ1=2\nCZ2=6\nCZ3=5\nCI=2\nLABEL=1")), "");
  lowest = 0;
  for (int i = 1; i <= f.program.ProgramElementCount; ++i) lowest = std::min(lowest, f.program.ProgramElement(i)->Z2);
  // The new bottom is 0 - |6| = -6.
  EXPECT_EQ(lowest, -6);
}

TEST(LabelMoves, ASecondDepthPassProcessReusesOnlyTheSameDepths) {
  Fixture f;
  f.Compile(kOpen);
  const std::string first = Milling("CN=93\nCZ0=0\nCZ1=2\nCZ2=4\nCZ3=5\nCI=2\nLABEL=1\n");
  // Two rows with identical CN 93 values on contour 1 run together without error.
  ASSERT_EQ(f.Run(first + "NAME=Again\nCN=93\nCZ0=0\nCZ1=2\nCZ2=4\nCZ3=5\nCI=2\nLABEL=1"), "");
  const int once = f.program.ProgramElementCount;
  EXPECT_GT(once, 0);
  // The same contour at CZ2 5 instead of 4 stops the run.
  EXPECT_EQ(f.Run(first + "NAME=Deeper\nCN=93\nCZ0=0\nCZ1=2\nCZ2=5\nCZ3=5\nCI=2\nLABEL=1"),
            "LABEL=1 / Deeper: an earlier CN 93 row cuts this contour with other heights, CI or feeds, and both rows "
            "would call its one depth-pass subprogram: the same values in both rows, or a copy of the contour under "
            "another number for this row. Contour: 1 ?");
}

TEST(LabelMoves, DerivedContoursOfTheCompilerAreReused) {
  Fixture f;
  // The compiler already makes contour 1001 here; it must still exist after each of two CN 93
  // runs.
  f.Compile("%1\ng41\nx0 y0\nx20 y0\nx20 y20\nfe 2");
  ASSERT_TRUE(f.geom.ContourExists(1001));
  ASSERT_EQ(f.Run(Milling("CN=93\nCZ0=0\nCZ1=2\nCZ2=4\nCZ3=5\nCI=2\nLABEL=1")), "");
  EXPECT_TRUE(f.geom.ContourExists(1001));
  ASSERT_EQ(f.Run(Milling("CN=93\nCZ0=0\nCZ1=2\nCZ2=4\nCZ3=5\nCI=2\nLABEL=1")), "");
  EXPECT_TRUE(f.geom.ContourExists(1001)) << "a run never deletes what the compiler built";
}

TEST(LabelMoves, LabelErrors) {
  struct Case {
    const char* name;
    int projectType;
    const char* contours;
    std::string process;
    std::string error;
  };
  // Label 0 is named as missing both alone and after label 1. Contour 3's two points lie 0.0005
  // apart and give no hole. CN 50 makes nothing and raises no error. CD 8 against Q 10 fails for
  // CN 85 and 86, while CD 10 passes. A tap without CM, or with CM 0, is refused without stopping
  // the run, but a tap without S stops it.
  const Case cases[] = {
      {"a missing contour in turning", 2, kOpen, "NAME=T\nTOOL=T\nT=1\nLABEL=1 7",
       "LABEL=1 7 / T: " + kNoContour + "7 ?"},
      {"holes on a contour that is no drilling contour, which is named with its kind", 3, kOpen,
       Milling("CN=81\nCZ0=0\nCZ1=2\nLABEL=1"),
       "LABEL=1 / Fraesen: a drilling row needs a hole contour: give the contour the type 81 in the Contours window "
       "(Contour type). Contour, type: 1 g40 ?"},
      {"depth passes of a drilling contour", 3, "%3\ng81\nx5 y5", Milling("CN=93\nCZ0=0\nCZ1=2\nLABEL=3"),
       "LABEL=3 / Fraesen: a contour row needs a contour that is cut along: give the contour the type 40, 41 or 42 "
       "in the Contours window (Contour type), or drill it with a CN of 81 to 87. Contour, type: 3 g81 ?"},
      {"depth passes of a missing contour", 3, kOpen, Milling("CN=93\nCZ0=0\nCZ1=2\nLABEL=9"),
       "LABEL=9 / Fraesen: " + kNoContour + "9 ?"},
      {"chains of a missing contour", 3, kTwoOpen, Milling("CN=91\nCZ0=0\nCZ1=2\nLABEL=9"),
       "LABEL=9 / Fraesen: " + kNoContour + "9 ?"},
      {"chains of a missing contour in a store of one element", 3, "%1\nx0 y0\nx10 y0",
       Milling("CN=92\nCZ0=0\nCZ1=2\nLABEL=2"), "LABEL=2 / Fraesen: " + kNoContour + "2 ?"},
      {"chains of label 0 after a contour stop rather than drop the contour's chains", 3, kTwoOpen,
       Milling("CN=91\nCZ0=0\nCZ1=2\nLABEL=1 0"), "LABEL=1 0 / Fraesen: " + kNoContour + "0 ?"},
      {"holes of a contour whose points lie closer than a hole", 3, "%3\ng81\nx5 y5\nx5.0005 y5",
       Milling("CN=81\nCZ0=0\nCZ1=2\nLABEL=3"),
       "LABEL=3 / Fraesen: the hole contour holds no hole: its points lie less than 0.001 apart; one point makes one "
       "hole. Contour: 3 ?"},
      {"holes of label 0", 3, "%3\ng81\nx5 y5", Milling("CN=81\nCZ0=0\nCZ1=2\nLABEL=0"),
       "LABEL=0 / Fraesen: " + kNoContour + "0 ?"},
      {"another cycle number makes nothing and is no error", 3, kOpen, Milling("CN=50\nCZ0=0\nCZ1=2\nLABEL=1"), ""},
      {"a circular pocket smaller than the tool", 3, "%3\ng81\nx5 y5",
       Milling("Q=10\nCN=85\nCD=8\nCZ0=0\nCZ1=2\nLABEL=3"),
       "LABEL=3 / Fraesen: CD=8 < D10: the circle must be at least as wide as the tool ?"},
      {"a bore smaller than the tool", 3, "%3\ng81\nx5 y5", Milling("Q=10\nCN=86\nCD=8\nCZ0=0\nCZ1=2\nLABEL=3"),
       "LABEL=3 / Fraesen: CD=8 < D10: the circle must be at least as wide as the tool ?"},
      {"a pocket of the tool's own size", 3, "%3\ng81\nx5 y5",
       Milling("Q=10\nCN=85\nCD=10\nCZ0=0\nCZ1=2\nLABEL=3"), ""},
      {"a tap without a pitch is a refused row, which does not stop the run", 3, "%3\ng81\nx5 y5",
       Milling("CN=84\nCZ0=0\nCZ1=2\nLABEL=3"), ""},
      {"a tap of pitch 0 likewise", 3, "%3\ng81\nx5 y5", Milling("CN=84\nCM=0\nCZ0=0\nCZ1=2\nLABEL=3"), ""},
      {"a tap without a speed", 3, "%3\ng81\nx5 y5",
       "NAME=Tap\nTOOL=Tap\nT=1\nCN=84\nCM=1.5\nCZ0=0\nCZ1=2\nLABEL=3",
       "LABEL=3 / Tap: S=0: a milling row needs a spindle speed above 0 ?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f(c.projectType);
    f.Compile(c.contours);
    EXPECT_EQ(f.Run(c.process), c.error);
  }
}

TEST(LabelMoves, MoreThanAThousandChainsAreAnError) {
  std::string contour = "%1\n";
  // Each of the 1001 steps writes a two-point piece from x 3k to 3k + 1 followed by '|', one piece
  // more than the 1000 allowed.
  for (int k = 0; k < 1001; ++k)
    contour += "x" + std::to_string(3 * k) + " y0\nx" + std::to_string(3 * k + 1) + " y0\n|\n";
  contour += "%2\nx0 y50\nx10 y50";
  Fixture f;
  f.Compile(contour);
  // LABEL=2 runs first, so its moves are in the program when LABEL=1 fails.
  EXPECT_EQ(f.Run(Milling("CN=91\nCZ0=0\nCZ1=2\nCZ2=1\nLABEL=2\nLABEL=1")),
            "LABEL=1 / Fraesen: LABEL: the row's contours fall into more pieces than one row may cut: some of its "
            "contours in another row; pieces at most 1000 ?");
  EXPECT_GT(f.program.ProgramElementCount, 0) << "the moves made so far stay";
}

// A row whose passes would outnumber what a program holds (a height typed as
// a depth) is an error of its line before it makes a move or a contour.
TEST(LabelMoves, ARowOfMorePassesThanAProgramHoldsIsRefusedAtOnce) {
  const struct {
    const char* cn;
    const char* passes;
  } rows[] = {{"CN=91", "280000"}, {"CN=92", "280000"}, {"CN=93", "280004"}};
  for (const auto& [cn, passes] : rows) {
    SCOPED_TRACE(cn);
    Fixture f;
    f.Compile(kOpen);
    const std::int32_t elements = f.geom.ElementCount;
    EXPECT_EQ(f.Run(Milling(std::string(cn) + "\nCZ0=0\nCZ1=2\nCZ2=140000\nCZ3=5\nCI=0.5\nLABEL=1")),
              "LABEL=1 / Fraesen: CI=0.5: " + std::string(passes) +
                  " > 100000: more passes than a row may make: a larger CI or a smaller depth ?");
    EXPECT_EQ(f.program.ProgramElementCount, 0);
    // The geometry store keeps its count from before the run.
    EXPECT_EQ(f.geom.ElementCount, elements);
  }
}

TEST(LabelMoves, AFullStoreIsAnErrorOfTheLineThatFilledIt) {
  const std::string kMovesDoNotFit =
      "the row's moves do not fit into the store (a larger CI makes fewer passes, or fewer rows in the table); "
      "elements at most ";
  {
    // Every milling LABEL line of a drilling cycle makes a hole record:
    // 1,001 fit, the next line is refused.
    Fixture f;
    f.Compile("%3\ng81\nx5 y5");
    std::string list = Milling("CN=81\nCZ0=0\nCZ1=2\n");
    // 1002 LABEL lines: the last is refused once 1001 records exist.
    for (int k = 0; k < 1002; ++k) list += "LABEL=3\n";
    EXPECT_EQ(f.Run(list), "LABEL=3 / Fraesen: LABEL: no more drilling rows fit into one run, at most 1001 ?");
    EXPECT_EQ(f.program.HoleCycleCount, 1001);
  }
  {
    // Passes of a hundredth fill the program store.
    Fixture f;
    f.Compile(kOpen);
    // 1000 / 0.01 = 100000 passes is not above the pass limit, so the program store fills to
    // MaxProgramElements first.
    EXPECT_EQ(f.Run(Milling("CN=91\nCZ0=0\nCZ1=1\nCZ2=1000\nCZ3=5\nCI=0.01\nLABEL=1")),
              "LABEL=1 / Fraesen: LABEL: " + kMovesDoNotFit + "100000 ?");
    EXPECT_EQ(f.program.ProgramElementCount, TFormaProgram::MaxProgramElements);
  }
  {
    // Depth passes of a hundredth fill the contour store; what they had
    // built goes again.
    Fixture f;
    f.Compile(kOpen);
    const std::int32_t elements = f.geom.ElementCount;
    // The passes stay within the pass limit but overflow the contour store. The store returns to
    // its count from before the run, and contour 1001 is gone.
    EXPECT_EQ(f.Run(Milling("CN=93\nCZ0=0\nCZ1=1\nCZ2=998\nCZ3=5\nCI=0.01\nLABEL=1")),
              "LABEL=1 / Fraesen: LABEL: " + kMovesDoNotFit + std::to_string(TFormaGeom::MaxElements) + " ?");
    EXPECT_EQ(f.geom.ElementCount, elements);
    EXPECT_FALSE(f.geom.ContourExists(1001));
  }
}

TEST(LabelMoves, TransAndRotateMoveTheFinishedPath) {
  struct Case {
    const char* settings;
    Move want;
  };
  // On the segment from 0, 0 to 10, 0: v5 x7 gives 7 to 17, and v5 w-2 shifts it by 5 and -2.
  // rotate a90 turns it about the origin, and with x10 about 10, 0, which sends 0, 0 to 10, -10.
  // Lines apply in order: trans then rotate gives 0, 10 to 0, 20, rotate then trans gives 10, 0 to
  // 10, 10. A slash line is skipped.
  const Case cases[] = {
      {"trans v5 x7", L(7, 0, 0, 17, 0, 0, 0.3)},
      {"trans v5 w-2", L(5, -2, 0, 15, -2, 0, 0.3)},
      {"rotate a90", L(0, 0, 0, 0, 10, 0, 0.3)},
      {"rotate a90 x10", L(10, -10, 0, 10, 0, 0, 0.3)},
      {"trans x10\nrotate a90", L(0, 10, 0, 0, 20, 0, 0.3)},
      {"rotate a90\ntrans x10", L(10, 0, 0, 10, 10, 0, 0.3)},
      {"/trans x10", L(0, 0, 0, 10, 0, 0, 0.3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    Fixture f(2);
    f.Compile(kOpen);
    EXPECT_EQ(f.Run("NAME=T\nTOOL=T\nT=1\nF=0.3\nLABEL=1", c.settings), "");
    EXPECT_TRUE(SameMoves(f.program, {c.want}));
  }
  // An arc keeps its signed radius: ROTATE takes its angles from the turned
  // ends, TRANS moves its centre only. want(source) gives the arc wanted.
  struct ArcCase {
    const char* settings;
    // Maps the compiled arc's five geometry values to the wanted ones: the centre's x and y, the
    // signed radius, and the two angles.
    std::array<double, 5> (*want)(const std::array<double, 5>& source);
  };
  // rotate a90 sends the centre (x, y) to (-y, x) and adds π/2 to both angles. trans x5 w-2 shifts
  // only the centre, by 5 and -2.
  const ArcCase arcs[] = {
      {"rotate a90", [](const std::array<double, 5>& a) { return std::array{-a[1], a[0], a[2], a[3] + pi / 2, a[4] + pi / 2}; }},
      {"trans x5 w-2", [](const std::array<double, 5>& a) { return std::array{a[0] + 5, a[1] - 2, a[2], a[3], a[4]}; }},
  };
  for (const ArcCase& c : arcs) {
    SCOPED_TRACE(c.settings);
    Fixture f(2);
    f.Compile("%1\nx10 y0\nx0 y10 b-10");
    ASSERT_EQ(f.Run("NAME=T\nTOOL=T\nT=1\nF=0.3\nLABEL=1", c.settings), "");
    ASSERT_EQ(f.program.ProgramElementCount, 1);
    const auto& a = *f.program.ProgramElement(1);
    const auto want = c.want(f.geom.Element(1)->Geometry);
    EXPECT_EQ(a.ElementType, 2);
    // The centre goes through sine and cosine under rotation, hence a tolerance; the radius must
    // match exactly.
    EXPECT_NEAR(a.X1, want[0], 1e-9);
    EXPECT_NEAR(a.Y1, want[1], 1e-9);
    EXPECT_EQ(a.X2, want[2]);
    // Comparing cosine and sine lets angles that differ by a whole turn match.
    for (const auto& [got, angle] : {std::pair{a.Y2, want[3]}, std::pair{a.Z1, want[4]}}) {
      EXPECT_NEAR(std::cos(got), std::cos(angle), 1e-9);
      EXPECT_NEAR(std::sin(got), std::sin(angle), 1e-9);
    }
  }
}

}  // namespace label_moves_test
