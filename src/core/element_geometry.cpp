#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "core/geometry_kernel.h"

namespace {

constexpr double pi = std::numbers::pi;
using kernel::Point;

double UnitChordDistance(double cos1, double sin1, double cos2, double sin2) {
  double dx = cos1 - cos2, dy = sin1 - sin2;
  return std::sqrt(dx * dx + dy * dy);
}

// The arcsine of a chord ratio, which rounding can push a hair above 1 for
// opposite points: it is clamped so that a half circle gives π, not NaN.
double ClampedArcSin(double x) { return std::asin(std::clamp(x, 0.0, 1.0)); }

bool AngleReached(double Dir, double FromAngle, double ToAngle, double tolerance) {
  constexpr double radius = 10;
  double fx = radius * std::cos(FromAngle), fy = radius * std::sin(FromAngle);
  double tx = radius * std::cos(ToAngle), ty = radius * std::sin(ToAngle);
  double c = kernel::Distance({fx, fy}, {tx, ty});
  if (c == 0 || c == 2 * radius) return false;
  double turn = 2 * ClampedArcSin(c / (2 * radius));
  double turned = Dir >= 0 ? FromAngle + turn : FromAngle - turn;
  double x = radius * std::cos(turned), y = radius * std::sin(turned);
  return std::fabs(x - tx) < tolerance && std::fabs(y - ty) < tolerance;
}

}  // namespace

