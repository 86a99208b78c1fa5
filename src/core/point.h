#pragma once
// The plane and space point (or vector) that the geometry kernel and the
// contour code pass by value.
#include <cmath>

namespace kernel {

struct Point {
  double x = 0, y = 0;
  friend bool operator==(Point, Point) = default;
};

inline Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
inline Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
inline Point operator*(double k, Point a) { return {k * a.x, k * a.y}; }

// The point length away from p in the direction angle (radians).
inline Point Towards(Point p, double length, double angle) {
  return {p.x + length * std::cos(angle), p.y + length * std::sin(angle)};
}

// The Euclidean distance, without the kernel's cut to 0 near coincidence.
inline double PlainDistance(Point a, Point b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
}

struct Point3 {
  double x = 0, y = 0, z = 0;
  friend bool operator==(Point3, Point3) = default;
};

inline Point3 operator-(Point3 a, Point3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline double Length(Point3 v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

}  // namespace kernel
