#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/geometry_kernel.h"

namespace {

constexpr double pi = std::numbers::pi;

// A turned start angle lands on the end angle when the unit-circle points are
// this close; otherwise the arc takes the long way round.
constexpr double kLandingDistance = 1e-10;
// Two directions are the same when cosines and sines agree this closely.
constexpr double kSameDirection = 1e-7;
constexpr double kReached = 1e-7;
constexpr double kReachedLoose = 1e-4;

double UnitChordDistance(double A1, double A2) {
  double dx = std::cos(A1) - std::cos(A2), dy = std::sin(A1) - std::sin(A2);
  return std::sqrt(dx * dx + dy * dy);
}

// The arcsine of a chord ratio, which rounding can push a hair above 1 for
// opposite points: it is clamped so that a half circle gives π, not NaN.
double ClampedArcSin(double x) { return std::asin(std::clamp(x, 0.0, 1.0)); }

int AngleReached(double Dir, double FromAngle, double ToAngle, double tolerance) {
  constexpr double radius = 10;
  double fx = radius * std::cos(FromAngle), fy = radius * std::sin(FromAngle);
  double tx = radius * std::cos(ToAngle), ty = radius * std::sin(ToAngle);
  double c = GeometryKernel::Distance(fx, fy, tx, ty);
  if (c == 0 || c == 2 * radius) return -1;
  double turn = 2 * ClampedArcSin(c / (2 * radius));
  double turned = Dir >= 0 ? FromAngle + turn : FromAngle - turn;
  double x = radius * std::cos(turned), y = radius * std::sin(turned);
  return std::fabs(x - tx) < tolerance && std::fabs(y - ty) < tolerance ? 0 : -1;
}

}  // namespace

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
  if (Type == 1.0) {
    X = V1;
    Y = V2;
  } else if (Type == 2.0) {
    X = V1 + std::fabs(V3) * std::cos(V4);
    Y = V2 + std::fabs(V3) * std::sin(V4);
  }
}

void GeometryKernel::ElementFirstPoint(double Type, double V1, double V2, double V3, double V4, double V5,
                                       double& X, double& Y) {
  ElementStartPoint(Type, V1, V2, V3, V4, V5, X, Y);
}

void GeometryKernel::ElementEndPoint(double Type, double V1, double V2, double V3, double V4, double V5, double& X,
                                     double& Y) {
  if (Type == 1.0) {
    X = V3;
    Y = V4;
  } else if (Type == 2.0) {
    X = V1 + std::fabs(V3) * std::cos(V5);
    Y = V2 + std::fabs(V3) * std::sin(V5);
  }
}

void GeometryKernel::ElementLastPoint(double Type, double V1, double V2, double V3, double V4, double V5, double& X,
                                      double& Y) {
  ElementEndPoint(Type, V1, V2, V3, V4, V5, X, Y);
}

void GeometryKernel::ElementMidPoint(double Type, double V1, double V2, double V3, double V4, double V5, double& X,
                                     double& Y) {
  if (Type == 1.0) {
    double half = Distance(V1, V2, V3, V4) / 2;
    double a = DirectionAngle(V1, V2, V3, V4);
    X = V1 + half * std::cos(a);
    Y = V2 + half * std::sin(a);
  } else if (Type == 2.0) {
    double sweep;
    ArcSweepAngle(V3, V4, V5, sweep);
    sweep = std::fabs(sweep);
    if (V3 < 0) sweep = -sweep;
    X = V1 + std::fabs(V3) * std::cos(V4 + sweep / 2);
    Y = V2 + std::fabs(V3) * std::sin(V4 + sweep / 2);
  }
}

void GeometryKernel::ReverseElement(double& Type, double& V1, double& V2, double& V3, double& V4, double& V5) {
  if (Type == 1.0) {
    std::swap(V1, V3);
    std::swap(V2, V4);
  } else if (Type == 2.0) {
    V3 = -V3;
    std::swap(V4, V5);
  }
}