namespace kernel {

std::optional<Point> MidPoint(const ElementGeometry& e) {
  if (e.Type == kLineType) {
    double half = Distance({e.V1, e.V2}, {e.V3, e.V4}) / 2;
    double a = DirectionAngle({e.V1, e.V2}, {e.V3, e.V4});
    return Point{e.V1 + half * std::cos(a), e.V2 + half * std::sin(a)};
  }
  if (e.Type == kArcType) {
    double sweep = std::fabs(ArcSweepAngle(e.V3, e.V4, e.V5));
    if (e.V3 < 0) sweep = -sweep;
    return Point{e.V1 + std::fabs(e.V3) * std::cos(e.V4 + sweep / 2), e.V2 + std::fabs(e.V3) * std::sin(e.V4 + sweep / 2)};
  }
  return std::nullopt;
}

ElementGeometry Reversed(ElementGeometry e) {
  if (e.Type == kLineType) {
    std::swap(e.V1, e.V3);
    std::swap(e.V2, e.V4);
  } else if (e.Type == kArcType) {
    e.V3 = -e.V3;
    std::swap(e.V4, e.V5);
  }
  return e;
}

ElementGeometry Moved(ElementGeometry e, double dx, double dy) {
  if (dx == NoValue) dx = 0;
  if (dy == NoValue) dy = 0;
  if (dx == 0 && dy == 0) return e;
  e.V1 += dx;
  e.V2 += dy;
  if (e.Type == kLineType) {
    e.V3 += dx;
    e.V4 += dy;
  }
  return e;
}

Point RotatedPoint(Point p, double angle, Point centre) {
  const Polar polar = SegmentLengthAndAngle(centre, p);
  return {centre.x + polar.length * std::cos(polar.angle + angle), centre.y + polar.length * std::sin(polar.angle + angle)};
}

ElementGeometry Rotated(ElementGeometry e, double angle, Point centre) {
  if (angle == NoValue) angle = 0;
  if (centre.x == NoValue) centre.x = 0;
  if (centre.y == NoValue) centre.y = 0;
  if (angle == 0) return e;
  if (e.Type == kLineType) {
    const Point s = RotatedPoint({e.V1, e.V2}, angle, centre), t = RotatedPoint({e.V3, e.V4}, angle, centre);
    e.V1 = s.x, e.V2 = s.y, e.V3 = t.x, e.V4 = t.y;
  } else if (e.Type == kArcType) {
    const Point s = RotatedPoint(*StartPoint(e), angle, centre), t = RotatedPoint(*EndPoint(e), angle, centre);
    const Point c = RotatedPoint({e.V1, e.V2}, angle, centre);
    e.V1 = c.x, e.V2 = c.y;
    e.V4 = DirectionAngle(c, s);
    e.V5 = DirectionAngle(c, t);
  }
  return e;
}

double ArcSweepAngle(double r, const Turn& start, const Turn& end, Turn& landing) {
  double s = 2 * ClampedArcSin(UnitChordDistance(start.cos, start.sin, end.cos, end.sin) / 2);
  double sweep = r >= 0 ? s : -s;
  landing.angle = start.angle + sweep;
  landing.cos = std::cos(landing.angle);
  landing.sin = std::sin(landing.angle);
  if (UnitChordDistance(landing.cos, landing.sin, end.cos, end.sin) >= tolerance::kSweepLanding)
    sweep = r >= 0 ? 2 * pi - s : s - 2 * pi;
  return sweep;
}

double ArcSweepAngle(double r, double startAngle, double endAngle) {
  Turn landing{};
  return ArcSweepAngle(r, TurnAt(startAngle), TurnAt(endAngle), landing);
}

bool WholeTurnsApart(double startAngle, double endAngle) {
  const double apart = std::fabs(endAngle - startAngle);
  const double turns = std::nearbyint(apart / (2 * pi));
  return turns >= 1 && std::fabs(apart - turns * 2 * pi) <= tolerance::kFullTurn;
}

bool WholeTurn(const Turn& start, const Turn& end, double within) {
  return std::hypot(start.cos - end.cos, start.sin - end.sin) < within;
}

double ShownArcSweep(double r, const Turn& start, const Turn& end, Turn& landing) {
  landing.angle = std::numeric_limits<double>::quiet_NaN();
  if (WholeTurn(start, end, tolerance::kSweepLanding)) return r < 0 ? -2 * pi : 2 * pi;
  return ArcSweepAngle(r, start, end, landing);
}

double ShownArcSweep(double r, double startAngle, double endAngle) {
  Turn landing{};
  return ShownArcSweep(r, TurnAt(startAngle), TurnAt(endAngle), landing);
}

double FittedArcSweep(double r, double startAngle, double endAngle) {
  const Turn start = TurnAt(startAngle), end = TurnAt(endAngle);
  if (WholeTurn(start, end, tolerance::kFitWholeTurn)) return r < 0 ? -2 * pi : 2 * pi;
  Turn landing{};
  return ArcSweepAngle(r, start, end, landing);
}

bool AngleReachedInDirection(double dir, double fromAngle, double toAngle) {
  return AngleReached(dir, fromAngle, toAngle, tolerance::kAngleReached);
}

bool AngleReachedInDirectionLoose(double dir, double fromAngle, double toAngle) {
  return AngleReached(dir, fromAngle, toAngle, tolerance::kAngleReachedLoose);
}

bool SameDirectionElements(const ElementGeometry& a, const ElementGeometry& b) {
  if (a.Type != b.Type) return false;
  if (a.Type == kLineType) {
    if (Distance({a.V1, a.V2}, {a.V3, a.V4}) == 0 || Distance({b.V1, b.V2}, {b.V3, b.V4}) == 0) return false;
    double a1 = DirectionAngle({a.V1, a.V2}, {a.V3, a.V4}), a2 = DirectionAngle({b.V1, b.V2}, {b.V3, b.V4});
    if (std::fabs(std::cos(a1) - std::cos(a2)) > tolerance::kSameDirection) return false;
    if (std::fabs(std::sin(a1) - std::sin(a2)) > tolerance::kSameDirection) return false;
    return true;
  }
  if (a.Type == kArcType) {
    double s1 = ArcSweepAngle(a.V3, a.V4, a.V5), s2 = ArcSweepAngle(b.V3, b.V4, b.V5);
    if (std::fabs(s1) < tolerance::kSameDirection || std::fabs(s2) < tolerance::kSameDirection) return false;
    // Signed on purpose: a clockwise sweep is negative and so always "below π".
    if ((s1 < pi && s2 > pi) || (s1 > pi && s2 < pi)) return false;
    return true;
  }
  return true;
}

}  // namespace kernel

void GeometryKernel::ElementEndPoints(double Type, double V1, double V2, double V3, double V4, double V5,
                                      double& StartX, double& StartY, double& EndX, double& EndY) {
  ElementStartPoint(Type, V1, V2, V3, V4, V5, StartX, StartY);
  ElementEndPoint(Type, V1, V2, V3, V4, V5, EndX, EndY);
}

void GeometryKernel::ElementStartEndPoints(double Type, double V1, double V2, double V3, double V4, double V5,
                                           double& StartX, double& StartY, double& EndX, double& EndY) {
  ElementEndPoints(Type, V1, V2, V3, V4, V5, StartX, StartY, EndX, EndY);
}

