#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "contours/geom_form.h"
#include "turn_test_support.h"

namespace turn_groove_test {

using namespace turntest;

constexpr double F = 0.1;
constexpr double R = Rapid;
// Hits lie on the contour within this of a chord.
constexpr double kHit = 0.0051;

// A rectangular groove 4 wide and 3 deep under the radius 10.
const std::vector<El> kGroove = {L(0, 10, 0, 7), L(0, 7, -4, 7), L(-4, 7, -4, 10)};

bool AllFinite(const TFormaTurn::ElementList& list) {
  for (int i = 1; i <= list.Count; ++i)
    for (double v : list.Element(i)->Geometry)
      if (!std::isfinite(v)) return false;
  return true;
}

TEST(TurnGroove, MeasuresMouthDepthAndDirection) {
  struct Case {
    const char* name;
    std::vector<El> contour;
    double theta, depth, midX, midY;
  };
  const std::vector<Case> cases = {
      {"rectangular groove", kGroove, 3 * pi / 2, 3, -2, 10},
      // Seen from the other side the groove lies on the mouth's left.
      {"groove entered backwards", {L(-4, 10, -4, 7), L(-4, 7, 0, 7), L(0, 7, 0, 10)}, 3 * pi / 2, 3, -2, 10},
      {"groove in a face", {L(5, 0, 3, 0), L(3, 0, 3, 4), L(3, 4, 5, 4)}, pi, 2, 5, 2},
      {"round bottom", {L(0, 10, 0, 8), A(-1, 8, -1, 0, pi), L(-2, 8, -2, 10)}, 3 * pi / 2, 3, -1, 10},
      {"arc below radius 0.0005", {L(0, 10, 0, 7), A(-0.0002, 7, -0.0002, 0, pi), L(-0.0004, 7, -4, 7),
                                   L(-4, 7, -4, 10)},
       3 * pi / 2, 3, -2, 10},
      {"arc of radius 0", {L(0, 10, 0, 7), A(0, 7, 0, 0, pi), L(0, 7, -4, 7), L(-4, 7, -4, 10)}, 3 * pi / 2, 3, -2,
       10},
  };
  for (const Case& c : cases) {
    Fixture f;
    PutAll(f.turn.ContourElements, c.contour);
    double theta = 0, depth = 0, mx = 0, my = 0, sx = 0, sy = 0, ex = 0, ey = 0;
    ASSERT_TRUE(f.turn.MeasureGroove(theta, depth, mx, my, sx, sy, ex, ey)) << c.name;
    EXPECT_TRUE(SameAngle(theta, c.theta, 1e-12)) << c.name << " " << theta;
    EXPECT_NEAR(depth, c.depth, 1e-6) << c.name;
    EXPECT_NEAR(mx, c.midX, 1e-12) << c.name;
    EXPECT_NEAR(my, c.midY, 1e-12) << c.name;
  }
}

TEST(TurnGroove, RoundBottomTurnsTheDirection) {
  // The bottom bulges up: the deepest point lies above the mouth.
  Fixture f;
  PutAll(f.turn.ContourElements, {L(0, 10, 0, 12), A(-1, 12, 1, 0, pi), L(-2, 12, -2, 10)});
  double theta = 0, depth = 0, mx = 0, my = 0, sx = 0, sy = 0, ex = 0, ey = 0;
  ASSERT_TRUE(f.turn.MeasureGroove(theta, depth, mx, my, sx, sy, ex, ey));
  EXPECT_TRUE(SameAngle(theta, pi / 2, 1e-12)) << theta;
  EXPECT_NEAR(depth, 3, 1e-6);
}

TEST(TurnGroove, NoGrooveNoPath) {
  struct Case {
    const char* name;
    std::vector<El> contour;
  };
  const std::vector<Case> cases = {
      {"two elements", {L(0, 10, 0, 7), L(0, 7, -4, 10)}},
      {"mouth below 0.001", {L(0, 10, 0, 7), L(0, 7, 0.0005, 7), L(0.0005, 7, 0.0005, 10)}},
      {"no depth", {L(0, 10, -1, 10), L(-1, 10, -3, 10), L(-3, 10, -4, 10)}},
      {"first inner element without depth", {L(0, 10, -1, 10), L(-1, 10, -2, 10), L(-2, 10, -2, 7), L(-2, 7, -4, 10)}},
  };
  for (const Case& c : cases) {
    Fixture f;
    PutAll(f.turn.ContourElements, c.contour);
    double theta = 7, depth = 7, mx = 7, my = 7, sx = 7, sy = 7, ex = 7, ey = 7;
    EXPECT_FALSE(f.turn.MeasureGroove(theta, depth, mx, my, sx, sy, ex, ey)) << c.name;
    EXPECT_TRUE(theta == 7 && depth == 7 && mx == 7 && ey == 7) << c.name;
    EXPECT_FALSE(f.turn.RoughGrooveMode1(2, 1, F)) << c.name;
    EXPECT_FALSE(f.turn.RoughGrooveMode2(2, 0, 0, 0, 0, 0, 0, 0, 2, "1 2")) << c.name;
    EXPECT_EQ(f.turn.PathElements.Count, 0) << c.name;
  }
  Fixture f;
  PutAll(f.turn.ContourElements, kGroove);
  f.turn.ContourElements.Slots[1].reset();
  double theta, depth, mx, my, sx, sy, ex, ey;
  EXPECT_FALSE(f.turn.MeasureGroove(theta, depth, mx, my, sx, sy, ex, ey)) << "empty first slot";
}

TEST(TurnGroove, CycleOneCutsSlicesOfTheStep) {
  struct Case {
    const char* name;
    double m;
    std::vector<El> want;  // geometry within kHit of these
  };
  const double h = std::sqrt(0.5);
  // The last slice enters one step before (0, 9), coming from C = (-2, 12).
  const double ux = 2 / std::sqrt(13.0), uy = 3 / std::sqrt(13.0);
  // A single slice enters the step (cut to the depth, 3) before the wall.
  const double back = 3 / std::sqrt(8.0);
  const std::vector<Case> cases = {
      // Depth 3, step 1: outer chords at depths 0, 0, 1; inner at 1, 2, 3; the
      // first approach halfway from C, the others one step before the wall.
      {"depth 3, step 1", 1,
       {L(-2, 12, -1, 11, R), L(-1, 11, 0, 10, F), L(0, 10, 0, 9, F), L(0, 9, -4, 9, F), L(-4, 9, -4, 10, F),
        L(-4, 10, -2, 12, R),
        L(-2, 12, -h, 10 + h, R), L(-h, 10 + h, 0, 10, F), L(0, 10, 0, 8, F), L(0, 8, -4, 8, F), L(-4, 8, -4, 10, F),
        L(-4, 10, -2, 12, R),
        L(-2, 12, -ux, 9 + uy, R), L(-ux, 9 + uy, 0, 9, F), L(0, 9, 0, 7, F), L(0, 7, -4, 7, F), L(-4, 7, -4, 9, F),
        L(-4, 9, -2, 12, R)}},
      {"step above the depth", 5,
       {L(-2, 12, -2 * back, 10 + 2 * back, R), L(-2 * back, 10 + 2 * back, 0, 10, F), L(0, 10, 0, 7, F),
        L(0, 7, -4, 7, F), L(-4, 7, -4, 10, F), L(-4, 10, -2, 12, R)}},
  };
  for (const Case& c : cases) {
    Fixture f;
    PutAll(f.turn.ContourElements, kGroove);
    ASSERT_TRUE(f.turn.RoughGrooveMode1(2, c.m, F)) << c.name;
    EXPECT_TRUE(SameElements(f.turn.PathElements, c.want, kHit)) << c.name;
    EXPECT_TRUE(AllFinite(f.turn.PathElements));
  }
}

TEST(TurnGroove, CycleOneRefusesSmallSteps) {
  Fixture f;
  PutAll(f.turn.ContourElements, kGroove);
  EXPECT_FALSE(f.turn.RoughGrooveMode1(2, 0.0999, F));
  EXPECT_FALSE(f.turn.RoughGrooveMode1(2, -1, F));
  EXPECT_EQ(f.turn.PathElements.Count, 0);
  // A rapid feed cuts without feed.
  ASSERT_TRUE(f.turn.RoughGrooveMode1(2, 5, Rapid));
  ASSERT_GE(f.turn.PathElements.Count, 3);
  EXPECT_EQ(f.turn.PathElements.Element(3)->Feed, 0);
  // A path list that fills up ends the cycle without a path.
  f.turn.ClearPathElements();
  for (int i = 0; i < TFormaTurn::MaxElements - 8; ++i) f.turn.AddPathElement();
  EXPECT_FALSE(f.turn.RoughGrooveMode1(2, 1, F));
}

TEST(TurnGroove, CycleOneWithTinyArcs) {
  for (double r : {0.0, 0.0002, -0.0004}) {
    Fixture f;
    PutAll(f.turn.ContourElements, {L(0, 10, 0, 7), A(-std::fabs(r), 7, r, 0, pi), L(-2 * std::fabs(r), 7, -4, 7),
                                    L(-4, 7, -4, 10)});
    ASSERT_TRUE(f.turn.RoughGrooveMode1(2, 1, F)) << r;
    EXPECT_TRUE(AllFinite(f.turn.PathElements)) << r;
    EXPECT_EQ(f.turn.PathElements.Count, 18 + 1) << r << "\n" << Describe(f.turn.PathElements);
  }
}

// The hits a chord records from a line's samples, taken one by one: every
// 0.001 from its first point while short of its length, and its second
// point.
void SampledLineHits(const TFormaTurn::ElementT& e, std::int32_t slot, double lx, double ly, double ux, double uy,
                     TFormaTurn::ChordHits& hits, bool& any) {
  const auto& g = e.Geometry;
  const double length = std::hypot(g[2] - g[0], g[3] - g[1]);
  for (std::int64_t k = 0; k * 0.001 < length; ++k) {
    const double t = k * 0.001 / length;
    TFormaTurn::RecordChordHit({g[0] + (g[2] - g[0]) * t, g[1] + (g[3] - g[1]) * t, slot}, lx, ly, ux, uy, hits,
                               any);
  }
  TFormaTurn::RecordChordHit({g[2], g[3], slot}, lx, ly, ux, uy, hits, any);
}

bool operator==(const TFormaTurn::ChordHits& a, const TFormaTurn::ChordHits& b) {
  return a.H1x == b.H1x && a.H1y == b.H1y && a.A1 == b.A1 && a.H2x == b.H2x && a.H2y == b.H2y && a.A2 == b.A2;
}

// A line of any length is met by a chord as its samples would meet it, one
// by one: the first hit, and the last one far enough from it, exactly; on
// lines crossing the chord, running along it, just off its reach, and with
// a first hit recorded before (on the line, near it or far away).
TEST(TurnGroove, ALinesHitsAreThoseOfItsSamples) {
  std::mt19937 random(111);
  std::uniform_real_distribution<double> u(0, 1);
  int hitting = 0, seconds = 0;
  for (int i = 0; i < 400; ++i) {
    const double x = -50 + 100 * u(random), y = 100 * u(random);
    const double direction = 2 * pi * u(random);
    const double lengths[] = {0, 0.0004, 0.001, 0.0017, 0.05, 0.3, 20 * u(random), i / 8 % 5 == 0 ? 400.0 : 3.0};
    const double length = lengths[i % 8];
    TFormaTurn::ElementT e;
    e.ElementType = 1;
    e.Geometry = {x, y, x + length * std::cos(direction), y + length * std::sin(direction), 0};
    // The chord through a point of the line, moved off it by up to a little
    // more than the reach, along it, across it or nearly along it.
    const double along = length * u(random);
    const double offsets[] = {0, 0.0049, 0.005, 0.0051, 0.01 * u(random)};
    const double off = offsets[static_cast<int>(u(random) * 5)];
    const double turns[] = {0, 1e-9, 1e-5, 0.01, pi / 2, 2 * pi * u(random)};
    const double chord = direction + turns[static_cast<int>(u(random) * 6)];
    const double px = x + along * std::cos(direction) - off * std::sin(chord);
    const double py = y + along * std::sin(direction) + off * std::cos(chord);
    TFormaTurn::ChordHits before;
    const int kind = static_cast<int>(u(random) * 3);
    if (kind == 1) before = {px + 0.05, py, 0, 0, 3, 0};  // near: the second hit needs 0.1
    if (kind == 2) before = {px + 100, py - 100, 0, 0, 3, 0};
    TFormaTurn::ChordHits closed = before, sampled = before;
    bool anyClosed = false, anySampled = false;
    TFormaTurn::RecordLineHits(e, 7, px, py, std::cos(chord), std::sin(chord), closed, anyClosed);
    SampledLineHits(e, 7, px, py, std::cos(chord), std::sin(chord), sampled, anySampled);
    EXPECT_EQ(anyClosed, anySampled) << i << " " << Describe(e);
    EXPECT_TRUE(closed == sampled) << i << " " << Describe(e) << "\n closed " << closed.A1 << " (" << closed.H1x
                                   << ", " << closed.H1y << ") " << closed.A2 << " (" << closed.H2x << ", "
                                   << closed.H2y << ")\nsampled " << sampled.A1 << " (" << sampled.H1x << ", "
                                   << sampled.H1y << ") " << sampled.A2 << " (" << sampled.H2x << ", "
                                   << sampled.H2y << ")";
    hitting += anySampled;
    seconds += sampled.A2 != 0;
  }
  // The table holds lines that hit, and runs long enough for a second hit.
  EXPECT_GT(hitting, 200);
  EXPECT_GT(seconds, 50);
}

// A groove with a round bottom, its walls lengthened by an approach and a
// departure line of length l straight out of it: the cycles keep the
// samples of the bottom's arc and none of the lines, however long.
TEST(TurnGroove, TheSamplesKeptDoNotGrowWithTheApproachAndDepartureLines) {
  struct Run {
    std::size_t kept;
    int path;
  };
  auto run = [](int cycle, double l) {
    Fixture f;
    PutAll(f.turn.InputElements, {L(0, 10, 0, 8), A(-1, 8, -1, 0, pi), L(-2, 8, -2, 10)});
    double sx, sy, ex, ey;
    EXPECT_TRUE(f.turn.TransformTurnContour(sx, sy, 0, 0, 0, l, pi / 2, l, pi / 2, 2, ex, ey));
    // One slice over the whole depth.
    const bool made = cycle == 1 ? f.turn.RoughGrooveMode1(2, 1e6, F)
                                 : f.turn.RoughGrooveMode2(2, 0, 0, 0, l, pi / 2, l, pi / 2, 2, "0.5");
    EXPECT_TRUE(made) << cycle << " " << l;
    return Run{f.turn.GrooveSamplesKept, f.turn.PathElements.Count};
  };
  for (int cycle : {1, 2}) {
    const Run shortLines = run(cycle, 10), longLines = run(cycle, 100000);
    EXPECT_GT(shortLines.kept, 3000u) << cycle << ": the bottom's half turn of radius 1";
    EXPECT_LT(shortLines.kept, 3300u) << cycle;
    EXPECT_EQ(longLines.kept, shortLines.kept) << cycle;
    EXPECT_EQ(longLines.path, shortLines.path) << cycle;
  }
}

// The arcs of a groove are sampled up to a metre together; longer ones (an
// allowance that swells a round bottom) are refused with their reason, and
// nothing is kept; so is a line too long to be walked.
TEST(TurnGroove, ArcsTooLongToSampleAreRefused) {
  struct Case {
    const char* name;
    double radius;
    bool cut;
  };
  const Case cases[] = {{"a half turn of radius 300", 300, true}, {"a half turn of radius 400", 400, false}};
  for (const Case& c : cases) {
    Fixture f;
    const double r = c.radius, top = 2 * r + 10;
    PutAll(f.turn.ContourElements, {L(0, top, 0, top - 10), A(-r, top - 10, -r, 0, pi), L(-2 * r, top - 10, -2 * r, top)});
    EXPECT_EQ(f.turn.RoughGrooveMode1(2, 1e6, F), c.cut) << c.name;
    EXPECT_EQ(f.turn.CycleFault, c.cut ? TurnFault::None : TurnFault::GrooveTooLarge) << c.name;
    if (!c.cut) {
      EXPECT_EQ(f.turn.GrooveSamplesKept, 0u) << c.name;
    }
  }
  // Through the dialog's run: an allowance of 1,000 on a bottom of radius 1.
  for (int cycle : {3, 4}) {
    Fixture f;
    PutAll(f.turn.InputElements, {L(0, 1010, 0, 1008), A(-1, 1008, -1, 0, pi), L(-2, 1008, -2, 1010)});
    TurnCycleValues v;
    v.Cycle = cycle;
    v.Typ = 1;
    v.E3 = 1000;
    v.M = 1;
    v.F = F;
    v.Allowances = "1";
    EXPECT_EQ(f.turn.RunTurnCycle(v, {}).Fault, TurnFault::GrooveTooLarge) << cycle;
    EXPECT_EQ(f.turn.PathElements.Count, 0) << cycle;
  }
  // A departure beyond 10^12 mm, whose samples doubles no longer tell
  // apart, is refused the same way, at any angle; one of 10^12 is not.
  for (const double l2 : {1e12, 1e13, 1e300})
    for (const double a2 : {0.0, pi / 2, pi, 3 * pi / 2}) {
      Fixture f;
      PutAll(f.turn.InputElements, {L(11, 10, 11, 8.5), L(11, 8.5, 7, 8.5), L(7, 8.5, 7, 10)});
      TurnCycleValues v;
      v.Cycle = 3;
      v.A1 = 0;
      v.A2 = a2;
      v.L2 = l2;
      v.M = 1;
      v.F = F;
      const TurnFault fault = f.turn.RunTurnCycle(v, {}).Fault;
      EXPECT_EQ(fault == TurnFault::GrooveTooLarge, l2 > 1e12) << l2 << " at " << a2;
      EXPECT_EQ(f.turn.GrooveSamplesKept, 0u) << l2 << " at " << a2;
    }
}

// The grooved shaft of the STEP road, chained with its end faces from the
// axis: taken whole by groove cycle (1), with a departure on along the axis
// of any length, its "mouth" runs from the axis through the shaft; chained
// without its faces from its face end, the departure runs back through it.
// That is no groove, whichever compensation is chosen, and the cycle says
// so instead of making slices that the path check refuses as cuts into the
// part or rapids through stock. A groove of the same shaft with the same
// departure along its mouth is still cut.
TEST(TurnGroove, AWholeShaftWithALongDepartureIsNoGroove) {
  const std::vector<El> shaft = {L(-25, 0, -25, 10), L(-25, 10, -3, 10), A(0, 10, -3, pi, 0), L(3, 10, 25, 10),
                                 L(25, 10, 25, 0)};
  const std::vector<El> bead = {L(-25, 10, -3, 10), A(0, 10, -3, pi, 0), L(3, 10, 25, 10)};
  const std::vector<El> groove = {L(11, 10, 11, 8.5), L(11, 8.5, 7, 8.5), L(7, 8.5, 7, 10)};
  // The filleted STEP shaft chained without its faces, from its face end to
  // its chuck end: a departure along the axis runs back through it.
  const std::vector<El> filleted = {A(29.5, 9.5, 0.5, 0, pi / 2), L(29.5, 10, 18, 10), L(18, 10, 18, 8),
                                    L(18, 8, 14, 8), L(14, 8, 14, 10), L(14, 10, 7, 10),
                                    A(7, 11, -1, 3 * pi / 2, pi), L(6, 11, 6, 15), L(6, 15, -4, 15),
                                    L(-4, 15, -4, 18), L(-4, 18, -10, 18), L(-10, 18, -10, 15),
                                    L(-10, 15, -29.6, 15), A(-29.6, 14.6, 0.4, pi / 2, pi)};
  struct Case {
    const char* name;
    std::vector<El> input;
    int typ;
    TurnFault fault;
  };
  const Case cases[] = {
      {"the shaft with both faces, g40", shaft, 0, TurnFault::NoGroove},
      {"the shaft with both faces, g42", shaft, 2, TurnFault::NoGroove},
      {"the bead without its faces, g40", bead, 0, TurnFault::NoGroove},
      {"the filleted shaft without its faces, g40", filleted, 0, TurnFault::NoGroove},
      {"the filleted shaft without its faces, g42", filleted, 2, TurnFault::NoGroove},
      {"the relief groove, g40", groove, 0, TurnFault::None},
      {"the relief groove, g42", groove, 2, TurnFault::None},
  };
  for (const Case& c : cases)
    for (const double l2 : {0.0, 10.0, 1000.0}) {
      if (c.fault == TurnFault::None && l2 < 1000) continue;
      Fixture f;
      PutAll(f.turn.InputElements, c.input);
      TurnCycleValues v;
      v.Cycle = 3;
      v.Typ = c.typ;
      v.A1 = 0;
      v.A2 = 0;
      v.L2 = l2;
      v.M = 1;
      v.F = F;
      const TurnVerdict verdict = f.turn.RunTurnCycle(v, {});
      EXPECT_EQ(verdict.Fault, c.fault) << c.name << ", l2=" << l2 << "\n" << Describe(f.turn.PathElements);
      EXPECT_EQ(f.turn.PathElements.Count > 0, c.fault == TurnFault::None) << c.name << ", l2=" << l2;
    }
}

// A groove 10 wide and 5 deep as the operator drew it, prepared with g42 and
// no allowance (the tool inside the groove).
struct GrooveTwo : Fixture {
  GrooveTwo() {
    PutAll(turn.InputElements, {L(0, 10, 0, 5), L(0, 5, -10, 5), L(-10, 5, -10, 10)});
    double sx, sy, ex, ey;
    EXPECT_TRUE(turn.TransformTurnContour(sx, sy, 0, 0, 0, 0, 0, 0, 0, 2, ex, ey));
  }
};

TEST(TurnGroove, CycleTwoFollowsTheProfilePassByPass) {
  GrooveTwo f;
  ASSERT_TRUE(f.turn.RoughGrooveMode2(2, 0, 0, 0, 0, 0, 0, 0, 2, "1 2 3"));
  EXPECT_TRUE(SameElements(
      f.turn.PathElements,
      {L(-5, 12, -4, 11, R), L(-4, 11, -3, 10), L(-3, 10, -3, 8), L(-3, 8, -7, 8), L(-7, 8, -7, 10),
       L(-7, 10, -8, 10), L(-5, 12, -8, 10, R), L(-8, 10, -8, 7), L(-8, 7, -2, 7), L(-2, 7, -2, 10),
       L(-2, 10, -1, 10), L(-1, 10, -1, 6), L(-1, 6, -9, 6), L(-9, 6, -9, 10), L(-9, 10, -5, 12, R)}));
  std::vector<std::string> lines;
  ASSERT_TRUE(f.turn.WriteTurnPathText(lines));
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find("g41"), std::string::npos) << line;
    EXPECT_EQ(line.find("g42"), std::string::npos) << line;
  }
  EXPECT_EQ(lines.front(), "g40");
}

