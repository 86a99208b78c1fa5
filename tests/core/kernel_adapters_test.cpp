/*
 * Checks that each GeometryKernel method, which reports through out-parameters, its Result and
 * Fillet fields or an int flag, matches the kernel function that returns the same answer as a
 * value or optional. Pairs() supplies a fixed set of degenerate element pairs plus 2000 random
 * ones drawn from a seeded generator, so every run tests the same inputs. The two 2D tests walk
 * that list and build a fresh GeometryKernel per pair, so results left by one pair cannot match
 * the next. The 3D test draws its own seeded points.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <random>
#include <sstream>
#include <string>

#include "core/geometry_kernel.h"
#include "element_checks.h"

// Each value-returning kernel function and the data window's adapter of the
// same name agree, bit for bit, on random elements and on the degenerate
// ones: touching, parallel, concentric, zero length.
namespace kernel_adapters_test {

constexpr double pi = std::numbers::pi;

// Plain == except that two NaNs count as equal; note that 0.0 and -0.0 also compare equal here.
bool Same(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }
// Field-by-field comparison of all six members, using the NaN-tolerant rule above.
bool Same(const ElementGeometry& a, const ElementGeometry& b) {
  return Same(a.Type, b.Type) && Same(a.V1, b.V1) && Same(a.V2, b.V2) && Same(a.V3, b.V3) && Same(a.V4, b.V4) &&
         Same(a.V5, b.V5);
}

// The tests use b as a second element and also as a source of plain numbers: offsets, a rotation
// angle and centre, a second point.
struct Pair {
  ElementGeometry a, b;
};

// Random lines and arcs on a coarse grid (so that touching, parallel and
// concentric pairs turn up by themselves), and the degenerate pairs.
std::vector<Pair> Pairs() {
  // In the fixed pairs, type 1 is a line from (V1,V2) to (V3,V4) with V5 zero, and type 2 an arc
  // with centre (V1,V2), radius V3 and angles V4 and V5.
  std::vector<Pair> pairs = {
      {{1, 0, 0, 10, 0, 0}, {1, 0, 5, 10, 5, 0}},          // parallel
      {{1, 0, 0, 10, 0, 0}, {1, 10, 0, 0, 0, 0}},          // opposite
      {{1, 0, 0, 0, 0, 0}, {1, 0, 0, 10, 10, 0}},          // zero length
      {{2, 0, 0, 5, 0, pi}, {2, 0, 0, 3, 0, pi}},          // concentric
      {{2, 0, 0, 5, 0, pi}, {2, 10, 0, 5, pi, 0}},         // touching from outside
      {{2, 0, 0, 5, 0, pi}, {2, 2, 0, 3, 0, pi}},          // touching from inside
      {{1, -10, 5, 10, 5, 0}, {2, 0, 0, 5, 0, 2 * pi}},    // tangent line
      {{2, 0, 0, 0, 0, pi}, {1, 0, 0, 10, 0, 0}},          // radius 0
      {{1, 0, 0, 10, 0, 0}, {1, 10, 0, 10, 10, 0}},        // a corner
      {{2, 0, 0, 5, -1.77, 6.82}, {1, -10, 1, 10, 1, 0}},  // angles more than a turn apart
  };
  // A fixed seed makes the random pairs identical on every run, so a failure message names a pair
  // that can be reproduced.
  std::mt19937 random(18);
  // Integer coordinates in -4..4 keep the grid coarse enough that shared endpoints and equal
  // directions occur often.
  std::uniform_int_distribution<int> grid(-4, 4);
  std::uniform_int_distribution<int> type(1, 2);
  // Elements in a braced list are evaluated left to right, so the order of draws is fixed. An
  // arc's radius can come out zero or negative. Its start angle is a multiple of pi/4 in [-pi, pi]
  // and its end a multiple of pi/3 in [-4pi/3, 4pi/3]; a draw of 3 gives a start of 3pi/4.
  auto element = [&] {
    const double t = type(random);
    if (t == 1) return ElementGeometry{1, double(grid(random)), double(grid(random)), double(grid(random)),
                                       double(grid(random)), 0};
    return ElementGeometry{2, double(grid(random)), double(grid(random)), double(grid(random)), grid(random) * pi / 4,
                           grid(random) * pi / 3};
  };
  // The 2000 random pairs go after the ten fixed ones.
  for (int k = 0; k < 2000; ++k) pairs.push_back({element(), element()});
  return pairs;
}

// Failure text naming both elements, built with Describe from element_checks.h.
std::string Show(const Pair& p) { return Describe(p.a) + " and " + Describe(p.b); }

// Only p.a is the element examined here; p.b provides the move offset, the rotation and the
// partner element.
TEST(KernelAdapters, ElementOperationsAgree) {
  for (const Pair& p : Pairs()) {
    const ElementGeometry& e = p.a;
    // A new kernel per pair, so Result fields from an earlier pair cannot make a mismatch pass.
    GeometryKernel k;
    double x = -1, y = -1;
    k.ElementStartPoint(e.Type, e.V1, e.V2, e.V3, e.V4, e.V5, x, y);
    const auto s = kernel::StartPoint(e);
    EXPECT_TRUE(Same(x, s->x) && Same(y, s->y)) << Show(p);
    k.ElementEndPoint(e.Type, e.V1, e.V2, e.V3, e.V4, e.V5, x, y);
    const auto t = kernel::EndPoint(e);
    EXPECT_TRUE(Same(x, t->x) && Same(y, t->y)) << Show(p);
    k.ElementMidPoint(e.Type, e.V1, e.V2, e.V3, e.V4, e.V5, x, y);
    const auto m = kernel::MidPoint(e);
    EXPECT_TRUE(Same(x, m->x) && Same(y, m->y)) << Show(p);

    // The kernel methods change their arguments in place, so each works on a copy that is compared
    // with the adapter's returned value.
    ElementGeometry r = e;
    k.ReverseElement(r.Type, r.V1, r.V2, r.V3, r.V4, r.V5);
    EXPECT_TRUE(Same(r, kernel::Reversed(e))) << Show(p);
    ElementGeometry moved = e;
    k.MoveElement(p.b.V1, p.b.V2, moved.Type, moved.V1, moved.V2, moved.V3, moved.V4, moved.V5);
    EXPECT_TRUE(Same(moved, kernel::Moved(e, p.b.V1, p.b.V2))) << Show(p);
    ElementGeometry turned = e;
    // The method takes the angle before the centre; here the angle is p.b.V4 and the centre is
    // (p.b.V1, p.b.V2).
    k.RotateElement(p.b.V4, p.b.V1, p.b.V2, turned.Type, turned.V1, turned.V2, turned.V3, turned.V4, turned.V5);
    EXPECT_TRUE(Same(turned, kernel::Rotated(e, p.b.V4, {p.b.V1, p.b.V2}))) << Show(p);

    double sweep = 0;
    // Fed V3, V4 and V5 for every element, lines included, so the two sides must also agree on
    // inputs that are not arc angles.
    k.ArcSweepAngle(e.V3, e.V4, e.V5, sweep);
    EXPECT_TRUE(Same(sweep, kernel::ArcSweepAngle(e.V3, e.V4, e.V5))) << Show(p);
    // The kernel method signals "reached" with an int of 0, while the adapter returns a bool,
    // hence the == 0.
    EXPECT_EQ(k.AngleReachedInDirection(e.V3, e.V4, e.V5) == 0, kernel::AngleReachedInDirection(e.V3, e.V4, e.V5));
    EXPECT_EQ(k.AngleReachedInDirectionLoose(e.V3, e.V4, e.V5) == 0,
              kernel::AngleReachedInDirectionLoose(e.V3, e.V4, e.V5));
    EXPECT_EQ(k.SameDirectionElements(e.Type, e.V1, e.V2, e.V3, e.V4, e.V5, p.b.Type, p.b.V1, p.b.V2, p.b.V3, p.b.V4,
                                      p.b.V5),
              kernel::SameDirectionElements(e, p.b))
        << Show(p);
    // The results land in ResultLength and ResultAngle; the segment runs from a's first point to
    // b's first point.
    k.SegmentLengthAndAngle(p.a.V1, p.a.V2, p.b.V1, p.b.V2);
    const kernel::Polar polar = kernel::SegmentLengthAndAngle({p.a.V1, p.a.V2}, {p.b.V1, p.b.V2});
    EXPECT_TRUE(Same(k.ResultLength, polar.length) && Same(k.ResultAngle, polar.angle)) << Show(p);
  }
}

TEST(KernelAdapters, ConstructionsAgree) {
  for (const Pair& p : Pairs()) {
    const ElementGeometry &a = p.a, &b = p.b;
    GeometryKernel k;
    // Directions from each element's (V1,V2) to (V3,V4), computed for arcs as well, where those
    // are a radius and an angle.
    const double a1 = kernel::DirectionAngle({a.V1, a.V2}, {a.V3, a.V4});
    const double a2 = kernel::DirectionAngle({b.V1, b.V2}, {b.V3, b.V4});
    const double r = b.V3;

    const auto lines = kernel::IntersectOffsetLines({a.V1, a.V2}, a1, {b.V1, b.V2}, a2, r);
    // ASSERT ends the test at the first disagreement on whether a result exists, because the field
    // comparisons would otherwise read results from another case.
    ASSERT_EQ(k.IntersectOffsetLines(a.V1, a.V2, a1, b.V1, b.V2, a2, r), lines.has_value()) << Show(p);
    if (lines) {
      // Uses == rather than Same, so a NaN in a found result fails.
      EXPECT_TRUE(k.ResultCentreX == lines->centre.x && k.ResultCentreY == lines->centre.y &&
                  k.ResultTangent1X == lines->foot1.x && k.ResultTangent1Y == lines->foot1.y &&
                  k.ResultTangent2X == lines->foot2.x && k.ResultTangent2Y == lines->foot2.y)
          << Show(p);
    }

    const auto lc = kernel::IntersectLineCircle({a.V1, a.V2}, a.V5, a1, {b.V1, b.V2}, b.V3, a.V4);
    ASSERT_EQ(k.IntersectLineCircle(a.V1, a.V2, a.V5, a1, b.V1, b.V2, b.V3, a.V4), lc.has_value()) << Show(p);
    if (lc) {
      EXPECT_TRUE(k.ResultLinePoint1X == lc->first.x && k.ResultLinePoint1Y == lc->first.y &&
                  k.ResultLinePoint2X == lc->second.x && k.ResultLinePoint2Y == lc->second.y)
          << Show(p);
    }

    // Both selectors 1 and 2 are checked for every pair.
    for (double solution : {1.0, 2.0}) {
      const double offset = a.V5 - b.V5;
      const auto cc = kernel::IntersectCircles({a.V1, a.V2}, a.V3, {b.V1, b.V2}, b.V3, offset, solution);
      ASSERT_EQ(k.IntersectCircles(a.V1, a.V2, a.V3, b.V1, b.V2, b.V3, offset, solution), cc.has_value()) << Show(p);
      if (cc) {
        // Besides the crossing, ResultLength must equal distance2 and ResultAngle must repeat
        // centreAngle2.
        EXPECT_TRUE(k.ResultCrossX == cc->cross.x && k.ResultCrossY == cc->cross.y &&
                    k.ResultCrossAngle1 == cc->crossAngle1 && k.ResultCrossAngle2 == cc->crossAngle2 &&
                    k.ResultCentreAngle1 == cc->centreAngle1 && k.ResultCentreAngle2 == cc->centreAngle2 &&
                    k.ResultLength == cc->distance2 && k.ResultAngle == cc->centreAngle2)
            << Show(p);
      }
    }

    const auto tangent = kernel::TangentOfTwoCircles({a.V1, a.V2}, a.V3, {b.V1, b.V2}, b.V3);
    ASSERT_EQ(k.TangentOfTwoCircles(a.V1, a.V2, a.V3, b.V1, b.V2, b.V3), tangent.has_value()) << Show(p);
    if (tangent) {
      EXPECT_TRUE(k.ResultTangent1X == tangent->touch1.x && k.ResultTangent1Y == tangent->touch1.y &&
                  k.ResultTangent2X == tangent->touch2.x && k.ResultTangent2Y == tangent->touch2.y &&
                  k.ResultAngle == tangent->angle && k.ResultLength == tangent->length &&
                  k.ResultTangentAngle1 == tangent->touchAngle1 && k.ResultTangentAngle2 == tangent->touchAngle2)
          << Show(p);
    }

    EXPECT_EQ(k.PointOnArc(a.V1, a.V2, a.V3, a.V4, a.V5, b.V1, b.V2),
              kernel::PointOnArc({a.V1, a.V2}, a.V3, a.V4, a.V5, {b.V1, b.V2}))
        << Show(p);
    EXPECT_EQ(k.PointOnSegment(a.V1, a.V2, a.V3, a.V4, b.V1, b.V2),
              kernel::PointOnSegment({a.V1, a.V2}, {a.V3, a.V4}, {b.V1, b.V2}))
        << Show(p);

    double x1, y1, x2, y2;
    const int found = k.IntersectElements(a.Type, a.V1, a.V2, a.V3, a.V4, a.V5, b.Type, b.V1, b.V2, b.V3, b.V4, b.V5,
                                          x1, y1, x2, y2);
    const kernel::ElementCrossings crossings = kernel::IntersectElements(a, b);
    // The points are compared whether or not a crossing was found, so both sides must report the
    // same points even when there is none.
    EXPECT_TRUE(found == (crossings.found ? 1 : 0) && x1 == crossings.first.x && y1 == crossings.first.y &&
                x2 == crossings.second.x && y2 == crossings.second.y)
        << Show(p);

    // A positive, a negative and a zero radius for every pair.
    for (double radius : {2.0, -1.0, 0.0}) {
      k.FilletFirst = a;
      k.FilletSecond = b;
      // Filling the arc with 9s shows whether a failed fillet wrote anything: when the adapter
      // gives no result, all three fields must stay exactly as set here.
      k.FilletArc = {9, 9, 9, 9, 9, 9};
      const bool made = k.FilletElements(radius);
      const auto fillet = kernel::FilletElements(a, b, radius);
      // The method's true must match both an engaged result and its made flag.
      EXPECT_EQ(made, fillet && fillet->made) << Show(p) << " radius " << radius;
      if (fillet) {
        EXPECT_TRUE(Same(k.FilletFirst, fillet->first) && Same(k.FilletSecond, fillet->second) &&
                    Same(k.FilletArc, fillet->arc))
            << Show(p) << " radius " << radius;
      } else {
        EXPECT_TRUE(Same(k.FilletFirst, a) && Same(k.FilletSecond, b) && Same(k.FilletArc, {9, 9, 9, 9, 9, 9}))
            << Show(p) << " radius " << radius;
      }
    }
  }
}

TEST(KernelAdapters, SpatialOperationsAgree) {
  std::mt19937 random(3);
  // Integer points in -2..2 repeat and line up often, giving zero areas, collinear triples and
  // lines parallel to planes.
  std::uniform_int_distribution<int> grid(-2, 2);
  for (int n = 0; n < 3000; ++n) {
    std::array<kernel::Point3, 4> q;
    for (auto& p : q) p = {double(grid(random)), double(grid(random)), double(grid(random))};
    const auto [p1, p2, p3, p4] = q;
    GeometryKernel k;
    EXPECT_EQ(k.TriangleArea3D(p1.x, p1.y, p1.z, p2.x, p2.y, p2.z, p3.x, p3.y, p3.z), kernel::TriangleArea3D(p1, p2, p3));
    EXPECT_EQ(k.PointLineDistance3D(p1.x, p1.y, p1.z, p2.x, p2.y, p2.z, p3.x, p3.y, p3.z),
              kernel::PointLineDistance3D(p1, p2, p3));
    EXPECT_EQ(k.PointPlaneDistance(p1.x, p1.y, p1.z, p2.x, p2.y, p2.z, p3.x, p3.y, p3.z, p4.x, p4.y, p4.z),
              kernel::PointPlaneDistance(p1, p2, p3, p4));
    EXPECT_EQ(k.AngleBetweenLines3D(p1.x, p1.y, p1.z, p2.x, p2.y, p2.z, p3.x, p3.y, p3.z, p4.x, p4.y, p4.z),
              kernel::AngleBetweenLines3D(p1, p2, p3, p4));
    // Set to 7 so an unwritten output is visible. The same variables then receive the normal.
    double x = 7, y = 7, z = 7;
    // p1 is also passed as the final point argument.
    const auto crossing = kernel::IntersectLinePlane(p1, p2, p3, p4, p1);
    ASSERT_EQ(k.IntersectLinePlane(p1.x, p1.y, p1.z, p2.x, p2.y, p2.z, p3.x, p3.y, p3.z, p4.x, p4.y, p4.z, p1.x,
                                   p1.y, p1.z, x, y, z),
              crossing.has_value());
    if (crossing) {
      EXPECT_TRUE(x == crossing->x && y == crossing->y && z == crossing->z);
    }
    const auto normal = kernel::NormalOfThreePoints(p1, p2, p3);
    // The method returns 1 or 0 where the adapter returns an optional.
    EXPECT_EQ(k.NormalOfThreePoints(p1.x, p1.y, p1.z, p2.x, p2.y, p2.z, p3.x, p3.y, p3.z, x, y, z),
              normal ? 1 : 0);
    if (normal) {
      EXPECT_TRUE(x == normal->x && y == normal->y && z == normal->z);
    }
  }
}

}  // namespace kernel_adapters_test
