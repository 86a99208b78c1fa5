#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <random>
#include <string>

#include "core/daten_form.h"
#include "core/geometry_kernel.h"
#include "element_checks.h"
#include "support/world.h"

namespace element_geometry_test {

constexpr double pi = std::numbers::pi;

using Element = ElementGeometry;

TEST(ElementGeometry, KernelLivesOnTheDataWindowWithZeroedResults) {
  World world;
  world.create<TFormaDaten>();
  EXPECT_EQ(FormaDaten->ResultLength, 0);
  EXPECT_EQ(FormaDaten->ResultAngle, 0);
  FormaDaten->SegmentLengthAndAngle(1, 1, 1, 4);
  EXPECT_EQ(FormaDaten->ResultLength, 3);
  EXPECT_EQ(FormaDaten->ResultAngle, pi / 2);
  EXPECT_EQ(FormaDaten->DirectionAngle(0, 0, -1, 0), pi);
}

TEST(ElementGeometry, DirectionAngleFollowsTheQuadrantRules) {
  struct Case {
    double x1, y1, x2, y2, angle;
  } cases[] = {
      {0, 0, 1, 0, 0},          {0, 0, 0, 1, pi / 2},       {0, 0, -1, 0, pi},
      {0, 0, 0, -1, 3 * pi / 2}, {0, 0, 1, -1, 7 * pi / 4},  {2, 2, 2, 2, 0},
      {0, 0, 1, 1, pi / 4},     {0, 0, -1, 1, 3 * pi / 4},  {0, 0, -1, -1, 5 * pi / 4},
      {5, 5, 6, 5 + std::sqrt(3.0), pi / 3},                {0, 0, 0, 1e-300, pi / 2},
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(GeometryKernel::DirectionAngle(c.x1, c.y1, c.x2, c.y2), c.angle)
        << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;

  // A direction just below +X stays below 2π, however small its dy.
  for (const double dy : {-1e-17, -1e-300, -4.9e-324}) {
    const double a = GeometryKernel::DirectionAngle(0, 0, 1, dy);
    EXPECT_LT(a, 2 * pi) << dy;
    EXPECT_GT(a, 3 * pi / 2) << dy;
    EXPECT_LT(kernel::DirectionAngle({-1e14, 0}, {1e14 - 1, dy}), 2 * pi) << dy;
  }

  // Every direction lies in [0, 2π) and points the right way.
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> coordinate(-1000, 1000);
  for (int i = 0; i < 20000; ++i) {
    double dx = coordinate(random), dy = coordinate(random);
    double a = GeometryKernel::DirectionAngle(3, -4, 3 + dx, -4 + dy);
    ASSERT_GE(a, 0) << dx << "," << dy;
    ASSERT_LT(a, 2 * pi) << dx << "," << dy;
    double length = std::hypot(dx, dy);
    ASSERT_NEAR(std::cos(a), dx / length, 1e-12) << dx << "," << dy;
    ASSERT_NEAR(std::sin(a), dy / length, 1e-12) << dx << "," << dy;
  }
}

TEST(ElementGeometry, DistanceAndSegmentHaveTheirOwnZeroThresholds) {
  struct Case {
    double x1, y1, x2, y2, distance;
  } cases[] = {{0, 0, 0, 5e-8, 0}, {0, 0, 3, 4, 5}, {1, 1, 1, 1, 0}, {-1, 0, -1, 2e-7, 2e-7}, {0, 0, 9.9e-8, 0, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(GeometryKernel::Distance(c.x1, c.y1, c.x2, c.y2), c.distance) << c.x1 << "," << c.y1 << " "
                                                                            << c.x2 << "," << c.y2;

  struct SegmentCase {
    double x1, y1, x2, y2, length, angle;
  } segments[] = {
      {0, 0, 0, 5e-8, 5e-8, pi / 2},  // far below Distance's threshold, still a length here
      {0, 0, -5e-10, 0, 0, pi},       // below 1e-9: no length, but a direction
      {2, 2, 2, 2, 0, 0},
      {0, 0, 3, -4, 5, GeometryKernel::DirectionAngle(0, 0, 3, -4)},
  };
  GeometryKernel k;
  for (const auto& c : segments) {
    k.ResultLength = k.ResultAngle = 99;
    k.SegmentLengthAndAngle(c.x1, c.y1, c.x2, c.y2);
    EXPECT_DOUBLE_EQ(k.ResultLength, c.length) << c.x2 << "," << c.y2;
    EXPECT_DOUBLE_EQ(k.ResultAngle, c.angle) << c.x2 << "," << c.y2;
  }
}

TEST(ElementGeometry, ArcSweepAngleTakesTheRadiusSignAsDirection) {
  struct Case {
    double r, start, end, sweep;
  } cases[] = {
      {5, 0, pi / 2, pi / 2},
      {-5, 0, pi / 2, -3 * pi / 2},
      {5, pi / 2, 0, 3 * pi / 2},
      {-5, pi / 2, 0, -pi / 2},
      {0, pi / 2, 0, 3 * pi / 2},  // radius 0 counts as counter-clockwise
      {5, 0, 2 * pi, 0},           // a full circle is left to the callers
      {5, 1, 1, 0},
      {5, 0, pi, pi},
      {-5, 0, pi, -pi},
      {5, -pi / 2, pi / 2, pi},
      {1, 7 * pi / 4, pi / 4, pi / 2},  // across the zero direction
      {-1, pi / 4, -pi / 4, -pi / 2},
      {1, 0, 3 * pi / 2 + 4 * pi, 3 * pi / 2},
  };
  for (const auto& c : cases) {
    double sweep = 99;
    GeometryKernel::ArcSweepAngle(c.r, c.start, c.end, sweep);
    EXPECT_NEAR(sweep, c.sweep, 1e-12) << "R " << c.r << " from " << c.start << " to " << c.end;
  }
}

// The views draw a circle where the stored sweep gives nothing.
TEST(ElementGeometry, ShownArcSweepMakesEqualDirectionsAWholeTurn) {
  struct Case {
    double r, start, end, sweep;
  } cases[] = {
      {5, 1, 1, 2 * pi},
      {-5, 1, 1, -2 * pi},
      {0, 1, 1, 2 * pi},
      {5, 0, 2 * pi, 2 * pi},
      {-5, 3, 3 + 4 * pi, -2 * pi},
      {5, 0, pi / 2, pi / 2},
      {-5, 0, pi / 2, -3 * pi / 2},
      {1, 7 * pi / 4, pi / 4, pi / 2},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(kernel::ShownArcSweep(c.r, c.start, c.end), c.sweep, 1e-12)
        << "R " << c.r << " from " << c.start << " to " << c.end;
    // From the directions: the very same sweep, and a landing whose cosine
    // and sine are its angle's, which is start + sweep where that sweep was
    // the first one tried; none for a whole turn.
    kernel::Turn landing{};
    const double sweep = kernel::ShownArcSweep(c.r, kernel::TurnAt(c.start), kernel::TurnAt(c.end), landing);
    EXPECT_EQ(sweep, kernel::ShownArcSweep(c.r, c.start, c.end));
    if (std::fabs(sweep) == 2 * pi) {
      EXPECT_TRUE(std::isnan(landing.angle));
      continue;
    }
    EXPECT_EQ(landing.cos, std::cos(landing.angle));
    EXPECT_EQ(landing.sin, std::sin(landing.angle));
    if (std::fabs(sweep) < pi) {
      EXPECT_EQ(landing.angle, c.start + sweep);
    }
  }
}

// Fitting a view takes an arc whose ends nearly meet as its circle, even
// where the views draw it a hair short, or a hair long, of nothing.
TEST(ElementGeometry, FittedArcSweepTakesNearlyMeetingEndsAsAWholeTurn) {
  struct Case {
    double r, start, end, fitted, shown;
  } cases[] = {
      {5, 1, 1, 2 * pi, 2 * pi},
      {-5, 1, 1, -2 * pi, -2 * pi},
      {5, 1, 1 + 1e-9, 2 * pi, 1e-9},
      {-5, 1, 1 + 1e-9, -2 * pi, 1e-9 - 2 * pi},
      {5, 1 + 1e-9, 1, 2 * pi, 2 * pi - 1e-9},
      {5, 0, 1e-6, 1e-6, 1e-6},
      {5, 0, pi / 2, pi / 2, pi / 2},
      {-5, 0, pi / 2, -3 * pi / 2, -3 * pi / 2},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(kernel::FittedArcSweep(c.r, c.start, c.end), c.fitted, 1e-12)
        << "R " << c.r << " from " << c.start << " to " << c.end;
    EXPECT_NEAR(kernel::ShownArcSweep(c.r, c.start, c.end), c.shown, 1e-12)
        << "R " << c.r << " from " << c.start << " to " << c.end;
  }
}

TEST(ElementGeometry, HalfCirclesHaveASweepOfPiNeverNaN) {
  // These angles put the chord a hair above 2, beyond the arcsine's domain.
  struct Case {
    double start, end;
  } cases[] = {{2.3320194575125495, 5.473612111102343}, {0, pi}, {pi / 2, 3 * pi / 2}};
  for (const auto& c : cases)
    for (double r : {1.0, -1.0}) {
      double sweep = 0;
      GeometryKernel::ArcSweepAngle(r, c.start, c.end, sweep);
      EXPECT_NEAR(sweep, r * pi, 1e-7) << c.start << " " << c.end << " R " << r;
    }

  std::mt19937_64 random(11);
  std::uniform_real_distribution<double> angle(0, 2 * pi);
  for (int i = 0; i < 100000; ++i) {
    double start = angle(random), sweep = 0;
    GeometryKernel::ArcSweepAngle(-3, start, start + pi, sweep);
    ASSERT_NEAR(sweep, -pi, 1e-7) << start;
  }
}

TEST(ElementGeometry, AngleReachedInDirection) {
  struct Case {
    double dir, from, to;
    int strict, loose;
  } cases[] = {
      {1, 0, pi / 2, 0, 0},
      {-1, 0, pi / 2, -1, -1},
      {-1, pi / 2, 0, 0, 0},
      {0, 3 * pi / 2, pi / 4, 0, 0},  // Dir 0 counts as counter-clockwise, across zero
      {1, 1, 1, -1, -1},              // equal
      {-1, 1, 1, -1, -1},
      {1, 0, pi, -1, -1},  // opposite
      {-1, 0, pi, -1, -1},
      {1, 0, 2 * pi + pi / 2, 0, 0},
      {-1, 0, 1e-6, -1, 0},  // a tiny turn the wrong way passes the loose test only
      {1, 0, 1e-6, 0, 0},
      // Within 1e-5 of a half turn the two ways end a few 1e-5 apart: the
      // strict test tells them apart, the loose one lets the wrong one pass.
      {1, 0, pi - 1e-5, 0, 0},
      {-1, 0, pi - 4e-6, -1, 0},
      {-1, 0.3, 0.3 + pi + 1e-5, 0, 0},
      // Within 1e-7 of a half turn the two ways end at most 2e-6 apart on the
      // radius-10 circle and the turn's own rounding is a few 1e-8: the
      // strict tolerance still takes the right way and refuses the wrong one.
      {1, 0, pi - 1e-7, 0, 0},
      {-1, 0, pi + 5e-8, 0, 0},
      {-1, 0, pi - 1e-7, -1, 0},
      {-1, 0.3, 0.3 + pi - 3e-8, -1, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GeometryKernel::AngleReachedInDirection(c.dir, c.from, c.to), c.strict)
        << c.dir << " " << c.from << " -> " << c.to;
    EXPECT_EQ(GeometryKernel::AngleReachedInDirectionLoose(c.dir, c.from, c.to), c.loose)
        << c.dir << " " << c.from << " -> " << c.to;
  }
}

// The one test of two directions being the same: every join, hatch and
// gear check compares directions by it.
TEST(ElementGeometry, DirectionsAreTheSameWhicheverWayRoundTheTurn) {
  struct Case {
    const char* name;
    double a, b;
    double between;
    bool same;  // within 1e-7
  } cases[] = {
      {"equal directions", 1, 1, 0, true},
      {"a hair apart", 1, 1 + 5e-8, 5e-8, true},
      {"twice the tolerance apart", 1, 1 + 2e-7, 2e-7, false},
      {"either side of +X, compared as plain numbers a whole turn apart", 2 * pi - 5e-8, 0, 5e-8, true},
      {"either side of +X, too far apart", 2 * pi - 1e-7, 1e-7, 2e-7, false},
      {"a whole turn more is the same direction", 0.5, 0.5 + 2 * pi, 0, true},
      {"opposite directions lie half a turn apart", 0, pi, pi, false},
      {"three quarters of a turn is a quarter the other way", 0, 1.5 * pi, 0.5 * pi, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(kernel::AngleBetween(c.a, c.b), c.between, 1e-14);
    EXPECT_NEAR(kernel::AngleBetween(c.b, c.a), c.between, 1e-14);
    EXPECT_EQ(kernel::SameDirection(c.a, c.b, 1e-7), c.same);
  }
}

TEST(ElementGeometry, PointsOfElements) {
  const double s = std::sqrt(0.5);
  struct Case {
    Element e;
    double sx, sy, ex, ey, mx, my;
  } cases[] = {
      {{1, 0, 0, 10, 0, 0}, 0, 0, 10, 0, 5, 0},
      {{1, 1, 1, 1, 1, 0}, 1, 1, 1, 1, 1, 1},  // a point
      {{1, 0, 0, -4, -4, 7}, 0, 0, -4, -4, -2, -2},
      {{2, 0, 0, 1, 0, pi / 2}, 1, 0, 0, 1, s, s},
      {{2, 0, 0, -1, pi / 2, 0}, 0, 1, 1, 0, s, s},  // clockwise quarter
      {{2, 0, 0, -1, 0, pi / 2}, 1, 0, 0, 1, -s, -s},  // clockwise three quarters
      {{2, 5, 5, 2, pi, 0}, 3, 5, 7, 5, 5, 3},  // counter-clockwise half: through the bottom
      {{2, 5, 5, -2, pi, 0}, 3, 5, 7, 5, 5, 7},
  };
  for (const auto& c : cases) {
    const Element& e = c.e;
    double sx = 0, sy = 0, ex = 0, ey = 0;
    GeometryKernel::ElementEndPoints(e.Type, e.V1, e.V2, e.V3, e.V4, e.V5, sx, sy, ex, ey);
    EXPECT_NEAR(sx, c.sx, 1e-12) << Describe(e);
    EXPECT_NEAR(sy, c.sy, 1e-12) << Describe(e);
    EXPECT_NEAR(ex, c.ex, 1e-12) << Describe(e);
    EXPECT_NEAR(ey, c.ey, 1e-12) << Describe(e);

    double both[4] = {};
    GeometryKernel::ElementStartEndPoints(e.Type, e.V1, e.V2, e.V3, e.V4, e.V5, both[0], both[1], both[2], both[3]);
    EXPECT_EQ(both[0], sx);
    EXPECT_EQ(both[3], ey);

    double x = 0, y = 0, x2 = 0, y2 = 0;
    GeometryKernel::ElementStartPoint(e.Type, e.V1, e.V2, e.V3, e.V4, e.V5, x, y);
    GeometryKernel::ElementFirstPoint(e.Type, e.V1, e.V2, e.V3, e.V4, e.V5, x2, y2);
    EXPECT_EQ(x, sx) << Describe(e);
    EXPECT_EQ(y, sy) << Describe(e);
    EXPECT_EQ(x2, sx) << Describe(e);
    EXPECT_EQ(y2, sy) << Describe(e);
    GeometryKernel::ElementEndPoint(e.Type, e.V1, e.V2, e.V3, e.V4, e.V5, x, y);
    GeometryKernel::ElementLastPoint(e.Type, e.V1, e.V2, e.V3, e.V4, e.V5, x2, y2);
    EXPECT_EQ(x, ex) << Describe(e);
    EXPECT_EQ(y, ey) << Describe(e);
    EXPECT_EQ(x2, ex) << Describe(e);
    EXPECT_EQ(y2, ey) << Describe(e);

    GeometryKernel::ElementMidPoint(e.Type, e.V1, e.V2, e.V3, e.V4, e.V5, x, y);
    EXPECT_NEAR(x, c.mx, 1e-12) << "middle of " << Describe(e);
    EXPECT_NEAR(y, c.my, 1e-12) << "middle of " << Describe(e);
  }
}

TEST(ElementGeometry, OtherTypesLeaveOutputsUnwritten) {
  for (double type : {0.0, 3.0, 1.5, -1.0, NoValue}) {
    double a = 7, b = 8, c = 9, d = 10;
    GeometryKernel::ElementEndPoints(type, 1, 2, 3, 4, 5, a, b, c, d);
    GeometryKernel::ElementStartEndPoints(type, 1, 2, 3, 4, 5, a, b, c, d);
    GeometryKernel::ElementStartPoint(type, 1, 2, 3, 4, 5, a, b);
    GeometryKernel::ElementFirstPoint(type, 1, 2, 3, 4, 5, a, b);
    GeometryKernel::ElementEndPoint(type, 1, 2, 3, 4, 5, c, d);
    GeometryKernel::ElementLastPoint(type, 1, 2, 3, 4, 5, c, d);
    GeometryKernel::ElementMidPoint(type, 1, 2, 3, 4, 5, a, b);
    EXPECT_EQ(a, 7) << type;
    EXPECT_EQ(b, 8) << type;
    EXPECT_EQ(c, 9) << type;
    EXPECT_EQ(d, 10) << type;

    Element e{type, 1, 2, 3, 4, 5};
    GeometryKernel k;
    GeometryKernel::ReverseElement(e.Type, e.V1, e.V2, e.V3, e.V4, e.V5);
    k.RotateElement(1, 2, 3, e.Type, e.V1, e.V2, e.V3, e.V4, e.V5);
    ExpectSameElement(e, {type, 1, 2, 3, 4, 5}, 0, "untouched type");
  }
}

TEST(ElementGeometry, ReverseMoveAndRotate) {
  GeometryKernel k;
  enum Op { Reverse, Move, Rotate };
  struct Case {
    const char* what;
    Op op;
    double a, b, c;  // shift DX, DY or angle and centre
    Element in, out;
  } cases[] = {
      {"reverse line", Reverse, 0, 0, 0, {1, 1, 2, 3, 4, 9}, {1, 3, 4, 1, 2, 9}},
      {"reverse arc", Reverse, 0, 0, 0, {2, 0, 0, 5, 0, pi / 2}, {2, 0, 0, -5, pi / 2, 0}},
      {"move line, DX not given", Move, NoValue, 3, 0, {1, 0, 1, 1, 0, 0}, {1, 0, 4, 1, 3, 0}},
      {"move arc: only the centre", Move, 2, -1, 0, {2, 1, 1, 3, 0.5, 1.5}, {2, 3, 0, 3, 0.5, 1.5}},
      {"move by nothing", Move, NoValue, 0, 0, {1, 1, 2, 3, 4, 5}, {1, 1, 2, 3, 4, 5}},
      {"move a point of another type", Move, 1, 1, 0, {3, 1, 2, 3, 4, 5}, {3, 2, 3, 3, 4, 5}},
      {"rotate line", Rotate, pi / 2, 0, 0, {1, 1, 0, 2, 0, 0}, {1, 0, 1, 0, 2, 0}},
      {"rotate arc", Rotate, pi / 2, 0, 0, {2, 1, 0, 1, 0, pi}, {2, 0, 1, 1, pi / 2, 3 * pi / 2}},
      {"rotate clockwise arc", Rotate, pi, 1, 1, {2, 2, 1, -2, pi / 2, 0}, {2, 0, 1, -2, 3 * pi / 2, pi}},
      {"rotate about a centre not given", Rotate, pi, NoValue, NoValue, {1, 1, 1, 2, 0, 0}, {1, -1, -1, -2, 0, 0}},
      {"rotate by nothing", Rotate, NoValue, 5, 5, {2, 1, 0, 1, 7, 9}, {2, 1, 0, 1, 7, 9}},
      {"rotate by 0", Rotate, 0, 5, 5, {1, 1, 0, 2, 0, 0}, {1, 1, 0, 2, 0, 0}},
      {"rotate about the line's start", Rotate, -pi / 2, 1, 1, {1, 1, 1, 1, 3, 0}, {1, 1, 1, 3, 1, 0}},
  };
  for (const auto& c : cases) {
    Element e = c.in;
    switch (c.op) {
      case Reverse: GeometryKernel::ReverseElement(e.Type, e.V1, e.V2, e.V3, e.V4, e.V5); break;
      case Move: GeometryKernel::MoveElement(c.a, c.b, e.Type, e.V1, e.V2, e.V3, e.V4, e.V5); break;
      case Rotate: k.RotateElement(c.a, c.b, c.c, e.Type, e.V1, e.V2, e.V3, e.V4, e.V5); break;
    }
    ExpectSameElement(e, c.out, 1e-12, c.what);
    if (c.op == Rotate && e.Type == 2.0 && c.a != 0 && c.a != NoValue) {
      EXPECT_GE(e.V4, 0) << c.what;
      EXPECT_LT(e.V4, 2 * pi) << c.what;
      EXPECT_GE(e.V5, 0) << c.what;
      EXPECT_LT(e.V5, 2 * pi) << c.what;
    }
  }
}

TEST(ElementGeometry, SameDirectionElements) {
  struct Case {
    const char* what;
    Element a, b;
    bool same;
  } cases[] = {
      {"parallel lines", {1, 0, 0, 10, 0, 0}, {1, 10, 5, 20, 5, 0}, true},
      {"opposite lines", {1, 0, 0, 10, 0, 0}, {1, 10, 0, 0, 0, 0}, false},
      {"turned by 1e-6", {1, 0, 0, 1, 0, 0}, {1, 0, 0, 1, 1e-6, 0}, false},
      {"turned by 1e-8", {1, 0, 0, 1, 0, 0}, {1, 0, 0, 1, 1e-8, 0}, true},
      {"point and line", {1, 2, 2, 2, 2, 0}, {1, 0, 0, 1, 0, 0}, false},
      {"line and point", {1, 0, 0, 1, 0, 0}, {1, 2, 2, 2, 2, 0}, false},
      {"line and arc", {1, 0, 0, 1, 0, 0}, {2, 0, 0, 1, 0, 1}, false},
      {"two small arcs", {2, 0, 0, 1, 0, 1}, {2, 5, 5, 3, 2, 3}, true},
      {"small and large arc", {2, 0, 0, 1, 0, 1}, {2, 0, 0, 1, 0, 4}, false},
      {"two large arcs", {2, 0, 0, 1, 0, 4}, {2, 0, 0, 2, 1, 5}, true},
      {"clockwise counts as below half a turn", {2, 0, 0, -1, 4, 0}, {2, 0, 0, 1, 0, 1}, true},
      {"clockwise beside a large arc", {2, 0, 0, -1, 4, 0}, {2, 0, 0, 1, 0, 4}, false},
      {"arc without sweep", {2, 0, 0, 1, 1, 1}, {2, 0, 0, 1, 0, 1}, false},
      {"full circle has no sweep", {2, 0, 0, 1, 0, 2 * pi}, {2, 0, 0, 1, 0, 1}, false},
      {"two elements of another type", {5, 0, 0, 0, 0, 0}, {5, 1, 2, 3, 4, 5}, true},
  };
  for (const auto& c : cases) {
    const Element &a = c.a, &b = c.b;
    EXPECT_EQ(GeometryKernel::SameDirectionElements(a.Type, a.V1, a.V2, a.V3, a.V4, a.V5, b.Type, b.V1, b.V2, b.V3,
                                                    b.V4, b.V5),
              c.same)
        << c.what;
  }
}

// Random lines, points and arcs of both directions: each operation undone by
// its inverse gives the element back.
TEST(ElementGeometry, InverseOperationsGiveTheElementBack) {
  std::mt19937_64 random(2024);
  std::uniform_real_distribution<double> coordinate(-500, 500), angle(0, 2 * pi), radius(0.1, 200);
  std::uniform_int_distribution<int> kind(0, 3);
  GeometryKernel k;
  for (int i = 0; i < 20000; ++i) {
    Element e;
    switch (kind(random)) {
      case 0: e = {1, coordinate(random), coordinate(random), coordinate(random), coordinate(random), 0}; break;
      case 1: {
        double x = coordinate(random), y = coordinate(random);
        e = {1, x, y, x, y, 0};
        break;
      }
      default: {
        double start = angle(random);
        double sweep = angle(random);
        double r = kind(random) < 2 ? radius(random) : -radius(random);
        e = {2, coordinate(random), coordinate(random), r, start, r > 0 ? start + sweep : start - sweep};
      }
    }
    std::string what = "element " + Describe(e);

    Element r = e;
    GeometryKernel::ReverseElement(r.Type, r.V1, r.V2, r.V3, r.V4, r.V5);
    GeometryKernel::ReverseElement(r.Type, r.V1, r.V2, r.V3, r.V4, r.V5);
    ExpectSameElement(r, e, 0, "reverse twice, " + what);

    double dx = coordinate(random), dy = coordinate(random);
    Element m = e;
    GeometryKernel::MoveElement(dx, dy, m.Type, m.V1, m.V2, m.V3, m.V4, m.V5);
    GeometryKernel::MoveElement(-dx, -dy, m.Type, m.V1, m.V2, m.V3, m.V4, m.V5);
    ExpectSameElement(m, e, 1e-9, "move and back, " + what);

    double turn = angle(random), xc = coordinate(random), yc = coordinate(random);
    Element t = e;
    k.RotateElement(turn, xc, yc, t.Type, t.V1, t.V2, t.V3, t.V4, t.V5);
    k.RotateElement(-turn, xc, yc, t.Type, t.V1, t.V2, t.V3, t.V4, t.V5);
    ExpectSameElement(t, e, 1e-9, "rotate and back, " + what);

    // Reversing keeps the points, exchanged; rotating keeps the sweep.
    double p[4], q[4];
    GeometryKernel::ElementEndPoints(e.Type, e.V1, e.V2, e.V3, e.V4, e.V5, p[0], p[1], p[2], p[3]);
    Element once = e;
    GeometryKernel::ReverseElement(once.Type, once.V1, once.V2, once.V3, once.V4, once.V5);
    GeometryKernel::ElementEndPoints(once.Type, once.V1, once.V2, once.V3, once.V4, once.V5, q[0], q[1], q[2], q[3]);
    EXPECT_NEAR(p[0], q[2], 1e-9) << what;
    EXPECT_NEAR(p[1], q[3], 1e-9) << what;
    EXPECT_NEAR(p[2], q[0], 1e-9) << what;
    EXPECT_NEAR(p[3], q[1], 1e-9) << what;
    if (e.Type == 2.0) {
      double before, after;
      Element turned = e;
      k.RotateElement(turn, xc, yc, turned.Type, turned.V1, turned.V2, turned.V3, turned.V4, turned.V5);
      GeometryKernel::ArcSweepAngle(e.V3, e.V4, e.V5, before);
      GeometryKernel::ArcSweepAngle(turned.V3, turned.V4, turned.V5, after);
      EXPECT_NEAR(after, before, 1e-9) << what;
      double reversed;
      GeometryKernel::ArcSweepAngle(once.V3, once.V4, once.V5, reversed);
      EXPECT_NEAR(reversed, -before, 1e-9) << what;
    }
  }
}

TEST(ElementGeometry, DegenerateInputGivesNumbersNotNaN) {
  GeometryKernel k;
  const double values[] = {0, 1e-300, -1e-12, 1e-9, 1, -1, pi, 2 * pi, 1e6, -1e6, NoValue};
  for (double a : values)
    for (double b : values) {
      double sweep = 0;
      GeometryKernel::ArcSweepAngle(a, a, b, sweep);
      ASSERT_FALSE(std::isnan(sweep)) << a << " " << b;
      ASSERT_FALSE(std::isnan(GeometryKernel::DirectionAngle(a, b, b, a))) << a << " " << b;
      Element e{2, a, b, a, b, a};
      double x = 0, y = 0;
      GeometryKernel::ElementMidPoint(e.Type, e.V1, e.V2, e.V3, e.V4, e.V5, x, y);
      ASSERT_FALSE(std::isnan(x) || std::isnan(y)) << Describe(e);
      k.RotateElement(b, a, b, e.Type, e.V1, e.V2, e.V3, e.V4, e.V5);
      ASSERT_FALSE(std::isnan(e.V4) || std::isnan(e.V5)) << Describe(e);
      Element line{1, a, b, a, b, 0};
      GeometryKernel::ElementMidPoint(line.Type, line.V1, line.V2, line.V3, line.V4, line.V5, x, y);
      ASSERT_EQ(x, a);
      ASSERT_EQ(y, b);
    }
}

}  // namespace element_geometry_test
