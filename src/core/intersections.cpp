/*
 * Solves the plane constructions behind drawing elements. These are the crossings of lines shifted
 * sideways by a radius, of a shifted line with a circle, and of two circles changed by an offset.
 * They also include the common tangent of two circles, point-on-arc and point-on-segment tests,
 * the crossings of two line or arc elements, and the rounding or chamfering of the corner between
 * two elements. The constructions return an empty optional where no answer exists, and the higher
 * ones are built from the lower. The GeometryKernel methods take flat doubles, call these and copy
 * a found result into their Result and Fillet members.
 */
#include <cmath>
#include <numbers>

#include "core/geometry_kernel.h"

namespace kernel {

namespace {
constexpr double pi = std::numbers::pi;

// A point that a caller can use: finite and short of the bound.
bool WithinBound(Point p) {
  return std::fabs(p.x) < tolerance::kLargestCoordinate && std::fabs(p.y) < tolerance::kLargestCoordinate;
}
}  // namespace

std::optional<OffsetLines> IntersectOffsetLines(Point p1, double angle1, Point p2, double angle2, double r) {
  double sine = std::sin(angle1 - angle2);
  if (std::fabs(sine) < tolerance::kParallelSine) return std::nullopt;
  // b1 and b2 lie on the two lines shifted by r to the left of their directions; a negative r
  // shifts them to the right.
  Point b1 = Towards(p1, r, angle1 + pi / 2);
  Point b2 = Towards(p2, r, angle2 + pi / 2);
  // b1 + t·d1 = b2 + s·d2, solved for t; the cross product d1 × d2 is -sine.
  double t = ((b2.x - b1.x) * std::sin(angle2) - (b2.y - b1.y) * std::cos(angle2)) / -sine;
  // For p1 (0,0) at angle 0, p2 (10,0) at angle π/2 and r 1: b1 is (0,1), b2 is (9,0), sine is -1
  // and t is 9, so the centre is (9,1). Its feet on the unshifted lines are (9,0) and (10,1).
  Point centre{b1.x + t * std::cos(angle1), b1.y + t * std::sin(angle1)};
  // Lines that cross only that far out are parallel for every caller: a
  // direction rounded in its last bit would move the crossing by its width.
  OffsetLines result{centre, Towards(centre, r, angle1 - pi / 2), Towards(centre, r, angle2 - pi / 2)};
  if (!WithinBound(result.centre) || !WithinBound(result.foot1) || !WithinBound(result.foot2)) return std::nullopt;
  return result;
}

std::optional<LineCircle> IntersectLineCircle(Point p, double shift, double angle, Point c, double r, double offset) {
  // base lies on the given line moved right by shift - offset, and the line's points are base +
  // t·(ux, uy).
  Point base = Towards(p, shift - offset, angle - pi / 2);
  double ux = std::cos(angle), uy = std::sin(angle);
  double cx = c.x - base.x, cy = c.y - base.y;
  double pp = 2 * (cx * ux + cy * uy);
  double q = cx * cx + cy * cy - (r - offset) * (r - offset);
  // Setting |base + t·u - c| to r - offset gives t² - pp·t + q = 0, with roots pp/2 ± root. For
  // base (0,0), angle 0, c (0,0), r 5 and offset 0: pp is 0, q is -25 and disc is 25, giving
  // (-5,0) first and (5,0) second.
  double disc = pp * pp / 4 - q;
  // Any disc within the nudge of zero becomes positive, so a line that touches the circle, or
  // misses it by rounding, still gives two nearly equal points.
  if (std::fabs(disc) < tolerance::kTouchNudge) disc += tolerance::kTouchNudge;
  if (disc < 0) return std::nullopt;
  double root = std::sqrt(disc);
  return LineCircle{{base.x + (pp / 2 - root) * ux, base.y + (pp / 2 - root) * uy},
                    {base.x + (pp / 2 + root) * ux, base.y + (pp / 2 + root) * uy}};
}

std::optional<CirclesCrossing> IntersectCircles(Point c1, double r1, Point c2, double r2, double offset,
                                                double solution) {
  double v = DirectionAngle(c1, c2);
  double squared = (c2.x - c1.x) * (c2.x - c1.x) + (c2.y - c1.y) * (c2.y - c1.y);
  if (!(squared > 0)) return std::nullopt;
  double d = std::sqrt(squared);
  double a1 = std::fabs(r1 - offset), a2 = std::fabs(r2 - offset);
  if (a1 < tolerance::kSmallestCircle) return std::nullopt;
  // e is the distance from c1 along the line of centres to the chord through the crossings, and c
  // is the cosine of the angle at c1 between that line and a crossing.
  double e = (squared - a2 * a2 + a1 * a1) / (2 * d);
  double c = e / a1;
  // Circles apart (c > 1) and a circle inside the other (c < -1) do not meet.
  if ((c > tolerance::kCosineLimit || c < -tolerance::kCosineLimit) &&
      std::fabs(std::fabs(offset) - d / 2) > tolerance::kHalfDistanceSlack)
    return std::nullopt;
  double g = std::sqrt(std::fabs(1 - c * c));
  double h;
  // h is that angle, between 0 and π. For c1 (0,0), c2 (6,0), r1 = r2 = 5 and offset 0: e is 3, c
  // is 0.6, g is 0.8 and h ≈ 0.927, so solution 1 gives (3,-4) and solution 2 gives (3,4).
  if (e > 0)
    h = std::atan(g / c);
  else if (e == 0)
    h = pi / 2;
  else
    h = g != 0 ? pi / 2 - std::atan(c / g) : pi;
  double angle;
  if (solution == 2)
    angle = offset <= 0 ? v + h : v - h;
  else
    angle = offset <= 0 ? v - h : v + h;
  CirclesCrossing result;
  result.cross = Towards(c1, a1, angle);
  result.centreAngle1 = DirectionAngle(result.cross, c1);
  const Polar toCentre2 = SegmentLengthAndAngle(result.cross, c2);
  result.centreAngle2 = toCentre2.angle;
  result.distance2 = toCentre2.length;
  // A cross angle is the angle toward its centre, turned by π when the radius and the offset have
  // opposite signs, for example r1 5 with offset -2.
  auto opposite = [offset](double r) { return (r > 0 && offset < 0) || (r < 0 && offset > 0); };
  result.crossAngle1 = result.centreAngle1 + (opposite(r1) ? pi : 0);
  result.crossAngle2 = result.centreAngle2 + (opposite(r2) ? pi : 0);
  return result;
}

std::optional<Tangent> TangentOfTwoCircles(Point c1, double r1, Point c2, double r2) {
  double v = DirectionAngle(c1, c2);
  double squared = (c2.x - c1.x) * (c2.x - c1.x) + (c2.y - c1.y) * (c2.y - c1.y);
  // u is the squared length of the common tangent, d² - (r2 - r1)²; below zero no tangent of this
  // kind exists.
  double u = squared - (r2 - r1) * (r2 - r1);
  if (u < 0) return std::nullopt;
  if (u == 0) {
    // Circles that touch each other: the tangent through the touching point,
    // turned the way the u > 0 formula turns as u shrinks to 0. Turning by the
    // sign of r1 alone would miss the touching point when the second circle is
    // the larger one.
    double turn = r1 - r2;
    v = turn > 0 || (turn == 0 && r1 > 0) ? v + pi / 2 : v - pi / 2;
  } else {
    // For c1 (0,0), c2 (10,0) and r1 = r2 = 2: u is 100 and v stays 0, so the touch points are
    // (0,-2) and (10,-2) and the length is 10.
    v = v + std::atan((r1 - r2) / std::sqrt(u));
  }
  // Each result is the angle from a centre to its touch point: a negative radius walks v - π/2
  // backwards, which is the direction v + π/2, and a zero radius gives v.
  auto towardTouch = [v](double r) { return r > 0 ? v - pi / 2 : r < 0 ? v + pi / 2 : v; };
  return Tangent{Towards(c1, r1, v - pi / 2), Towards(c2, r2, v - pi / 2), v, std::sqrt(u), towardTouch(r1),
                 towardTouch(r2)};
}

bool PointOnArc(Point centre, double r, double startAngle, double endAngle, Point p) {
  if (r == 0) return false;
  if (std::fabs(PlainDistance(p, centre) - std::fabs(r)) > tolerance::kOnCircle) return false;
  // A full circle has no chord to tell its sides apart. Only whole turns make
  // one: stored angles may carry extra turns on an arc of any sweep, and its
  // ends, chord and side below do not see them.
  if (WholeTurnsApart(startAngle, endAngle)) return true;
  const ElementGeometry arc{kArcType, centre.x, centre.y, r, startAngle, endAngle};
  const Point s = *StartPoint(arc), e = *EndPoint(arc);
  if (Distance(p, s) == 0 || Distance(p, e) == 0) return true;
  // Equal angles (no whole turn apart) make an arc of no extent beyond its end.
  if (std::fabs(endAngle - startAngle) <= tolerance::kFullTurn) return false;
  double chord = DirectionAngle(s, e);
  double ux = std::cos(chord), uy = std::sin(chord);
  double along = (p.x - s.x) * ux + (p.y - s.y) * uy;
  Point foot{s.x + along * ux, s.y + along * uy};
  // Plain distances: a point a hair beyond an end lies a hair on the wrong
  // side, and cutting that to 0 would put it on the arc.
  double w = PlainDistance(p, foot);
  // A counter-clockwise arc bulges to the right of its chord, a clockwise one to the left.
  double side = r > 0 ? chord - pi / 2 : chord + pi / 2;
  // The foot is p's projection onto the chord, and moving it back by w on the bulge side lands on
  // p only when p lies on that side. For centre (0,0), r 1 and angles 0 to π: s is (1,0), e is
  // (-1,0) and the side is π/2, so (0,1) passes and (0,-1) fails. Every circle point on the bulge
  // side belongs to the arc, so the test holds for sweeps both under and over half a turn.
  return PlainDistance(Towards(foot, w, side), p) < tolerance::kCoincident;
}

bool PointOnSegment(Point a, Point b, Point p) {
  double d1 = Distance(p, a), d2 = Distance(p, b);
  if (d1 == 0 || d2 == 0) return true;
  // p lies on the segment when its distances to the two ends add up to the segment's length; for
  // example (2,0) between (0,0) and (4,0) gives 2 + 2 = 4.
  return std::fabs(Distance(a, b) - d1 - d2) <= tolerance::kCoincident;
}

ElementCrossings IntersectElements(const ElementGeometry& a, const ElementGeometry& b) {
  ElementCrossings result;
  auto kind = [](const ElementGeometry& e) {
    // A zero-length line or a zero-radius arc counts as type 0 and has no crossings.
    if (e.Type == kLineType && Distance({e.V1, e.V2}, {e.V3, e.V4}) == 0) return 0.0;
    if (e.Type == kArcType && e.V3 == 0) return 0.0;
    return e.Type;
  };
  const double type1 = kind(a), type2 = kind(b);
  if (type1 == 0 || type2 == 0) return result;

  if (type1 == kLineType && type2 == kLineType) {
    // The lines through the two segments are crossed; the point is not checked against the
    // segments' ends.
    const auto crossing = IntersectOffsetLines({a.V1, a.V2}, DirectionAngle({a.V1, a.V2}, {a.V3, a.V4}),
                                               {b.V1, b.V2}, DirectionAngle({b.V1, b.V2}, {b.V3, b.V4}), 0);
    if (!crossing) return result;
    result.first = crossing->centre;
    result.found = true;
    return result;
  }
  if ((type1 == kLineType && type2 == kArcType) || (type1 == kArcType && type2 == kLineType)) {
    const ElementGeometry& line = type1 == kLineType ? a : b;
    const ElementGeometry& arc = type1 == kLineType ? b : a;
    // Both crossings of the line with the arc's full circle are returned, whatever the arc's start
    // and end angles.
    const auto crossings = IntersectLineCircle({line.V1, line.V2}, 0, DirectionAngle({line.V1, line.V2}, {line.V3, line.V4}),
                                               {arc.V1, arc.V2}, arc.V3, 0);
    if (!crossings) return result;
    result.first = crossings->first;
    result.second = crossings->second;
    result.found = true;
    return result;
  }
  if (type1 == kArcType && type2 == kArcType) {
    const auto first = IntersectCircles({a.V1, a.V2}, a.V3, {b.V1, b.V2}, b.V3, 0, 1);
    if (!first) return result;
    result.first = first->cross;
    const auto second = IntersectCircles({a.V1, a.V2}, a.V3, {b.V1, b.V2}, b.V3, 0, 2);
    if (!second) return result;
    result.second = second->cross;
    result.found = true;
  }
  return result;
}

std::optional<Fillet> FilletElements(const ElementGeometry& firstIn, const ElementGeometry& secondIn, double R) {
  if (R == NoValue) return std::nullopt;
  Fillet out{firstIn, secondIn, {}, false};
  ElementGeometry& first = out.first;
  ElementGeometry& second = out.second;
  auto lineDirection = [](const ElementGeometry& e) { return DirectionAngle({e.V1, e.V2}, {e.V3, e.V4}); };

  if (R < 0) {
    if (first.Type != kLineType || second.Type != kLineType) return std::nullopt;
    double a1 = lineDirection(first), a2 = lineDirection(second);
    const auto crossing = IntersectOffsetLines({first.V3, first.V4}, a1, {second.V1, second.V2}, a2, 0);
    if (!crossing) return std::nullopt;
    // A negative R cuts the corner with a straight chamfer. For (0,0)–(10,0) followed by
    // (10,0)–(10,10) with R -2, the crossing is (10,0) and the chamfer runs from (8,0) to (10,2).
    double length = std::fabs(R);
    Point end = Towards(crossing->centre, -length, a1);
    Point start = Towards(crossing->centre, length, a2);
    first.V3 = end.x;
    first.V4 = end.y;
    second.V1 = start.x;
    second.V2 = start.y;
    out.arc = {kLineType, end.x, end.y, start.x, start.y, 0};
    out.made = true;
    return out;
  }

  if (first.Type == kLineType && second.Type == kLineType) {
    double a1 = lineDirection(first), a2 = lineDirection(second);
    // A right turn (and a straight or reversed continuation) is rounded clockwise.
    if (!AngleReachedInDirectionLoose(R, a1, a2)) R = -R;
    // With those same lines and R staying 2, the shifted lines meet at (8,2). The first line then
    // ends at (8,0) and the second starts at (10,2), and the arc about (8,2) runs from straight
    // below the centre to straight right of it.
    const auto corner = IntersectOffsetLines({first.V3, first.V4}, a1, {second.V1, second.V2}, a2, R);
    if (!corner) return std::nullopt;
    const Point c = corner->centre, t1 = corner->foot1, t2 = corner->foot2;
    first.V3 = t1.x;
    first.V4 = t1.y;
    second.V1 = t2.x;
    second.V2 = t2.y;
    out.arc = {kArcType, c.x, c.y, R, DirectionAngle(c, t1), DirectionAngle(c, t2)};
  } else if ((first.Type == kLineType && second.Type == kArcType) ||
             (first.Type == kArcType && second.Type == kLineType)) {
    bool lineFirst = first.Type == kLineType;
    ElementGeometry& line = lineFirst ? first : second;
    ElementGeometry& arc = lineFirst ? second : first;
    Point corner = lineFirst ? Point{line.V3, line.V4} : Point{line.V1, line.V2};
    double la = lineDirection(line);
    double ra = arc.V3;
    const Point arcCentre{arc.V1, arc.V2};
    double r = std::fabs(R);

    Point c{}, onLine{}, onArc{};
    // The centre candidates nearer the corner (the first along the line on a
    // tie) and the touching points of a fillet about it.
    auto fillet = [&](double offset) {
      // Candidate centres lie on the line shifted left by offset and on the arc's circle changed
      // by offset, the places at that distance from both.
      const auto candidates = IntersectLineCircle(corner, 0, la, arcCentre, ra, offset);
      if (!candidates) return false;
      const Point p1 = candidates->first, p2 = candidates->second;
      c = Distance(corner, p2) < Distance(corner, p1) ? p2 : p1;
      const auto foot = IntersectOffsetLines(corner, la, c, la + pi / 2, 0);
      if (!foot) return false;
      onLine = foot->centre;
      onArc = Towards(arcCentre, std::fabs(ra), DirectionAngle(arcCentre, c));
      return true;
    };
    if (!fillet(r) && !fillet(-r)) return std::nullopt;
    auto fromTo = [&](double& from, double& to) {
      double toLine = DirectionAngle(c, onLine);
      double toArc = DirectionAngle(c, onArc);
      from = lineFirst ? toLine : toArc;
      to = lineFirst ? toArc : toLine;
    };
    double from, to;
    fromTo(from, to);
    // If the fillet would sweep the other way, its radius turns negative and its centre is found
    // again on the right of the line.
    if (!AngleReachedInDirectionLoose(r, from, to)) {
      r = -r;
      if (!fillet(-std::fabs(r))) return std::nullopt;
      fromTo(from, to);
    }
    double arcAngle = DirectionAngle(arcCentre, onArc);
    if (lineFirst) {
      line.V3 = onLine.x;
      line.V4 = onLine.y;
      arc.V4 = arcAngle;
    } else {
      arc.V5 = arcAngle;
      line.V1 = onLine.x;
      line.V2 = onLine.y;
    }
    out.arc = {kArcType, c.x, c.y, r, from, to};
  } else if (first.Type == kArcType && second.Type == kArcType) {
    double r1 = first.V3, r2 = second.V3;
    const Point c1{first.V1, first.V2}, c2{second.V1, second.V2};
    double r = std::fabs(R);
    if (r1 > 0 && r2 > 0 && r < r1 && r < r2) r = -r;
    const Point q = *StartPoint(second);

    Point c{}, t1{}, t2{};
    auto fillet = [&](double tie) {
      const auto p1 = IntersectCircles(c1, r1, c2, r2, r, 1);
      if (!p1) return false;
      const auto p2 = IntersectCircles(c1, r1, c2, r2, r, 2);
      if (!p2) return false;
      // p1 is kept unless p2 lies nearer the second arc's start by more than tie; on the second
      // try tie is 0, so the nearer one wins outright.
      c = Distance(q, p1->cross) > Distance(q, p2->cross) + tie ? p2->cross : p1->cross;
      t1 = Towards(c1, std::fabs(r1), DirectionAngle(c1, c));
      t2 = Towards(c2, std::fabs(r2), DirectionAngle(c2, c));
      return true;
    };
    if (!fillet(tolerance::kFilletTie)) return std::nullopt;
    if (!AngleReachedInDirectionLoose(r, DirectionAngle(c, t1), DirectionAngle(c, t2))) {
      r = -r;
      if (!fillet(0)) return std::nullopt;
    }
    first.V5 = DirectionAngle(c1, c);
    second.V4 = DirectionAngle(c2, t2);
    out.arc = {kArcType, c.x, c.y, r, DirectionAngle(c, t1), DirectionAngle(c, t2)};
  } else {
    return std::nullopt;
  }
  out.made = out.arc.Type == kArcType && out.arc.V3 != 0;
  return out;
}

}  // namespace kernel

