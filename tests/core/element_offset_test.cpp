// Lines and arcs moved to the side a tool stands on: each row names the
// mistake it would catch.
#include "core/element_offset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/segments.h"

namespace element_offset_test {

using kernel::Point;
using kernel::Side;
constexpr double pi = std::numbers::pi;

ElementGeometry L(double x1, double y1, double x2, double y2) { return {kLineType, x1, y1, x2, y2, 0}; }
// An arc about (cx, cy) of signed radius r from angle a1 to a2.
ElementGeometry A(double cx, double cy, double r, double a1, double a2) { return {kArcType, cx, cy, r, a1, a2}; }

TEST(ElementOffset, TheNormalPointsToTheSideOfTheTravel) {
  struct Case {
    const char* name;
    Point direction;
    Side side;
    Point normal;
  } cases[] = {
      {"left of +X is +Y", {1, 0}, Side::Left, {0, 1}},
      {"right of +X is -Y", {1, 0}, Side::Right, {0, -1}},
      {"left of +Y is -X", {0, 1}, Side::Left, {-1, 0}},
      {"G41 stands left", {0.6, 0.8}, kernel::CompensationSide(1), {-0.8, 0.6}},
      {"G42 stands right", {0.6, 0.8}, kernel::CompensationSide(2), {0.8, -0.6}},
  };
  for (const Case& c : cases) {
    const Point n = kernel::Normal(c.direction, c.side);
    EXPECT_EQ(n, c.normal) << c.name << ": got (" << n.x << ", " << n.y << ")";
  }
}

TEST(ElementOffset, TheToolStandsInsideAnArcOnItsCentresSide) {
  struct Case {
    const char* name;
    ElementGeometry e;
    Side side;
    bool inside;
  } cases[] = {
      {"left of a counter-clockwise arc: its centre is there", A(0, 0, 5, 0, pi / 2), Side::Left, true},
      {"right of a counter-clockwise arc: outside", A(0, 0, 5, 0, pi / 2), Side::Right, false},
      {"the same arc reversed has its centre on its right", A(0, 0, -5, pi / 2, 0), Side::Right, true},
      {"... and its outside on its left", A(0, 0, -5, pi / 2, 0), Side::Left, false},
      {"a line has no inside, left", L(0, 0, 10, 0), Side::Left, false},
      {"... nor right", L(0, 0, 10, 0), Side::Right, false},
  };
  for (const Case& c : cases) EXPECT_EQ(kernel::ToolInsideArc(c.e, c.side), c.inside) << c.name;
}

TEST(ElementOffset, AnElementMovesSquareToItsTravelTowardsTheSide) {
  struct Case {
    const char* name;
    ElementGeometry e;
    Side side;
    double distance;
    ElementGeometry moved;
  } cases[] = {
      {"a line moved left of its travel", L(0, 0, 10, 0), Side::Left, 2, L(0, 2, 10, 2)},
      {"a line moved right of its travel", L(0, 0, 10, 0), Side::Right, 2, L(0, -2, 10, -2)},
      {"the same line drawn the other way round: its left is below", L(10, 0, 0, 0), Side::Left, 2,
       L(10, -2, 0, -2)},
      {"a negative distance moves away from the side", L(0, 0, 10, 0), Side::Left, -2, L(0, -2, 10, -2)},
      {"a slanted line moves square to itself, not along an axis", L(0, 0, 3, 4), Side::Left, 5, L(-4, 3, -1, 7)},
      {"a line of no length moves as one along +X", L(2, 2, 2, 2), Side::Left, 1, L(2, 3, 2, 3)},
      {"inside a counter-clockwise arc: its radius less the distance", A(1, 1, 5, 0, pi / 2), Side::Left, 2,
       A(1, 1, 3, 0, pi / 2)},
      {"outside a counter-clockwise arc: its radius and the distance", A(1, 1, 5, 0, pi / 2), Side::Right, 2,
       A(1, 1, 7, 0, pi / 2)},
      {"the arc reversed: inside on its right, still clockwise", A(1, 1, -5, pi / 2, 0), Side::Right, 2,
       A(1, 1, -3, pi / 2, 0)},
      {"the arc reversed: outside on its left", A(1, 1, -5, pi / 2, 0), Side::Left, 2, A(1, 1, -7, pi / 2, 0)},
      {"an arc moved away from its inside grows", A(1, 1, 5, 0, pi / 2), Side::Left, -2, A(1, 1, 7, 0, pi / 2)},
      {"an arc moved across its centre turns its radius's sign", A(1, 1, 5, 0, pi / 2), Side::Left, 7,
       A(1, 1, -2, 0, pi / 2)},
      {"... the reversed arc as well", A(1, 1, -5, pi / 2, 0), Side::Right, 7, A(1, 1, 2, pi / 2, 0)},
      {"another type stays as it is", {0, 1, 2, 3, 4, 5}, Side::Left, 2, {0, 1, 2, 3, 4, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ElementGeometry got = kernel::Offset(c.e, c.side, c.distance);
    EXPECT_EQ(got.Type, c.moved.Type);
    EXPECT_NEAR(got.V1, c.moved.V1, 1e-12);
    EXPECT_NEAR(got.V2, c.moved.V2, 1e-12);
    EXPECT_NEAR(got.V3, c.moved.V3, 1e-12);
    EXPECT_NEAR(got.V4, c.moved.V4, 1e-12);
    EXPECT_NEAR(got.V5, c.moved.V5, 1e-12);
  }
}

// Every point of a moved element lies the distance away from the element,
// on the side asked for: measured with the segments' own distance and side.
TEST(ElementOffset, TheMovedElementLiesTheDistanceAwayOnTheSide) {
  struct Case {
    const char* name;
    ElementGeometry e;
    Side side;
  } cases[] = {
      {"a slanted line, left", L(1, 2, 7, -3), Side::Left},
      {"a slanted line, right", L(1, 2, 7, -3), Side::Right},
      {"a counter-clockwise arc, inside", A(2, -1, 6, 0.3, 2.5), Side::Left},
      {"a counter-clockwise arc, outside", A(2, -1, 6, 0.3, 2.5), Side::Right},
      {"a clockwise arc, inside", A(2, -1, -6, 2.5, 0.3), Side::Right},
      {"a clockwise arc, outside", A(2, -1, -6, 2.5, 0.3), Side::Left},
  };
  const double distance = 1.5;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const kernel::Segment programmed = kernel::SegmentOf(c.e);
    const ElementGeometry moved = kernel::Offset(c.e, c.side, distance);
    for (const Point p : {*kernel::StartPoint(moved), *kernel::MidPoint(moved), *kernel::EndPoint(moved)}) {
      EXPECT_NEAR(kernel::PointDistance(p, programmed), distance, 1e-12);
      EXPECT_EQ(kernel::SideOf(p, programmed) > 0, c.side == Side::Left);
    }
  }
}

}  // namespace element_offset_test
