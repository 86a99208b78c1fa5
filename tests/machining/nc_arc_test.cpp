// The circle of an NC program's arc as a control finds it, and the chords
// that draw an arc outside the view's plane.
#include "machining/nc_arc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace nc_arc_test {

using ncread::ArcChordPoints;
using ncread::ArcCircle;
using ncread::FindArcCircle;
using ncread::Point;
using Fault = ArcCircle::Fault;

TEST(NcArc, TheCircleAControlFinds) {
  struct Case {
    const char* name;  // the fault the row guards against
    Point start, end;
    int direction;
    std::optional<Point> offset;
    double radius;
    bool inch;
    Fault fault;
    Point centre = {};
    double signedRadius = 0;
    bool whole = false;
  };
  const Case cases[] = {
      {"a half circle by its centre", {0, 0}, {10, 0}, -1, Point{5, 0}, 0, false, Fault::None, {5, 0}, -5},
      {"an end 7 from the centre, the start 3", {0, 0}, {10, 0}, -1, Point{3, 0}, 0, false, Fault::EndOffCircle},
      {"an end 0.028 off: within 0.02·√2 mm", {0, 0}, {2.028, 0}, -1, Point{1, 0}, 0, false, Fault::None, {1, 0}, -1},
      {"an end 0.029 off: beyond it", {0, 0}, {2.029, 0}, -1, Point{1, 0}, 0, false, Fault::EndOffCircle},
      {"the same 0.029 in an inch program: within 0.002·√2 inch", {0, 0}, {2.029, 0}, -1, Point{1, 0}, 0, true,
       Fault::None, {1, 0}, -1},
      {"0.1 % of a long radius, and more than the absolute tolerance", {0, 0}, {200.1, 0}, 1, Point{100, 0}, 0,
       false, Fault::None, {100, 0}, 100},
      {"0.2 % of a long radius", {0, 0}, {200.4, 0}, 1, Point{100, 0}, 0, false, Fault::EndOffCircle},
      {"2.9 off a radius of 100,000: beyond a hundred times the tolerance", {0, 0}, {200002.9, 0}, 1,
       Point{100000, 0}, 0, false, Fault::EndOffCircle},
      {"back to its start: a whole circle", {10, 0}, {10, 0}, 1, Point{-10, 0}, 0, false, Fault::None, {0, 0}, 10, true},
      {"back to its start within 0.0001", {10, 0}, {10.00005, 0}, 1, Point{-10, 0}, 0, false, Fault::None, {0, 0}, 10,
       true},
      {"a centre on the start", {0, 0}, {10, 0}, 1, Point{0, 0}, 0, false, Fault::NoCentre},
      {"R 5 counter-clockwise: the centre right of the way", {0, 0}, {10, 0}, 1, std::nullopt, 5, false, Fault::None,
       {5, 0}, 5},
      // Counter-clockwise from left to right the shorter way runs below its
      // centre, the longer way above it.
      {"R 6: the shorter arc", {0, 0}, {10, 0}, 1, std::nullopt, 6, false, Fault::None, {5, std::sqrt(11.0)}, 6},
      {"R -6: the longer arc", {0, 0}, {10, 0}, 1, std::nullopt, -6, false, Fault::None, {5, -std::sqrt(11.0)}, 6},
      {"R 4 cannot reach the end", {0, 0}, {10, 0}, -1, std::nullopt, 4, false, Fault::RadiusTooSmall},
      {"R 4.999 just reaches it: the half circle about the middle", {0, 0}, {10, 0}, -1, std::nullopt, 4.999, false,
       Fault::None, {5, 0}, -5},
      {"R short by more than 0.00127", {0, 0}, {10, 0}, -1, std::nullopt, 4.998, false, Fault::RadiusTooSmall},
      {"no centre and no radius", {0, 0}, {10, 0}, 1, std::nullopt, 0, false, Fault::NoCentre},
      {"R back to its start", {3, 3}, {3, 3}, 1, std::nullopt, 5, false, Fault::NoCentre},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ArcCircle arc = FindArcCircle(c.start, c.end, c.direction, c.offset, c.radius, c.inch);
    EXPECT_EQ(static_cast<int>(arc.fault), static_cast<int>(c.fault));
    if (c.fault != Fault::None) continue;
    EXPECT_NEAR(arc.centre.x, c.centre.x, 1e-9);
    EXPECT_NEAR(arc.centre.y, c.centre.y, 1e-9);
    EXPECT_NEAR(arc.signedRadius, c.signedRadius, 1e-9);
    EXPECT_EQ(arc.whole, c.whole);
  }
}

// The chords lie within their deviation of the arc, turn the way it turns
// and end where the block ends.
TEST(NcArc, ChordsFollowTheArc) {
  struct Case {
    const char* name;
    Point start, end;
    int direction;
    Point offset;
    double sweep;  // what the chords turn through, counter-clockwise positive
  };
  const double pi = std::numbers::pi;
  const Case cases[] = {
      {"a half circle clockwise", {0, 0}, {10, 0}, -1, {5, 0}, -pi},
      {"the same counter-clockwise", {0, 0}, {10, 0}, 1, {5, 0}, pi},
      {"a quarter of a large circle", {100, 0}, {0, 100}, 1, {-100, 0}, pi / 2},
      {"three quarters", {100, 0}, {0, 100}, -1, {-100, 0}, -3 * pi / 2},
      {"a whole circle", {10, 0}, {10, 0}, -1, {-10, 0}, -2 * pi},
      {"a tiny arc", {0, 0}, {0.002, 0}, 1, {0.001, 0}, pi},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ArcCircle arc = FindArcCircle(c.start, c.end, c.direction, c.offset, 0, false);
    ASSERT_EQ(static_cast<int>(arc.fault), static_cast<int>(Fault::None));
    const std::vector<Point> points = ArcChordPoints(arc, c.start, c.end);
    ASSERT_FALSE(points.empty());
    EXPECT_EQ(points.back().x, c.end.x);
    EXPECT_EQ(points.back().y, c.end.y);
    const double r = std::fabs(arc.signedRadius);
    double turned = 0;
    Point from = c.start;
    for (const Point& p : points) {
      EXPECT_NEAR(std::hypot(p.x - arc.centre.x, p.y - arc.centre.y), r, 1e-9);
      const double a1 = std::atan2(from.y - arc.centre.y, from.x - arc.centre.x);
      const double a2 = std::atan2(p.y - arc.centre.y, p.x - arc.centre.x);
      double step = std::remainder(a2 - a1, 2 * pi);
      if (std::fabs(std::fabs(step) - pi) < 1e-9) step = std::copysign(pi, c.sweep);
      EXPECT_EQ(step > 0, c.sweep > 0);
      EXPECT_LE(std::fabs(step), ncread::kArcChordTurn + 1e-12);
      // The chord's middle lies off the arc by its sagitta.
      EXPECT_LE(r * (1 - std::cos(step / 2)), ncread::kArcChordDeviation + 1e-12);
      turned += step;
      from = p;
    }
    EXPECT_NEAR(turned, c.sweep, 1e-9);
  }
}

}  // namespace nc_arc_test
