/*
 * Measures points, lines, triangles and planes in 3D. Areas and distances come from side lengths
 * through Heron's formula, and planes come from the cross product of two edges. Results below a
 * tolerance snap to zero. Degenerate input gives 0, NoValue or an empty optional, depending on the
 * function. The GeometryKernel members pack their separate coordinates into Point3 values, call
 * the kernel function and hand results back through reference parameters.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/geometry_kernel.h"

namespace kernel {
namespace {

// The result is perpendicular to both vectors, and its length is twice the area of the triangle
// they span.
Point3 Cross(Point3 a, Point3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

// Three plane points on one line span no plane: their edges' cross product
// lies below kCoincident times the product of the edges' lengths (which also
// holds for points that coincide), whatever direction rounding leaves in the
// plane's coefficients.
bool SpanNoPlane(Point3 p1, Point3 p2, Point3 p3) {
  const Point3 a = p2 - p1, b = p3 - p1;
  // Dividing by both edge lengths turns this into a bound on the sine of the angle between the
  // edges, whatever the points' size. Edges (1,0,0) and (2,0,0) give a zero cross product and
  // count as one line.
  return Length(Cross(a, b)) <= tolerance::kCoincident * Length(a) * Length(b);
}

}  // namespace

// Heron's formula on the side lengths. For (0,0,0), (3,0,0), (0,4,0): a=3, b=5, c=4, s=6,
// k=6·3·1·2=36, area 6.
double TriangleArea3D(Point3 p1, Point3 p2, Point3 p3) {
  double a = Distance3D(p1, p2);
  double b = Distance3D(p2, p3);
  double c = Distance3D(p3, p1);
  if (a < tolerance::kModelLength || b < tolerance::kModelLength || c < tolerance::kModelLength) return 0;
  double s = (a + b + c) / 2;
  double k = s * (s - a) * (s - b) * (s - c);
  // For points on one line, rounding can push k slightly below zero, and its square root would be
  // NaN.
  if (k < tolerance::kHeronZero) return 0;
  double area = std::sqrt(k);
  return area < tolerance::kModelLength ? 0.0 : area;
}

bool PointInTriangle3D(Point3 p1, Point3 p2, Point3 p3, Point3 p) {
  // p counts as inside when the three triangles it forms with the edges add up to the whole. In
  // the 3-4-5 triangle, p=(1,1,0) gives 1.5+2.5+2=6.
  double whole = TriangleArea3D(p1, p2, p3);
  double a1 = TriangleArea3D(p1, p2, p);
  double a2 = TriangleArea3D(p2, p3, p);
  double a3 = TriangleArea3D(p3, p1, p);
  return std::fabs(whole - a1 - a2 - a3) <= tolerance::kModelLength;
}

// Distance to the infinite line, as twice the area over the base. For p1=(0,0,0), p2=(4,0,0),
// p=(0,3,0): m=4, t=3, u=5, k=36, area 6, distance 12/4=3.
double PointLineDistance3D(Point3 p1, Point3 p2, Point3 p) {
  double m = Distance3D(p1, p2);
  double t = Distance3D(p1, p);
  double u = Distance3D(p2, p);
  // A line through points that are one is that point.
  if (m == 0) return t;
  // All three lengths near zero means the three points coincide.
  if (std::fabs(m + t + u) < tolerance::kCoincident) return 0;
  double s = (m + t + u) / 2;
  double k = s * (s - m) * (s - t) * (s - u);
  if (k < tolerance::kHeronZero) return 0;
  return 2 * std::sqrt(k) / m;
}

Plane PlaneFromPoints(Point3 p1, Point3 p2, Point3 p3) {
  // (A,B,C) equals (p2−p1)×(p3−p1), and D makes A·x+B·y+C·z+D zero at each point. For (0,0,0),
  // (1,0,0), (0,1,0) this gives 0, 0, 1, 0, the plane z=0.
  return {p1.y * (p2.z - p3.z) + p2.y * (p3.z - p1.z) + p3.y * (p1.z - p2.z),
          p1.z * (p2.x - p3.x) + p2.z * (p3.x - p1.x) + p3.z * (p1.x - p2.x),
          p1.x * (p2.y - p3.y) + p2.x * (p3.y - p1.y) + p3.x * (p1.y - p2.y),
          -(p1.x * (p2.y * p3.z - p3.y * p2.z) + p2.x * (p3.y * p1.z - p1.y * p3.z) + p3.x * (p1.y * p2.z - p2.y * p1.z))};
}

double PointPlaneDistance(Point3 p1, Point3 p2, Point3 p3, Point3 p) {
  // A NoValue x coordinate marks a point that is not set, and the result carries it on.
  if (p1.x == NoValue || p2.x == NoValue || p3.x == NoValue) return NoValue;
  // A plane through points that are one is that point.
  if (Distance3D(p1, p2) == 0 && Distance3D(p1, p3) == 0) return Distance3D(p1, p);
  const Plane plane = PlaneFromPoints(p1, p2, p3);
  if (std::fabs(plane.A) < tolerance::kModelLength && std::fabs(plane.B) < tolerance::kModelLength &&
      std::fabs(plane.C) < tolerance::kModelLength && std::fabs(plane.D) < tolerance::kModelLength)
    return NoValue;
  // Points on one line give NoValue.
  if (SpanNoPlane(p1, p2, p3)) return NoValue;
  double norm = Length({plane.A, plane.B, plane.C});
  // The negated test also catches a NaN norm.
  if (!(norm > 0)) return NoValue;
  // A·x + B·y + C·z + D taken relative to p1 (where it is 0): D's rounding
  // is as large as the points' coordinates cubed, and over a tiny normal it
  // gave distances of 1e124. The unit normal's product with p − p1 is never
  // longer than p − p1.
  double d = (plane.A * (p.x - p1.x) + plane.B * (p.y - p1.y) + plane.C * (p.z - p1.z)) / norm;
  // The result is signed and positive on the side the normal points to. For the plane z=0 above,
  // p=(0,0,2) gives 2 and p=(0,0,−2) gives −2.
  return std::fabs(d) < tolerance::kModelLength ? 0.0 : d;
}

std::optional<Point3> IntersectLinePlane(Point3 p1, Point3 p2, Point3 p3, Point3 q1, Point3 q2) {
  double length = Distance3D(q1, q2);
  if (length == 0) return std::nullopt;
  // Unit direction from q1 to q2, so t below measures length along the line.
  double ux = (q2.x - q1.x) / length, uy = (q2.y - q1.y) / length, uz = (q2.z - q1.z) / length;
  if (SpanNoPlane(p1, p2, p3)) return std::nullopt;
  const Plane plane = PlaneFromPoints(p1, p2, p3);
  // Parallel is judged on the unit normal: the plane's coefficients grow
  // with the square of its points' spread, and a large plane would let a
  // nearly parallel line through.
  const double norm = Length({plane.A, plane.B, plane.C});
  if (!(norm > 0)) return std::nullopt;
  // j is the cosine between the line and the plane's unit normal; near zero means the line runs
  // parallel to the plane.
  double j = (plane.A * ux + plane.B * uy + plane.C * uz) / norm;
  if (std::fabs(j) < tolerance::kModelLength) return std::nullopt;
  // t is the signed length from q1 to the plane along the line, and the point found may lie before
  // q1 or beyond q2. For z=0 with q1=(0,0,2), q2=(0,0,1): u=(0,0,−1), j=−1, t=2, p=(0,0,0).
  double t = -(plane.A * q1.x + plane.B * q1.y + plane.C * q1.z + plane.D) / norm / j;
  const Point3 p{q1.x + t * ux, q1.y + t * uy, q1.z + t * uz};
  // Points at or beyond kLargestCoordinate are refused, and so is a NaN, which fails every
  // comparison.
  if (!(std::fabs(p.x) < tolerance::kLargestCoordinate && std::fabs(p.y) < tolerance::kLargestCoordinate &&
        std::fabs(p.z) < tolerance::kLargestCoordinate))
    return std::nullopt;
  return p;
}

// Angle in radians from 0 to π between the directions p1→p2 and p3→p4, so reversed lines give π.
// (1,0,0) against (0,1,0) gives g=0 and π/2.
double AngleBetweenLines3D(Point3 p1, Point3 p2, Point3 p3, Point3 p4) {
  double l1 = Distance3D(p1, p2), l2 = Distance3D(p3, p4);
  Point3 u, v;
  if (l1 != 0) u = {(p2.x - p1.x) / l1, (p2.y - p1.y) / l1, (p2.z - p1.z) / l1};
  if (l2 != 0) v = {(p4.x - p3.x) / l2, (p4.y - p3.y) / l2, (p4.z - p3.z) / l2};
  double g = u.x * v.x + u.y * v.y + u.z * v.z;
  // Nearly perpendicular unit directions snap to exactly π/2.
  if (std::fabs(g) < tolerance::kModelLength && Length(u) > tolerance::kUnitLength && Length(v) > tolerance::kUnitLength)
    return std::numbers::pi / 2;
  if (l1 == 0 || l2 == 0) return 0;
  // Equal unit directions often give a dot product a hair above 1.
  return std::acos(std::clamp(g, -1.0, 1.0));
}

// Unit normal of (p1−p2)×(p2−p3). For (0,0,0), (1,0,0), (1,1,0): a=(−1,0,0), b=(0,−1,0), normal
// (0,0,1). Points running counterclockwise seen from +z give +z.
std::optional<Point3> NormalOfThreePoints(Point3 p1, Point3 p2, Point3 p3) {
  const Point3 a = p1 - p2, b = p2 - p3;
  if (Length(a) < tolerance::kModelLength || Length(b) < tolerance::kModelLength) return std::nullopt;
  const Point3 n{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  double length = Length(n);
  // Points on one line give a zero cross product.
  if (length == 0) return std::nullopt;
  return Point3{n.x / length, n.y / length, n.z / length};
}

}  // namespace kernel

double GeometryKernel::Distance3D(double X1, double Y1, double Z1, double X2, double Y2, double Z2) {
  return kernel::Distance3D({X1, Y1, Z1}, {X2, Y2, Z2});
}

double GeometryKernel::TriangleArea3D(double X1, double Y1, double Z1, double X2, double Y2, double Z2, double X3,
                                      double Y3, double Z3) {
  return kernel::TriangleArea3D({X1, Y1, Z1}, {X2, Y2, Z2}, {X3, Y3, Z3});
}

bool GeometryKernel::PointInTriangle3D(double X1, double Y1, double Z1, double X2, double Y2, double Z2, double X3,
                                       double Y3, double Z3, double Px, double Py, double Pz) {
  return kernel::PointInTriangle3D({X1, Y1, Z1}, {X2, Y2, Z2}, {X3, Y3, Z3}, {Px, Py, Pz});
}

double GeometryKernel::PointLineDistance3D(double X1, double Y1, double Z1, double X2, double Y2, double Z2,
                                           double Px, double Py, double Pz) {
  return kernel::PointLineDistance3D({X1, Y1, Z1}, {X2, Y2, Z2}, {Px, Py, Pz});
}

void GeometryKernel::PlaneFromPoints(double X1, double Y1, double Z1, double X2, double Y2, double Z2, double X3,
                                     double Y3, double Z3, double& A, double& B, double& C, double& D) {
  const kernel::Plane plane = kernel::PlaneFromPoints({X1, Y1, Z1}, {X2, Y2, Z2}, {X3, Y3, Z3});
  A = plane.A, B = plane.B, C = plane.C, D = plane.D;
}

double GeometryKernel::PointPlaneDistance(double X1, double Y1, double Z1, double X2, double Y2, double Z2,
                                          double X3, double Y3, double Z3, double Px, double Py, double Pz) {
  return kernel::PointPlaneDistance({X1, Y1, Z1}, {X2, Y2, Z2}, {X3, Y3, Z3}, {Px, Py, Pz});
}

bool GeometryKernel::IntersectLinePlane(double X1, double Y1, double Z1, double X2, double Y2, double Z2, double X3,
                                        double Y3, double Z3, double QX1, double QY1, double QZ1, double QX2,
                                        double QY2, double QZ2, double& X, double& Y, double& Z) {
  // When there is no intersection, X, Y and Z keep their values and the result is false.
  const auto p = kernel::IntersectLinePlane({X1, Y1, Z1}, {X2, Y2, Z2}, {X3, Y3, Z3}, {QX1, QY1, QZ1}, {QX2, QY2, QZ2});
  if (!p) return false;
  X = p->x, Y = p->y, Z = p->z;
  return true;
}

double GeometryKernel::AngleBetweenLines3D(double X1, double Y1, double Z1, double X2, double Y2, double Z2,
                                           double X3, double Y3, double Z3, double X4, double Y4, double Z4) {
  return kernel::AngleBetweenLines3D({X1, Y1, Z1}, {X2, Y2, Z2}, {X3, Y3, Z3}, {X4, Y4, Z4});
}

int GeometryKernel::NormalOfThreePoints(double X1, double Y1, double Z1, double X2, double Y2, double Z2, double X3,
                                        double Y3, double Z3, double& Nx, double& Ny, double& Nz) {
  const auto n = kernel::NormalOfThreePoints({X1, Y1, Z1}, {X2, Y2, Z2}, {X3, Y3, Z3});
  // Without a normal, all three outputs become 0 and the result is 0.
  Nx = n ? n->x : 0;
  Ny = n ? n->y : 0;
  Nz = n ? n->z : 0;
  return n ? 1 : 0;
}
