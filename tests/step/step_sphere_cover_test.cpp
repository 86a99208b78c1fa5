// Faces on a sphere of radius 25 covered from their loops: holes and caps
// across the seam and along an oblique axis, bands, loops through a pole
// and the seam walked there and back. The facets cover the face's area,
// stay on the face, reach its box and look out of the sphere.
#include "step/step_sphere_cover.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace step_sphere_cover_test {

using step_curves::Cross;
using step_curves::Dot;
using step_curves::Length;
using step_curves::P3;
using step_sphere::RimPoint;
using step_sphere::SphereCover;
constexpr double pi = std::numbers::pi;
constexpr double kRadius = 25;

P3 At(double u, double v) {
  return {kRadius * std::cos(v) * std::cos(u), kRadius * std::cos(v) * std::sin(u), kRadius * std::sin(v)};
}

RimPoint Rim(P3 p, int edge) {
  return {std::atan2(p.y, p.x), std::asin(std::clamp(p.z / kRadius, -1.0, 1.0)), p, edge};
}

P3 Unit(P3 d) { return (1 / Length(d)) * d; }

// The circle of the sphere at angle A from the unit direction D, from the
// point nearest Start round in steps of 3 degrees, counter-clockwise seen
// from outside when Ccw.
std::vector<RimPoint> Circle(P3 d, double a, bool ccw, P3 start, int edge) {
  const P3 x = Unit(start - Dot(start, d) * d), y = Cross(d, x);
  std::vector<RimPoint> loop;
  for (int k = 0; k < 120; ++k) {
    const double t = (ccw ? 1 : -1) * k * pi / 60;
    loop.push_back(Rim(kRadius * std::cos(a) * d + kRadius * std::sin(a) * (std::cos(t) * x + std::sin(t) * y), edge));
  }
  return loop;
}

// Points along the meridian at turn U from height V0 to V1 in steps of 3
// degrees, ends included; a pole keeps the turn U.
std::vector<RimPoint> Meridian(double u, double v0, double v1, int edge) {
  std::vector<RimPoint> points;
  const int n = static_cast<int>(std::ceil(std::fabs(v1 - v0) / (pi / 60)));
  for (int k = 0; k <= n; ++k) {
    const double v = v0 + (v1 - v0) * k / n;
    points.push_back({u, v, At(u, v), edge});
  }
  return points;
}

// Points along the equator from turn U0 to U1 in steps of 3 degrees.
std::vector<RimPoint> Equator(double u0, double u1, int edge) {
  std::vector<RimPoint> points;
  const int n = static_cast<int>(std::ceil(std::fabs(u1 - u0) / (pi / 60)));
  for (int k = 0; k <= n; ++k) points.push_back({u0 + (u1 - u0) * k / n, 0, At(u0 + (u1 - u0) * k / n, 0), edge});
  return points;
}

