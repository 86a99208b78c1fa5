#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/geometry_kernel.h"

namespace {

// Sides, areas, distances and products below this are nothing in model units.
constexpr double kModelTolerance = 0.001;
// Heron's product of a flat triangle comes out around zero, negative ones
// included; below this it is zero.
constexpr double kHeronZero = 1e-7;

double Length3D(double x, double y, double z) { return std::sqrt(x * x + y * y + z * z); }

}  // namespace

double GeometryKernel::Distance3D(double X1, double Y1, double Z1, double X2, double Y2, double Z2) {
  double d = Length3D(X1 - X2, Y1 - Y2, Z1 - Z2);
  return std::fabs(d) < 1e-7 ? 0.0 : d;
}

double GeometryKernel::TriangleArea3D(double X1, double Y1, double Z1, double X2, double Y2, double Z2, double X3,
                                      double Y3, double Z3) {
  double a = Distance3D(X1, Y1, Z1, X2, Y2, Z2);
  double b = Distance3D(X2, Y2, Z2, X3, Y3, Z3);
  double c = Distance3D(X3, Y3, Z3, X1, Y1, Z1);
  if (a < kModelTolerance || b < kModelTolerance || c < kModelTolerance) return 0;
  double s = (a + b + c) / 2;
  double k = s * (s - a) * (s - b) * (s - c);
  if (k < kHeronZero) return 0;
  double area = std::sqrt(k);
  return area < kModelTolerance ? 0.0 : area;
}

bool GeometryKernel::PointInTriangle3D(double X1, double Y1, double Z1, double X2, double Y2, double Z2, double X3,
                                       double Y3, double Z3, double Px, double Py, double Pz) {
  double whole = TriangleArea3D(X1, Y1, Z1, X2, Y2, Z2, X3, Y3, Z3);
  double a1 = TriangleArea3D(X1, Y1, Z1, X2, Y2, Z2, Px, Py, Pz);
  double a2 = TriangleArea3D(X2, Y2, Z2, X3, Y3, Z3, Px, Py, Pz);
  double a3 = TriangleArea3D(X3, Y3, Z3, X1, Y1, Z1, Px, Py, Pz);
  return std::fabs(whole - a1 - a2 - a3) <= kModelTolerance;
}

double GeometryKernel::PointLineDistance3D(double X1, double Y1, double Z1, double X2, double Y2, double Z2,
                                           double Px, double Py, double Pz) {
  double m = Distance3D(X1, Y1, Z1, X2, Y2, Z2);
  double t = Distance3D(X1, Y1, Z1, Px, Py, Pz);
  double u = Distance3D(X2, Y2, Z2, Px, Py, Pz);
  if (std::fabs(m + t + u) < 1e-7) return 0;
  double s = (m + t + u) / 2;
  double k = s * (s - m) * (s - t) * (s - u);
  if (k < kHeronZero) return 0;
  return 2 * std::sqrt(k) / m;
}

void GeometryKernel::PlaneFromPoints(double X1, double Y1, double Z1, double X2, double Y2, double Z2, double X3,
                                     double Y3, double Z3, double& A, double& B, double& C, double& D) {
  A = Y1 * (Z2 - Z3) + Y2 * (Z3 - Z1) + Y3 * (Z1 - Z2);
  B = Z1 * (X2 - X3) + Z2 * (X3 - X1) + Z3 * (X1 - X2);
  C = X1 * (Y2 - Y3) + X2 * (Y3 - Y1) + X3 * (Y1 - Y2);
  D = -(X1 * (Y2 * Z3 - Y3 * Z2) + X2 * (Y3 * Z1 - Y1 * Z3) + X3 * (Y1 * Z2 - Y2 * Z1));
}

