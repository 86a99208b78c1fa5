// Faces on a sphere of radius 25 covered from their loops: holes and caps
// across the seam and along an oblique axis, bands, loops through a pole
// and the seam walked there and back. The facets cover the face's area,
// stay on the face, reach its box and look out of the sphere. Then each
// step of the cover on its own, most on flat parameters where an area is
// read off directly: each row names the mistake it would catch.
#include "step/step_sphere_cover.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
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
using step_sphere::Segment;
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


// The parameters taken as a plane: a facet's area there is its area in the
// parameters, and a triangle counter-clockwise there faces +z.
P3 Flat(double u, double v) { return {u, v, 0}; }

Segment Chord(double au, double av, double bu, double bv, int loop = 0) {
  Segment s;
  s.au = au, s.av = av, s.bu = bu, s.bv = bv;
  s.pa = Flat(au, av), s.pb = Flat(bu, bv);
  s.loop = loop;
  return s;
}

// The closed loop through the corners (turn, height) in order.
std::vector<Segment> Polygon(const std::vector<std::array<double, 2>>& corners, int loop = 0) {
  std::vector<Segment> segments;
  for (std::size_t k = 0; k < corners.size(); ++k) {
    const auto& a = corners[k];
    const auto& b = corners[(k + 1) % corners.size()];
    segments.push_back(Chord(a[0], a[1], b[0], b[1], loop));
  }
  return segments;
}

// Boundary points at the turns Us (as the edge walker gives them, within
// -π..π) and the height V, on edge Edge.
std::vector<RimPoint> Rims(const std::vector<double>& us, double v, int edge = 1) {
  std::vector<RimPoint> points;
  for (const double u : us) points.push_back({std::remainder(u, 2 * pi), v, At(u, v), edge});
  return points;
}

// N turns spread over a whole turn, the way the turn grows or against it.
std::vector<double> RoundTurns(int n, bool growing) {
  std::vector<double> us;
  for (int k = 0; k < n; ++k) us.push_back((growing ? 1 : -1) * 2 * pi * k / n);
  return us;
}

TEST(SphereCover, ALoopsTurnIsMadeContinuousAndCountsItsWholeTurns) {
  struct Case {
    const char* name;
    std::vector<RimPoint> points;
    int turns;
  } cases[] = {
      {"a small loop away from the seam makes no turn", Rims({0.1, 0.2, 0.3, 0.2}, 0.4), 0},
      {"a small loop across the seam is not torn apart by it", Rims({3.0, -3.0, -2.9, 3.1}, 0.4), 0},
      {"a circle of latitude the way the turn grows makes one", Rims(RoundTurns(12, true), 0.4), 1},
      {"... against it, minus one", Rims(RoundTurns(12, false), 0.4), -1},
  };
  for (const Case& c : cases) {
    const std::vector<RimPoint> points = step_sphere::Continuous(c.points);
    ASSERT_EQ(points.size(), c.points.size()) << c.name;
    for (std::size_t k = 1; k < points.size(); ++k)
      EXPECT_LT(std::fabs(points[k].u - points[k - 1].u), pi) << c.name << ": a jump at point " << k;
    EXPECT_EQ(step_sphere::TurnsOf(points), c.turns) << c.name;
  }
}

TEST(SphereCover, ALoopsSegmentsRunFromPointToPoint) {
  const double v = 0.4;
  struct Case {
    const char* name;
    std::vector<RimPoint> points;
    int turns;
    std::vector<int> edges;  // of each segment
    double lastEnd;          // the turn the last segment ends at
  } cases[] = {
      {"a loop that goes round closes a turn on", step_sphere::Continuous(Rims({0, 2 * pi / 3, 4 * pi / 3}, v)), 1,
       {1, 1, 1}, 2 * pi},
      {"a loop that does not closes on its first point", Rims({0.1, 0.3, 0.2}, v), 0, {1, 1, 1}, 0.1},
      {"a point repeated makes no segment", Rims({0.1, 0.3, 0.3, 0.2}, v), 0, {1, 1, 1}, 0.1},
      {"a segment from one edge to another is of neither",
       {{0.1, v, At(0.1, v), 1}, {0.3, v, At(0.3, v), 1}, {0.2, 0.5, At(0.2, 0.5), 2}},
       0,
       {1, -1, -1},
       0.1},
  };
  for (const Case& c : cases) {
    const std::vector<Segment> segments = step_sphere::SegmentsOf(c.points, c.turns, 3);
    ASSERT_EQ(segments.size(), c.edges.size()) << c.name;
    for (std::size_t k = 0; k < segments.size(); ++k) {
      EXPECT_EQ(segments[k].edge, c.edges[k]) << c.name << ": segment " << k;
      EXPECT_EQ(segments[k].loop, 3) << c.name;
      if (k > 0) {
        EXPECT_EQ(segments[k].au, segments[k - 1].bu) << c.name << ": segment " << k << " starts elsewhere";
      }
    }
    EXPECT_NEAR(segments.back().bu, c.lastEnd, 1e-12) << c.name;
  }
}

