#include "model3d/placement.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Local coordinates and direction components smaller than this are 0.
constexpr double kSnapZero = 0.001;
// A direction component beyond this is ±1: the direction is parallel to
// that axis.
constexpr double kAxisParallel = 0.999;

constexpr double kHalfPi = std::numbers::pi / 2;

double SnapComponent(double v) {
  if (std::fabs(v) < kSnapZero) v = 0;
  if (v > kAxisParallel) v = 1;
  if (v < -kAxisParallel) v = -1;
  return v;
}

// arctan(N / D), where a division by 0 gives an infinite quotient whose
// arctangent is π/2 with the sign of N. Both 0 is a direction without
// component in either: 0.
double ArctanOfQuotient(double N, double D) {
  if (D == 0) return N == 0 ? 0 : std::copysign(kHalfPi, N);
  return std::atan(N / D);
}

}  // namespace

namespace placement {

void PlacePoint(double U, double V, double A, double B, double C, double X0, double Y0, double Z0, double& X,
                double& Y, double& Z) {
  if (std::fabs(U) < kSnapZero) U = 0;
  if (std::fabs(V) < kSnapZero) V = 0;
  X = U + X0;
  Y = V + Y0;
  Z = Z0;
  if (A != 0 || B != 0) {
    X = std::cos(B) * U - std::sin(B) * std::sin(A) * V + X0;
    Y = std::cos(A) * V + Y0;
    Z = -std::sin(B) * U - std::cos(B) * std::sin(A) * V + Z0;
  }
  if (C != 0) {
    const double dx = X - X0, dy = Y - Y0;
    X = std::cos(C) * dx - std::sin(C) * dy + X0;
    Y = std::sin(C) * dx + std::cos(C) * dy + Y0;
  }
}

void DirectionToAngles(double X, double Y, double Z, double& A, double& B, double& C) {
  A = 0;
  B = 0;
  C = 0;
  X = SnapComponent(X);
  Y = SnapComponent(Y);
  Z = SnapComponent(Z);
  if (X == 1) {
    B = kHalfPi;
  } else if (X == -1) {
    B = -kHalfPi;
  } else if (Y == 1) {
    A = kHalfPi;
  } else if (Y == -1) {
    A = -kHalfPi;
  } else if (Z != 1 && Z != -1) {
    // An oblique axis: the turns about X, then Y take Z exactly onto the
    // direction, or onto its opposite when it points down, as the axes in a
    // coordinate plane do (B from the quotient keeps the normal's Z
    // positive); A is then the arcsine of the unit direction's Y.
    B = ArctanOfQuotient(X, Z);
    const double length = std::sqrt(X * X + Y * Y + Z * Z);
    if (length > 0 && std::isfinite(length)) A = std::asin(std::clamp((Z < 0 ? -Y : Y) / length, -1.0, 1.0));
  }
}

void PlacementPlanePoints(double A, double B, double C, double X0, double Y0, double Z0, double& X1, double& Y1,
                          double& Z1, double& X2, double& Y2, double& Z2, double& X3, double& Y3, double& Z3) {
  PlacePoint(-100, 0, A, B, C, X0, Y0, Z0, X1, Y1, Z1);
  PlacePoint(100, 0, A, B, C, X0, Y0, Z0, X2, Y2, Z2);
  PlacePoint(0, 100, A, B, C, X0, Y0, Z0, X3, Y3, Z3);
}

}  // namespace placement