bool GeometryKernel::IntersectOffsetLines(double X1, double Y1, double Angle1, double X2, double Y2, double Angle2,
                                          double R) {
  const auto result = kernel::IntersectOffsetLines({X1, Y1}, Angle1, {X2, Y2}, Angle2, R);
  if (!result) return false;
  ResultCentreX = result->centre.x;
  ResultCentreY = result->centre.y;
  ResultTangent1X = result->foot1.x;
  ResultTangent1Y = result->foot1.y;
  ResultTangent2X = result->foot2.x;
  ResultTangent2Y = result->foot2.y;
  return true;
}

bool GeometryKernel::IntersectLineCircle(double Px, double Py, double Shift, double Angle, double Cx, double Cy,
                                         double R, double Offset) {
  const auto result = kernel::IntersectLineCircle({Px, Py}, Shift, Angle, {Cx, Cy}, R, Offset);
  if (!result) return false;
  ResultLinePoint1X = result->first.x;
  ResultLinePoint1Y = result->first.y;
  ResultLinePoint2X = result->second.x;
  ResultLinePoint2Y = result->second.y;
  return true;
}

bool GeometryKernel::IntersectCircles(double X1, double Y1, double R1, double X2, double Y2, double R2, double Offset,
                                      double Solution) {
  const auto result = kernel::IntersectCircles({X1, Y1}, R1, {X2, Y2}, R2, Offset, Solution);
  if (!result) return false;
  ResultCrossX = result->cross.x;
  ResultCrossY = result->cross.y;
  ResultCentreAngle1 = result->centreAngle1;
  ResultCentreAngle2 = result->centreAngle2;
  ResultCrossAngle1 = result->crossAngle1;
  ResultCrossAngle2 = result->crossAngle2;
  ResultLength = result->distance2;
  ResultAngle = result->centreAngle2;
  return true;
}