TEST(TurnGroove, CycleTwoNeedsASideAndAList) {
  struct Case {
    const char* name;
    double typ;
    const char* list;
    std::vector<El> input = {L(0, 10, 0, 5), L(0, 5, -10, 5), L(-10, 5, -10, 10)};
  };
  const std::vector<Case> cases = {
      {"g40", 0, "1 2 3"},
      {"no number", 2, "a b"},
      {"empty list", 1, ""},
      // The round bottom's radius 2 turns inside out at an allowance of 3.
      {"pass that stops", 2, "3 1", {L(0, 10, 0, 7), A(-2, 7, -2, 0, pi), L(-4, 7, -4, 10)}},
  };
  for (const Case& c : cases) {
    Fixture f;
    PutAll(f.turn.InputElements, c.input);
    double sx, sy, ex, ey;
    ASSERT_TRUE(f.turn.TransformTurnContour(sx, sy, 0, 0, 0, 0, 0, 0, 0, 2, ex, ey)) << c.name;
    EXPECT_FALSE(f.turn.RoughGrooveMode2(2, 0, 0, 0, 0, 0, 0, 0, c.typ, c.list)) << c.name;
  }
  // The same round bottom is cut at allowances up to 2.
  Fixture f;
  PutAll(f.turn.InputElements, {L(0, 10, 0, 7), A(-2, 7, -2, 0, pi), L(-4, 7, -4, 10)});
  double sx, sy, ex, ey;
  ASSERT_TRUE(f.turn.TransformTurnContour(sx, sy, 0, 0, 0, 0, 0, 0, 0, 2, ex, ey));
  EXPECT_TRUE(f.turn.RoughGrooveMode2(2, 0, 0, 0, 0, 0, 0, 0, 2, "1.5 0.5"));
}

