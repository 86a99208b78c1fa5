#include "core/segments.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kernel {

namespace {

constexpr double pi = std::numbers::pi;

Point ArcPoint(const Segment& s, double angle) { return {s.c.x + s.r * std::cos(angle), s.c.y + s.r * std::sin(angle)}; }

// Whether a point on an arc's circle lies within its sweep.
bool OnArc(Point p, const Segment& arc) { return WithinSweep(arc, std::atan2(p.y - arc.c.y, p.x - arc.c.x)); }

// The point of the segment from a to b nearest to p (a when they coincide).
Point Foot(Point p, Point a, Point b) {
  const Point d = b - a;
  const double l2 = Dot(d, d);
  const double t = l2 > 0 ? std::clamp(Dot(p - a, d) / l2, 0.0, 1.0) : 0.0;
  return a + t * d;
}

std::optional<Point> LineMeetsArc(const Segment& line, const Segment& arc) {
  const Point d = line.b - line.a;
  const double l2 = Dot(d, d);
  if (l2 == 0) return std::nullopt;
  // The crossings of the line's carrier with the circle, as fractions of
  // the line.
  const Point f = line.a - arc.c;
  const double b = Dot(f, d) / l2, q = (Dot(f, f) - arc.r * arc.r) / l2;
  const double disc = b * b - q;
  if (disc < 0) return std::nullopt;
  for (double k : {-b - std::sqrt(disc), -b + std::sqrt(disc)})
    if (k >= 0 && k <= 1 && WithinSweep(arc, std::atan2(f.y + k * d.y, f.x + k * d.x))) return line.a + k * d;
  return std::nullopt;
}

std::optional<Point> ArcsMeet(const Segment& s, const Segment& t) {
  for (double solution : {1.0, 2.0})
    if (const auto x = IntersectCircles(s.c, s.r, t.c, t.r, 0, solution))
      if (std::fabs(Distance(x->cross, s.c) - s.r) < tolerance::kOnBothCircles &&
          std::fabs(Distance(x->cross, t.c) - t.r) < tolerance::kOnBothCircles && OnArc(x->cross, s) &&
          OnArc(x->cross, t))
        return x->cross;
  return std::nullopt;
}

// Where the least distance between an arc and another segment lies inside
// both, the line between the two points stands square to both: along the
// arc's radius, across a line. Calls near(point of the arc) for the points
// of the arc in those directions.
template <class Near>
void AcrossArc(const Segment& arc, const Segment& other, Near&& near) {
  Point towards;
  if (other.arc) {
    towards = other.c - arc.c;
  } else {
    const Point dir = other.b - other.a;
    towards = {-dir.y, dir.x};
  }
  if (Length(towards) == 0) return;
  const double angle = std::atan2(towards.y, towards.x);
  for (double a : {angle, angle + pi})
    if (WithinSweep(arc, a)) near(ArcPoint(arc, a));
}

// Where the least distance between two segments that do not meet lies:
// at an end of either, or square across an arc. Calls visit(point, onS)
// for each such point of s (onS) or of t after s's start, whose distance
// to the other segment is a candidate.
template <class Visit>
void Candidates(const Segment& s, const Segment& t, Visit&& visit) {
  visit(s.b, true);
  visit(t.a, false);
  visit(t.b, false);
  if (s.arc) AcrossArc(s, t, [&](Point p) { visit(p, true); });
  if (t.arc) AcrossArc(t, s, [&](Point p) { visit(p, false); });
}

}  // namespace

Segment LineSegment(Point a, Point b) {
  Segment s;
  s.a = a;
  s.b = b;
  s.left = std::min(a.x, b.x), s.right = std::max(a.x, b.x);
  s.bottom = std::min(a.y, b.y), s.top = std::max(a.y, b.y);
  return s;
}

Segment SegmentOf(const ElementGeometry& e) {
  Segment s = LineSegment(StartPoint(e).value_or(Point{}), EndPoint(e).value_or(Point{}));
  if (e.Type != kArcType) return s;
  s.arc = true;
  s.c = {e.V1, e.V2};
  s.r = std::fabs(e.V3);
  s.from = e.V4;
  s.sweep = ShownArcSweep(e.V3, e.V4, e.V5);
  // The box of the ends and of the circle's outermost points the arc passes.
  if (WithinSweep(s, 0)) s.right = s.c.x + s.r;
  if (WithinSweep(s, pi / 2)) s.top = s.c.y + s.r;
  if (WithinSweep(s, pi)) s.left = s.c.x - s.r;
  if (WithinSweep(s, -pi / 2)) s.bottom = s.c.y - s.r;
  return s;
}

bool WithinSweep(const Segment& arc, double angle) {
  if (std::fabs(arc.sweep) >= 2 * pi) return true;
  double along = (arc.sweep >= 0 ? angle - arc.from : arc.from - angle);
  along = std::fmod(along, 2 * pi);
  if (along < 0) along += 2 * pi;
  return along <= std::fabs(arc.sweep) + tolerance::kEndSlack;
}

