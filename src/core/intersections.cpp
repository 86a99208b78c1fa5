#include <cmath>
#include <numbers>

#include "core/geometry_kernel.h"

namespace {

constexpr double pi = std::numbers::pi;

// Directions whose sine differs less than this are parallel; a crossing
// further out would lie a trillion times the lines' distance away.
constexpr double kParallelSine = 1e-12;
// A line that touches or nearly touches a circle gets this much added to its
// discriminant, so that callers always see two crossings 2·√1e-7 apart.
constexpr double kTouchNudge = 1e-7;
// Two circles cross when the cosine at the first centre stays within this,
// which lets rounding and slightly too small fillets through.
constexpr double kCosineLimit = 1.0002;
// A fillet radius this close to half the centre distance is always accepted.
constexpr double kHalfDistanceSlack = 0.01;
// How far from its circle a point may lie and still be on an arc.
constexpr double kOnCircle = 0.001;
// Fillet centres closer than this to the corner are a tie.
constexpr double kTie = 1e-7;

struct Point {
  double x, y;
};

Point Towards(double x, double y, double length, double angle) {
  return {x + length * std::cos(angle), y + length * std::sin(angle)};
}

}  // namespace

bool GeometryKernel::IntersectOffsetLines(double X1, double Y1, double Angle1, double X2, double Y2, double Angle2,
                                          double R) {
  double sine = std::sin(Angle1 - Angle2);
  if (std::fabs(sine) < kParallelSine) return false;
  Point b1 = Towards(X1, Y1, R, Angle1 + pi / 2);
  Point b2 = Towards(X2, Y2, R, Angle2 + pi / 2);
  // b1 + t·d1 = b2 + s·d2, solved for t; the cross product d1 × d2 is -sine.
  double t = ((b2.x - b1.x) * std::sin(Angle2) - (b2.y - b1.y) * std::cos(Angle2)) / -sine;
  Point centre{b1.x + t * std::cos(Angle1), b1.y + t * std::sin(Angle1)};
  ResultCentreX = centre.x;
  ResultCentreY = centre.y;
  Point foot1 = Towards(centre.x, centre.y, R, Angle1 - pi / 2);
  Point foot2 = Towards(centre.x, centre.y, R, Angle2 - pi / 2);
  ResultTangent1X = foot1.x;
  ResultTangent1Y = foot1.y;
  ResultTangent2X = foot2.x;
  ResultTangent2Y = foot2.y;
  return true;
}

bool GeometryKernel::IntersectLineCircle(double Px, double Py, double Shift, double Angle, double Cx, double Cy,
                                         double R, double Offset) {
  Point base = Towards(Px, Py, Shift - Offset, Angle - pi / 2);
  double ux = std::cos(Angle), uy = std::sin(Angle);
  double cx = Cx - base.x, cy = Cy - base.y;
  double p = 2 * (cx * ux + cy * uy);
  double q = cx * cx + cy * cy - (R - Offset) * (R - Offset);
  double disc = p * p / 4 - q;
  if (std::fabs(disc) < kTouchNudge) disc += kTouchNudge;
  if (disc < 0) return false;
  double root = std::sqrt(disc);
  ResultLinePoint1X = base.x + (p / 2 - root) * ux;
  ResultLinePoint1Y = base.y + (p / 2 - root) * uy;
  ResultLinePoint2X = base.x + (p / 2 + root) * ux;
  ResultLinePoint2Y = base.y + (p / 2 + root) * uy;
  return true;
}

