#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <type_traits>

#include "core/daten_form.h"
#include "core/geometry_kernel.h"
#include "element_checks.h"
#include "support/world.h"

namespace intersections_test {

constexpr double pi = std::numbers::pi;
const double root3 = std::sqrt(3.0);

using Element = ElementGeometry;

void ExpectSameBits(const Element& got, const Element& want, const std::string& what) {
  EXPECT_TRUE(got.Type == want.Type && got.V1 == want.V1 && got.V2 == want.V2 && got.V3 == want.V3 &&
              got.V4 == want.V4 && got.V5 == want.V5)
      << what << ": " << Describe(got) << " instead of " << Describe(want);
}

// The direction of travel at the start or end of an element.
double Heading(const Element& e, bool atEnd) {
  if (e.Type == 1.0) return GeometryKernel::DirectionAngle(e.V1, e.V2, e.V3, e.V4);
  double at = atEnd ? e.V5 : e.V4;
  return e.V3 > 0 ? at + pi / 2 : at - pi / 2;
}

// first, arc, second run on without a gap and without a kink.
void ExpectSmoothChain(const Element& first, const Element& arc, const Element& second, const std::string& what) {
  double fx, fy, ax, ay, bx, by, sx, sy;
  GeometryKernel::ElementEndPoint(first.Type, first.V1, first.V2, first.V3, first.V4, first.V5, fx, fy);
  GeometryKernel::ElementEndPoints(arc.Type, arc.V1, arc.V2, arc.V3, arc.V4, arc.V5, ax, ay, bx, by);
  GeometryKernel::ElementStartPoint(second.Type, second.V1, second.V2, second.V3, second.V4, second.V5, sx, sy);
  EXPECT_NEAR(fx, ax, 1e-9) << what;
  EXPECT_NEAR(fy, ay, 1e-9) << what;
  EXPECT_NEAR(bx, sx, 1e-9) << what;
  EXPECT_NEAR(by, sy, 1e-9) << what;
  EXPECT_LE(AngleGap(Heading(first, true), Heading(arc, false)), 1e-9) << what;
  EXPECT_LE(AngleGap(Heading(arc, true), Heading(second, false)), 1e-9) << what;
}

struct Fields {
  std::array<double, 20> v;
  static Fields Of(const GeometryKernel& k) {
    return {{k.ResultLength, k.ResultAngle, k.ResultCentreX, k.ResultCentreY, k.ResultTangent1X, k.ResultTangent1Y,
             k.ResultTangent2X, k.ResultTangent2Y, k.ResultTangentAngle1, k.ResultTangentAngle2, k.ResultCrossX,
             k.ResultCrossY, k.ResultCrossAngle1, k.ResultCrossAngle2, k.ResultCentreAngle1, k.ResultCentreAngle2,
             k.ResultLinePoint1X, k.ResultLinePoint1Y, k.ResultLinePoint2X, k.ResultLinePoint2Y}};
  }
  bool operator==(const Fields&) const = default;
};

// A kernel whose result fields all hold a value no operation writes.
GeometryKernel Marked() {
  GeometryKernel k;
  k.ResultLength = k.ResultAngle = k.ResultCentreX = k.ResultCentreY = k.ResultTangent1X = k.ResultTangent1Y =
      k.ResultTangent2X = k.ResultTangent2Y = k.ResultTangentAngle1 = k.ResultTangentAngle2 = k.ResultCrossX =
          k.ResultCrossY = k.ResultCrossAngle1 = k.ResultCrossAngle2 = k.ResultCentreAngle1 = k.ResultCentreAngle2 =
              k.ResultLinePoint1X = k.ResultLinePoint1Y = k.ResultLinePoint2X = k.ResultLinePoint2Y = -777;
  return k;
}

TEST(Intersections, IntersectOffsetLines) {
  struct Case {
    const char* what;
    double x1, y1, a1, x2, y2, a2, r;
    bool found;
    double cx = 0, cy = 0, t1x = 0, t1y = 0, t2x = 0, t2y = 0;
  } cases[] = {
      {"plain crossing", 0, 0, 0, 10, 0, pi / 2, 0, true, 10, 0, 10, 0, 10, 0},
      {"left of both", 0, 0, 0, 10, 0, pi / 2, 2, true, 8, 2, 8, 0, 10, 2},
      {"right of both", 0, 0, 0, 10, 0, pi / 2, -2, true, 12, -2, 12, 0, 10, -2},
      {"diagonal", 0, 0, pi / 4, 4, 0, 3 * pi / 4, 0, true, 2, 2, 2, 2, 2, 2},
      {"crossing behind the points", 5, 5, 0, 3, 7, pi / 2, 0, true, 3, 5, 3, 5, 3, 5},
      {"opposite directions", 0, 0, 0, 10, 0, pi, 0, false},
      {"same direction", 0, 0, 1, 10, 3, 1, 2, false},
      {"directions a whole turn apart", 0, 0, 1, 10, 3, 1 + 2 * pi, 0, false},
      {"nearly parallel", 0, 0, 0, 0, 1, 1e-13, 0, false},
  };
  for (const auto& c : cases) {
    GeometryKernel k = Marked();
    Fields before = Fields::Of(k);
    EXPECT_EQ(k.IntersectOffsetLines(c.x1, c.y1, c.a1, c.x2, c.y2, c.a2, c.r), c.found) << c.what;
    if (!c.found) {
      EXPECT_TRUE(Fields::Of(k) == before) << c.what << ": fields changed";
      continue;
    }
    EXPECT_NEAR(k.ResultCentreX, c.cx, 1e-12) << c.what;
    EXPECT_NEAR(k.ResultCentreY, c.cy, 1e-12) << c.what;
    EXPECT_NEAR(k.ResultTangent1X, c.t1x, 1e-12) << c.what;
    EXPECT_NEAR(k.ResultTangent1Y, c.t1y, 1e-12) << c.what;
    EXPECT_NEAR(k.ResultTangent2X, c.t2x, 1e-12) << c.what;
    EXPECT_NEAR(k.ResultTangent2Y, c.t2y, 1e-12) << c.what;
  }
}

TEST(Intersections, IntersectLineCircle) {
  const double touch = std::sqrt(1e-7);
  struct Case {
    const char* what;
    double px, py, shift, angle, cx, cy, r, offset;
    bool found;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  } cases[] = {
      {"X axis through the unit circle", 0, 0, 0, 0, 5, 0, 1, 0, true, 4, 0, 6, 0},
      {"the other way round", 10, 0, 0, pi, 5, 0, 1, 0, true, 6, 0, 4, 0},
      {"negative radius: same circle", 0, 0, 0, 0, 5, 0, -1, 0, true, 4, 0, 6, 0},
      {"touching gives two points", 0, 1, 0, 0, 5, 0, 1, 0, true, 5 - touch, 1, 5 + touch, 1},
      {"missing by a hair still touches", 0, 1 + 1e-9, 0, 0, 5, 0, 1, 0, true, 5 - std::sqrt(1e-7 - 2e-9), 1 + 1e-9,
       5 + std::sqrt(1e-7 - 2e-9), 1 + 1e-9},
      {"missing", 0, 2, 0, 0, 5, 0, 1, 0, false},
      {"shift moves to the right", 0, 0, 1, 0, 5, 0, 1, 0, true, 5 - touch, -1, 5 + touch, -1},
      {"offset: centres of touching circles", 0, 0, 0, 0, 5, 0, 3, 1, true, 5 - root3, 1, 5 + root3, 1},
      {"vertical line", 0, 0, 0, pi / 2, 0, 5, 2, 0, true, 0, 3, 0, 7},
  };
  for (const auto& c : cases) {
    GeometryKernel k = Marked();
    Fields before = Fields::Of(k);
    EXPECT_EQ(k.IntersectLineCircle(c.px, c.py, c.shift, c.angle, c.cx, c.cy, c.r, c.offset), c.found) << c.what;
    if (!c.found) {
      EXPECT_TRUE(Fields::Of(k) == before) << c.what << ": fields changed";
      continue;
    }
    EXPECT_NEAR(k.ResultLinePoint1X, c.x1, 1e-7) << c.what;
    EXPECT_NEAR(k.ResultLinePoint1Y, c.y1, 1e-12) << c.what;
    EXPECT_NEAR(k.ResultLinePoint2X, c.x2, 1e-7) << c.what;
    EXPECT_NEAR(k.ResultLinePoint2Y, c.y2, 1e-12) << c.what;
  }
}

TEST(Intersections, IntersectCircles) {
  const double h = std::sqrt(0.75);
  struct Case {
    const char* what;
    double x1, y1, r1, x2, y2, r2, offset, solution;
    bool found;
    double x = 0, y = 0;
  } cases[] = {
      {"solution 1 right of the centre line", 0, 0, 1, 1, 0, 1, 0, 1, true, 0.5, -h},
      {"solution 2 left of it", 0, 0, 1, 1, 0, 1, 0, 2, true, 0.5, h},
      {"any other solution is 1", 0, 0, 1, 1, 0, 1, 0, 7, true, 0.5, -h},
      {"positive offset swaps the sides", 0, 0, 0, 2, 0, 0, 2, 1, true, 1, root3},
      {"positive offset, solution 2", 0, 0, 0, 2, 0, 0, 2, 2, true, 1, -root3},
      {"crossing behind centre 1", 0, 0, 3, 2, 0, 4, 0, 1, true, -0.75, -std::sqrt(9 - 0.5625)},
      {"chord through centre 1", 0, 0, 3, 4, 0, 5, 0, 1, true, 0, -3},
      {"touching from outside", 0, 0, 1, 2, 0, 1, 0, 1, true, 1, 0},
      {"touching from inside", 0, 0, 1, 1, 0, 2, 0, 1, true, -1, 0},
      {"fillet radius near half the distance", 0, 0, 0, 2, 0, 0, 0.995, 1, true, NoValue, NoValue},
      {"same centre", 1, 1, 1, 1, 1, 2, 0, 1, false},
      {"first radius 0", 0, 0, 2, 3, 0, 1, 2, 1, false},
      {"circles apart", 0, 0, 1, 3, 0, 1, 0, 1, false},
      {"small circle inside the large one", 0, 0, 1, 3, 0, 10, 0, 1, false},
      {"large circle around the small one", 0, 0, 10, 3, 0, 1, 0, 2, false},
      {"fillet radius too small", 0, 0, 0, 2, 0, 0, 0.98, 1, false},
  };
  for (const auto& c : cases) {
    GeometryKernel k = Marked();
    Fields before = Fields::Of(k);
    EXPECT_EQ(k.IntersectCircles(c.x1, c.y1, c.r1, c.x2, c.y2, c.r2, c.offset, c.solution), c.found) << c.what;
    if (!c.found) {
      EXPECT_TRUE(Fields::Of(k) == before) << c.what << ": fields changed";
      continue;
    }
    if (c.x != NoValue) {
      EXPECT_NEAR(k.ResultCrossX, c.x, 1e-12) << c.what;
      EXPECT_NEAR(k.ResultCrossY, c.y, 1e-12) << c.what;
    }
    // The point lies on the first circle; on the second one unless the
    // half-distance allowance let it through.
    EXPECT_NEAR(std::hypot(k.ResultCrossX - c.x1, k.ResultCrossY - c.y1), std::fabs(c.r1 - c.offset), 1e-12)
        << c.what;
    if (c.x != NoValue) {
      EXPECT_NEAR(std::hypot(k.ResultCrossX - c.x2, k.ResultCrossY - c.y2), std::fabs(c.r2 - c.offset), 1e-12)
          << c.what;
    }
    EXPECT_DOUBLE_EQ(k.ResultCentreAngle1,
                     GeometryKernel::DirectionAngle(k.ResultCrossX, k.ResultCrossY, c.x1, c.y1))
        << c.what;
    EXPECT_DOUBLE_EQ(k.ResultCentreAngle2,
                     GeometryKernel::DirectionAngle(k.ResultCrossX, k.ResultCrossY, c.x2, c.y2))
        << c.what;
  }
}

TEST(Intersections, IntersectCirclesCrossAngles) {
  struct Case {
    double r1, r2, offset;
    bool turn1, turn2;  // whether the cross angle is the centre angle + π
  } cases[] = {
      {5, -3, -1, true, false}, {5, 3, -1, true, true},  {-5, 3, 1, true, false},
      {6, 4, 1, false, false},  {5, 3, 0, false, false}, {0, 5.5, -1, false, true},
  };
  for (const auto& c : cases) {
    GeometryKernel k;
    ASSERT_TRUE(k.IntersectCircles(0, 0, c.r1, 7, 0, c.r2, c.offset, 1)) << c.r1 << " " << c.r2 << " " << c.offset;
    EXPECT_DOUBLE_EQ(k.ResultCrossAngle1, k.ResultCentreAngle1 + (c.turn1 ? pi : 0))
        << c.r1 << " " << c.r2 << " " << c.offset;
    EXPECT_DOUBLE_EQ(k.ResultCrossAngle2, k.ResultCentreAngle2 + (c.turn2 ? pi : 0))
        << c.r1 << " " << c.r2 << " " << c.offset;
  }
}

TEST(Intersections, TangentOfTwoCircles) {
  const double v = std::atan(2 / std::sqrt(96.0));
  const double w = std::atan(-6.0 / 8.0);
  struct Case {
    const char* what;
    double x1, y1, r1, x2, y2, r2;
    bool found;
    double t1x = 0, t1y = 0, t2x = 0, t2y = 0, angle = 0, length = 0, angle1 = 0, angle2 = 0;
  } cases[] = {
      {"both counter-clockwise: below", 0, 0, 1, 10, 0, 1, true, 0, -1, 10, -1, 0, 10, -pi / 2, -pi / 2},
      {"both clockwise: above", 0, 0, -1, 10, 0, -1, true, 0, 1, 10, 1, 0, 10, pi / 2, pi / 2},
      {"crossing tangent", 0, 0, 1, 10, 0, -1, true, std::sin(v), -std::cos(v), 10 - std::sin(v), std::cos(v), v,
       std::sqrt(96.0), v - pi / 2, v + pi / 2},
      {"from a point, angle left below 0", 0, 0, 0, 10, 0, 6, true, 0, 0, 10 + 6 * std::cos(w - pi / 2),
       6 * std::sin(w - pi / 2), w, 8, w, w - pi / 2},
      {"larger first circle touching inside", 0, 0, 4, 3, 0, 1, true, 4, 0, 4, 0, pi / 2, 0, 0, 0},
      {"larger second circle touching inside", 0, 0, 1, 3, 0, 4, true, -1, 0, -1, 0, -pi / 2, 0, -pi, -pi},
      {"point on a clockwise circle", 0, 0, 0, 3, 0, -3, true, 0, 0, 0, 0, pi / 2, 0, pi / 2, pi},
      {"one circle inside the other", 0, 0, 1, 1, 0, 5, false},
      {"point inside a circle", 1, 0, 0, 0, 0, 5, false},
  };
  for (const auto& c : cases) {
    GeometryKernel k = Marked();
    Fields before = Fields::Of(k);
    EXPECT_EQ(k.TangentOfTwoCircles(c.x1, c.y1, c.r1, c.x2, c.y2, c.r2), c.found) << c.what;
    if (!c.found) {
      EXPECT_TRUE(Fields::Of(k) == before) << c.what << ": fields changed";
      continue;
    }
    EXPECT_NEAR(k.ResultTangent1X, c.t1x, 1e-12) << c.what;
    EXPECT_NEAR(k.ResultTangent1Y, c.t1y, 1e-12) << c.what;
    EXPECT_NEAR(k.ResultTangent2X, c.t2x, 1e-12) << c.what;
    EXPECT_NEAR(k.ResultTangent2Y, c.t2y, 1e-12) << c.what;
    EXPECT_NEAR(k.ResultAngle, c.angle, 1e-12) << c.what;
    EXPECT_NEAR(k.ResultLength, c.length, 1e-12) << c.what;
    EXPECT_NEAR(k.ResultTangentAngle1, c.angle1, 1e-12) << c.what;
    EXPECT_NEAR(k.ResultTangentAngle2, c.angle2, 1e-12) << c.what;
    // The touching points are on their circles and the line between them runs
    // in the reported direction.
    EXPECT_NEAR(std::hypot(k.ResultTangent1X - c.x1, k.ResultTangent1Y - c.y1), std::fabs(c.r1), 1e-12) << c.what;
    EXPECT_NEAR(std::hypot(k.ResultTangent2X - c.x2, k.ResultTangent2Y - c.y2), std::fabs(c.r2), 1e-12) << c.what;
    if (k.ResultLength > 0) {
      EXPECT_LE(AngleGap(GeometryKernel::DirectionAngle(k.ResultTangent1X, k.ResultTangent1Y, k.ResultTangent2X,
                                                        k.ResultTangent2Y),
                         k.ResultAngle),
                1e-12)
          << c.what;
    }
  }
}

TEST(Intersections, PointOnArcAndSegment) {
  struct ArcCase {
    const char* what;
    double r, start, end, px, py;
    bool on;
  } arcs[] = {
      {"start point", 1, 0, pi / 2, 1, 0, true},
      {"end point", 1, 0, pi / 2, 0, 1, true},
      {"inside the sweep", 1, 0, pi / 2, std::sqrt(0.5), std::sqrt(0.5), true},
      {"beyond the sweep", 1, 0, pi / 2, 0, -1, false},
      {"clockwise the long way", -1, 0, pi / 2, 0, -1, true},
      {"clockwise misses the short way", -1, 0, pi / 2, std::sqrt(0.5), std::sqrt(0.5), false},
      {"three quarters", 1, 0, 3 * pi / 2, -1, 0, true},
      {"within 0.001 of the circle", 1, 0, pi / 2, 0.6, 0.8005, true},
      {"off the circle", 1, 0, pi / 2, 0.6, 0.802, false},
      {"radius 0", 0, 0, pi / 2, 0, 0, false},
      {"full circle, below its start", 1, 0, 2 * pi, 0, -1, true},
      {"full circle, opposite its start", 1, 0, 2 * pi, -1, 0, true},
      {"full clockwise circle", -1, 2 * pi, 0, 0, 1, true},
      {"full circle whose angles are off by rounding", 1, 1, 1 + 2 * pi - 5e-8, std::cos(4.0), std::sin(4.0), true},
      {"full circle, but off the circle", 1, 0, 2 * pi, 0, -1.01, false},
      {"equal angles: the end point", 1, 1, 1, std::cos(1.0), std::sin(1.0), true},
      {"equal angles: the point opposite", 1, 1, 1, std::cos(1.0 + pi), std::sin(1.0 + pi), false},
      {"equal clockwise angles: a point beside the end", -1, 1, 1, std::cos(0.9), std::sin(0.9), false},
  };
  for (const auto& c : arcs)
    EXPECT_EQ(GeometryKernel::PointOnArc(0, 0, c.r, c.start, c.end, c.px, c.py), c.on) << c.what;

  // Rounding leaves a full circle's start and end point a hair apart, with a
  // chord of any direction; every point of the circle is still on it.
  for (double start : {0.0, 0.5, 1.0, 3.0, 5.0})
    for (double r : {2.0, -2.0})
      for (int degree = 0; degree < 360; ++degree) {
        double t = degree * pi / 180;
        double end = r > 0 ? start + 2 * pi : start - 2 * pi;
        EXPECT_TRUE(GeometryKernel::PointOnArc(1, 1, r, start, end, 1 + 2 * std::cos(t), 1 + 2 * std::sin(t)))
            << "full circle from " << start << " radius " << r << " at " << degree << " degrees";
      }

  // An arc whose angles are equal has no extent beyond its end point.
  for (double angle : {0.0, 1.0, 3.0, -2.0, 7.0})
    for (double r : {2.0, -2.0})
      for (int degree = 0; degree < 360; ++degree) {
        const double t = angle + degree * pi / 180;
        EXPECT_EQ(GeometryKernel::PointOnArc(1, 1, r, angle, angle, 1 + 2 * std::cos(t), 1 + 2 * std::sin(t)),
                  degree == 0)
            << "equal angles " << angle << " radius " << r << " at " << degree << " degrees";
      }

  struct SegmentCase {
    double px, py;
    bool on;
  } segments[] = {{5, 0, true},  {5, 0.001, false}, {10.00000005, 0, true}, {0, 0, true},
                  {10.5, 0, false}, {-1, 0, false},  {5, 1e-5, true}};
  for (const auto& c : segments)
    EXPECT_EQ(GeometryKernel::PointOnSegment(0, 0, 10, 0, c.px, c.py), c.on) << c.px << "," << c.py;
  EXPECT_TRUE(GeometryKernel::PointOnSegment(3, 3, 3, 3, 3, 3));
  EXPECT_FALSE(GeometryKernel::PointOnSegment(3, 3, 3, 3, 3, 4));
}

TEST(Intersections, IntersectElements) {
  static_assert(std::is_same_v<decltype(std::declval<GeometryKernel&>().IntersectElements(
                                   0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, std::declval<double&>(), std::declval<double&>(),
                                   std::declval<double&>(), std::declval<double&>())),
                               int>);
  const double h = std::sqrt(0.75);
  const double N = NoValue;
  struct Case {
    const char* what;
    Element a, b;
    int found;
    double x1, y1, x2, y2;
  } cases[] = {
      {"two crossing circles", {2, 0, 0, 1, 0, 1}, {2, 1, 0, 1, 0, 1}, 1, 0.5, -h, 0.5, h},
      {"the other way round", {2, 1, 0, -1, 0, 1}, {2, 0, 0, 1, 0, 1}, 1, 0.5, h, 0.5, -h},
      {"two lines", {1, 0, 0, 1, 0, 0}, {1, 5, -1, 5, 1, 0}, 1, 5, 0, N, N},
      {"lines crossing beyond their ends", {1, 0, 0, 1, 1, 0}, {1, 10, 0, 9, 1, 0}, 1, 5, 5, N, N},
      {"parallel lines", {1, 0, 0, 1, 0, 0}, {1, 0, 1, 1, 1, 0}, 0, N, N, N, N},
      {"line then arc", {1, 0, 0, 10, 0, 0}, {2, 5, 0, 1, 2, 3}, 1, 4, 0, 6, 0},
      {"reversed line then arc", {1, 10, 0, 0, 0, 0}, {2, 5, 0, -1, 2, 3}, 1, 6, 0, 4, 0},
      {"arc then line: the line's order", {2, 5, 0, 1, 0, 1}, {1, 10, 0, 0, 0, 0}, 1, 6, 0, 4, 0},
      {"line missing the circle", {1, 0, 3, 10, 3, 0}, {2, 5, 0, 1, 0, 1}, 0, N, N, N, N},
      {"a point is no line", {1, 2, 2, 2, 2, 0}, {1, 0, 0, 1, 1, 0}, 0, N, N, N, N},
      {"an arc of radius 0", {1, 0, 0, 10, 0, 0}, {2, 5, 0, 0, 0, 1}, 0, N, N, N, N},
      {"circles apart", {2, 0, 0, 1, 0, 1}, {2, 5, 0, 1, 0, 1}, 0, N, N, N, N},
      {"one circle inside the other", {2, 0, 0, 1, 0, 1}, {2, 3, 0, 10, 0, 1}, 0, N, N, N, N},
      {"concentric circles", {2, 0, 0, 1, 0, 1}, {2, 0, 0, 2, 0, 1}, 0, N, N, N, N},
      {"another type", {3, 0, 0, 1, 0, 1}, {1, 0, 0, 1, 1, 0}, 0, N, N, N, N},
  };
  for (const auto& c : cases) {
    GeometryKernel k;
    double x1 = 1, y1 = 1, x2 = 1, y2 = 1;
    EXPECT_EQ(k.IntersectElements(c.a.Type, c.a.V1, c.a.V2, c.a.V3, c.a.V4, c.a.V5, c.b.Type, c.b.V1, c.b.V2,
                                  c.b.V3, c.b.V4, c.b.V5, x1, y1, x2, y2),
              c.found)
        << c.what;
    EXPECT_NEAR(x1, c.x1, 1e-12) << c.what;
    EXPECT_NEAR(y1, c.y1, 1e-12) << c.what;
    EXPECT_NEAR(x2, c.x2, 1e-12) << c.what;
    EXPECT_NEAR(y2, c.y2, 1e-12) << c.what;
  }
}

// Random crossing circles and lines through circles: the points reported lie
// on both carriers, and a line's points come in its own direction.
TEST(Intersections, IntersectElementsPointsLieOnBothCarriers) {
  std::mt19937_64 random(99);
  std::uniform_real_distribution<double> coordinate(-100, 100), radius(1, 80), angle(0, 2 * pi);
  GeometryKernel k;
  int crossings = 0;
  for (int i = 0; i < 20000; ++i) {
    Element arc{2, coordinate(random), coordinate(random), radius(random), angle(random), angle(random)};
    Element other;
    if (i % 2) {
      other = {2, coordinate(random), coordinate(random), -radius(random), angle(random), angle(random)};
    } else {
      other = {1, coordinate(random), coordinate(random), coordinate(random), coordinate(random), 0};
    }
    if (other.Type == 2.0) {
      // Circles apart by less than the crossing tolerance (a cosine up to
      // 1.0002) give a point off the second circle.
      double d = std::hypot(other.V1 - arc.V1, other.V2 - arc.V2);
      if (std::fabs(d - arc.V3 + other.V3) < 0.2 || std::fabs(d - std::fabs(arc.V3 + other.V3)) < 0.2) continue;
    }
    double x1, y1, x2, y2;
    if (!k.IntersectElements(other.Type, other.V1, other.V2, other.V3, other.V4, other.V5, arc.Type, arc.V1, arc.V2,
                             arc.V3, arc.V4, arc.V5, x1, y1, x2, y2))
      continue;
    ++crossings;
    std::string what = Describe(other) + " with " + Describe(arc);
    for (auto [x, y] : {std::pair{x1, y1}, std::pair{x2, y2}}) {
      // A nearly touching line gets points up to √1e-7 apart on purpose.
      EXPECT_NEAR(std::hypot(x - arc.V1, y - arc.V2), arc.V3, 1e-6) << what;
      if (other.Type == 2.0) {
        EXPECT_NEAR(std::hypot(x - other.V1, y - other.V2), -other.V3, 1e-6) << what;
      }
      if (other.Type == 1.0) {
        double dx = other.V3 - other.V1, dy = other.V4 - other.V2;
        EXPECT_NEAR(((x - other.V1) * dy - (y - other.V2) * dx) / std::hypot(dx, dy), 0, 1e-9) << what;
      }
    }
    if (other.Type == 1.0) {
      double along1 = (x1 - other.V1) * (other.V3 - other.V1) + (y1 - other.V2) * (other.V4 - other.V2);
      double along2 = (x2 - other.V1) * (other.V3 - other.V1) + (y2 - other.V2) * (other.V4 - other.V2);
      EXPECT_LT(along1, along2) << what;
    }
  }
  EXPECT_GT(crossings, 5000);
}

TEST(Fillets, EdgeCases) {
  const Element untouched{};
  const double N = NoValue;
  struct Case {
    const char* what;
    double r;
    Element first, second;
    bool result;
    Element trimmedFirst, trimmedSecond, arc;  // untouched: the slot stays as it was
  } cases[] = {
      {"left turn", 2, {1, 0, 0, 10, 0, 0}, {1, 10, 0, 10, 10, 0}, true,
       {1, 0, 0, 8, 0, 0}, {1, 10, 2, 10, 10, 0}, {2, 8, 2, 2, 3 * pi / 2, 0}},
      {"right turn is rounded clockwise", 2, {1, 0, 0, 10, 0, 0}, {1, 10, 0, 10, -10, 0}, true,
       {1, 0, 0, 8, 0, 0}, {1, 10, -2, 10, -10, 0}, {2, 8, -2, -2, pi / 2, 0}},
      {"chamfer", -2, {1, 0, 0, 10, 0, 0}, {1, 10, 0, 10, 10, 0}, true,
       {1, 0, 0, 8, 0, 0}, {1, 10, 2, 10, 10, 0}, {1, 8, 0, 10, 2, 0}},
      {"chamfer from the crossing of lines that do not meet", -1, {1, 0, 0, 5, 0, 0}, {1, 10, 3, 10, 10, 0}, true,
       {1, 0, 0, 9, 0, 0}, {1, 10, 1, 10, 10, 0}, {1, 9, 0, 10, 1, 0}},
      {"chamfer longer than the lines", -20, {1, 0, 0, 10, 0, 0}, {1, 10, 0, 10, 10, 0}, true,
       {1, 0, 0, -10, 0, 0}, {1, 10, 20, 10, 10, 0}, {1, -10, 0, 10, 20, 0}},
      {"radius 0 trims to the crossing", 0, {1, 0, 0, 8, 0, 0}, {1, 10, 2, 10, 10, 0}, false,
       {1, 0, 0, 10, 0, 0}, {1, 10, 0, 10, 10, 0}, {2, 10, 0, 0, 0, 0}},
      {"radius not given", N, {1, 0, 0, 10, 0, 0}, {1, 10, 0, 10, 10, 0}, false, untouched, untouched, untouched},
      {"straight on", 2, {1, 0, 0, 10, 0, 0}, {1, 10, 0, 20, 0, 0}, false, untouched, untouched, untouched},
      {"turning back", 2, {1, 0, 0, 10, 0, 0}, {1, 10, 0, 0, 0, 0}, false, untouched, untouched, untouched},
      {"chamfer of parallel lines", -2, {1, 0, 0, 10, 0, 0}, {1, 10, 1, 20, 1, 0}, false, untouched, untouched,
       untouched},
      {"chamfer with an arc", -2, {1, 0, 0, 10, 0, 0}, {2, 15, 0, -5, pi, pi / 2}, false, untouched, untouched,
       untouched},
      {"line and far circle", 1, {1, 0, 0, 10, 0, 0}, {2, 10, 100, 1, 0, 1}, false, untouched, untouched, untouched},
      {"concentric arcs", 1, {2, 0, 0, 5, 0, 1}, {2, 0, 0, 3, 1, 2}, false, untouched, untouched, untouched},
      {"another type", 1, {3, 0, 0, 10, 0, 0}, {1, 10, 0, 10, 10, 0}, false, untouched, untouched, untouched},
  };
  for (const auto& c : cases) {
    GeometryKernel k;
    k.FilletFirst = c.first;
    k.FilletSecond = c.second;
    k.FilletArc = {9, 9, 9, 9, 9, 9};
    EXPECT_EQ(k.FilletElements(c.r), c.result) << c.what;
    bool changes = c.trimmedFirst.Type != 0;
    ExpectSameElement(k.FilletFirst, changes ? c.trimmedFirst : c.first, 1e-9, std::string(c.what) + ", first");
    ExpectSameElement(k.FilletSecond, changes ? c.trimmedSecond : c.second, 1e-9, std::string(c.what) + ", second");
    ExpectSameElement(k.FilletArc, changes ? c.arc : Element{9, 9, 9, 9, 9, 9}, 1e-9, std::string(c.what) + ", fillet");
    if (!changes) {
      ExpectSameBits(k.FilletFirst, c.first, std::string(c.what) + ", first");
      ExpectSameBits(k.FilletSecond, c.second, std::string(c.what) + ", second");
    }
  }
}

TEST(Fillets, LinesAndArcs) {
  const double x = 15 - std::sqrt(35.0);  // centre of a fillet of 1 beside a circle of 5 about (15, 0)
  struct Case {
    const char* what;
    double r;
    Element first, second;
    double radius, cx, cy;
  } cases[] = {
      {"line, then clockwise arc turning left", 1, {1, 0, 0, 10, 0, 0}, {2, 15, 0, -5, pi, pi / 2}, 1, x, 1},
      {"line, then counter-clockwise arc turning right", 1, {1, 0, 0, 10, 0, 0}, {2, 15, 0, 5, pi, 3 * pi / 2}, -1, x,
       -1},
      {"counter-clockwise arc, then line turning right", 1, {2, 15, 0, 5, pi / 2, pi}, {1, 10, 0, 0, 0, 0}, -1, x,
       1},
      {"clockwise arc, then line turning left", 1, {2, 15, 0, -5, 3 * pi / 2, pi}, {1, 10, 0, 0, 0, 0}, 1, x, -1},
      {"line into a circle from inside", 0.5, {1, 0, 0, 4, 0, 0}, {2, 0, 0, 4, 0, pi / 2}, 0.5, std::sqrt(12.25 - 0.25),
       0.5},
      {"two arcs turning right", 1, {2, 0, 0, 5, -pi / 2, std::atan2(3, 4)}, {2, 8, 0, -5, pi - std::atan2(3, 4), pi / 2},
       -1, NoValue, NoValue},
      {"two counter-clockwise arcs turning left", 1, {2, 0, 0, 5, -pi / 2, std::atan2(3, 4)},
       {2, 8, 0, 5, pi - std::atan2(3, 4), 3 * pi / 2}, 1, 4, 0},
      {"two counter-clockwise arcs round the outside", 1, {2, 0, 0, 5, std::atan2(3, 4), 2 * pi - std::atan2(3, 4)},
       {2, 8, 0, 5, pi + std::atan2(3, 4), 3 * pi - std::atan2(3, 4)}, -1, 4, -std::sqrt(20.0)},
  };
  for (const auto& c : cases) {
    GeometryKernel k;
    k.FilletFirst = c.first;
    k.FilletSecond = c.second;
    ASSERT_TRUE(k.FilletElements(c.r)) << c.what;
    const Element& arc = k.FilletArc;
    EXPECT_EQ(arc.Type, 2) << c.what;
    EXPECT_EQ(arc.V3, c.radius) << c.what << ": fillet " << Describe(arc);
    if (c.cx != NoValue) {
      EXPECT_NEAR(arc.V1, c.cx, 1e-9) << c.what << ": fillet " << Describe(arc);
      EXPECT_NEAR(arc.V2, c.cy, 1e-9) << c.what << ": fillet " << Describe(arc);
    }
    ExpectSmoothChain(k.FilletFirst, arc, k.FilletSecond, c.what);
    // What the fillet does not touch stays.
    if (c.first.Type == 1.0) {
      EXPECT_EQ(k.FilletFirst.V1, c.first.V1) << c.what;
      EXPECT_EQ(k.FilletFirst.V2, c.first.V2) << c.what;
    } else {
      EXPECT_EQ(k.FilletFirst.V4, c.first.V4) << c.what;
      EXPECT_EQ(k.FilletFirst.V3, c.first.V3) << c.what;
    }
    if (c.second.Type == 1.0) {
      EXPECT_EQ(k.FilletSecond.V3, c.second.V3) << c.what;
      EXPECT_EQ(k.FilletSecond.V4, c.second.V4) << c.what;
    } else {
      EXPECT_EQ(k.FilletSecond.V5, c.second.V5) << c.what;
      EXPECT_EQ(k.FilletSecond.V3, c.second.V3) << c.what;
    }
  }
}

// Random corners of two lines: every rounding is tangent to both lines and
// turns the way the corner turns.
TEST(Fillets, RandomLineCornersAreRoundedSmoothly) {
  std::mt19937_64 random(17);
  std::uniform_real_distribution<double> coordinate(-100, 100), turn(0.05, 2.5), radius(0.1, 5);
  std::uniform_int_distribution<int> side(0, 1);
  for (int i = 0; i < 5000; ++i) {
    double cx = coordinate(random), cy = coordinate(random), a1 = turn(random) * 2.5;
    double a2 = a1 + (side(random) ? turn(random) : -turn(random));
    Element first{1, cx - 50 * std::cos(a1), cy - 50 * std::sin(a1), cx, cy, 0};
    Element second{1, cx, cy, cx + 50 * std::cos(a2), cy + 50 * std::sin(a2), 0};
    double r = radius(random);
    GeometryKernel k;
    k.FilletFirst = first;
    k.FilletSecond = second;
    std::string what = Describe(first) + " then " + Describe(second) + " R " + std::to_string(r);
    ASSERT_TRUE(k.FilletElements(r)) << what;
    EXPECT_EQ(std::fabs(k.FilletArc.V3), r) << what;
    EXPECT_EQ(k.FilletArc.V3 > 0, std::sin(a2 - a1) > 0) << what;
    ExpectSmoothChain(k.FilletFirst, k.FilletArc, k.FilletSecond, what);
  }
}

// The contour store's record and any Type, V1..V5 record go into the fillet
// slots and back with one helper.
struct CompiledElement {
  int Contour = 7;
  double Feed = 100;
  double ElementType = 0;
  double Geometry[5] = {};
  double Extra = 3;
};
struct PlainElement {
  double Type = 0, V1 = 0, V2 = 0, V3 = 0, V4 = 0, V5 = 0;
  int Kind = 2;
};

TEST(Fillets, SlotsTakeAndGiveBackStoreRecords) {
  World world;
  world.create<TFormaDaten>();
  EXPECT_EQ(FormaDaten->FilletArc.Type, 0);
  EXPECT_EQ(FormaDaten->ResultCrossX, 0);

  CompiledElement a, b, rounding;
  a.ElementType = 1;
  a.Geometry[2] = 10;
  b.ElementType = 1;
  b.Geometry[0] = 10;
  b.Geometry[2] = 10;
  b.Geometry[3] = 10;
  FormaDaten->FilletFirst = ElementGeometryOf(a);
  FormaDaten->FilletSecond = ElementGeometryOf(b);
  ASSERT_TRUE(FormaDaten->FilletElements(2));
  AssignElementGeometry(a, FormaDaten->FilletFirst);
  AssignElementGeometry(b, FormaDaten->FilletSecond);
  AssignElementGeometry(rounding, FormaDaten->FilletArc);
  EXPECT_NEAR(a.Geometry[2], 8, 1e-12);
  EXPECT_NEAR(b.Geometry[1], 2, 1e-12);
  EXPECT_EQ(rounding.ElementType, 2);
  EXPECT_EQ(rounding.Geometry[2], 2);
  EXPECT_EQ(a.Contour, 7);
  EXPECT_EQ(rounding.Extra, 3);

  PlainElement p;
  p.Type = 2;
  p.V3 = -4;
  p.V5 = 1.5;
  Element g = ElementGeometryOf(p);
  ExpectSameBits(g, {2, 0, 0, -4, 0, 1.5}, "plain record");
  AssignElementGeometry(p, {1, 1, 2, 3, 4, 5});
  EXPECT_EQ(p.V5, 5);
  EXPECT_EQ(p.Kind, 2);
}

}  // namespace intersections_test