void GeometryKernel::ElementStartPoint(double Type, double V1, double V2, double V3, double V4, double V5,
                                       double& X, double& Y) {
  if (const auto p = kernel::StartPoint({Type, V1, V2, V3, V4, V5})) X = p->x, Y = p->y;
}

void GeometryKernel::ElementFirstPoint(double Type, double V1, double V2, double V3, double V4, double V5,
                                       double& X, double& Y) {
  ElementStartPoint(Type, V1, V2, V3, V4, V5, X, Y);
}

void GeometryKernel::ElementEndPoint(double Type, double V1, double V2, double V3, double V4, double V5, double& X,
                                     double& Y) {
  if (const auto p = kernel::EndPoint({Type, V1, V2, V3, V4, V5})) X = p->x, Y = p->y;
}

void GeometryKernel::ElementLastPoint(double Type, double V1, double V2, double V3, double V4, double V5, double& X,
                                      double& Y) {
  ElementEndPoint(Type, V1, V2, V3, V4, V5, X, Y);
}

void GeometryKernel::ElementMidPoint(double Type, double V1, double V2, double V3, double V4, double V5, double& X,
                                     double& Y) {
  if (const auto p = kernel::MidPoint({Type, V1, V2, V3, V4, V5})) X = p->x, Y = p->y;
}

namespace {
void Unpack(const ElementGeometry& e, double& Type, double& V1, double& V2, double& V3, double& V4, double& V5) {
  Type = e.Type, V1 = e.V1, V2 = e.V2, V3 = e.V3, V4 = e.V4, V5 = e.V5;
}
}  // namespace

void GeometryKernel::ReverseElement(double& Type, double& V1, double& V2, double& V3, double& V4, double& V5) {
  Unpack(kernel::Reversed({Type, V1, V2, V3, V4, V5}), Type, V1, V2, V3, V4, V5);
}

void GeometryKernel::MoveElement(double DX, double DY, double& Type, double& V1, double& V2, double& V3,
                                 double& V4, double& V5) {
  Unpack(kernel::Moved({Type, V1, V2, V3, V4, V5}, DX, DY), Type, V1, V2, V3, V4, V5);
}

void GeometryKernel::RotateElement(double Angle, double Xc, double Yc, double& Type, double& V1, double& V2,
                                   double& V3, double& V4, double& V5) {
  const ElementGeometry before{Type, V1, V2, V3, V4, V5};
  const ElementGeometry after = kernel::Rotated(before, Angle, {Xc, Yc});
  Unpack(after, Type, V1, V2, V3, V4, V5);
  if (Angle == NoValue || Angle == 0) return;
  // The result fields of the last polar step: the end point about the pivot
  // for a line, the turned end point about the turned centre for an arc.
  if (Xc == NoValue) Xc = 0;
  if (Yc == NoValue) Yc = 0;
  if (Type == kLineType) {
    SegmentLengthAndAngle(Xc, Yc, before.V3, before.V4);
  } else if (Type == kArcType) {
    const kernel::Point end = kernel::RotatedPoint(*kernel::EndPoint(before), Angle, {Xc, Yc});
    SegmentLengthAndAngle(V1, V2, end.x, end.y);
  }
}

void GeometryKernel::ArcSweepAngle(double R, double StartAngle, double EndAngle, double& Sweep) {
  Sweep = kernel::ArcSweepAngle(R, StartAngle, EndAngle);
}

int GeometryKernel::AngleReachedInDirection(double Dir, double FromAngle, double ToAngle) {
  return kernel::AngleReachedInDirection(Dir, FromAngle, ToAngle) ? 0 : -1;
}

int GeometryKernel::AngleReachedInDirectionLoose(double Dir, double FromAngle, double ToAngle) {
  return kernel::AngleReachedInDirectionLoose(Dir, FromAngle, ToAngle) ? 0 : -1;
}

bool GeometryKernel::SameDirectionElements(double Type1, double V1, double V2, double V3, double V4, double V5,
                                           double Type2, double W1, double W2, double W3, double W4, double W5) {
  return kernel::SameDirectionElements({Type1, V1, V2, V3, V4, V5}, {Type2, W1, W2, W3, W4, W5});
}