void GeometryKernel::MoveElement(double DX, double DY, double& Type, double& V1, double& V2, double& V3,
                                 double& V4, double& V5) {
  if (DX == NoValue) DX = 0;
  if (DY == NoValue) DY = 0;
  if (DX == 0 && DY == 0) return;
  V1 += DX;
  V2 += DY;
  if (Type == 1.0) {
    V3 += DX;
    V4 += DY;
  }
}

void GeometryKernel::RotateElement(double Angle, double Xc, double Yc, double& Type, double& V1, double& V2,
                                   double& V3, double& V4, double& V5) {
  if (Angle == NoValue) Angle = 0;
  if (Xc == NoValue) Xc = 0;
  if (Yc == NoValue) Yc = 0;
  if (Angle == 0) return;
  // Through the polar form about the centre, so that a point keeps its exact
  // distance from the centre and only its direction turns.
  auto rotate = [&](double& x, double& y) {
    SegmentLengthAndAngle(Xc, Yc, x, y);
    x = Xc + ResultLength * std::cos(ResultAngle + Angle);
    y = Yc + ResultLength * std::sin(ResultAngle + Angle);
  };
  if (Type == 1.0) {
    rotate(V1, V2);
    rotate(V3, V4);
  } else if (Type == 2.0) {
    double sx = 0, sy = 0, ex = 0, ey = 0;
    ElementEndPoints(Type, V1, V2, V3, V4, V5, sx, sy, ex, ey);
    rotate(sx, sy);
    rotate(ex, ey);
    rotate(V1, V2);
    SegmentLengthAndAngle(V1, V2, sx, sy);
    V4 = ResultAngle;
    SegmentLengthAndAngle(V1, V2, ex, ey);
    V5 = ResultAngle;
  }
}

void GeometryKernel::ArcSweepAngle(double R, double StartAngle, double EndAngle, double& Sweep) {
  double s = 2 * ClampedArcSin(UnitChordDistance(StartAngle, EndAngle) / 2);
  Sweep = R >= 0 ? s : -s;
  if (UnitChordDistance(StartAngle + Sweep, EndAngle) >= kLandingDistance) Sweep = R >= 0 ? 2 * pi - s : s - 2 * pi;
}

int GeometryKernel::AngleReachedInDirection(double Dir, double FromAngle, double ToAngle) {
  return AngleReached(Dir, FromAngle, ToAngle, kReached);
}

int GeometryKernel::AngleReachedInDirectionLoose(double Dir, double FromAngle, double ToAngle) {
  return AngleReached(Dir, FromAngle, ToAngle, kReachedLoose);
}

bool GeometryKernel::SameDirectionElements(double Type1, double V1, double V2, double V3, double V4, double V5,
                                           double Type2, double W1, double W2, double W3, double W4, double W5) {
  if (Type1 != Type2) return false;
  if (Type1 == 1.0) {
    if (Distance(V1, V2, V3, V4) == 0 || Distance(W1, W2, W3, W4) == 0) return false;
    double a1 = DirectionAngle(V1, V2, V3, V4), a2 = DirectionAngle(W1, W2, W3, W4);
    if (std::fabs(std::cos(a1) - std::cos(a2)) > kSameDirection) return false;
    if (std::fabs(std::sin(a1) - std::sin(a2)) > kSameDirection) return false;
    return true;
  }
  if (Type1 == 2.0) {
    double s1, s2;
    ArcSweepAngle(V3, V4, V5, s1);
    ArcSweepAngle(W3, W4, W5, s2);
    if (std::fabs(s1) < kSameDirection || std::fabs(s2) < kSameDirection) return false;
    // Signed on purpose: a clockwise sweep is negative and so always "below π".
    if ((s1 < pi && s2 > pi) || (s1 > pi && s2 < pi)) return false;
    return true;
  }
  return true;
}
