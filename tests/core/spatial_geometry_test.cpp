#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <random>

#include "core/geometry_kernel.h"

namespace spatial_geometry_test {

constexpr double pi = std::numbers::pi;

struct P {
  double x, y, z;
};

std::ostream& operator<<(std::ostream& s, const P& p) { return s << "(" << p.x << ", " << p.y << ", " << p.z << ")"; }

using K = GeometryKernel;

TEST(SpatialGeometry, Distance3D) {
  struct Case {
    P a, b;
    double d;
  } cases[] = {{{0, 0, 0}, {1, 2, 2}, 3}, {{1, 1, 1}, {1, 1, 1 + 5e-8}, 0}, {{-1, 0, 0}, {-1, 0, 2e-7}, 2e-7}};
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(K::Distance3D(c.a.x, c.a.y, c.a.z, c.b.x, c.b.y, c.b.z), c.d) << c.a << c.b;
}

TEST(SpatialGeometry, TriangleAreaAndPointInTriangle) {
  struct AreaCase {
    P a, b, c;
    double area;
  } areas[] = {
      {{0, 0, 0}, {3, 0, 0}, {0, 4, 0}, 6},
      {{0, 0, 0}, {0.0005, 0, 0}, {0, 4, 0}, 0},  // a side below 0.001
      {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, 0},       // collinear
      {{0, 0, 0}, {1, 0, 0}, {0.5, 0.0005, 0}, 0},  // area below 0.001
      {{1, 1, 1}, {1, 1, 3}, {1, 3, 1}, 2},
  };
  for (const auto& c : areas)
    EXPECT_NEAR(K::TriangleArea3D(c.a.x, c.a.y, c.a.z, c.b.x, c.b.y, c.b.z, c.c.x, c.c.y, c.c.z), c.area, 1e-12)
        << c.a << c.b << c.c;

  struct InCase {
    P p;
    bool inside;
  } points[] = {{{1, 1, 0}, true},  {{1, 1, 1}, false}, {{3, 0, 0}, true},  {{1.5, 0, 0}, true},
                {{4, 4, 0}, false}, {{-0.1, 1, 0}, false}, {{1.5, 2, 0}, true}};
  for (const auto& c : points)
    EXPECT_EQ(K::PointInTriangle3D(0, 0, 0, 3, 0, 0, 0, 4, 0, c.p.x, c.p.y, c.p.z), c.inside) << c.p;
}

TEST(SpatialGeometry, PointLineDistance3D) {
  struct Case {
    P a, b, p;
    double d;
  } cases[] = {
      {{0, 0, 0}, {10, 0, 0}, {5, 3, 0}, 3},
      {{0, 0, 0}, {10, 0, 0}, {5, 0, 0}, 0},
      {{0, 0, 0}, {10, 0, 0}, {20, 0, 4}, 4},  // beyond the end: the infinite line
      {{1, 1, 1}, {1, 1, 1}, {5, 5, 5}, std::sqrt(48.0)},  // a line through one point: that point
      {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, 0},
      {{0, 0, 0}, {0, 0, 2}, {0, 1, 1}, 1},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(K::PointLineDistance3D(c.a.x, c.a.y, c.a.z, c.b.x, c.b.y, c.b.z, c.p.x, c.p.y, c.p.z), c.d, 1e-9)
        << c.a << c.b << c.p;
}

// Heron's product of a flat triangle rounds to small negative numbers; those
// are a distance of 0, never a NaN.
TEST(SpatialGeometry, PointsOnLongLinesGiveNoNaN) {
  std::mt19937_64 random(3);
  std::uniform_real_distribution<double> coordinate(-1000, 1000), along(-0.5, 1.5);
  for (int i = 0; i < 50000; ++i) {
    P a{coordinate(random), coordinate(random), coordinate(random)};
    P b{coordinate(random), coordinate(random), coordinate(random)};
    double t = along(random);
    P p{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z)};
    double d = K::PointLineDistance3D(a.x, a.y, a.z, b.x, b.y, b.z, p.x, p.y, p.z);
    ASSERT_FALSE(std::isnan(d)) << a << b << p;
    ASSERT_LT(d, 0.01) << a << b << p;
    double area = K::TriangleArea3D(a.x, a.y, a.z, b.x, b.y, b.z, p.x, p.y, p.z);
    ASSERT_FALSE(std::isnan(area)) << a << b << p;
  }
}

TEST(SpatialGeometry, PlaneFromPointsAndPointPlaneDistance) {
  double A, B, C, D;
  K::PlaneFromPoints(0, 0, 0, 1, 0, 0, 0, 1, 0, A, B, C, D);
  EXPECT_EQ(A, 0);
  EXPECT_EQ(B, 0);
  EXPECT_EQ(C, 1);
  EXPECT_EQ(D, 0);
  // Not normalised: the plane z = 2 through a larger triangle.
  K::PlaneFromPoints(0, 0, 2, 3, 0, 2, 0, 3, 2, A, B, C, D);
  EXPECT_EQ(A, 0);
  EXPECT_EQ(B, 0);
  EXPECT_EQ(C, 9);
  EXPECT_EQ(D, -18);

  struct Case {
    P p1, p2, p3, p;
    double d;
  } cases[] = {
      {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 2}, 2},
      {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -2}, -2},
      {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 2}, -2},  // the other order turns the normal
      {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {7, 7, 0.0005}, 0},
      {{NoValue, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 2}, NoValue},
      // Only the X values tell whether a plane point is given.
      {{0, 0, 0}, {1, 0, 0}, {0, 1, NoValue}, {0, 1, 0}, -65535 / std::hypot(65535.0, 1.0)},
      {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {0, 0, 2}, NoValue},      // collinear: no plane
      {{1e5, 1e5, 1e5}, {2e5, 2e5, 2e5}, {3e5, 3e5, 3e5}, {0, 1, 0}, NoValue},
  };
  for (const auto& c : cases) {
    double d = K::PointPlaneDistance(c.p1.x, c.p1.y, c.p1.z, c.p2.x, c.p2.y, c.p2.z, c.p3.x, c.p3.y, c.p3.z, c.p.x,
                                     c.p.y, c.p.z);
    EXPECT_NEAR(d, c.d, 1e-9) << c.p1 << c.p2 << c.p3 << " point " << c.p;
  }
}

