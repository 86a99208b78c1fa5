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

}  // namespace step_sphere_cover_test