double GeometryKernel::PointPlaneDistance(double X1, double Y1, double Z1, double X2, double Y2, double Z2,
                                          double X3, double Y3, double Z3, double Px, double Py, double Pz) {
  if (X1 == NoValue || X2 == NoValue || X3 == NoValue) return NoValue;
  double A, B, C, D;
  PlaneFromPoints(X1, Y1, Z1, X2, Y2, Z2, X3, Y3, Z3, A, B, C, D);
  if (std::fabs(A) < kModelTolerance && std::fabs(B) < kModelTolerance && std::fabs(C) < kModelTolerance &&
      std::fabs(D) < kModelTolerance)
    return NoValue;
  // Collinear points far from the origin can leave a rounded D with no normal.
  double norm = Length3D(A, B, C);
  if (norm == 0) return NoValue;
  double d = (A * Px + B * Py + C * Pz + D) / norm;
  return std::fabs(d) < kModelTolerance ? 0.0 : d;
}

bool GeometryKernel::IntersectLinePlane(double X1, double Y1, double Z1, double X2, double Y2, double Z2, double X3,
                                        double Y3, double Z3, double QX1, double QY1, double QZ1, double QX2,
                                        double QY2, double QZ2, double& X, double& Y, double& Z) {
  double length = Distance3D(QX1, QY1, QZ1, QX2, QY2, QZ2);
  if (length == 0) return false;
  double ux = (QX2 - QX1) / length, uy = (QY2 - QY1) / length, uz = (QZ2 - QZ1) / length;
  double A, B, C, D;
  PlaneFromPoints(X1, Y1, Z1, X2, Y2, Z2, X3, Y3, Z3, A, B, C, D);
  double j = A * ux + B * uy + C * uz;
  if (std::fabs(j) < kModelTolerance) return false;
  double t = -(A * QX1 + B * QY1 + C * QZ1 + D) / j;
  X = QX1 + t * ux;
  Y = QY1 + t * uy;
  Z = QZ1 + t * uz;
  return true;
}

double GeometryKernel::AngleBetweenLines3D(double X1, double Y1, double Z1, double X2, double Y2, double Z2,
                                           double X3, double Y3, double Z3, double X4, double Y4, double Z4) {
  double l1 = Distance3D(X1, Y1, Z1, X2, Y2, Z2), l2 = Distance3D(X3, Y3, Z3, X4, Y4, Z4);
  double ux = 0, uy = 0, uz = 0, vx = 0, vy = 0, vz = 0;
  if (l1 != 0) {
    ux = (X2 - X1) / l1;
    uy = (Y2 - Y1) / l1;
    uz = (Z2 - Z1) / l1;
  }
  if (l2 != 0) {
    vx = (X4 - X3) / l2;
    vy = (Y4 - Y3) / l2;
    vz = (Z4 - Z3) / l2;
  }
  double g = ux * vx + uy * vy + uz * vz;
  double lu = Length3D(ux, uy, uz), lv = Length3D(vx, vy, vz);
  if (std::fabs(g) < kModelTolerance && lu > 0.999 && lv > 0.999) return std::numbers::pi / 2;
  if (l1 == 0 || l2 == 0) return 0;
  // Equal unit directions often give a dot product a hair above 1.
  return std::acos(std::clamp(g, -1.0, 1.0));
}

int GeometryKernel::NormalOfThreePoints(double X1, double Y1, double Z1, double X2, double Y2, double Z2, double X3,
                                        double Y3, double Z3, double& Nx, double& Ny, double& Nz) {
  Nx = Ny = Nz = 0;
  double ax = X1 - X2, ay = Y1 - Y2, az = Z1 - Z2;
  double bx = X2 - X3, by = Y2 - Y3, bz = Z2 - Z3;
  if (Length3D(ax, ay, az) < kModelTolerance || Length3D(bx, by, bz) < kModelTolerance) return 0;
  double nx = ay * bz - az * by, ny = az * bx - ax * bz, nz = ax * by - ay * bx;
  double n = Length3D(nx, ny, nz);
  if (n == 0) return 0;
  Nx = nx / n;
  Ny = ny / n;
  Nz = nz / n;
  return 1;
}