TEST(SpatialGeometry, IntersectLinePlane) {
  struct Case {
    P q1, q2;
    bool found;
    P at;
  } cases[] = {
      {{1, 1, 5}, {1, 1, 4}, true, {1, 1, 0}},
      {{0, 0, 1}, {1, 0, 1}, false, {}},  // parallel
      {{2, 3, 4}, {2, 3, 4}, false, {}},  // no line
      {{0, 0, -1}, {1, 1, 1}, true, {0.5, 0.5, 0}},
      {{0, 0, 1}, {1000, 0, 1.0000001}, false, {}},  // nearly parallel counts as parallel
  };
  for (const auto& c : cases) {
    double x = 77, y = 77, z = 77;
    bool found = K::IntersectLinePlane(0, 0, 0, 1, 0, 0, 0, 1, 0, c.q1.x, c.q1.y, c.q1.z, c.q2.x, c.q2.y, c.q2.z, x,
                                       y, z);
    EXPECT_EQ(found, c.found) << c.q1 << c.q2;
    if (c.found) {
      EXPECT_NEAR(x, c.at.x, 1e-12) << c.q1 << c.q2;
      EXPECT_NEAR(y, c.at.y, 1e-12) << c.q1 << c.q2;
      EXPECT_NEAR(z, c.at.z, 1e-12) << c.q1 << c.q2;
    } else {
      EXPECT_EQ(x, 77);
      EXPECT_EQ(y, 77);
      EXPECT_EQ(z, 77);
    }
  }
  // A plane of three collinear points is no plane, whatever direction the
  // rounding leaves in its normal.
  struct NoPlane {
    P p1, p2, p3, q1, q2;
  } noPlanes[] = {
      {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {0, 0, 5}, {0, 0, -5}},
      {{0.1, 0.2, 0.3}, {0.2, 0.4, 0.6}, {0.3, 0.6, 0.9}, {5, 0, 0}, {6, 1, 0}},
      {{1e5 + 0.1, 0.2, 0.3}, {1e5 + 0.2, 0.4, 0.6}, {1e5 + 0.3, 0.6, 0.9}, {5, 0, 0}, {6, 1, 0}},
      {{3, 3, 3}, {3, 3, 3}, {4, 5, 6}, {0, 0, 5}, {0, 0, -5}},
      {{3, 3, 3}, {3, 3, 3}, {3, 3, 3}, {0, 0, 5}, {0, 0, -5}},
  };
  for (const auto& c : noPlanes) {
    double x = 77, y = 77, z = 77;
    EXPECT_FALSE(K::IntersectLinePlane(c.p1.x, c.p1.y, c.p1.z, c.p2.x, c.p2.y, c.p2.z, c.p3.x, c.p3.y, c.p3.z, c.q1.x,
                                       c.q1.y, c.q1.z, c.q2.x, c.q2.y, c.q2.z, x, y, z))
        << c.p1 << c.p2 << c.p3 << " at " << P{x, y, z};
  }
}