bool GeometryKernel::IntersectCircles(double X1, double Y1, double R1, double X2, double Y2, double R2, double Offset,
                                      double Solution) {
  double v = DirectionAngle(X1, Y1, X2, Y2);
  double squared = (X2 - X1) * (X2 - X1) + (Y2 - Y1) * (Y2 - Y1);
  if (!(squared > 0)) return false;
  double d = std::sqrt(squared);
  double r1 = std::fabs(R1 - Offset), r2 = std::fabs(R2 - Offset);
  if (r1 < 1e-6) return false;
  double e = (squared - r2 * r2 + r1 * r1) / (2 * d);
  double c = e / r1;
  // Circles apart (c > 1) and a circle inside the other (c < -1) do not meet.
  if ((c > kCosineLimit || c < -kCosineLimit) && std::fabs(std::fabs(Offset) - d / 2) > kHalfDistanceSlack)
    return false;
  double g = std::sqrt(std::fabs(1 - c * c));
  double h;
  if (e > 0)
    h = std::atan(g / c);
  else if (e == 0)
    h = pi / 2;
  else
    h = g != 0 ? pi / 2 - std::atan(c / g) : pi;
  double angle;
  if (Solution == 2)
    angle = Offset <= 0 ? v + h : v - h;
  else
    angle = Offset <= 0 ? v - h : v + h;
  Point cross = Towards(X1, Y1, r1, angle);
  ResultCrossX = cross.x;
  ResultCrossY = cross.y;
  SegmentLengthAndAngle(cross.x, cross.y, X1, Y1);
  ResultCentreAngle1 = ResultAngle;
  SegmentLengthAndAngle(cross.x, cross.y, X2, Y2);
  ResultCentreAngle2 = ResultAngle;
  auto opposite = [Offset](double r) { return (r > 0 && Offset < 0) || (r < 0 && Offset > 0); };
  ResultCrossAngle1 = ResultCentreAngle1 + (opposite(R1) ? pi : 0);
  ResultCrossAngle2 = ResultCentreAngle2 + (opposite(R2) ? pi : 0);
  return true;
}

bool GeometryKernel::TangentOfTwoCircles(double X1, double Y1, double R1, double X2, double Y2, double R2) {
  double v = DirectionAngle(X1, Y1, X2, Y2);
  double squared = (X2 - X1) * (X2 - X1) + (Y2 - Y1) * (Y2 - Y1);
  double u = squared - (R2 - R1) * (R2 - R1);
  if (u < 0) return false;
  if (u == 0) {
    // Circles that touch each other: the tangent through the touching point,
    // turned the way the u > 0 formula turns as u shrinks to 0. Turning by the
    // sign of R1 alone would miss the touching point when the second circle is
    // the larger one.
    double turn = R1 - R2;
    v = turn > 0 || (turn == 0 && R1 > 0) ? v + pi / 2 : v - pi / 2;
  } else {
    v = v + std::atan((R1 - R2) / std::sqrt(u));
  }
  Point t1 = Towards(X1, Y1, R1, v - pi / 2);
  Point t2 = Towards(X2, Y2, R2, v - pi / 2);
  ResultTangent1X = t1.x;
  ResultTangent1Y = t1.y;
  ResultTangent2X = t2.x;
  ResultTangent2Y = t2.y;
  ResultAngle = v;
  ResultLength = std::sqrt(u);
  auto towardTouch = [v](double r) { return r > 0 ? v - pi / 2 : r < 0 ? v + pi / 2 : v; };
  ResultTangentAngle1 = towardTouch(R1);
  ResultTangentAngle2 = towardTouch(R2);
  return true;
}

bool GeometryKernel::PointOnArc(double Xc, double Yc, double R, double StartAngle, double EndAngle, double Px,
                                double Py) {
  if (R == 0) return false;
  double fromCentre = std::sqrt((Px - Xc) * (Px - Xc) + (Py - Yc) * (Py - Yc));
  if (std::fabs(fromCentre - std::fabs(R)) > kOnCircle) return false;
  // A full circle has no chord to tell its sides apart.
  if (std::fabs(EndAngle - StartAngle) >= 2 * pi - 1e-7) return true;
  double sx = 0, sy = 0, ex = 0, ey = 0;
  ElementEndPoints(2, Xc, Yc, R, StartAngle, EndAngle, sx, sy, ex, ey);
  if (Distance(Px, Py, sx, sy) == 0 || Distance(Px, Py, ex, ey) == 0) return true;
  double chord = DirectionAngle(sx, sy, ex, ey);
  double ux = std::cos(chord), uy = std::sin(chord);
  double along = (Px - sx) * ux + (Py - sy) * uy;
  Point foot{sx + along * ux, sy + along * uy};
  double w = Distance(Px, Py, foot.x, foot.y);
  // A counter-clockwise arc bulges to the right of its chord, a clockwise one to the left.
  double side = R > 0 ? chord - pi / 2 : chord + pi / 2;
  Point back = Towards(foot.x, foot.y, w, side);
  return Distance(back.x, back.y, Px, Py) == 0;
}

bool GeometryKernel::PointOnSegment(double X1, double Y1, double X2, double Y2, double Px, double Py) {
  double d1 = Distance(Px, Py, X1, Y1), d2 = Distance(Px, Py, X2, Y2);
  if (d1 == 0 || d2 == 0) return true;
  return std::fabs(Distance(X1, Y1, X2, Y2) - d1 - d2) <= 1e-7;
}

