// The distances and crossings of lines and arcs that the clearance checks
// measure with: each row names the mistake it would catch.
#include "core/segments.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <string>

namespace segments_test {

using kernel::Point;
using kernel::Segment;
constexpr double pi = std::numbers::pi;

Segment Line(double x1, double y1, double x2, double y2) { return kernel::LineSegment({x1, y1}, {x2, y2}); }
// An arc about (cx, cy) of signed radius r from angle a1 to a2.
Segment Arc(double cx, double cy, double r, double a1, double a2) {
  return kernel::SegmentOf({kArcType, cx, cy, r, a1, a2});
}

TEST(Segments, AnArcsSweepHoldsTheDirectionsItPasses) {
  struct Case {
    const char* name;
    Segment arc;
    double angle;
    bool within;
  } cases[] = {
      {"a counter-clockwise quarter holds its middle", Arc(0, 0, 5, 0, pi / 2), pi / 4, true},
      {"... not the direction beyond its end", Arc(0, 0, 5, 0, pi / 2), pi / 2 + 0.01, false},
      {"... nor one before its start", Arc(0, 0, 5, 0, pi / 2), -0.01, false},
      {"a clockwise quarter runs the other way round", Arc(0, 0, -5, 0, -pi / 2), -pi / 4, true},
      {"... and misses the counter-clockwise side", Arc(0, 0, -5, 0, -pi / 2), pi / 4, false},
      {"an angle given with extra turns is the same direction", Arc(0, 0, 5, 0, pi / 2), pi / 4 + 4 * pi, true},
      {"an arc across +X holds +X", Arc(0, 0, 5, 7 * pi / 4, pi / 4), 0, true},
      {"a circle holds every direction", Arc(0, 0, 5, 0, 2 * pi), 3, true},
  };
  for (const Case& c : cases) EXPECT_EQ(kernel::WithinSweep(c.arc, c.angle), c.within) << c.name;
}

TEST(Segments, AnArcsBoxHoldsTheOutermostPointsItPasses) {
  struct Case {
    const char* name;
    Segment s;
    double left, bottom, right, top;
  } cases[] = {
      {"a line from its ends, either way round", Line(4, 3, -1, 7), -1, 3, 4, 7},
      {"a half circle over the top reaches the circle's top", Arc(0, 0, 2, 0, pi), -2, 0, 2, 2},
      {"a clockwise half circle under the axis reaches its bottom", Arc(0, 0, -2, 0, -pi), -2, -2, 2, 0},
      {"a quarter round +X reaches the circle's right", Arc(1, 1, 1, -pi / 4, pi / 4), 1 + std::sqrt(0.5), 1 - std::sqrt(0.5),
       2, 1 + std::sqrt(0.5)},
      {"a circle is its whole square", Arc(3, 4, 1, 0, 2 * pi), 2, 3, 4, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(c.s.left, c.left, 1e-12);
    EXPECT_NEAR(c.s.bottom, c.bottom, 1e-12);
    EXPECT_NEAR(c.s.right, c.right, 1e-12);
    EXPECT_NEAR(c.s.top, c.top, 1e-12);
  }
}

// The side is that of the direction of travel where the segment passes
// nearest the point: left positive.
TEST(Segments, APointsDistanceAndSideAreThoseOfTheNearestPointOfTheSegment) {
  struct Case {
    const char* name;
    Point p;
    Segment s;
    double distance;
    int side;
  } cases[] = {
      {"square to a line's middle", {5, 3}, Line(0, 0, 10, 0), 3, 1},
      {"beyond a line's end, to that end", {13, 4}, Line(0, 0, 10, 0), 5, 1},
      {"before a line's start, to the start", {-3, -4}, Line(0, 0, 10, 0), 5, -1},
      {"on the line", {7, 0}, Line(0, 0, 10, 0), 0, 0},
      {"a line of no length is its point", {3, 4}, Line(0, 0, 0, 0), 5, 0},
      {"outside an arc within its sweep: across its circle", {0, 8}, Arc(0, 0, 5, 0, pi), 3, -1},
      {"inside an arc within its sweep: across its circle", {0, 1}, Arc(0, 0, 5, 0, pi), 4, 1},
      {"inside a clockwise arc: on its right", {0, -1}, Arc(0, 0, -5, 0, -pi), 4, -1},
      {"beside an arc outside its sweep: to the nearer end", {8, -4}, Arc(0, 0, 5, 0, pi), 5, -1},
      {"the centre of an arc: to its ends, not across", {0, 0}, Arc(0, 0, 5, 0, pi / 2), 5, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(kernel::PointDistance(c.p, c.s), c.distance, 1e-12);
    const double side = kernel::SideOf(c.p, c.s);
    EXPECT_EQ((side > 0) - (side < 0), c.side) << side;
  }
}

TEST(Segments, TwoLinesCrossWithinBothOrNotAtAll) {
  struct Case {
    const char* name;
    Point a1, b1, a2, b2;
    std::optional<double> at;
  } cases[] = {
      {"across each other's middle", {0, 0}, {10, 0}, {4, -1}, {4, 1}, 0.4},
      {"touching at the end of the first", {0, 0}, {10, 0}, {10, -1}, {10, 1}, 1.0},
      {"touching at the start of the second", {0, 0}, {10, 0}, {5, 0}, {5, 5}, 0.5},
      {"the second short of the first", {0, 0}, {10, 0}, {4, 1}, {4, 3}, std::nullopt},
      {"the first short of the second", {0, 0}, {3, 0}, {4, -1}, {4, 1}, std::nullopt},
      {"parallel", {0, 0}, {10, 0}, {0, 1}, {10, 1}, std::nullopt},
      {"along each other: no single crossing", {0, 0}, {10, 0}, {5, 0}, {15, 0}, std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<double> at = kernel::LineCrossing(c.a1, c.b1, c.a2, c.b2);
    ASSERT_EQ(at.has_value(), c.at.has_value()) << c.name;
    if (at) {
      EXPECT_NEAR(*at, *c.at, 1e-12) << c.name;
    }
  }
}

TEST(Segments, LinesAndArcsMeetWhereTheirPointsDo) {
  struct Case {
    const char* name;
    Segment s, t;
    bool meet;
  } cases[] = {
      {"a line through an arc", Line(-10, 3, 10, 3), Arc(0, 0, 5, 0, pi), true},
      {"a line through the circle where the arc is not", Line(-10, -3, 10, -3), Arc(0, 0, 5, 0, pi), false},
      {"a line ending inside the circle", Line(0, 0, 0, 4), Arc(0, 0, 5, 0, pi), false},
      {"a line touching the arc's top", Line(-10, 5, 10, 5), Arc(0, 0, 5, 0, pi), true},
      {"an arc first, then the line", Arc(0, 0, 5, 0, pi), Line(-10, 3, 10, 3), true},
      {"two arcs whose circles cross on both", Arc(0, 0, 5, 0, pi), Arc(6, 0, 5, pi / 2, pi), true},
      {"two arcs whose circles cross beside one of them", Arc(0, 0, 5, 0, pi / 4), Arc(6, 0, 5, pi / 2, pi), false},
      {"two arcs of circles apart", Arc(0, 0, 2, 0, pi), Arc(10, 0, 2, 0, pi), false},
      {"two lines", Line(0, 0, 10, 10), Line(0, 10, 10, 0), true},
  };
  for (const Case& c : cases) EXPECT_EQ(kernel::Meet(c.s, c.t), c.meet) << c.name;
}

TEST(Segments, TheDistanceOfTwoSegmentsIsTheirLeast) {
  struct Case {
    const char* name;
    Segment s, t;
    double distance;
  } cases[] = {
      {"crossing lines", Line(0, 0, 10, 10), Line(0, 10, 10, 0), 0},
      {"parallel lines side by side", Line(0, 0, 10, 0), Line(2, 3, 8, 3), 3},
      {"lines in a row, end to end", Line(0, 0, 10, 0), Line(13, 4, 20, 4), 5},
      {"a line over an arc: square to the line through the arc's top", Line(-10, 8, 10, 8), Arc(0, 0, 5, 0, pi), 3},
      {"an arc over a line, the other way round", Arc(0, 0, 5, 0, pi), Line(-10, 8, 10, 8), 3},
      {"two arcs facing each other: along the centres", Arc(0, 0, 2, -pi / 2, pi / 2), Arc(10, 0, 2, pi / 2, 3 * pi / 2),
       6},
      {"two arcs turned away: between their ends", Arc(0, 0, 2, pi / 2, 3 * pi / 2), Arc(10, 0, 2, -pi / 2, pi / 2),
       10},
      {"the turning check's chords: apart by a nanometre", Line(0, 10, 5, 10), Line(5, 10 + 1e-9, 10, 10 + 1e-9), 1e-9},
      // The line's left normal points away from the arc: the arc's nearest
      // point lies the opposite way round from it.
      {"a line drawn right to left over an arc: still square through the arc's top", Line(10, 7, -10, 7),
       Arc(0, 0, 5, 0, pi), 2},
      {"... drawn left to right", Line(-10, 7, 10, 7), Arc(0, 0, 5, 0, pi), 2},
      {"... the arc first", Arc(0, 0, 5, 0, pi), Line(10, 7, -10, 7), 2},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(kernel::SegmentDistance(c.s, c.t), c.distance, 1e-12) << c.name;
    if (!c.s.arc && !c.t.arc) {
      EXPECT_NEAR(kernel::LinesDistance(c.s.a, c.s.b, c.t.a, c.t.b), c.distance, 1e-12) << c.name;
    }
  }
}

// Where two segments come nearest, as the checks that refuse a contour for
// coming too near tell the place: the distance is SegmentDistance's, the
// point lies on the second segment at that distance from the first.
TEST(Segments, WhereTwoSegmentsComeNearestOnTheSecond) {
  struct Case {
    const char* name;
    Segment s, t;
    double distance;
    Point onT;
  } cases[] = {
      {"a line above a line's middle: its foot, not an end", Line(2, 3, 8, 3), Line(0, 0, 10, 0), 3, {2, 0}},
      {"a line beyond the end of another: that end", Line(13, 4, 20, 4), Line(0, 0, 10, 0), 5, {10, 0}},
      {"a line over an arc: the arc's top, square across the line", Line(-10, 8, 10, 8), Arc(0, 0, 5, 0, pi), 3,
       {0, 5}},
      {"an arc under a line: the line's point above the arc's top", Arc(0, 0, 5, 0, pi), Line(-10, 8, 10, 8), 3,
       {0, 8}},
      {"a line drawn right to left over an arc: still its top", Line(10, 7, -10, 7), Arc(0, 0, 5, 0, pi), 2,
       {0, 5}},
      {"two arcs facing each other: on the second, along the centres", Arc(0, 0, 2, -pi / 2, pi / 2),
       Arc(10, 0, 2, pi / 2, 3 * pi / 2), 6, {8, 0}},
      {"a point inside an arc's circle beyond its sweep: the arc's nearer end", Line(-1, -1, -1, -1),
       Arc(0, 0, 5, 0, pi), std::hypot(4.0, 1.0), {-5, 0}},
      {"crossing lines: where they cross", Line(0, 0, 10, 10), Line(0, 10, 10, 0), 0, {5, 5}},
      {"a line through an arc: where it crosses it", Line(-10, 3, 10, 3), Arc(0, 0, 5, 0, pi / 2), 0, {4, 3}},
      {"two arcs crossing: a point on both", Arc(0, 0, 5, 0, pi), Arc(6, 0, 5, pi / 2, pi), 0, {3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const kernel::Approach a = kernel::NearestApproach(c.s, c.t);
    EXPECT_NEAR(a.distance, c.distance, 1e-12);
    EXPECT_EQ(a.distance, kernel::SegmentDistance(c.s, c.t));
    EXPECT_NEAR(a.onT.x, c.onT.x, 1e-9);
    EXPECT_NEAR(a.onT.y, c.onT.y, 1e-9);
    EXPECT_NEAR(kernel::PointDistance(a.onT, c.t), 0, 1e-9);
    EXPECT_NEAR(kernel::PointDistance(a.onS, c.s), 0, 1e-9);
    EXPECT_NEAR(kernel::Distance(a.onS, a.onT), c.distance, 1e-9);
  }
}

// The point PointDistance measures to lies that far from p, on the segment.
TEST(Segments, TheNearestPointOfASegmentIsTheOneItsDistanceIsMeasuredTo) {
  struct Case {
    const char* name;
    Point p;
    Segment s;
    Point nearest;
  } cases[] = {
      {"square to a line's middle: the foot", {5, 3}, Line(0, 0, 10, 0), {5, 0}},
      {"beyond a line's end: that end", {13, 4}, Line(0, 0, 10, 0), {10, 0}},
      {"a line of no length: its point", {3, 4}, Line(1, 1, 1, 1), {1, 1}},
      {"outside an arc within its sweep: across its circle", {0, 8}, Arc(0, 0, 5, 0, pi), {0, 5}},
      {"inside a clockwise arc: across its circle", {0, -1}, Arc(0, 0, -5, 0, -pi), {0, -5}},
      {"beside an arc outside its sweep: the nearer end", {8, -4}, Arc(0, 0, 5, 0, pi), {5, 0}},
      {"the centre of an arc: an end, not across", {0, 0}, Arc(0, 0, 5, 0, pi / 2), {5, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Point q = kernel::NearestPoint(c.p, c.s);
    EXPECT_NEAR(q.x, c.nearest.x, 1e-12);
    EXPECT_NEAR(q.y, c.nearest.y, 1e-12);
    EXPECT_NEAR(kernel::Distance(c.p, q), kernel::PointDistance(c.p, c.s), 1e-12);
  }
}

TEST(Segments, OfTwoCrossingsTheNearerToAPoint) {
  struct Case {
    const char* name;
    Point first, second, p;
    Point nearer;
  } cases[] = {
      {"the second, lying nearer", {10, 0}, {1, 0}, {0, 0}, {1, 0}},
      {"the first, lying nearer", {1, 0}, {10, 0}, {0, 0}, {1, 0}},
      {"the first on a tie", {-3, 0}, {3, 0}, {0, 5}, {-3, 0}},
      {"the second, nearer though farther along X", {0, 4}, {3, 0}, {0, 0}, {3, 0}},
      // The kernel's Distance takes both for 0 there, a tie.
      {"both within the coincidence distance of p: still the nearer", {8e-8, 0}, {2e-8, 0}, {0, 0}, {2e-8, 0}},
  };
  for (const Case& c : cases) {
    const Point got = kernel::Nearer(c.first, c.second, c.p);
    EXPECT_EQ(got, c.nearer) << c.name << ": got (" << got.x << ", " << got.y << ")";
  }
}

TEST(Segments, BoxesApartByMoreThanAGap) {
  const Segment s = Line(0, 0, 10, 0);
  struct Case {
    const char* name;
    Segment t;
    double gap;
    bool apart;
  } cases[] = {
      {"beside it by less than the gap", Line(0, 2, 10, 2), 2.5, false},
      {"beside it by exactly the gap", Line(0, 2, 10, 2), 2, false},
      {"beside it by more than the gap", Line(0, 2, 10, 2), 1.5, true},
      {"beyond its end", Line(13, 0, 20, 0), 2, true},
      {"an arc whose ends are far but whose top is near", Arc(5, -6, 5, 0, pi), 1.5, false},
  };
  for (const Case& c : cases) EXPECT_EQ(kernel::BoxesApart(s, c.t, c.gap), c.apart) << c.name;
}

TEST(Segments, TheDirectionOfTravelAtAnEnd) {
  struct Case {
    const char* name;
    ElementGeometry e;
    bool atEnd;
    Point direction;
  } cases[] = {
      {"a line", {kLineType, 1, 1, 4, 5, 0}, false, {0.6, 0.8}},
      {"a line has the same at its end", {kLineType, 1, 1, 4, 5, 0}, true, {0.6, 0.8}},
      {"a line of no length: along +X", {kLineType, 2, 2, 2, 2, 0}, false, {1, 0}},
      {"a counter-clockwise arc starting at +X goes up", {kArcType, 0, 0, 5, 0, pi / 2}, false, {0, 1}},
      {"... and ends going to -X", {kArcType, 0, 0, 5, 0, pi / 2}, true, {-1, 0}},
      {"a clockwise arc starting at +X goes down", {kArcType, 0, 0, -5, 0, -pi / 2}, false, {0, -1}},
  };
  for (const Case& c : cases) {
    const Point d = kernel::DirectionAt(c.e, c.atEnd);
    EXPECT_NEAR(d.x, c.direction.x, 1e-12) << c.name;
    EXPECT_NEAR(d.y, c.direction.y, 1e-12) << c.name;
  }
}

}  // namespace segments_test