TEST(SpatialGeometry, NearlyDegeneratePlanesGiveBoundedDistances) {
  // Plane points a hair apart, near or far from the origin, with a tiny or a
  // large third point: a distance is never longer than the way to p1, or
  // there is no plane.
  const double spreads[] = {8e-15, 1e-12, 1e-9, 1e-7, 2e-7};
  const double places[] = {1e-113, 1e-3, 1, 1e3, 1e6};
  const double thirds[] = {1e-113, 1e-9, 1, 1e6};
  int planes = 0;
  for (double spread : spreads)
    for (double place : places)
      for (double third : thirds) {
        const P p1{place, -place, place}, p2{place + spread, -place, place + spread / 3},
            p3{place + third, -place + third / 2, place - third}, p{-1e6, 1e6, -1e6};
        const double d = K::PointPlaneDistance(p1.x, p1.y, p1.z, p2.x, p2.y, p2.z, p3.x, p3.y, p3.z, p.x, p.y, p.z);
        const double way = std::hypot(p.x - p1.x, p.y - p1.y, p.z - p1.z);
        if (d == NoValue) continue;
        ++planes;
        EXPECT_LE(std::fabs(d), way * (1 + 1e-12)) << p1 << p2 << p3 << " gives " << d;
      }
  EXPECT_GT(planes, 0);
}

TEST(SpatialGeometry, AngleBetweenLines3D) {
  struct Case {
    P a, b, c, d;
    double angle;
  } cases[] = {
      {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {0, 1, 0}, pi / 2},
      {{0, 0, 0}, {1, 0, 0}, {5, 5, 5}, {6, 5, 5}, 0},
      {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {-1, 0, 0}, pi},
      {{0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {1, 1, 1}, 0},  // the dot product rounds above 1
      {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {1, 1, 0}, pi / 4},
      {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {0.0005, 1, 0}, pi / 2},  // nearly square is square
      {{2, 2, 2}, {2, 2, 2}, {0, 0, 0}, {1, 0, 0}, 0},            // no direction
      {{0, 0, 0}, {1, 0, 0}, {3, 3, 3}, {3, 3, 3}, 0},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(K::AngleBetweenLines3D(c.a.x, c.a.y, c.a.z, c.b.x, c.b.y, c.b.z, c.c.x, c.c.y, c.c.z, c.d.x, c.d.y,
                                       c.d.z),
                c.angle, 1e-12)
        << c.a << c.b << " and " << c.c << c.d;

  std::mt19937_64 random(5);
  std::uniform_real_distribution<double> coordinate(-100, 100);
  for (int i = 0; i < 50000; ++i) {
    P a{coordinate(random), coordinate(random), coordinate(random)};
    P b{coordinate(random), coordinate(random), coordinate(random)};
    double same = K::AngleBetweenLines3D(a.x, a.y, a.z, b.x, b.y, b.z, a.x, a.y, a.z, b.x, b.y, b.z);
    double opposite = K::AngleBetweenLines3D(a.x, a.y, a.z, b.x, b.y, b.z, b.x, b.y, b.z, a.x, a.y, a.z);
    ASSERT_NEAR(same, 0, 1e-7) << a << b;
    ASSERT_NEAR(opposite, pi, 1e-7) << a << b;
  }
}

TEST(SpatialGeometry, NormalOfThreePoints) {
  struct Case {
    P a, b, c;
    int found;
    P n;
  } cases[] = {
      {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, 1, {0, 0, 1}},
      {{1, 1, 0}, {1, 0, 0}, {0, 0, 0}, 1, {0, 0, -1}},
      {{0, 0, 0}, {0, 0, 5}, {0, 3, 5}, 1, {-1, 0, 0}},
      {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, 0, {0, 0, 0}},       // collinear
      {{0, 0, 0}, {0.0005, 0, 0}, {0, 1, 0}, 0, {0, 0, 0}},  // first pair too close
      {{0, 0, 0}, {1, 0, 0}, {1, 0.0005, 0}, 0, {0, 0, 0}},  // second pair too close
  };
  for (const auto& c : cases) {
    double nx = 9, ny = 9, nz = 9;
    int found = K::NormalOfThreePoints(c.a.x, c.a.y, c.a.z, c.b.x, c.b.y, c.b.z, c.c.x, c.c.y, c.c.z, nx, ny, nz);
    EXPECT_EQ(found, c.found) << c.a << c.b << c.c;
    EXPECT_NEAR(nx, c.n.x, 1e-12) << c.a << c.b << c.c;
    EXPECT_NEAR(ny, c.n.y, 1e-12) << c.a << c.b << c.c;
    EXPECT_NEAR(nz, c.n.z, 1e-12) << c.a << c.b << c.c;
  }
}

}  // namespace spatial_geometry_test
