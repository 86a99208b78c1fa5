#pragma once
// Lines and arcs taken as the points they pass: how far a point or another
// segment lies from one, whether two cross or touch, and whether a direction
// from an arc's centre falls within its sweep. The checks that keep a tool
// off a finished contour measure with these.
#include <cmath>
#include <optional>

#include "core/geometry_kernel.h"

namespace kernel {

inline double Dot(Point a, Point b) { return a.x * b.x + a.y * b.y; }
// The z of the space cross product: positive where b turns left of a.
inline double Cross(Point a, Point b) { return a.x * b.y - a.y * b.x; }
inline double Length(Point v) { return std::hypot(v.x, v.y); }
// The angle the travel turns by from the direction a to the direction b,
// -π..π: positive to the left.
inline double TurnAngle(Point a, Point b) { return std::atan2(Cross(a, b), Dot(a, b)); }

// A line from a to b, or an arc about c of radius r (unsigned) from the
// angle `from` through the signed `sweep` (a whole turn for a circle), with
// the box of its points.
struct Segment {
  bool arc = false;
  Point a, b;
  Point c;
  double r = 0;
  double from = 0, sweep = 0;
  double left = 0, bottom = 0, right = 0, top = 0;
};

Segment LineSegment(Point a, Point b);
// The segment of a line or arc element, an arc's sweep as the views show it
// (a circle is a whole turn); any other type is the point (0, 0).
Segment SegmentOf(const ElementGeometry& e);

// Whether the direction at angle (radians) from an arc's centre lies within
// its sweep, up to kEndSlack beyond either end; every direction does for a
// whole turn.
bool WithinSweep(const Segment& arc, double angle);

// The distance from p to the segment from a to b (to a when they coincide).
double LinePointDistance(Point p, Point a, Point b);
// Where the segment a1–b1 crosses or touches the segment a2–b2, as the
// fraction of the way from a1 to b1 (within kEndSlack of 0..1); none for
// segments that miss each other or run in one direction.
std::optional<double> LineCrossing(Point a1, Point b1, Point a2, Point b2);
// The least distance between the segments a1–b1 and a2–b2.
double LinesDistance(Point a1, Point b1, Point a2, Point b2);
// Of two crossings the first, unless the second lies strictly nearer to p:
// the one a join or a pick takes where a line and a circle, or two
// circles, cross twice. Squares keep the order of distances however small:
// two crossings within the kernel's coincidence of p are still told apart.
inline Point Nearer(Point first, Point second, Point p) {
  return Dot(second - p, second - p) < Dot(first - p, first - p) ? second : first;
}

// The distance from p to a line or arc: across an arc where p lies within
// its sweep, else to its nearer end.
double PointDistance(Point p, const Segment& s);
// The point of a line or arc that PointDistance measures p's distance to.
Point NearestPoint(Point p, const Segment& s);
// Whether two lines or arcs cross or touch.
bool Meet(const Segment& s, const Segment& t);
// A point where two lines or arcs cross or touch; none where Meet says
// they do not.
std::optional<Point> MeetingPoint(const Segment& s, const Segment& t);
// The least distance between two lines or arcs; 0 where they meet.
double SegmentDistance(const Segment& s, const Segment& t);
// How near s comes to t: SegmentDistance, and the points of s and of t
// between which that distance is reached (where they meet, a point they
// share).
struct Approach {
  double distance = 0;
  Point onS, onT;
};
Approach NearestApproach(const Segment& s, const Segment& t);
// Whether the boxes of two segments lie more than gap apart.
bool BoxesApart(const Segment& s, const Segment& t, double gap);

// Which side of a line or arc p lies on, seen along its direction of travel
// where it passes nearest p: positive on the left, negative on the right,
// 0 on it (or on the carrier of a line of no length).
double SideOf(Point p, const Segment& s);

// The unit direction of travel of a line or arc at its start or end; along
// +X for a line of no length.
Point DirectionAt(const ElementGeometry& e, bool atEnd);

}  // namespace kernel