TEST(SphereCover, ALoopHasTheNorthPoleOnItsLeftAsItGoesRoundOrEncloses) {
  const std::vector<std::array<double, 2>> square = {{0.1, 0.1}, {0.3, 0.1}, {0.3, 0.3}, {0.1, 0.3}};
  const std::vector<std::array<double, 2>> clockwise(square.rbegin(), square.rend());
  struct Case {
    const char* name;
    std::vector<Segment> loop;
    int turns;
    bool northLeft;
  } cases[] = {
      {"going round the way the turn grows", {Chord(0, 0.2, 2 * pi, 0.2)}, 1, true},
      {"going round against it", {Chord(2 * pi, 0.2, 0, 0.2)}, -1, false},
      {"an island, enclosed counter-clockwise", Polygon(square), 0, false},
      {"a hole, enclosed clockwise", Polygon(clockwise), 0, true},
      {"the seam there and back, enclosing nothing", {Chord(0, 0.5, 0, -0.5), Chord(0, -0.5, 0, 0.5)}, 0, true},
      // Rounding leaves a loop along the seam and back a hair apart: the
      // 5e-14 it encloses counter-clockwise is nothing beside its perimeter
      // squared, not an island.
      {"the seam there and back a hair apart, enclosing rounding's 5e-14",
       Polygon({{0, -0.5}, {5e-14, -0.5}, {5e-14, 0.5}, {0, 0.5}}), 0, true},
  };
  for (const Case& c : cases) EXPECT_EQ(step_sphere::NorthLeft(c.loop, c.turns), c.northLeft) << c.name;
}

// A regular polygon of N corners about (0.5, 0.2), counter-clockwise or
// not, its corners sampled on Edge (0: each on an edge of its own).
std::vector<Segment> Round(int n, bool ccw, int edge) {
  std::vector<std::array<double, 2>> corners;
  for (int k = 0; k < n; ++k) {
    const double t = (ccw ? 1 : -1) * 2 * pi * k / n;
    corners.push_back({0.5 + 0.1 * std::cos(t), 0.2 + 0.1 * std::sin(t)});
  }
  std::vector<Segment> loop = Polygon(corners);
  for (std::size_t k = 0; k < loop.size(); ++k)
    loop[k].edge = edge > 0 ? edge : static_cast<int>(k % 2);  // from one edge to another
  return loop;
}

TEST(SphereCover, ACurveTurningAwayFromTheFaceBulgesPastItsChords) {
  struct Case {
    const char* name;
    std::vector<Segment> loop;
    double turn;  // the bend each segment is given: the loop's right turn at its ends
    bool onSphere;
  } cases[] = {
      {"a hole's rim turns right: it bulges by a quarter of the chord times its turn", Round(12, false, 1),
       2 * pi / 12, false},
      {"an island's rim turns left: no bulge, its points on the sphere", Round(12, true, 1), 0, true},
      {"a sharp turn bulges by an eighth of a turn at most", Round(3, false, 1), pi / 4, false},
      {"points of two edges tell no bend", Round(12, false, 0), 0, false},
  };
  for (const Case& c : cases) {
    const std::vector<Segment> loop = step_sphere::WithBulges(c.loop);
    for (const Segment& s : loop) {
      EXPECT_NEAR(s.bulge, std::hypot(s.bu - s.au, s.bv - s.av) * c.turn / 4, 1e-12) << c.name;
      EXPECT_EQ(s.onSphere, c.onSphere) << c.name;
    }
  }
}