bool GeometryKernel::TangentOfTwoCircles(double X1, double Y1, double R1, double X2, double Y2, double R2) {
  const auto result = kernel::TangentOfTwoCircles({X1, Y1}, R1, {X2, Y2}, R2);
  if (!result) return false;
  ResultTangent1X = result->touch1.x;
  ResultTangent1Y = result->touch1.y;
  ResultTangent2X = result->touch2.x;
  ResultTangent2Y = result->touch2.y;
  ResultAngle = result->angle;
  ResultLength = result->length;
  ResultTangentAngle1 = result->touchAngle1;
  ResultTangentAngle2 = result->touchAngle2;
  return true;
}

bool GeometryKernel::PointOnArc(double Xc, double Yc, double R, double StartAngle, double EndAngle, double Px,
                                double Py) {
  return kernel::PointOnArc({Xc, Yc}, R, StartAngle, EndAngle, {Px, Py});
}

bool GeometryKernel::PointOnSegment(double X1, double Y1, double X2, double Y2, double Px, double Py) {
  return kernel::PointOnSegment({X1, Y1}, {X2, Y2}, {Px, Py});
}

int GeometryKernel::IntersectElements(double Type1, double V1, double V2, double V3, double V4, double V5,
                                      double Type2, double W1, double W2, double W3, double W4, double W5, double& X1,
                                      double& Y1, double& X2, double& Y2) {
  const kernel::ElementCrossings result = kernel::IntersectElements({Type1, V1, V2, V3, V4, V5}, {Type2, W1, W2, W3, W4, W5});
  X1 = result.first.x;
  Y1 = result.first.y;
  X2 = result.second.x;
  Y2 = result.second.y;
  return result.found ? 1 : 0;
}

bool GeometryKernel::FilletElements(double R) {
  const auto result = kernel::FilletElements(FilletFirst, FilletSecond, R);
  if (!result) return false;
  // The trimmed elements replace FilletFirst and FilletSecond whenever a result exists, even one
  // that reports no fillet, and the next call starts from them.
  FilletFirst = result->first;
  FilletSecond = result->second;
  FilletArc = result->arc;
  return result->made;
}