std::vector<RimPoint> Joined(std::initializer_list<std::vector<RimPoint>> parts) {
  std::vector<RimPoint> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// Lines from A to B about 3 degrees apart, with the multiples of a
// quarter turn between them: where the sphere reaches its box.
std::vector<double> Lines(double a, double b) {
  std::vector<double> lines;
  const int n = std::max(1, static_cast<int>(std::ceil((b - a) / (pi / 60))));
  for (int k = 0; k <= n; ++k) lines.push_back(a + (b - a) * k / n);
  for (int k = -8; k <= 8; ++k)
    if (k * pi / 2 > a + 1e-9 && k * pi / 2 < b - 1e-9) lines.push_back(k * pi / 2);
  std::sort(lines.begin(), lines.end());
  return lines;
}

double TriangleArea(P3 a, P3 b, P3 c) { return Length(Cross(b - a, c - a)) / 2; }

TEST(SphereCover, CoversItsFaceWholeAndNoMore) {
  const P3 X{1, 0, 0}, Z{0, 0, 1}, oblique = Unit({1, 2, 2});
  const double a = 0.4, cosA = std::cos(a), sinA = std::sin(a);
  const double cap = 2 * pi * kRadius * kRadius * (1 - cosA), whole = 4 * pi * kRadius * kRadius;
  const double r = kRadius, eps = 1e-9 * kRadius;
  const double top = 15, bottom = -10;  // of the band
  const struct Case {
    std::string name;
    std::vector<std::vector<RimPoint>> loops;
    double area;
    std::function<bool(P3)> onFace;
    P3 lo, hi;
    // A grid corner there besides the even ones (turn, height).
    std::vector<double> cornerAt = {};
  } cases[] = {
      {"no loop: the whole sphere", {}, whole, [](P3) { return true; }, {-r, -r, -r}, {r, r, r}},
      {"a hole about +X, across the seam",
       {Circle(X, a, false, Z, 1)},
       whole - cap,
       [&](P3 p) { return p.x <= r * cosA + eps; },
       {-r, -r, -r},
       {r * cosA, r, r}},
      // Just inside the hole, between two of its boundary points, where the
      // rim's arc bulges past their chord.
      {"a hole about +X with a grid corner just inside it",
       {Circle(X, a, false, Z, 1)},
       whole - cap,
       [&](P3 p) { return p.x <= r * cosA + eps; },
       {-r, -r, -r},
       {r * cosA, r, r},
       [&] {
         const double t = -pi / 120, inside = a - 5e-5;
         const P3 p =
             kRadius * (std::cos(inside) * X + std::sin(inside) * (std::cos(t) * Z + std::sin(t) * P3{0, -1, 0}));
         const RimPoint q = Rim(p, 0);
         return std::vector<double>{q.u, q.v};
       }()},
      {"a cap about +X, across the seam",
       {Circle(X, a, true, Z, 1)},
       cap,
       [&](P3 p) { return p.x >= r * cosA - eps; },
       {r * cosA, -r * sinA, -r * sinA},
       {r, r * sinA, r * sinA}},
      {"holes along an oblique axis, through the centre",
       {Circle(oblique, 0.2, false, Z, 1), Circle(-1 * oblique, 0.2, false, Z, 2)},
       whole - 2 * 2 * pi * r * r * (1 - std::cos(0.2)),
       [&](P3 p) { return std::fabs(Dot(p, oblique)) <= r * std::cos(0.2) + eps; },
       {-r, -r, -r},
       {r, r, r}},
      {"a band between two circles of latitude",
       {Circle(Z, std::acos(top / r), false, X, 1), Circle(-1 * Z, std::acos(-bottom / r), false, X, 2)},
       2 * pi * r * (top - bottom),
       [&](P3 p) { return p.z <= top + eps && p.z >= bottom - eps; },
       {-r, -r, bottom},
       {r, r, top}},
      {"cut flat at the top, the seam walked to the south pole and back",
       {Joined({Circle(Z, std::acos(top / r), false, X, 1), Meridian(0, std::asin(top / r), -pi / 2, 2),
                Meridian(0, -pi / 2, std::asin(top / r), 3)})},
       2 * pi * r * (top + r),
       [&](P3 p) { return p.z <= top + eps; },
       {-r, -r, -r},
       {r, r, top}},
      {"a lune between two meridians through both poles",
       {Joined({Meridian(pi / 2, -pi / 2, pi / 2, 1), Meridian(0, pi / 2, -pi / 2, 2)})},
       whole / 4,
       [&](P3 p) { return p.x >= -eps && p.y >= -eps; },
       {0, 0, -r},
       {r, r, r}},
      {"an eighth of the sphere, a corner at the north pole",
       {Joined({Equator(0, pi / 2, 1), Meridian(pi / 2, 0, pi / 2, 2), Meridian(0, pi / 2, 0, 3)})},
       whole / 8,
       [&](P3 p) { return p.x >= -eps && p.y >= -eps && p.z >= -eps; },
       {0, 0, 0},
       {r, r, r}},
  };
  for (const Case& c : cases) {
    const SphereCover cover(c.loops);
    double area = 0;
    P3 lo{1e300, 1e300, 1e300}, hi{-1e300, -1e300, -1e300};
    int facets = 0, off = 0, inward = 0;
    std::vector<double> us = Lines(cover.U0, cover.U1), vs = Lines(cover.V0, cover.V1);
    if (!c.cornerAt.empty()) {
      us.push_back(c.cornerAt[0]), vs.push_back(c.cornerAt[1]);
      std::sort(us.begin(), us.end()), std::sort(vs.begin(), vs.end());
    }
    const bool done = cover.Cover(
        us, vs, At,
        [&](const std::array<P3, 4>& q) {
          ++facets;
          area += TriangleArea(q[0], q[1], q[2]) + TriangleArea(q[0], q[2], q[3]);
          const P3 normal = Cross(q[1] - q[0], q[2] - q[0]);
          if (Length(normal) > 0 && !(Dot(normal, q[0] + q[1] + q[2]) > 0)) ++inward;
          for (const P3& p : q) {
            if (!c.onFace(p) || Length(p) > kRadius + eps) ++off;
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
          }
        },
        [] { return true; });
    EXPECT_TRUE(done) << c.name;
    EXPECT_GT(facets, 100) << c.name;
    EXPECT_NEAR(area, c.area, 0.005 * c.area) << c.name;
    EXPECT_EQ(off, 0) << c.name << ": corners off the face";
    EXPECT_EQ(inward, 0) << c.name << ": facets looking into the sphere";
    const double diagonal = Length(c.hi - c.lo), tolerance = 1e-6 * diagonal;
    EXPECT_NEAR(lo.x, c.lo.x, tolerance) << c.name;
    EXPECT_NEAR(lo.y, c.lo.y, tolerance) << c.name;
    EXPECT_NEAR(lo.z, c.lo.z, tolerance) << c.name;
    EXPECT_NEAR(hi.x, c.hi.x, tolerance) << c.name;
    EXPECT_NEAR(hi.y, c.hi.y, tolerance) << c.name;
    EXPECT_NEAR(hi.z, c.hi.z, tolerance) << c.name;
  }
}

}  // namespace step_sphere_cover_test