TEST(SphereCover, TheSeamWalkedBothWaysIsMarked) {
  const double turn = 2 * pi;
  struct Case {
    const char* name;
    std::vector<Segment> segments;
    std::vector<char> twice;
  } cases[] = {
      {"down the seam and up again", {Chord(0, 0.5, 0, -0.5), Chord(0, -0.5, 0, 0.5)}, {1, 1}},
      {"down the seam at a whole turn, up at none", {Chord(turn, 0.5, turn, -0.5), Chord(0, -0.5, 0, 0.5)}, {1, 1}},
      {"down the seam alone: a lune's side", {Chord(0, 0.5, 0, -0.5)}, {0}},
      {"down and up again beside each other only in part",
       {Chord(0, 0.5, 0, 0.1), Chord(0, 0.1, 0, -0.5), Chord(0, 0.3, 0, 0.7)},
       {1, 0, 1}},
      {"down and up again at heights apart, touching at an end", {Chord(0, 0.5, 0, 0.3), Chord(0, 0.1, 0, 0.3)},
       {0, 0}},
      {"down and up again along another meridian: not the seam", {Chord(1, 0.5, 1, -0.5), Chord(1, -0.5, 1, 0.5)},
       {0, 0}},
      {"from the seam and back slanting: not along it", {Chord(0, 0.5, 0.1, -0.5), Chord(0.1, -0.5, 0, 0.5)}, {0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(step_sphere::SeamWalkedTwice(c.segments), c.twice) << c.name;
}

TEST(SphereCover, TheFacesBoxIsItsOuterLoopsOrBetweenItsRims) {
  using step_sphere::Box;
  using step_sphere::Loop;
  const double turn = 2 * pi;
  struct Case {
    const char* name;
    std::vector<Loop> loops;
    Box box;
  } cases[] = {
      {"no loop: the whole sphere", {}, {0, turn, -pi / 2, pi / 2}},
      {"an island: its own box", {{0, false, 0.2, 0.5, -0.1, 0.3}}, {0.2, 0.5, -0.1, 0.3}},
      {"a hole: the whole sphere", {{0, true, 0.2, 0.5, -0.1, 0.3}}, {0, turn, -pi / 2, pi / 2}},
      {"an island a whole turn wide: the whole turn", {{0, false, -0.1, turn - 0.1, 0.1, 0.2}}, {0, turn, 0.1, 0.2}},
      {"a band between rims going round", {{-1, false, 0, turn, 0.4, 0.4}, {1, true, 0, turn, -0.2, -0.2}},
       {0, turn, -0.2, 0.4}},
      {"a cap above a rim going round: up to the pole", {{1, true, 0, turn, 0.3, 0.3}}, {0, turn, 0.3, pi / 2}},
      {"a cap below a rim going round: down to the pole", {{-1, false, 0, turn, 0.3, 0.3}}, {0, turn, -pi / 2, 0.3}},
  };
  for (const Case& c : cases) {
    const Box box = step_sphere::FaceBox(c.loops);
    EXPECT_NEAR(box.u0, c.box.u0, 1e-12) << c.name;
    EXPECT_NEAR(box.u1, c.box.u1, 1e-12) << c.name;
    EXPECT_NEAR(box.v0, c.box.v0, 1e-12) << c.name;
    EXPECT_NEAR(box.v1, c.box.v1, 1e-12) << c.name;
  }
}

// The seam walked to a pole and back by a face bounds nothing: the cells
// along it are cut no more than those of the same face without it.
TEST(SphereCover, TheSeamWalkedThereAndBackCutsNoCell) {
  const P3 Z{0, 0, 1}, X{1, 0, 0};
  const double top = 15, bottom = -10, vTop = std::asin(top / kRadius), vBottom = std::asin(bottom / kRadius);
  const auto topRim = [&] { return Circle(Z, std::acos(top / kRadius), false, X, 1); };
  const auto bottomRim = [&] { return Circle(-1 * Z, std::acos(-bottom / kRadius), false, X, 2); };
  struct Case {
    const char* name;
    std::vector<std::vector<RimPoint>> withSeam, without;
  } cases[] = {
      {"cut flat at the top, the seam walked to the south pole and back",
       {Joined({topRim(), Meridian(0, vTop, -pi / 2, 3), Meridian(0, -pi / 2, vTop, 4)})},
       {topRim()}},
      {"a band whose rims the seam joins into one loop",
       {Joined({topRim(), Meridian(0, vTop, vBottom, 3), bottomRim(), Meridian(0, vBottom, vTop, 4)})},
       {topRim(), bottomRim()}},
  };
  for (const Case& c : cases) {
    const SphereCover withSeam(c.withSeam), without(c.without);
    ASSERT_NEAR(withSeam.V0, without.V0, 1e-9) << c.name;
    ASSERT_NEAR(withSeam.V1, without.V1, 1e-9) << c.name;
    // The lines end on the box's own edges, as the reader lays them: a rim
    // along the top line touches the cells below it.
    std::vector<double> us = Lines(withSeam.U0, withSeam.U1), vs = Lines(withSeam.V0, withSeam.V1);
    us.back() = withSeam.U1, vs.back() = withSeam.V1;
    const auto cutCells = [&](const SphereCover& cover) {
      const auto cells = step_sphere::CellSegments(cover.Segments(), us, vs);
      return std::count_if(cells.begin(), cells.end(), [](const auto& touching) { return !touching.empty(); });
    };
    EXPECT_GT(cutCells(without), 0) << c.name;
    EXPECT_EQ(cutCells(withSeam), cutCells(without)) << c.name;
  }
}

TEST(SphereCover, AMeridianCountsTheLoopsItsPointsLieOnTheWrongSideOf) {
  using step_sphere::Loop;
  const Loop growing{1, true}, against{-1, false}, hole{0, true}, island{0, false};
  struct Probe {
    double v;
    bool on;
  };
  struct Case {
    const char* name;
    std::vector<Segment> segments;
    std::vector<Loop> loops;
    double middle;                   // the meridian's turn
    std::vector<double> crossings;   // their heights, from the top down
    std::vector<Probe> probes;
  } cases[] = {
      {"crossed once by a loop going the way the turn grows: the face above",
       {Chord(-0.5, 0.2, 0.5, 0.2)}, {growing}, 0, {0.2}, {{0.5, true}, {0, false}}},
      {"crossed once by a loop going against it: the face below",
       {Chord(0.5, 0.2, -0.5, 0.2)}, {against}, 0, {0.2}, {{0.5, false}, {0, true}}},
      {"crossed twice by a hole: off between", {Chord(-0.5, 0.4, 0.5, 0.4), Chord(0.5, 0.1, -0.5, 0.1)}, {hole}, 0,
       {0.4, 0.1}, {{0.5, true}, {0.25, false}, {0, true}}},
      {"crossed twice by an island: on between", {Chord(0.5, 0.4, -0.5, 0.4), Chord(-0.5, 0.1, 0.5, 0.1)}, {island},
       0, {0.4, 0.1}, {{0.5, false}, {0.25, true}, {0, false}}},
      {"crossed by two rims going round, one each way: a band",
       {Chord(0.5, 0.4, -0.5, 0.4, 0), Chord(-0.5, 0.1, 0.5, 0.1, 1)}, {against, growing}, 0, {0.4, 0.1},
       {{0.5, false}, {0.25, true}, {0, false}}},
      {"a slanting segment crosses where it passes the meridian", {Chord(-0.5, 0.1, 0.5, 0.3)}, {growing}, 0.25,
       {0.25}, {{0.26, true}, {0.24, false}}},
      {"a segment along the meridian crosses nothing", {Chord(0, 0.4, 0, 0.1)}, {hole}, 0, {}, {{0.25, true}}},
      {"the seam walked there and back crosses nothing", {Chord(0, 0.4, 0, -0.4), Chord(0, -0.4, 0, 0.4)}, {hole},
       0, {}, {{0, true}}},
      {"a segment a turn back crosses the meridian near a whole turn", {Chord(-0.1, 0.2, 0.1, 0.2)}, {growing},
       2 * pi - 0.05, {0.2}, {{0.5, true}, {0, false}}},
  };
  for (const Case& c : cases) {
    const auto meridians = step_sphere::MeridianCrossings(c.segments, c.loops, {c.middle});
    ASSERT_EQ(meridians.size(), 1u) << c.name;
    const step_sphere::Meridian& m = meridians.front();
    ASSERT_EQ(m.crossings.size(), c.crossings.size()) << c.name;
    for (std::size_t k = 0; k < c.crossings.size(); ++k) EXPECT_NEAR(m.crossings[k].v, c.crossings[k], 1e-12) << c.name;
    for (const Probe& p : c.probes) EXPECT_EQ(m.OnFace(p.v), p.on) << c.name << " at height " << p.v;
  }
}

TEST(SphereCover, ASegmentTouchesTheCellsItsBoxMeets) {
  struct Where {
    std::size_t i, j;
    int turns;
    bool operator==(const Where&) const = default;
  };
  const std::vector<double> us{0, 0.1, 0.2, 0.3}, vs{0, 0.1, 0.2};
  struct Case {
    const char* name;
    Segment s;
    std::vector<double> us, vs;
    std::vector<Where> cells;
  } cases[] = {
      {"inside one cell: that cell", Chord(0.12, 0.03, 0.18, 0.07), us, vs, {{1, 0, 0}}},
      {"across a grid line: the cells on both sides", Chord(0.05, 0.05, 0.15, 0.05), us, vs, {{0, 0, 0}, {1, 0, 0}}},
      {"along a grid line: the cells on both sides", Chord(0.1, 0.02, 0.1, 0.08), us, vs, {{0, 0, 0}, {1, 0, 0}}},
      {"to a corner: the four cells about it", Chord(0.05, 0.05, 0.1, 0.1), us, vs,
       {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}}},
      {"slanting: every cell of its box", Chord(0.05, 0.05, 0.25, 0.15), us, vs,
       {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}, {2, 0, 0}, {2, 1, 0}}},
      {"a turn on: the cell a turn back", Chord(2 * pi + 0.12, 0.03, 2 * pi + 0.18, 0.07), us, vs, {{1, 0, -1}}},
      {"across the seam of a whole turn: the first cell and, a turn on, the last", Chord(-0.1, 0.05, 0.1, 0.05),
       {0, pi, 2 * pi}, {0, 0.1}, {{0, 0, 0}, {1, 0, 1}}},
      {"above the grid: none", Chord(0.05, 0.3, 0.15, 0.3), us, vs, {}},
      {"the seam walked twice: none", [] {
         Segment s = Chord(0, 0.02, 0, 0.08);
         s.seamTwice = true;
         return s;
       }(),
       us, vs, {}},
  };
  for (const Case& c : cases) {
    const auto cells = step_sphere::CellSegments({c.s}, c.us, c.vs);
    const std::size_t nv = c.vs.size() - 1;
    std::vector<Where> touched;
    for (std::size_t n = 0; n < cells.size(); ++n)
      for (const auto& t : cells[n]) touched.push_back({n / nv, n % nv, t.turns});
    EXPECT_EQ(touched.size(), c.cells.size()) << c.name;
    for (const Where& w : c.cells)
      EXPECT_NE(std::find(touched.begin(), touched.end(), w), touched.end())
          << c.name << ": cell " << w.i << ", " << w.j << " a turn " << w.turns;
  }
}

// A segment from (0, 0) to (1, 0) whose curve may bulge 0.1 above it, and
// one 0.08 higher.
TEST(SphereCover, AGridCornerBetweenAChordAndItsBulgingCurveMovesOntoTheChord) {
  const auto bulging = [](double v) {
    Segment s = Chord(0, v, 1, v);
    s.bulge = 0.1;
    return s;
  };
  Segment flat = Chord(0, 0, 1, 0);
  const std::vector<Segment> segments{bulging(0), bulging(0.08), flat};
  struct Case {
    const char* name;
    double u, v;
    std::vector<step_sphere::Touch> near;
    P3 corner;
  } cases[] = {
      {"within the bulge: onto the chord", 0.3, 0.05, {{0, 0}}, Flat(0.3, 0)},
      {"beyond the bulge: it stays", 0.3, 0.2, {{0, 0}}, Flat(0.3, 0.2)},
      {"on the chord's other side: it stays", 0.3, -0.05, {{0, 0}}, Flat(0.3, -0.05)},
      {"past the chord's end: it stays", 1.2, 0.05, {{0, 0}}, Flat(1.2, 0.05)},
      {"a chord its curve does not bulge past: it stays", 0.3, 0.05, {{2, 0}}, Flat(0.3, 0.05)},
      {"within two bulges: onto the nearer chord", 0.3, 0.09, {{0, 0}, {1, 0}}, Flat(0.3, 0.08)},
      {"... whichever comes first", 0.3, 0.09, {{1, 0}, {0, 0}}, Flat(0.3, 0.08)},
      {"a turn on, within the bulge: onto the chord", 2 * pi + 0.3, 0.05, {{0, 1}}, Flat(0.3, 0)},
      {"no segment about it: it stays", 0.3, 0.05, {}, Flat(0.3, 0.05)},
  };
  for (const Case& c : cases) {
    const P3 p = step_sphere::CornerOnFace(c.u, c.v, Flat(c.u, c.v), segments, {&c.near, nullptr, nullptr, nullptr});
    EXPECT_NEAR(p.x, c.corner.x, 1e-12) << c.name;
    EXPECT_NEAR(p.y, c.corner.y, 1e-12) << c.name;
  }
}

TEST(SphereCover, ACellIsOffWholeOrCut) {
  using step_sphere::CellKind;
  // The face below height 0.5 of the meridian.
  const step_sphere::Meridian below{{{0.5, 0}}, 1};
  const step_sphere::Cell low{0, 0.1, 0.3, 0.4}, high{0, 0.1, 0.6, 0.7};
  const std::vector<step_sphere::Touch> none, one{{0, 0}};
  struct Case {
    const char* name;
    step_sphere::Cell cell;
    std::vector<step_sphere::Touch> touching;
    CellKind kind;
  } cases[] = {
      {"untouched, its middle on the face: whole", low, none, CellKind::whole},
      {"untouched, its middle off the face: off", high, none, CellKind::off},
      {"touched: cut, though its middle lies on the face", low, one, CellKind::cut},
      {"touched: cut, though its middle lies off the face", high, one, CellKind::cut},
  };
  for (const Case& c : cases) EXPECT_EQ(step_sphere::KindOf(c.cell, c.touching, below), c.kind) << c.name;
}

TEST(SphereCover, ACellsSideIsMarkedWhereTheBoundaryMeetsIt) {
  const step_sphere::Cell cell{0, 0.1, 0, 0.1};
  // Points off the plane show which came from the segment.
  const auto raised = [](double au, double av, double bu, double bv) {
    Segment s = Chord(au, av, bu, bv);
    s.pa.z = s.pb.z = 1;
    return s;
  };
  struct Case {
    const char* name;
    Segment s;
    std::vector<double> marks;  // heights, ascending
    double probe;               // a height on the side
    double z;                   // the side's point's there
  } cases[] = {
      {"nothing meets it: its corners", raised(0.05, 0.02, 0.08, 0.06), {0, 0.1}, 0.05, 0},
      {"crossed: marked where the segment meets it", raised(-0.05, 0.02, 0.05, 0.06), {0, 0.04, 0.1}, 0.04, 1},
      {"... and between, on the line from a corner to the mark", raised(-0.05, 0.02, 0.05, 0.06), {0, 0.04, 0.1},
       0.02, 0.5},
      {"ended on: marked at the end", raised(0, 0.05, 0.05, 0.05), {0, 0.05, 0.1}, 0.05, 1},
      {"run along: marked at its ends", raised(0, 0.02, 0, 0.08), {0, 0.02, 0.08, 0.1}, 0.05, 1},
      {"run along past the corner: marked at the end within the side", raised(0, 0.05, 0, 0.2), {0, 0.05, 0.1},
       0.075, 0.5},
      {"met above the cell: its corners", raised(-0.05, 0.2, 0.05, 0.2), {0, 0.1}, 0.05, 0},
  };
  for (const Case& c : cases) {
    const auto marks = step_sphere::SideMarks(0, cell, Flat(0, 0), Flat(0, 0.1), {{0, 0}}, {c.s}, Flat);
    ASSERT_EQ(marks.size(), c.marks.size()) << c.name;
    for (std::size_t k = 0; k < marks.size(); ++k) EXPECT_NEAR(marks[k].v, c.marks[k], 1e-12) << c.name;
    const P3 p = step_sphere::OnSide(marks, c.probe);
    EXPECT_NEAR(p.y, c.probe, 1e-12) << c.name;
    EXPECT_NEAR(p.z, c.z, 1e-12) << c.name;
  }
}

TEST(SphereCover, APiecesOrderIsReadWhereNoneMeetsTheMiddleMeridian) {
  // The shares are powers of the golden ratio φ, rounded to six places.
  const double phi = (1 + std::sqrt(5.0)) / 2;
  const auto sixPlaces = [](double x) { return std::round(x * 1e6) / 1e6; };
  const double golden = sixPlaces(2 - phi), mirror = sixPlaces(phi - 1), third = sixPlaces(std::pow(phi, -3)),
               last = sixPlaces(1 - std::pow(phi, -3));
  const step_sphere::Cell cell{0, 0.1, 0, 0.1};
  const auto from = [&](double u0, double u1) { return step_sphere::Across{u0, u1, Flat(u0, 0), Flat(u1, 0.1)}; };
  // A piece that passes the middle meridian at the share F of the band.
  const auto through = [&](double f) { return from(0.05 - f * 0.02, 0.05 + (1 - f) * 0.02); };
  struct Case {
    const char* name;
    std::vector<step_sphere::Across> across;
    double share;
  } cases[] = {
      {"no piece: the golden section", {}, golden},
      {"corner to corner, through the middle at half height: the golden section", {from(0, 0.1)}, golden},
      {"through the middle at the golden section: its mirror", {through(golden)}, mirror},
      {"through the middle at both: the next power", {through(golden), through(mirror)}, third},
      {"through the middle at all three: the mirror of the third", {through(golden), through(mirror), through(third)},
       last},
      {"along the middle meridian, meeting it at every share: the last", {from(0.05, 0.05)}, last},
  };
  for (const Case& c : cases) EXPECT_NEAR(step_sphere::BandShare(c.across, cell), c.share, 1e-6) << c.name;
}

// Whether (u, v) lies strictly inside the convex polygon, either way round.
bool Inside(double u, double v, const std::vector<std::array<double, 2>>& polygon) {
  int left = 0, right = 0;
  for (std::size_t k = 0; k < polygon.size(); ++k) {
    const auto& a = polygon[k];
    const auto& b = polygon[(k + 1) % polygon.size()];
    const double side = (b[0] - a[0]) * (v - a[1]) - (b[1] - a[1]) * (u - a[0]);
    left += side > 1e-12, right += side < -1e-12;
  }
  return left == static_cast<int>(polygon.size()) || right == static_cast<int>(polygon.size());
}

// The cell from (0, 0) to (0.1, 0.1) of a flat grid, cut by loops of
// straight segments: its triangles cover its part on the face, counter-
// clockwise, and stay on the face.
TEST(SphereCover, ACutCellsTrianglesCoverItsPartOnTheFace) {
  using step_sphere::Loop;
  const Loop growing{1, true}, against{-1, false}, hole{0, true}, island{0, false};
  const double eps = 1e-12;
  // A boundary slanting up across the cell: at 0.03 on the left, 0.07 a
  // turn of 1 on.
  const auto line = [](double u) { return 0.05 + 0.04 * u; };
  const std::vector<std::array<double, 2>> tip{{0.1, 0.03}, {0.05, 0.05}, {0.1, 0.07}, {0.2, 0.05}},
      shortTip{{0.1, 0.03}, {0.04, 0.05}, {0.1, 0.07}, {0.2, 0.05}},
      inner{{0.03, 0.03}, {0.03, 0.06}, {0.07, 0.06}, {0.07, 0.03}};
  const auto joined = [](std::initializer_list<std::vector<Segment>> parts) {
    std::vector<Segment> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  };
  const std::vector<Segment> seamBothWays =
      joined({{Chord(0, 0.2, 0, -0.2), Chord(0, -0.2, 0, 0.2)}, {Chord(0.5, 0.5, -0.5, 0.5)}});
  struct Case {
    const char* name;
    std::vector<Segment> segments;
    std::vector<Loop> loops;
    double area;
    std::function<bool(double, double)> onFace;
  } cases[] = {
      {"crossed once, the face above", {Chord(-0.5, 0.03, 0.5, 0.07)}, {growing}, 0.01 - 0.1 * line(0.05),
       [&](double u, double v) { return v >= line(u) - eps; }},
      {"crossed once the other way, the face below", {Chord(0.5, 0.07, -0.5, 0.03)}, {against}, 0.1 * line(0.05),
       [&](double u, double v) { return v <= line(u) + eps; }},
      {"crossed twice, by rims going round either way: a band",
       {Chord(0.5, 0.07, -0.5, 0.07, 0), Chord(-0.5, 0.03, 0.5, 0.03, 1)}, {against, growing}, 0.1 * 0.04,
       [&](double, double v) { return v >= 0.03 - eps && v <= 0.07 + eps; }},
      {"crossed twice by a hole's tip", Polygon(shortTip), {hole}, 0.01 - 0.5 * 0.04 * 0.06,
       [&](double u, double v) { return !Inside(u, v, shortTip); }},
      {"crossed twice by a hole's tip on its middle meridian", Polygon(tip), {hole}, 0.01 - 0.5 * 0.04 * 0.05,
       [&](double u, double v) { return !Inside(u, v, tip); }},
      {"a hole within it: the bands beside it", Polygon(inner), {hole}, 0.01 - 0.04 * 0.03,
       [&](double u, double v) { return !Inside(u, v, inner); }},
      {"run along its side, the face within", Polygon({{0, -0.2}, {0.2, -0.2}, {0.2, 0.2}, {0, 0.2}}), {island}, 0.01,
       [](double, double) { return true; }},
      {"run along its side, the face without", Polygon({{-0.2, -0.2}, {0, -0.2}, {0, 0.2}, {-0.2, 0.2}}), {island}, 0,
       [](double, double) { return false; }},
      {"the seam walked both ways along its side, left unmarked: whole", seamBothWays, {against}, 0.01,
       [](double, double) { return true; }},
      {"the seam walked both ways along its side, marked: no piece, whole",
       [&] {
         std::vector<Segment> marked = seamBothWays;
         const std::vector<char> twice = step_sphere::SeamWalkedTwice(marked);
         for (std::size_t k = 0; k < marked.size(); ++k) marked[k].seamTwice = twice[k];
         return marked;
       }(),
       {against}, 0.01, [](double, double) { return true; }},
  };
  const step_sphere::Cell cell{0, 0.1, 0, 0.1};
  const std::array<P3, 4> corners{Flat(0, 0), Flat(0.1, 0), Flat(0.1, 0.1), Flat(0, 0.1)};
  for (const Case& c : cases) {
    const auto touching = step_sphere::CellSegments(c.segments, {0, 0.1}, {0, 0.1}).front();
    const auto middle = step_sphere::MeridianCrossings(c.segments, c.loops, {0.05}).front();
    const auto triangles = step_sphere::CutCellTriangles(cell, touching, c.segments, corners, middle, Flat);
    double area = 0;
    for (const auto& [a, b, t] : triangles) {
      const double signedArea = Cross(b - a, t - a).z / 2;
      area += signedArea;
      EXPECT_GE(signedArea, -eps) << c.name << ": a triangle turned clockwise";
      if (signedArea > eps) {
        const P3 middlePoint = (1.0 / 3) * (a + b + t);
        EXPECT_TRUE(c.onFace(middlePoint.x, middlePoint.y))
            << c.name << ": a triangle off the face about " << middlePoint.x << ", " << middlePoint.y;
      }
      for (const P3& p : {a, b, t}) {
        EXPECT_TRUE(p.x >= -eps && p.x <= 0.1 + eps && p.y >= -eps && p.y <= 0.1 + eps)
            << c.name << ": a corner outside the cell at " << p.x << ", " << p.y;
      }
    }
    EXPECT_NEAR(area, c.area, 1e-12) << c.name;
  }
}

TEST(SphereCover, AFacetLooksAwayFromTheSpheresCentre) {
  const P3 centre{0, 0, 0}, a{2, 0, 0}, b{2, 1, 0}, c{2, 0, 1};
  struct Case {
    const char* name;
    P3 a, b, c;
    bool facet;
  } cases[] = {
      {"turned away from the centre: as it is", a, b, c, true},
      {"turned to the centre: turned round", a, c, b, true},
      {"of no area: none", a, b, 2 * b - a, false},
  };
  for (const Case& k : cases) {
    const auto facet = step_sphere::OutwardFacet(k.a, k.b, k.c, centre);
    ASSERT_EQ(facet.has_value(), k.facet) << k.name;
    if (!facet) continue;
    const auto& q = *facet;
    EXPECT_EQ(q[0].x, k.a.x) << k.name << ": the first corner moved";
    EXPECT_EQ(q[3].y, q[2].y) << k.name << ": the last corner is not twice";
    EXPECT_EQ(q[3].z, q[2].z) << k.name << ": the last corner is not twice";
    EXPECT_GT(Dot(Cross(q[1] - q[0], q[2] - q[0]), (1.0 / 3) * (q[0] + q[1] + q[2]) - centre), 0) << k.name;
  }
}

}  // namespace step_sphere_cover_test
