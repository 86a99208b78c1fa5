// The shape words: pockets and the turning words on the element before
// them, with their rapid moves, element codes and the thread's cycle record.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "compile_helpers.h"
#include "core/daten_form.h"

namespace shapes_test {

using namespace compiletest;

constexpr double R = NoValue;  // the feed of a rapid move

// The thread marks of an element: its code, its step within a pass and its
// cycle record (-1 none).
struct Mark {
  int code;
  int step;
  int cycle = -1;
};

::testing::AssertionResult SameMarks(const TFormaGeom& geom, const std::vector<Mark>& want) {
  std::vector<const TFormaGeom::GeomT*> got;
  for (int i = 1; i <= geom.ElementCount; ++i)
    if (const auto* e = geom.Element(i)) got.push_back(e);
  if (got.size() != want.size()) return ::testing::AssertionFailure() << "got " << got.size() << " elements";
  for (std::size_t k = 0; k < want.size(); ++k) {
    const auto& e = *got[k];
    if (e.ElementCode != want[k].code || e.ThreadStep != want[k].step || e.CycleIndex != want[k].cycle)
      return ::testing::AssertionFailure() << "element " << k + 1 << " has code " << e.ElementCode << ", step "
                                           << e.ThreadStep << ", cycle " << e.CycleIndex;
  }
  return ::testing::AssertionSuccess();
}

// One thread pass on a line parallel to the axis: from the clearance point
// C1 to the cut at depth y, along it, out to C2 and rapidly back to C1.
std::vector<Elem> FlatPass(double x1, double x2, double clearance, double y, double pitch) {
  return {L(x1, clearance, x1, y, 1, 0, pitch), L(x1, y, x2, y, 1, 0, pitch), L(x2, y, x2, clearance, 1, 0, pitch),
          L(x2, clearance, x1, clearance, 1, 0, R)};
}

std::vector<Elem> Join(std::vector<std::vector<Elem>> parts) {
  std::vector<Elem> all;
  for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

TEST(ShapeWords, CircularPocketRingsFromTheCentre) {
  CheckTexts({
      // Rings at 4, 8 and the radius 10, each a line outwards and two half
      // circles.
      {.text = "circular x0 y0 r10 p4",
       .want = {L(0, 0, 4, 0), A(0, 0, 4, 0, pi), A(0, 0, 4, pi, 2 * pi), L(4, 0, 8, 0), A(0, 0, 8, 0, pi),
        A(0, 0, 8, pi, 2 * pi), L(8, 0, 10, 0), A(0, 0, 10, 0, pi), A(0, 0, 10, pi, 2 * pi)}},
      // k2 runs the same path backwards, from the outside to the centre.
      {.text = "circular x0 y0 r-10 p-4 k2",
       .want = {A(0, 0, -10, 2 * pi, pi), A(0, 0, -10, pi, 0), L(10, 0, 8, 0), A(0, 0, -8, 2 * pi, pi), A(0, 0, -8, pi, 0),
        L(8, 0, 4, 0), A(0, 0, -4, 2 * pi, pi), A(0, 0, -4, pi, 0), L(4, 0, 0, 0)}},
      // From a current point a connecting line leads to the path's start.
      {.text = "x20 y0\ncircular x50 y0 r3 p2",
       .want = {L(20, 0, 50, 0), L(50, 0, 52, 0), A(50, 0, 2, 0, pi), A(50, 0, 2, pi, 2 * pi), L(52, 0, 53, 0),
        A(50, 0, 3, 0, pi), A(50, 0, 3, pi, 2 * pi)}},
      {.text = "x20 y0\ncircular x50 y0 r3 p2 k2",
       .want = {L(20, 0, 53, 0), A(50, 0, -3, 2 * pi, pi), A(50, 0, -3, pi, 0), L(53, 0, 52, 0), A(50, 0, -2, 2 * pi, pi),
        A(50, 0, -2, pi, 0), L(52, 0, 50, 0)}},
      // A coordinate of the current point not yet known comes from the
      // path's start; a pocket starting at the current point needs no line.
      {.text = "x20\ncircular x50 y5 r3 p2",
       .want = {L(20, 5, 50, 5), L(50, 5, 52, 5), A(50, 5, 2, 0, pi), A(50, 5, 2, pi, 2 * pi), L(52, 5, 53, 5),
        A(50, 5, 3, 0, pi), A(50, 5, 3, pi, 2 * pi)}},
      {.text = "x50 y0\ncircular x50 r3 p2",
       .want = {L(50, 0, 52, 0), A(50, 0, 2, 0, pi), A(50, 0, 2, pi, 2 * pi), L(52, 0, 53, 0), A(50, 0, 3, 0, pi),
        A(50, 0, 3, pi, 2 * pi)}},
      // The next line goes on from the end of the path; the feed holds for
      // the whole path, reversed or not.
      {.text = "circular r3 p2\nx10 y0",
       .want = {L(0, 0, 2, 0), A(0, 0, 2, 0, pi), A(0, 0, 2, pi, 2 * pi), L(2, 0, 3, 0), A(0, 0, 3, 0, pi),
        A(0, 0, 3, pi, 2 * pi), L(3, 0, 10, 0)}},
      {.text = "%3\nf100\nx0 y0\ncircular r3 p2 k2",
       .want = {L(0, 0, 3, 0, 3, 0, 100), A(0, 0, -3, 2 * pi, pi, 3, 0, 100), A(0, 0, -3, pi, 0, 3, 0, 100),
        L(3, 0, 2, 0, 3, 0, 100), A(0, 0, -2, 2 * pi, pi, 3, 0, 100), A(0, 0, -2, pi, 0, 3, 0, 100),
        L(2, 0, 0, 0, 3, 0, 100)}},
  });
}

TEST(ShapeWords, RectangularPocketRings) {
  // a = 15, b = 5: sharp rings with corners s·(3, 1)/√10 for s = 5, 10, 15
  // and √250 (clamped), which is the corner (15, 5).
  const double u = 3 / std::sqrt(10.0), v = 1 / std::sqrt(10.0);
  std::vector<Elem> sharp;
  double previous = 0;
  for (double s : {5.0, 10.0, 15.0, std::sqrt(250.0)}) {
    const double x = s * u, y = s * v;
    sharp.insert(sharp.end(), {L(previous * u, previous * v, x, y), L(x, y, -x, y), L(-x, y, -x, -y),
                               L(-x, -y, x, -y), L(x, -y, x, y)});
    previous = s;
  }
  // a = 3, b = 4 (diagonal 5, outer ring 7): two sharp rings, then rings
  // rounded with 1 and 2 about the corner centres (±3, ±4).
  const double t = std::atan(4.0 / 3.0);
  const std::vector<Elem> rounded = {
      L(0, 0, 1.2, 1.6), L(1.2, 1.6, -1.2, 1.6), L(-1.2, 1.6, -1.2, -1.6), L(-1.2, -1.6, 1.2, -1.6),
      L(1.2, -1.6, 1.2, 1.6), L(1.2, 1.6, 2.4, 3.2), L(2.4, 3.2, -2.4, 3.2), L(-2.4, 3.2, -2.4, -3.2),
      L(-2.4, -3.2, 2.4, -3.2), L(2.4, -3.2, 2.4, 3.2), L(2.4, 3.2, 3.6, 4.8), A(3, 4, 1, t, pi / 2),
      L(3, 5, -3, 5), A(-3, 4, 1, pi / 2, pi), L(-4, 4, -4, -4), A(-3, -4, 1, pi, 1.5 * pi), L(-3, -5, 3, -5),
      A(3, -4, 1, 1.5 * pi, 2 * pi), L(4, -4, 4, 4), A(3, 4, 1, 0, t), L(3.6, 4.8, 4.2, 5.6),
      A(3, 4, 2, t, pi / 2), L(3, 6, -3, 6), A(-3, 4, 2, pi / 2, pi), L(-5, 4, -5, -4), A(-3, -4, 2, pi, 1.5 * pi),
      L(-3, -6, 3, -6), A(3, -4, 2, 1.5 * pi, 2 * pi), L(5, -4, 5, 4), A(3, 4, 2, 0, t)};
  CheckTexts({
      {.text = "rectangular x0 y0 lx40 ly20 r0 p5", .want = sharp},
      {.text = "rectangular lx10 ly12 r-2 p2", .want = rounded},
  });

  // Moved to (x, y) as a whole, reversed by k2; the connecting line ends at
  // the moved start, and the elements before it stay.
  auto moved = [](std::vector<Elem> elements, double dx, double dy) {
    for (Elem& e : elements) {
      e.v1 += dx, e.v2 += dy;
      if (e.type == 1) e.v3 += dx, e.v4 += dy;
    }
    return elements;
  };
  auto reversed = [](std::vector<Elem> elements) {
    std::reverse(elements.begin(), elements.end());
    for (Elem& e : elements) {
      if (e.type == 1)
        std::swap(e.v1, e.v3), std::swap(e.v2, e.v4);
      else
        e.v3 = -e.v3, std::swap(e.v4, e.v5);
    }
    return elements;
  };
  CheckTexts({
      {.text = "rectangular x10 y5 lx10 ly12 r2 p2", .want = moved(rounded, 10, 5)},
      {.text = "x-10 y0\nx0 y0\nrectangular x10 y5 lx10 ly12 r2 p2 k2",
       .want = Join({{L(-10, 0, 0, 0), L(0, 0, 14.2, 10.6)}, reversed(moved(rounded, 10, 5))})},
  });
}

TEST(ShapeWords, PocketValuesOutOfRangeAreErrors) {
  const char* errors[] = {
      "circular x0 y0 p4",     "circular r0 p4",        "circular r10",          "circular r10 p0.05",
      "circular r10 p10",      "circular r10 p-12",     "rectangular ly20 p5",   "rectangular lx40 ly0 p5",
      "rectangular lx-40 ly20 p5", "rectangular lx40 ly20", "rectangular lx40 ly20 p0.05",
      // The corner radius at least the step and below half of each size;
      // without corner radius each size above twice the step.
      "rectangular lx40 ly20 r5 p6", "rectangular lx10 ly20 r5 p2", "rectangular lx40 ly10 p5",
  };
  for (const char* text : errors) {
    Fixture f;
    EXPECT_EQ(f.Compile(text), CompileStatus::Done) << text;
    EXPECT_EQ(f.error, std::string("0   :   ( ") + text + " )") << text;
    EXPECT_EQ(f.geom.ElementCount, 0) << text;
  }
  // A path that fills the store is an error, and leaves nothing behind.
  Fixture f;
  ASSERT_EQ(f.Compile("x-1 y0\nx0 y0\ncircular r99999 p0.1"), CompileStatus::Done);
  EXPECT_EQ(f.error, "1   :   ( circular r99999 p0.1 )");
  EXPECT_TRUE(SameElements(f.geom, {L(-1, 0, 0, 0)}));
}

TEST(ShapeWords, DrillingPecksWithRapidApproachesAndRetracts) {
  CheckTexts({
      // The second and later pecks start p short of the depth before; every
      // retract to the start is rapid.
      {.text = "x0 y0\nx-20 y0 drilling q5 p1",
       .want = {L(0, 0, -5, 0), L(-5, 0, 0, 0, 1, 0, R), L(0, 0, -4.5, 0, 1, 0, R), L(-4.5, 0, -10, 0),
        L(-10, 0, 0, 0, 1, 0, R), L(0, 0, -9.5, 0, 1, 0, R), L(-9.5, 0, -15, 0), L(-15, 0, 0, 0, 1, 0, R),
        L(0, 0, -14.5, 0, 1, 0, R), L(-14.5, 0, -20, 0), L(-20, 0, 0, 0, 1, 0, R)}},
      // Towards +X, with a feed; the last peck stops at the bottom.
      {.text = "x0 y0\nx12 y0 f100 drilling q5",
       .want = {L(0, 0, 5, 0, 1, 0, 100), L(5, 0, 0, 0, 1, 0, R), L(0, 0, 4.5, 0, 1, 0, R), L(4.5, 0, 10, 0, 1, 0, 100),
        L(10, 0, 0, 0, 1, 0, R), L(0, 0, 9.5, 0, 1, 0, R), L(9.5, 0, 12, 0, 1, 0, 100), L(12, 0, 0, 0, 1, 0, R)}},
      // Without q, or with q beyond the length, one peck goes to the bottom.
      {.text = "x0 y0\nx-20 y0 drilling", .want = {L(0, 0, -20, 0), L(-20, 0, 0, 0, 1, 0, R)}},
      {.text = "x0 y0\nx-20 y0 drilling q30 p1", .want = {L(0, 0, -20, 0), L(-20, 0, 0, 0, 1, 0, R)}},
      // q below 0.1 counts as 0.1 and p at least 0.1 then at most q / 10.
      {.text = "x0 y0\nx-0.25 y0 drilling q0.01 p0.01",
       .want = {L(0, 0, -0.1, 0), L(-0.1, 0, 0, 0, 1, 0, R), L(0, 0, -0.09, 0, 1, 0, R), L(-0.09, 0, -0.2, 0),
        L(-0.2, 0, 0, 0, 1, 0, R), L(0, 0, -0.19, 0, 1, 0, R), L(-0.19, 0, -0.25, 0), L(-0.25, 0, 0, 0, 1, 0, R)}},
      {.text = "x0 y0\nx-10 y0 drilling q6 p0.05",
       .want = {L(0, 0, -6, 0), L(-6, 0, 0, 0, 1, 0, R), L(0, 0, -5.9, 0, 1, 0, R), L(-5.9, 0, -10, 0),
        L(-10, 0, 0, 0, 1, 0, R)}},
      // The drill line may come from an earlier line; the next line goes on
      // from the last retract.
      {.text = "x0 y0\nx-8 y0\ndrilling q5\nx0 y5",
       .want = {L(0, 0, -5, 0), L(-5, 0, 0, 0, 1, 0, R), L(0, 0, -4.5, 0, 1, 0, R), L(-4.5, 0, -8, 0),
        L(-8, 0, 0, 0, 1, 0, R), L(0, 0, 0, 5)}},
  });
}

TEST(ShapeWords, TappingMarksTheLineAndRetractsRapidly) {
  Fixture f;
  ASSERT_EQ(f.Compile("x0 y0\nx-20 y0 f100 tapping m-1.5\nx0 y5"), CompileStatus::Done);
  EXPECT_EQ(f.error, "");
  EXPECT_TRUE(SameElements(f.geom, {L(0, 0, -20, 0, 1, 0, 1.5), L(-20, 0, 0, 0, 1, 0, R), L(0, 0, 0, 5, 1, 0, 100)}));
  EXPECT_TRUE(SameMarks(f.geom, {{284, 0}, {0, 0}, {0, 0}}));
}

TEST(ShapeWords, ThreadPassesAndCycleRecord) {
  Fixture f;
  ASSERT_EQ(f.Compile("x0 y10\nx-30 y10 thread m1.5 h-1 p4"), CompileStatus::Done);
  EXPECT_EQ(f.error, "");
  // Five passes 0.25 apart below the line, the clearance 1 above it.
  EXPECT_TRUE(SameElements(f.geom, Join({FlatPass(0, -30, 11, 10, 1.5), FlatPass(0, -30, 11, 9.75, 1.5),
                                         FlatPass(0, -30, 11, 9.5, 1.5), FlatPass(0, -30, 11, 9.25, 1.5),
                                         FlatPass(0, -30, 11, 9, 1.5)})));
  std::vector<Mark> marks;
  for (int pass = 0; pass < 5; ++pass)
    for (int step = 1; step <= 4; ++step) marks.push_back({233, step, pass == 0 && step == 1 ? 0 : -1});
  EXPECT_TRUE(SameMarks(f.geom, marks));

  ASSERT_EQ(f.daten.CycleTop, 0);
  const auto& record = f.daten.Cycles[0];
  EXPECT_EQ(record.Kind, 233);
  const double want[29] = {R, R, R, R,   R,  R,  R,    R,  R, 0, 10, -30, 10, 0, 10,
                           -30, 10, 0, 9, -30, 9, 0, 1.5, -1, 4, -0.25, 0, 0, R};
  for (int k = 1; k <= 29; ++k) EXPECT_NEAR(record.Values[k], want[k - 1], 1e-9) << "value " << k;
}

TEST(ShapeWords, TaperedThreadWithRunInRunOutAfterALine) {
  // The line (0, 10) to (-40, 40) has the direction (-0.8, 0.6); the run-in
  // 5 and run-out 10 extend it to (4, 7) and (-48, 46), and with h < 0 the
  // clearance side is (0.6, 0.8).
  Fixture f;
  ASSERT_EQ(f.Compile("x10 y20\nx0 y10\nx-40 y40 thread m2 h-2 p1 l1=5 l2=10"), CompileStatus::Done);
  EXPECT_EQ(f.error, "");
  auto pass = [](double sx, double sy, double ex, double ey) {
    return std::vector<Elem>{L(5.2, 8.6, sx, sy, 1, 0, 2), L(sx, sy, ex, ey, 1, 0, 2),
                             L(ex, ey, -46.8, 47.6, 1, 0, 2), L(-46.8, 47.6, 5.2, 47.6, 1, 0, R),
                             L(5.2, 47.6, 5.2, 8.6, 1, 0, R)};
  };
  // The line before the thread becomes the rapid approach to the clearance.
  EXPECT_TRUE(SameElements(f.geom, Join({{L(10, 20, 5.2, 8.6, 1, 0, R)}, pass(4, 7, -48, 46),
                                         pass(2.8, 5.4, -49.2, 44.4)})));
  EXPECT_TRUE(SameMarks(f.geom, {{0, 0},
                                 {233, 1, 0},
                                 {233, 2},
                                 {233, 3},
                                 {233, 5},
                                 {233, 6},
                                 {233, 1},
                                 {233, 2},
                                 {233, 3},
                                 {233, 5},
                                 {233, 6}}));
  const auto& v = f.daten.Cycles[0].Values;
  const double want[19] = {0, 10, -40, 40, 4, 7, -48, 46, 2.8, 5.4, -49.2, 44.4, -39, 2, -2, 1, -2, 5, 10};
  for (int k = 10; k <= 28; ++k) EXPECT_NEAR(v[k], want[k - 10], 1e-9) << "value " << k;
}

TEST(ShapeWords, ThreadValuesAndSides) {
  CheckTexts({
      // h > 0 cuts away from the axis with the clearance towards it (an
      // internal thread), mirroring h < 0.
      {.text = "x0 y10\nx-30 y10 thread m1.5 h1 p2",
       .want = Join({FlatPass(0, -30, 9, 10, 1.5), FlatPass(0, -30, 9, 10.5, 1.5), FlatPass(0, -30, 9, 11, 1.5)})},
      {.text = "x-30 y10\nx0 y10 thread m1.5 h-1 p1",
       .want = Join({FlatPass(-30, 0, 11, 10, 1.5), FlatPass(-30, 0, 11, 9, 1.5)})},
      {.text = "x-30 y10\nx0 y10 thread m1.5 h1 p1",
       .want = Join({FlatPass(-30, 0, 9, 10, 1.5), FlatPass(-30, 0, 9, 11, 1.5)})},
      // Passes: rounded half to even, without sign; 0, missing or above 100
      // mean one.
      {.text = "x0 y10\nx-30 y10 thread m1.5 h-1 p-2.5",
       .want = Join({FlatPass(0, -30, 11, 10, 1.5), FlatPass(0, -30, 11, 9.5, 1.5), FlatPass(0, -30, 11, 9, 1.5)})},
      {.text = "x0 y10\nx-30 y10 thread m1.5 h-1",
       .want = Join({FlatPass(0, -30, 11, 10, 1.5), FlatPass(0, -30, 11, 9, 1.5)})},
      {.text = "x0 y10\nx-30 y10 thread m1.5 h-1 p101",
       .want = Join({FlatPass(0, -30, 11, 10, 1.5), FlatPass(0, -30, 11, 9, 1.5)})},
      // After an arc a rapid line joins its end to the clearance point, and
      // the arc itself becomes rapid.
      {.text = "x0 y20\nx10 y10 b10\nx-30 y10 thread m1.5 h-1 p1",
       .want = Join({{A(10, 20, 10, pi, 1.5 * pi, 1, 0, R), L(10, 10, 10, 11, 1, 0, R)}, FlatPass(10, -30, 11, 10, 1.5),
             FlatPass(10, -30, 11, 9, 1.5)})},
  });
}

TEST(ShapeWords, TwoThreadsTwoRecords) {
  Fixture f;
  ASSERT_EQ(f.Compile("%1\nx0 y10\nx-30 y10 thread m1.5 h-1\n%2\nx0 y20\nx-10 y20 thread m2 h-2"),
            CompileStatus::Done);
  EXPECT_EQ(f.error, "");
  ASSERT_EQ(f.daten.CycleTop, 1);
  EXPECT_EQ(f.daten.Cycles[1].Values[23], 2);
  ASSERT_EQ(f.geom.ElementCount, 16);
  EXPECT_EQ(f.geom.Element(1)->CycleIndex, 0);
  EXPECT_EQ(f.geom.Element(9)->CycleIndex, 1);
  EXPECT_EQ(f.geom.Element(9)->Contour, 2);
  // A new compilation starts without records.
  ASSERT_EQ(f.Compile("x0 y0\nx1 y0"), CompileStatus::Done);
  EXPECT_EQ(f.daten.CycleTop, -1);
}

TEST(ShapeWords, SlotPlungesAcrossTheGroove) {
  auto plunge = [](double u, double top, double bottom, bool alongY) {
    return alongY ? std::vector<Elem>{L(top, u, bottom, u), L(bottom, u, top, u, 1, 0, R)}
                  : std::vector<Elem>{L(u, top, u, bottom), L(u, bottom, u, top, 1, 0, R)};
  };
  CheckTexts({
      // The last plunge is one width short of the end.
      {.text = "x-10 y0\nx-20 y0 slot m3 e0.2 h5",
       .want = Join({plunge(-10, 5, 0.2, false), {L(-10, 5, -13, 5, 1, 0, R)}, plunge(-13, 5, 0.2, false),
             {L(-13, 5, -16, 5, 1, 0, R)}, plunge(-16, 5, 0.2, false), {L(-16, 5, -17, 5, 1, 0, R)},
             plunge(-17, 5, 0.2, false)})},
      // A line before the slot is stretched to the first plunge; a length
      // that the width divides makes no plunge twice; e above 1 counts as 1.
      {.text = "x0 y10\nx-10 y0\nx-19 y0 slot m3 e5 h2",
       .want = Join({{L(0, 10, -10, 2)}, plunge(-10, 2, 1, false), {L(-10, 2, -13, 2, 1, 0, R)}, plunge(-13, 2, 1, false),
             {L(-13, 2, -16, 2, 1, 0, R)}, plunge(-16, 2, 1, false)})},
      // Along Y the plunges run in X; a negative h plunges from below.
      {.text = "x10 y0\nx10 y-10 slot m4 h-5",
       .want = Join({plunge(0, 5, 10, true), {L(5, 0, 5, -4, 1, 0, R)}, plunge(-4, 5, 10, true), {L(5, -4, 5, -6, 1, 0, R)},
             plunge(-6, 5, 10, true)})},
      // A groove narrower than the width takes one plunge; a line nearly
      // parallel to X counts as parallel.
      {.text = "x0 y0.005\nx-2 y0 slot m3 h2", .want = plunge(0, 2.005, 0.005, false)},
      // After an arc a line joins its end to the first plunge.
      {.text = "x0 y20\nx10 y10 b10\nx0 y10 slot m20 h5",
       .want = Join({{A(10, 20, 10, pi, 1.5 * pi), L(10, 10, 10, 15)}, plunge(10, 15, 10, false)})},
  });
}

TEST(ShapeWords, TurningWordsNeedTheirElementInTheCurrentContour) {
  CheckTexts({
      // Without a previous point the word is ignored and the line goes on.
      {.text = "drilling q5", .want = {}},
      {.text = "thread m1.5 h1\nx0 y10\nx-30 y10", .want = {L(0, 10, -30, 10)}},
      {.text = "%1\nx0 y0\nx-20 y0\n%2\ntapping m1\nx0 y0\nx1 y0", .want = {L(0, 0, -20, 0, 1), L(0, 0, 1, 0, 2)}},
      // A contour that has a point but no element of its own leaves the
      // element of the contour before alone: the line is an error.
      {.text = "%1\nx0 y0\nx-20 y0\n%2\nx-20 y0 drilling q5",
       .want = {L(0, 0, -20, 0, 1)},
       .error = "2   :   ( x-20 y0 drilling q5 )"},
      {.text = "%1\nx0 y10\nx-30 y10\n%2\nx-30 y10 thread m1.5 h-1", .want = {L(0, 10, -30, 10, 1)},
       .error = "2   :   ( x-30 y10 thread m1.5 h-1 )"},
      {.text = "%1\nx-10 y0\nx-20 y0\n%2\nx-20 y0\nslot m3 h5",
       .want = {L(-10, 0, -20, 0, 1)},
       .error = "2   :   ( slot m3 h5 )"},
      {.text = "%1\nx0 y0\nx-20 y0\n%2\nx-20 y0 tapping m1",
       .want = {L(0, 0, -20, 0, 1)},
       .error = "2   :   ( x-20 y0 tapping m1 )"},
  });
}

TEST(ShapeWords, WrongElementsAndValuesAreErrors) {
  struct Error {
    std::string text;
  } errors[] = {
      // DRILLING and TAPPING need a line on the axis.
      {"x0 y1\nx-20 y1 drilling q5"},
      {"x0 y0\nx-20 y0 b10 drilling q5"},
      {"x0 y0\nx-20 y0.001 tapping m1"},
      // TAPPING: a pitch within 0.1 .. 10.
      {"x0 y0\nx-20 y0 tapping"},
      {"x0 y0\nx-20 y0 tapping m0.05"},
      {"x0 y0\nx-20 y0 tapping m10.5"},
      // THREAD: a line above the axis, not square to it; pitch and depth.
      {"x0 y0\nx-30 y10 thread m1.5 h-1"},
      {"x0 y10\nx0 y20 thread m1.5 h-1"},
      {"x0 y10\nx-30 y10 b20 thread m1.5 h-1"},
      {"x0 y10\nx-30 y10 thread h-1"},
      {"x0 y10\nx-30 y10 thread m1.5"},
      {"x0 y10\nx-30 y10 thread m0.05 h-1"},
      {"x0 y10\nx-30 y10 thread m11 h-1"},
      {"x0 y10\nx-30 y10 thread m1.5 h-0.05"},
      {"x0 y10\nx-30 y10 thread m1.5 h11"},
      // SLOT: a line parallel to an axis and at least 0.001 long; width,
      // depth.
      {"x0 y0\nx-10 y5 slot m3 h5"},
      {"x0 y0\nx-0.0005 y0 slot m3 h5"},
      {"x0 y0\nx-10 y0 b5 slot m3 h5"},
      {"x0 y0\nx-10 y0 slot h5"},
      {"x0 y0\nx-10 y0 slot m0.4 h5"},
      {"x0 y0\nx-10 y0 slot m3"},
      {"x0 y0\nx-10 y0 slot m3 h1001"},
      {"x0 y0\nx-10 y0 slot m3 h0.4"},
  };
  for (const auto& c : errors) {
    Fixture f;
    EXPECT_EQ(f.Compile(c.text), CompileStatus::Done) << c.text;
    const std::string last = c.text.substr(c.text.rfind('\n') + 1);
    EXPECT_EQ(f.error, "1   :   ( " + last + " )") << c.text;
    EXPECT_EQ(f.daten.CycleTop, -1) << c.text;
  }
}

TEST(ShapeWords, AFullStoreMakesTheTurningLineAnError) {
  Fixture f;
  std::string text = "x0 y0\n";
  for (int i = 0; i < TFormaGeom::MaxElements / 2 - 5; ++i) text += "x1\nx0\n";
  ASSERT_EQ(f.Compile(text + "x-20 y0 drilling q1"), CompileStatus::Done);
  EXPECT_EQ(f.error, "1   :   ( x-20 y0 drilling q1 )");
  EXPECT_EQ(f.geom.ElementCount, TFormaGeom::MaxElements);
}

TEST(JoinContourToPoint, ReachesThePointFromTheContour) {
  struct Case {
    const char* what;
    std::vector<Elem> before;  // elements in the list, contour 1 unless given
    double px, py;             // the current point
    std::vector<Elem> want;
    double qx = NoValue, qy = NoValue;  // the previous point afterwards
  } cases[] = {
      {"a line is stretched", {L(0, 0, 5, 0)}, 5, 0, {L(0, 0, 8, 1)}},
      {"a line already there stays", {L(0, 0, 8, 1.0005)}, 8, 1, {L(0, 0, 8, 1.0005)}},
      {"an arc gets a line", {A(0, 0, 5, 0, pi / 2)}, 0, 5, {A(0, 0, 5, 0, pi / 2), L(0, 5, 8, 1)}},
      {"another contour's element is none", {L(0, 0, 5, 0, 2)}, 2, 3, {L(0, 0, 5, 0, 2), L(2, 3, 8, 1)}, 2, 3},
      {"no element: from the current point", {}, NoValue, 3, {L(8, 3, 8, 1)}, 8, 3},
      {"no element and no point: nothing", {}, NoValue, NoValue, {}},
  };
  for (const auto& c : cases) {
    Fixture f;
    for (const Elem& e : c.before) {
      ASSERT_TRUE(f.geom.NewElement());
      auto& g = *f.geom.CurrentElement;
      g.ElementType = e.type;
      g.Geometry = {e.v1, e.v2, e.v3, e.v4, e.v5};
      g.Contour = e.contour;
    }
    CompileState s;
    s.Data = &f.daten;
    s.Contour = 1;
    s.PX = c.px;
    s.PY = c.py;
    EXPECT_TRUE(f.geom.JoinContourToPoint(s, 8, 1)) << c.what;
    EXPECT_TRUE(SameElements(f.geom, c.want)) << c.what;
    EXPECT_EQ(s.QX, c.qx) << c.what;
    EXPECT_EQ(s.QY, c.qy) << c.what;
  }
}

}  // namespace shapes_test