int GeometryKernel::IntersectElements(double Type1, double V1, double V2, double V3, double V4, double V5,
                                      double Type2, double W1, double W2, double W3, double W4, double W5, double& X1,
                                      double& Y1, double& X2, double& Y2) {
  X1 = Y1 = X2 = Y2 = NoValue;
  auto kind = [](double type, double a, double b, double c, double d) {
    if (type == 1.0 && Distance(a, b, c, d) == 0) return 0.0;
    if (type == 2.0 && c == 0) return 0.0;
    return type;
  };
  Type1 = kind(Type1, V1, V2, V3, V4);
  Type2 = kind(Type2, W1, W2, W3, W4);
  if (Type1 == 0 || Type2 == 0) return 0;

  if (Type1 == 1.0 && Type2 == 1.0) {
    if (!IntersectOffsetLines(V1, V2, DirectionAngle(V1, V2, V3, V4), W1, W2, DirectionAngle(W1, W2, W3, W4), 0))
      return 0;
    X1 = ResultCentreX;
    Y1 = ResultCentreY;
    return 1;
  }
  if ((Type1 == 1.0 && Type2 == 2.0) || (Type1 == 2.0 && Type2 == 1.0)) {
    bool lineFirst = Type1 == 1.0;
    double lx = lineFirst ? V1 : W1, ly = lineFirst ? V2 : W2;
    double angle = lineFirst ? DirectionAngle(V1, V2, V3, V4) : DirectionAngle(W1, W2, W3, W4);
    double cx = lineFirst ? W1 : V1, cy = lineFirst ? W2 : V2, r = lineFirst ? W3 : V3;
    if (!IntersectLineCircle(lx, ly, 0, angle, cx, cy, r, 0)) return 0;
    X1 = ResultLinePoint1X;
    Y1 = ResultLinePoint1Y;
    X2 = ResultLinePoint2X;
    Y2 = ResultLinePoint2Y;
    return 1;
  }
  if (Type1 == 2.0 && Type2 == 2.0) {
    if (!IntersectCircles(V1, V2, V3, W1, W2, W3, 0, 1)) return 0;
    X1 = ResultCrossX;
    Y1 = ResultCrossY;
    if (!IntersectCircles(V1, V2, V3, W1, W2, W3, 0, 2)) return 0;
    X2 = ResultCrossX;
    Y2 = ResultCrossY;
    return 1;
  }
  return 0;
}