// Input list, transformation, cycle, text, and the contour compiler reading
// the text back: one row per cycle.
TEST(TurnCycles, EndToEnd) {
  struct Case {
    const char* name;
    std::vector<El> input;
    double e3, typ;
    int cycle;
  };
  const std::vector<El> shaft = {L(0, 4, -5, 4), A(-5, 6, -2, 3 * pi / 2, pi), L(-7, 6, -10, 6),
                                 L(-10, 6, -10, 8), L(-10, 8, -20, 8)};
  const std::vector<El> groove = {L(0, 10, 0, 5), L(0, 5, -10, 5), L(-10, 5, -10, 10)};
  const std::vector<Case> cases = {
      {"finishing", shaft, 0.2, 2, 0},  {"roughing along", shaft, 0.5, 2, 1},
      {"roughing across", shaft, 0.5, 2, 2}, {"groove (1)", groove, 0.3, 2, 3},
      {"groove (2)", groove, 0.3, 2, 4},
  };
  for (const Case& c : cases) {
    Fixture f;
    TFormaGeom& geom = f.world.create<TFormaGeom>();
    PutAll(f.turn.InputElements, c.input);
    double sx, sy, ex, ey;
    ASSERT_TRUE(f.turn.TransformTurnContour(sx, sy, 0, 0, c.e3, 0, 0, 0, 0, c.typ, ex, ey)) << c.name;
    bool made = false;
    switch (c.cycle) {
      case 0: made = f.turn.FinishContourPass(c.typ, 0.15); break;
      case 1: made = f.turn.RoughContourMode1(sx, sy, ex, ey, 1, 0.25, 0); break;
      case 2: made = f.turn.RoughContourMode2(sx, sy, ex, ey, 1, 0.25, 0); break;
      case 3: made = f.turn.RoughGrooveMode1(2, 1, 0.1); break;
      case 4: made = f.turn.RoughGrooveMode2(2, 0, 0, c.e3, 0, 0, 0, 0, c.typ, "0.5 1"); break;
    }
    ASSERT_TRUE(made) << c.name;
    std::vector<std::string> lines;
    ASSERT_TRUE(f.turn.WriteTurnPathText(lines)) << c.name;
    for (const std::string& line : lines) {
      EXPECT_EQ(line.find("nan"), std::string::npos) << c.name;
      EXPECT_EQ(line.find("inf"), std::string::npos) << c.name;
    }
    std::string error = "unset";
    geom.CompileContours(lines, error);
    EXPECT_EQ(error, "") << c.name;
    int compiled = 0;
    for (int i = 1; i <= geom.ElementCount; ++i) compiled += geom.Element(i) != nullptr;
    // Elements that do not move the tool (a cut that starts where the tool
    // stands, the rapid to where the backward pass of groove cycle (2) starts)
    // make no element.
    int moves = 0;
    ASSERT_GT(f.turn.PathElements.Count, 0) << c.name;
    turn::Point at = turn::StartOf(*f.turn.PathElements.Element(1));
    for (int i = 1; i <= f.turn.PathElements.Count; ++i) {
      const turn::Point to = turn::EndOf(*f.turn.PathElements.Element(i));
      moves += kernel::Distance(at, to) != 0;
      at = to;
    }
    EXPECT_EQ(compiled, moves) << c.name;
    const auto& last = *f.turn.PathElements.Element(f.turn.PathElements.Count);
    const auto* back = geom.Element(geom.ElementCount);
    ASSERT_NE(back, nullptr) << c.name;
    TFormaTurn::ElementT b;
    b.ElementType = back->ElementType;
    b.Geometry = back->Geometry;
    EXPECT_LT(kernel::Distance(turn::EndOf(b), turn::EndOf(last)), 0.001) << c.name;
  }
}

}  // namespace turn_groove_test