double LinePointDistance(Point p, Point a, Point b) { return Length(p - Foot(p, a, b)); }

std::optional<double> LineCrossing(Point a1, Point b1, Point a2, Point b2) {
  const Point d1 = b1 - a1, d2 = b2 - a2;
  const double denominator = Cross(d1, d2);
  if (std::fabs(denominator) < tolerance::kParallelSegments) return std::nullopt;
  const Point w = a2 - a1;
  const double t = Cross(w, d2) / denominator, u = Cross(w, d1) / denominator;
  constexpr double slack = tolerance::kEndSlack;
  if (t < -slack || t > 1 + slack || u < -slack || u > 1 + slack) return std::nullopt;
  return t;
}

double LinesDistance(Point a1, Point b1, Point a2, Point b2) {
  if (LineCrossing(a1, b1, a2, b2)) return 0;
  return std::min({LinePointDistance(a1, a2, b2), LinePointDistance(b1, a2, b2), LinePointDistance(a2, a1, b1),
                   LinePointDistance(b2, a1, b1)});
}

double PointDistance(Point p, const Segment& s) {
  if (!s.arc) return LinePointDistance(p, s.a, s.b);
  const Point d = p - s.c;
  if (Length(d) > 0 && WithinSweep(s, std::atan2(d.y, d.x))) return std::fabs(Length(d) - s.r);
  return std::min(Distance(p, s.a), Distance(p, s.b));
}

Point NearestPoint(Point p, const Segment& s) {
  if (!s.arc) return Foot(p, s.a, s.b);
  const Point d = p - s.c;
  const double length = Length(d);
  if (length > 0 && WithinSweep(s, std::atan2(d.y, d.x))) return s.c + (s.r / length) * d;
  return Distance(p, s.a) <= Distance(p, s.b) ? s.a : s.b;
}

double SideOf(Point p, const Segment& s) {
  if (!s.arc) return Cross(s.b - s.a, p - s.a);
  const Point d = p - s.c;
  // Within its sweep a counter-clockwise arc has its centre on the left.
  if (Length(d) > 0 && WithinSweep(s, std::atan2(d.y, d.x))) return s.sweep >= 0 ? s.r - Length(d) : Length(d) - s.r;
  // Beyond its ends, the side of the tangent at the nearer end.
  const bool start = Distance(p, s.a) <= Distance(p, s.b);
  const Point q = start ? s.a : s.b;
  const Point radius = q - s.c;
  const Point tangent = s.sweep >= 0 ? Point{-radius.y, radius.x} : Point{radius.y, -radius.x};
  return Cross(tangent, p - q);
}

bool Meet(const Segment& s, const Segment& t) { return MeetingPoint(s, t).has_value(); }

std::optional<Point> MeetingPoint(const Segment& s, const Segment& t) {
  if (!s.arc && !t.arc) {
    const auto along = LineCrossing(s.a, s.b, t.a, t.b);
    return along ? std::optional<Point>(s.a + *along * (s.b - s.a)) : std::nullopt;
  }
  if (s.arc && t.arc) return ArcsMeet(s, t);
  return s.arc ? LineMeetsArc(t, s) : LineMeetsArc(s, t);
}

double SegmentDistance(const Segment& s, const Segment& t) {
  if (Meet(s, t)) return 0;
  double least = PointDistance(s.a, t);
  Candidates(s, t, [&](Point p, bool onS) { least = std::min(least, PointDistance(p, onS ? t : s)); });
  return least;
}

Approach NearestApproach(const Segment& s, const Segment& t) {
  if (const auto at = MeetingPoint(s, t)) return {0, *at, *at};
  // The nearest points are looked for only for the candidate that wins.
  Point best = s.a;
  bool bestOnS = true;
  double least = PointDistance(s.a, t);
  Candidates(s, t, [&](Point p, bool onS) {
    if (const double d = PointDistance(p, onS ? t : s); d < least) least = d, best = p, bestOnS = onS;
  });
  const Point other = NearestPoint(best, bestOnS ? t : s);
  return bestOnS ? Approach{least, best, other} : Approach{least, other, best};
}

bool BoxesApart(const Segment& s, const Segment& t, double gap) {
  return s.left > t.right + gap || t.left > s.right + gap || s.bottom > t.top + gap || t.bottom > s.top + gap;
}

Point DirectionAt(const ElementGeometry& e, bool atEnd) {
  if (e.Type == kLineType) {
    const Point d{e.V3 - e.V1, e.V4 - e.V2};
    const double l = Length(d);
    return l > 0 ? Point{d.x / l, d.y / l} : Point{1, 0};
  }
  const double a = atEnd ? e.V5 : e.V4;
  return e.V3 > 0 ? Point{-std::sin(a), std::cos(a)} : Point{std::sin(a), -std::cos(a)};
}

}  // namespace kernel