bool GeometryKernel::FilletElements(double R) {
  if (R == NoValue) return false;
  ElementGeometry& first = FilletFirst;
  ElementGeometry& second = FilletSecond;

  if (R < 0) {
    if (first.Type != 1.0 || second.Type != 1.0) return false;
    double a1 = DirectionAngle(first.V1, first.V2, first.V3, first.V4);
    double a2 = DirectionAngle(second.V1, second.V2, second.V3, second.V4);
    if (!IntersectOffsetLines(first.V3, first.V4, a1, second.V1, second.V2, a2, 0)) return false;
    double length = std::fabs(R);
    Point end = Towards(ResultCentreX, ResultCentreY, -length, a1);
    Point start = Towards(ResultCentreX, ResultCentreY, length, a2);
    first.V3 = end.x;
    first.V4 = end.y;
    second.V1 = start.x;
    second.V2 = start.y;
    FilletArc = {1, end.x, end.y, start.x, start.y, 0};
    return true;
  }

  if (first.Type == 1.0 && second.Type == 1.0) {
    double a1 = DirectionAngle(first.V1, first.V2, first.V3, first.V4);
    double a2 = DirectionAngle(second.V1, second.V2, second.V3, second.V4);
    // A right turn (and a straight or reversed continuation) is rounded clockwise.
    if (AngleReachedInDirectionLoose(R, a1, a2) == -1) R = -R;
    if (!IntersectOffsetLines(first.V3, first.V4, a1, second.V1, second.V2, a2, R)) return false;
    Point c{ResultCentreX, ResultCentreY};
    Point t1{ResultTangent1X, ResultTangent1Y}, t2{ResultTangent2X, ResultTangent2Y};
    first.V3 = t1.x;
    first.V4 = t1.y;
    second.V1 = t2.x;
    second.V2 = t2.y;
    FilletArc = {2, c.x, c.y, R, DirectionAngle(c.x, c.y, t1.x, t1.y), DirectionAngle(c.x, c.y, t2.x, t2.y)};
  } else if ((first.Type == 1.0 && second.Type == 2.0) || (first.Type == 2.0 && second.Type == 1.0)) {
    bool lineFirst = first.Type == 1.0;
    ElementGeometry& line = lineFirst ? first : second;
    ElementGeometry& arc = lineFirst ? second : first;
    Point corner = lineFirst ? Point{line.V3, line.V4} : Point{line.V1, line.V2};
    double la = DirectionAngle(line.V1, line.V2, line.V3, line.V4);
    double ra = arc.V3;
    double r = std::fabs(R);

    Point c{}, onLine{}, onArc{};
    // The centre candidates nearer the corner (the first along the line on a
    // tie) and the touching points of a fillet about it.
    auto fillet = [&](double offset) {
      if (!IntersectLineCircle(corner.x, corner.y, 0, la, arc.V1, arc.V2, ra, offset)) return false;
      Point p1{ResultLinePoint1X, ResultLinePoint1Y}, p2{ResultLinePoint2X, ResultLinePoint2Y};
      c = Distance(corner.x, corner.y, p2.x, p2.y) < Distance(corner.x, corner.y, p1.x, p1.y) ? p2 : p1;
      IntersectOffsetLines(corner.x, corner.y, la, c.x, c.y, la + pi / 2, 0);
      onLine = {ResultCentreX, ResultCentreY};
      onArc = Towards(arc.V1, arc.V2, std::fabs(ra), DirectionAngle(arc.V1, arc.V2, c.x, c.y));
      return true;
    };
    if (!fillet(r) && !fillet(-r)) return false;
    auto fromTo = [&](double& from, double& to) {
      double toLine = DirectionAngle(c.x, c.y, onLine.x, onLine.y);
      double toArc = DirectionAngle(c.x, c.y, onArc.x, onArc.y);
      from = lineFirst ? toLine : toArc;
      to = lineFirst ? toArc : toLine;
    };
    double from, to;
    fromTo(from, to);
    if (AngleReachedInDirectionLoose(r, from, to) == -1) {
      r = -r;
      if (!fillet(-std::fabs(r))) return false;
      fromTo(from, to);
    }
    double arcAngle = DirectionAngle(arc.V1, arc.V2, onArc.x, onArc.y);
    if (lineFirst) {
      line.V3 = onLine.x;
      line.V4 = onLine.y;
      arc.V4 = arcAngle;
    } else {
      arc.V5 = arcAngle;
      line.V1 = onLine.x;
      line.V2 = onLine.y;
    }
    FilletArc = {2, c.x, c.y, r, from, to};
  } else if (first.Type == 2.0 && second.Type == 2.0) {
    double r1 = first.V3, r2 = second.V3;
    double r = std::fabs(R);
    if (r1 > 0 && r2 > 0 && r < r1 && r < r2) r = -r;
    double qx = 0, qy = 0;
    ElementStartPoint(second.Type, second.V1, second.V2, second.V3, second.V4, second.V5, qx, qy);

    Point c{}, t1{}, t2{};
    auto fillet = [&](double tie) {
      if (!IntersectCircles(first.V1, first.V2, r1, second.V1, second.V2, r2, r, 1)) return false;
      Point p1{ResultCrossX, ResultCrossY};
      if (!IntersectCircles(first.V1, first.V2, r1, second.V1, second.V2, r2, r, 2)) return false;
      Point p2{ResultCrossX, ResultCrossY};
      c = Distance(qx, qy, p1.x, p1.y) > Distance(qx, qy, p2.x, p2.y) + tie ? p2 : p1;
      t1 = Towards(first.V1, first.V2, std::fabs(r1), DirectionAngle(first.V1, first.V2, c.x, c.y));
      t2 = Towards(second.V1, second.V2, std::fabs(r2), DirectionAngle(second.V1, second.V2, c.x, c.y));
      return true;
    };
    if (!fillet(kTie)) return false;
    if (AngleReachedInDirectionLoose(r, DirectionAngle(c.x, c.y, t1.x, t1.y), DirectionAngle(c.x, c.y, t2.x, t2.y)) ==
        -1) {
      r = -r;
      if (!fillet(0)) return false;
    }
    first.V5 = DirectionAngle(first.V1, first.V2, c.x, c.y);
    second.V4 = DirectionAngle(second.V1, second.V2, t2.x, t2.y);
    FilletArc = {2, c.x, c.y, r, DirectionAngle(c.x, c.y, t1.x, t1.y), DirectionAngle(c.x, c.y, t2.x, t2.y)};
  } else {
    return false;
  }
  return FilletArc.Type == 2.0 && FilletArc.V3 != 0;
}
