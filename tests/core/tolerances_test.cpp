#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>

#include "core/geometry_kernel.h"
#include "core/segments.h"
#include "core/tolerances.h"

// Every named tolerance of the kernel, probed from just inside (half the
// tolerance) and just outside (twice it): a tolerance loosened or tightened
// tenfold turns one of the two answers.
namespace tolerances_test {

constexpr double pi = std::numbers::pi;
// The values pinned, written out here rather than read from the header:
// a constant changed there no longer sits between its two probes.
constexpr double kCoincident = 1e-7;
constexpr double kPolarLengthZero = 1e-9;
constexpr double kParallelSine = 1e-12;
constexpr double kTouchNudge = 1e-7;
constexpr double kSmallestCircle = 1e-6;
constexpr double kCosineLimit = 1.0002;
constexpr double kHalfDistanceSlack = 0.01;
constexpr double kOnCircle = 0.001;
constexpr double kFullTurn = 1e-7;
constexpr double kFilletTie = 1e-7;
constexpr double kSweepLanding = 1e-10;
constexpr double kFitWholeTurn = 1e-7;
constexpr double kSameDirection = 1e-7;
constexpr double kAngleReached = 1e-7;
constexpr double kAngleReachedLoose = 1e-4;
constexpr double kModelLength = 0.001;
constexpr double kHeronZero = 1e-7;
constexpr double kLargestCoordinate = 1e15;
constexpr double kEndSlack = 1e-12;
constexpr double kOnBothCircles = 1e-9;
constexpr double kParallelSegments = 1e-18;

struct Probe {
  const char* name;
  // The answer for a probe at `at` times the tolerance.
  std::function<bool(double at)> answer;
  bool inside, outside;
};

double Gap(double at, double tol) { return at * tol; }

TEST(Tolerances, EachKernelToleranceHoldsAtItsBoundary) {
  const Probe probes[] = {
      {.name = "kCoincident: Distance cut to 0",
       .answer = [](double at) { return kernel::Distance({0, 0}, {0, Gap(at, kCoincident)}) == 0; },
       .inside = true,
       .outside = false},
      {.name = "kCoincident: point beside a segment's end",
       .answer = [](double at) { return kernel::PointOnSegment({0, 0}, {10, 0}, {10 + Gap(at, kCoincident), 0}); },
       .inside = true,
       .outside = false},
      {.name = "kPolarLengthZero: polar length cut to 0",
       .answer = [](double at) { return kernel::SegmentLengthAndAngle({0, 0}, {Gap(at, kPolarLengthZero), 0}).length == 0; },
       .inside = true,
       .outside = false},
      {.name = "kParallelSine: nearly parallel lines",
       .answer = [](double at) { return !kernel::IntersectOffsetLines({0, 0}, 0, {0, 1}, Gap(at, kParallelSine), 0); },
       .inside = true,
       .outside = false},
      {.name = "kTouchNudge: a line just missing a circle still touches it",
       .answer =
           [](double at) {
             const double h = std::sqrt(1 + Gap(at, kTouchNudge));
             return kernel::IntersectLineCircle({0, h}, 0, 0, {0, 0}, 1, 0).has_value();
           },
       .inside = true,
       .outside = false},
      {.name = "kSmallestCircle: a circle too narrow to cross",
       .answer = [](double at) { return !kernel::IntersectCircles({0, 0}, Gap(at, kSmallestCircle), {1, 0}, 1, 0, 1); },
       .inside = true,
       .outside = false},
      {.name = "kCosineLimit: circles a hair apart still cross",
       .answer =
           [](double at) {
             const double d = 2 * (1 + Gap(at, kCosineLimit - 1));
             return kernel::IntersectCircles({0, 0}, 1, {d, 0}, 1, 0, 1).has_value();
           },
       .inside = true,
       .outside = false},
      {.name = "kHalfDistanceSlack: a fillet radius near half the centre distance",
       .answer =
           [](double at) {
             const double r = 5 - Gap(at, kHalfDistanceSlack);
             return kernel::IntersectCircles({0, 0}, 0, {10, 0}, 0, r, 1).has_value();
           },
       .inside = true,
       .outside = false},
      {.name = "kOnCircle: a point beside an arc's circle",
       .answer =
           [](double at) {
             const double r = 1 + Gap(at, kOnCircle);
             return kernel::PointOnArc({0, 0}, 1, 0, pi, {0, r});
           },
       .inside = true,
       .outside = false},
      {.name = "kSweepLanding: a sweep a hair short of nothing",
       .answer = [](double at) { return kernel::ArcSweepAngle(1, 0, -Gap(at, kSweepLanding) / 2) < 1; },
       .inside = true,
       .outside = false},
      {.name = "kSweepLanding: directions a hair apart shown as a whole turn",
       .answer = [](double at) { return kernel::ShownArcSweep(1, 0, Gap(at, kSweepLanding)) > pi; },
       .inside = true,
       .outside = false},
      {.name = "kFitWholeTurn: directions a hair apart fitted as a whole turn",
       .answer = [](double at) { return kernel::FittedArcSweep(1, 0, Gap(at, kFitWholeTurn)) > pi; },
       .inside = true,
       .outside = false},
      {.name = "kSameDirection: lines a hair apart in direction",
       .answer =
           [](double at) {
             const double a = Gap(at, kSameDirection);
             return kernel::SameDirectionElements({kLineType, 0, 0, 1, 0, 0},
                                                  {kLineType, 0, 0, std::cos(a), std::sin(a), 0});
           },
       .inside = true,
       .outside = false},
      {.name = "kAngleReachedLoose: the wrong way round a hair's turn",
       .answer = [](double at) { return kernel::AngleReachedInDirectionLoose(-1, 0, Gap(at, kAngleReachedLoose) / 20); },
       .inside = true,
       .outside = false},
      {.name = "kModelLength: a triangle side too short",
       .answer =
           [](double at) { return kernel::TriangleArea3D({0, 0, 0}, {Gap(at, kModelLength), 0, 0}, {0, 1000, 0}) == 0; },
       .inside = true,
       .outside = false},
      {.name = "kModelLength: a point beside a plane",
       .answer =
           [](double at) {
             return kernel::PointPlaneDistance({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, Gap(at, kModelLength)}) == 0;
           },
       .inside = true,
       .outside = false},
      {.name = "kHeronZero: a point a hair off a line",
       .answer =
           [](double at) {
             // Heron's product of the triangle is h²/4 for the base 1.
             const double h = std::sqrt(4 * Gap(at, kHeronZero));
             return kernel::PointLineDistance3D({0, 0, 0}, {1, 0, 0}, {0.5, h, 0}) == 0;
           },
       .inside = true,
       .outside = false},
      {.name = "kLargestCoordinate: lines crossing that far out are parallel",
       .answer =
           [](double at) {
             // Through (0, 0) along X and through (0, 1e6) falling by a: they
             // cross 1e6 / tan(a) out.
             const double a = std::atan(1e6 / Gap(at, kLargestCoordinate));
             return !kernel::IntersectOffsetLines({0, 0}, 0, {0, 1e6}, 2 * pi - a, 0);
           },
       .inside = false,
       .outside = true},
      {.name = "kFilletTie: fillet centres nearly as far from the second arc's start tie",
       .answer =
           [](double at) {
             // Offset circles of radius 15 about (0, 0) and (20, 0) cross at
             // (10, ±h); the second arc starts at (10, y), above the axis by
             // y, so the upper centre is nearer by 2y.
             const double y = Gap(at, kFilletTie) / 2;
             const double start = pi - std::asin(y / 10);
             const ElementGeometry first{kArcType, 0, 0, 10, 0, 0.5};
             const ElementGeometry second{kArcType, 20, 0, 10, start, start + 0.5};
             const auto f1 = kernel::FilletElements(first, second, 5);
             const auto f2 = kernel::FilletElements(first, {kArcType, 20, 0, 10, pi, pi + 0.5}, 5);
             // A tie keeps the centre taken when the start lies on the axis.
             return f1 && f2 && f1->arc.V2 == f2->arc.V2 && f1->arc.V1 == f2->arc.V1;
           },
       .inside = true,
       .outside = false},
      {.name = "kEndSlack: a direction a hair past an arc's end",
       .answer =
           [](double at) {
             const kernel::Segment arc = kernel::SegmentOf({kArcType, 0, 0, 1, 0, pi / 2});
             return kernel::WithinSweep(arc, pi / 2 + Gap(at, kEndSlack));
           },
       .inside = true,
       .outside = false},
      {.name = "kEndSlack: a segment a hair short of another's end",
       .answer = [](double at) { return kernel::LineCrossing({0, 0}, {1, 0}, {1 + Gap(at, kEndSlack), -1}, {1 + Gap(at, kEndSlack), 1}).has_value(); },
       .inside = true,
       .outside = false},
      {.name = "kOnBothCircles: arcs whose circles miss by a hair",
       .answer =
           [](double at) {
             const kernel::Segment s = kernel::SegmentOf({kArcType, 0, 0, 1, -pi / 2, pi / 2});
             // Circles a gap apart are crossed at a point the gap off the
             // one and a gap off the other.
             const double gap = Gap(at, kOnBothCircles) / 2;
             const kernel::Segment t = kernel::SegmentOf({kArcType, 2 + gap, 0, 1, pi / 2, 3 * pi / 2});
             return kernel::Meet(s, t);
           },
       .inside = true,
       .outside = false},
      {.name = "kParallelSegments: segments crossing at a hair's angle",
       .answer =
           [](double at) {
             const double rise = Gap(at, kParallelSegments);
             return kernel::LineCrossing({0, 0}, {1, 0}, {0, -rise / 2}, {1, rise / 2}).has_value();
           },
       .inside = false,
       .outside = true},
  };
  for (const Probe& p : probes) {
    EXPECT_EQ(p.answer(0.5), p.inside) << p.name << ", just inside";
    EXPECT_EQ(p.answer(2), p.outside) << p.name << ", just outside";
  }
}

// The strict angle test cannot be met from inside: a turn the wrong way that
// ends within it starts from points that Distance already calls one. So only
// its outside is pinned, against loosening.
TEST(Tolerances, TheStrictAngleTestRefusesAWrongTurnJustOutside) {
  EXPECT_FALSE(kernel::AngleReachedInDirection(-1, 0, 2 * kAngleReached / 20 * 3));
  EXPECT_TRUE(kernel::AngleReachedInDirection(1, 0, 2 * kAngleReached / 20 * 3));
}

// A full circle is an arc whose angles differ by a whole turn within
// kFullTurn. The point lies in the gap of an almost full arc, just outside
// its circle: off the side of the chord on which the arc bulges, and still
// on a full circle.
TEST(Tolerances, AFullTurnWithinItsToleranceIsAFullCircle) {
  // The same rule for stored angles alone: a whole number of turns apart,
  // either way round.
  for (double turns : {1.0, -1.0, 3.0})
    for (double at : {0.5, 2.0})
      EXPECT_EQ(kernel::WholeTurnsApart(1, 1 + turns * 2 * pi + at * kFullTurn), at < 1)
          << turns << " turns and " << at << " times the tolerance";
  EXPECT_FALSE(kernel::WholeTurnsApart(1, 1)) << "no turn at all";
  EXPECT_FALSE(kernel::WholeTurnsApart(0, pi)) << "half a turn";
  for (double at : {0.5, 2.0}) {
    const double gap = at * kFullTurn;
    const double end = 2 * pi - gap;
    const kernel::Point inGap = kernel::Towards({0, 0}, 1000 + kOnCircle / 2, end + gap / 2);
    EXPECT_EQ(kernel::PointOnArc({0, 0}, 1000, 0, end, inGap), at < 1) << "gap of " << at << " times the tolerance";
  }
}

}  // namespace tolerances_test
