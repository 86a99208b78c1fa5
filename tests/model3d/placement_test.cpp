// The placement functions of STEP surfaces and curves.
#include "model3d/placement.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

namespace placement_test {

constexpr double kPi = std::numbers::pi;
constexpr double kRounding = 1e-12;

struct P3 {
  double x, y, z;
};

void ExpectNear(P3 got, P3 want, const char* what) {
  EXPECT_NEAR(got.x, want.x, kRounding) << what;
  EXPECT_NEAR(got.y, want.y, kRounding) << what;
  EXPECT_NEAR(got.z, want.z, kRounding) << what;
}

P3 Place(double u, double v, double a, double b, double c, P3 origin) {
  P3 p{};
  placement::PlacePoint(u, v, a, b, c, origin.x, origin.y, origin.z, p.x, p.y, p.z);
  return p;
}

TEST(Placement, PlacePointTurnsTheLocalPointAndMovesItToTheOrigin) {
  const struct Case {
    const char* name;
    double u, v, a, b, c;
    P3 origin, placed;
  } cases[] = {
      {"no turn", 3, 5, 0, 0, 0, {1, 2, 3}, {4, 7, 3}},
      {"local coordinates below 0.001 are 0", 0.0004, 5, 0, 0, 0, {1, 2, 3}, {1, 7, 3}},
      {"... on both sides", -0.0009, -0.0009, 0, 0, 0, {1, 2, 3}, {1, 2, 3}},
      {"0.001 counts", 0.001, 0, 0, 0, 0, {0, 0, 0}, {0.001, 0, 0}},
      {"A", 0, 1, kPi / 2, 0, 0, {0, 0, 0}, {0, 0, -1}},
      {"B", 1, 0, 0, kPi / 2, 0, {0, 0, 0}, {0, 0, -1}},
      {"C turns about the origin's Z", 1, 0, 0, 0, kPi / 2, {10, 0, 0}, {10, 1, 0}},
      {"A and B", 2, 3, kPi / 2, kPi / 2, 0, {1, 1, 1}, {1 - 3, 1, 1 - 2}},
  };
  for (const Case& c : cases) ExpectNear(Place(c.u, c.v, c.a, c.b, c.c, c.origin), c.placed, c.name);
}

// The origin plus Rz(C)·Ry(B)·Rx(−A) applied to (U, V, 0), by matrices.
P3 ByMatrices(double u, double v, double a, double b, double c, P3 o) {
  using M = std::array<std::array<double, 3>, 3>;
  auto mul = [](const M& l, const M& r) {
    M m{};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        for (int k = 0; k < 3; ++k) m[i][j] += l[i][k] * r[k][j];
    return m;
  };
  const M rx = {{{1, 0, 0}, {0, std::cos(-a), -std::sin(-a)}, {0, std::sin(-a), std::cos(-a)}}};
  const M ry = {{{std::cos(b), 0, std::sin(b)}, {0, 1, 0}, {-std::sin(b), 0, std::cos(b)}}};
  const M rz = {{{std::cos(c), -std::sin(c), 0}, {std::sin(c), std::cos(c), 0}, {0, 0, 1}}};
  const M r = mul(rz, mul(ry, rx));
  return {o.x + r[0][0] * u + r[0][1] * v, o.y + r[1][0] * u + r[1][1] * v, o.z + r[2][0] * u + r[2][1] * v};
}

TEST(Placement, PlacePointIsTheTurnOfTheThreeRotations) {
  const double angles[][3] = {{0.3, 0, 0}, {0, -0.7, 0}, {0, 0, 2.1}, {0.3, -0.7, 0}, {1.2, 0.4, -2.5}, {-3, 3, 1}};
  for (const auto& a : angles) {
    const P3 origin{4, -5, 6};
    ExpectNear(Place(7, -2, a[0], a[1], a[2], origin), ByMatrices(7, -2, a[0], a[1], a[2], origin), "turn");
  }
}

// The normal of the plane the angles place: Z turned by them.
P3 PlacedNormal(P3 d) {
  double a = 0, b = 0, c = 0;
  placement::DirectionToAngles(d.x, d.y, d.z, a, b, c);
  const P3 o{0, 0, 0}, p1 = Place(1, 0, a, b, c, o), p2 = Place(0, 1, a, b, c, o);
  return {p1.y * p2.z - p1.z * p2.y, p1.z * p2.x - p1.x * p2.z, p1.x * p2.y - p1.y * p2.x};
}

TEST(Placement, AnOrientedAxisTurnsZExactlyOntoItsDirection) {
  // Every octant, near the axes and not, as unit vectors. The normal is the
  // direction, or its opposite where it points down, as for the axes in a
  // coordinate plane.
  const P3 directions[] = {{1, 1, 1},    {-1, 1, 1},   {1, -1, 1},  {1, 1, -1},   {-1, -1, -1}, {0.2, 0.9, 0.3},
                           {0.9, -0.1, 0.2}, {-0.3, 0.3, 0.9}, {2.0 / 7, 3.0 / 7, -6.0 / 7}, {0.01, 0.5, 0.5}, {0.6, 0, 0.8}, {0, -0.6, 0.8}};
  for (const P3& d : directions) {
    const double length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    const double sign = d.z < 0 ? -1 : 1;
    const P3 n = PlacedNormal({d.x / length, d.y / length, d.z / length});
    EXPECT_NEAR(n.x, sign * d.x / length, kRounding) << d.x << " " << d.y << " " << d.z;
    EXPECT_NEAR(n.y, sign * d.y / length, kRounding) << d.x << " " << d.y << " " << d.z;
    EXPECT_NEAR(n.z, sign * d.z / length, kRounding) << d.x << " " << d.y << " " << d.z;
  }
}

TEST(Placement, DirectionToAnglesSnapsAxesAndCorrectsTheQuadrants) {
  const double atan34 = std::atan(0.75);
  const struct Case {
    const char* name;
    P3 direction;
    double a, b;
  } cases[] = {
      {"+Z", {0, 0, 1}, 0, 0},
      {"-Z", {0, 0, -1}, 0, 0},
      {"+X", {1, 0, 0}, 0, kPi / 2},
      {"-X", {-1, 0, 0}, 0, -kPi / 2},
      {"+Y", {0, 1, 0}, kPi / 2, 0},
      {"-Y", {0, -1, 0}, -kPi / 2, 0},
      {"snapped to +Y", {0.0005, 0.9995, 0}, kPi / 2, 0},
      {"beyond 0.999 is 1, X first", {1.5, 0.2, 0}, 0, kPi / 2},
      {"snapped to -Z", {0.0009, -0.0009, -0.9991}, 0, 0},
      {"in XZ", {0.6, 0, 0.8}, 0, atan34},
      {"in XZ, reversed", {-0.6, 0, -0.8}, 0, atan34},
      {"oblique: A the arcsine of Y", {0.48, 0.6, 0.64}, std::asin(0.6), atan34},
      {"Z = 0: arccos", {0.6, 0.8, 0}, kPi / 2 - std::acos(0.8), kPi / 2},
      {"Z > 0, X < 0, Y > 0: arccos", {-0.48, 0.6, 0.64}, kPi / 2 - std::acos(0.6), -atan34},
      {"Z < 0, X > 0: arccos", {0.48, 0.6, -0.64}, std::acos(0.6) - kPi / 2, -atan34},
      {"Z < 0, X > 0, Y < 0", {0.48, -0.6, -0.64}, std::acos(-0.6) - kPi / 2, -atan34},
      {"Z < 0, X < 0: the opposite's arcsine", {-0.48, 0.6, -0.64}, std::asin(-0.6), atan34},
      // Not of unit length: 0/0 leaves no angle; the arctangent of it is 0.
      {"(x, 0, 0)", {0.5, 0, 0}, 0, kPi / 2},
      {"(-x, 0, 0)", {-0.5, 0, 0}, 0, -kPi / 2},
      {"(0, y, 0)", {0, -0.5, 0}, -kPi / 2, 0},
      {"(0, 0, 0)", {0, 0, 0}, 0, 0},
      {"(0, 0, z)", {0, 0, 0.5}, 0, 0},
  };
  for (const Case& c : cases) {
    double a = 9, b = 9, cc = 9;
    placement::DirectionToAngles(c.direction.x, c.direction.y, c.direction.z, a, b, cc);
    EXPECT_NEAR(a, c.a, kRounding) << c.name;
    EXPECT_NEAR(b, c.b, kRounding) << c.name;
    EXPECT_EQ(cc, 0) << c.name;
  }
}

TEST(Placement, ThePlanePointsLieOnThePlacedAxes) {
  const struct Case {
    const char* name;
    double a, b, c;
    P3 origin, p1, p2, p3;
  } cases[] = {
      {"no turn", 0, 0, 0, {0, 0, 10}, {-100, 0, 10}, {100, 0, 10}, {0, 100, 10}},
      {"A", kPi / 2, 0, 0, {1, 2, 3}, {-99, 2, 3}, {101, 2, 3}, {1, 2, -97}},
      {"C", 0, 0, kPi / 2, {0, 0, 0}, {0, -100, 0}, {0, 100, 0}, {-100, 0, 0}},
  };
  for (const Case& c : cases) {
    P3 p1{}, p2{}, p3{};
    placement::PlacementPlanePoints(c.a, c.b, c.c, c.origin.x, c.origin.y, c.origin.z, p1.x, p1.y, p1.z, p2.x,
                                    p2.y, p2.z, p3.x, p3.y, p3.z);
    ExpectNear(p1, c.p1, c.name);
    ExpectNear(p2, c.p2, c.name);
    ExpectNear(p3, c.p3, c.name);
  }
}

}  // namespace placement_test
