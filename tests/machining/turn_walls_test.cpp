// The walls a turning contour keeps its allowance from: a box is passed
// over only where none of its points comes within the bound of the
// element measured, and the grid and the tree find the wall a look at
// every wall finds.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "core/segments.h"
#include "machining/turn_walls.h"

namespace turn_walls_test {

using kernel::Point;
using turn_walls::Box;
using turn_walls::Reach;
constexpr double pi = std::numbers::pi;

kernel::Segment Line(Point a, Point b) { return kernel::LineSegment(a, b); }
kernel::Segment Arc(Point c, double r, double from, double to) {
  return kernel::SegmentOf({kArcType, c.x, c.y, r, from, to});
}

// Points over the box, its edges and corners included.
std::vector<Point> Over(const Box& b) {
  std::vector<Point> points;
  constexpr int n = 40;
  for (int i = 0; i <= n; ++i)
    for (int j = 0; j <= n; ++j)
      points.push_back({b.left + (b.right - b.left) * i / n, b.bottom + (b.top - b.bottom) * j / n});
  return points;
}

TEST(TurnWalls, ABoxIsPassedOverOnlyWhereNoPointOfItComesWithinTheBound) {
  // An arc of the allowance about a profile's corner at the origin, as the
  // transformation makes it for an allowance of 100: a quarter turn below
  // and left of the corner.
  const kernel::Segment corner = Arc({0, 0}, -100, 3 * pi / 2, pi);
  // The same allowance round a sharp corner: a sliver of a turn.
  const kernel::Segment sliver = Arc({0, 0}, 100, 4.19, 4.19 + 2e-6);
  // Three quarters of a turn about the origin, leaving out the upper right.
  const kernel::Segment wide = Arc({0, 0}, 10, pi / 2, 2 * pi);
  const kernel::Segment lead = Line({0, 0}, {1000, 1000});
  const struct {
    const char* guards;
    kernel::Segment s;
    Box box;
    double bound;
    bool beyond;
  } cases[] = {
      {"boxes far apart", Line({0, 0}, {1, 0}), {5, 5, 6, 6}, 2, true},
      {"boxes that overlap", Line({0, 0}, {1, 0}), {0.5, -1, 0.6, 1}, 0.1, false},
      {"a box beside a long lead's carrier, inside its box", lead, {600, 100, 700, 200}, 250, true},
      {"a box across a long lead's carrier", lead, {600, 550, 700, 650}, 300, false},
      {"a box just within the bound of the carrier", lead, {600, 100, 700, 200}, 400 / std::sqrt(2.0) + 1e-9, false},
      {"a profile run near the corner, well inside the allowance's circle", corner, {-3, -2, 5, 4}, 90, true},
      {"the same run with a bound the circle's nearest point allows", corner, {-3, -2, 5, 4}, 101, false},
      {"a box outside the circle by more than the bound", corner, {-200, -300, -150, -250}, 20, true},
      {"a box across the circle", corner, {-80, -80, -60, -60}, 1, false},
      {"a box beside a quarter turn's sweep, farther from both its ends than the bound", corner, {1, 1, 5, 5}, 99,
       true},
      {"the same box with a bound that reaches an end", corner, {1, 1, 5, 5}, 102, false},
      {"a box within the sliver's sweep", sliver, {-30, -60, -20, -40}, 99.99, false},
      {"a box beside a sweep of three quarters, in the quarter left out", wide, {3, 3, 4, 4}, 5, true},
      {"the same box with a bound that reaches the arc's ends", wide, {3, 3, 4, 4}, 8, false},
      {"a box beside a sweep of three quarters that reaches into it", wide, {-1, 3, 4, 4}, 5, false},
      {"a bound below 0 rules out every box", lead, {0, 0, 1, 1}, -1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.guards);
    EXPECT_EQ(Reach(c.s).Beyond(c.box, c.bound), c.beyond);
    // Whatever the answer, a box passed over holds no point within the
    // bound: a wall in it could have been the nearest.
    if (Reach(c.s).Beyond(c.box, c.bound) && c.bound >= 0) {
      for (const Point p : Over(c.box)) EXPECT_GT(kernel::PointDistance(p, c.s), c.bound) << p.x << " " << p.y;
    }
  }
}

// A staircase of 400 steps, as a profile chained in order, and the elements
// of a contour an allowance away from it: the nearest wall the grid (for a
// narrow reach) and the tree (for a wide one) find is the one a look at
// every wall finds.
TEST(TurnWalls, TheGridAndTheTreeFindTheWallALookAtEveryWallFinds) {
  std::vector<kernel::Segment> walls;
  double x = 0, y = 5;
  for (int i = 0; i < 400; ++i) {
    walls.push_back(Line({x, y}, {x - 1, y}));
    walls.push_back(Line({x - 1, y}, {x - 1, y + 0.5}));
    walls.push_back(Arc({x - 1.25, y + 0.5}, 0.25, 0, pi / 2));
    walls.push_back(Line({x - 1.25, y + 0.75}, {x - 1.75, y + 1}));
    x -= 1.75;
    y += 1;
  }
  const turn_walls::Walls grid(walls, 1), tree(walls, 1e6);
  // Of walls equally near, the one s reaches first from its start.
  auto everyWall = [&](const kernel::Segment& s, double reach) {
    std::optional<kernel::Approach> nearest;
    for (const kernel::Segment& w : walls) {
      const kernel::Approach a = kernel::NearestApproach(s, w);
      if (!nearest) {
        if (a.distance < reach) nearest = a;
      } else if (std::fabs(a.distance - nearest->distance) > 1e-7) {
        if (a.distance < nearest->distance) nearest = a;
      } else if (kernel::Distance(s.a, a.onS) < kernel::Distance(s.a, nearest->onS)) {
        nearest = a;
      }
    }
    return nearest;
  };
  const struct {
    const char* guards;
    kernel::Segment s;
    double reach;
  } cases[] = {
      {"a line beside the stairs, a step's depth off", Line({-100, 60}, {-101, 60}), 3},
      {"a line far off, nothing within reach", Line({-100, -60}, {-101, -60}), 3},
      {"an arc of an allowance of 1e6 about a corner, the stairs all within its circle",
       Arc({-350, 205}, 1e6, 4.19, 4.19 - 2e-6), 1e6 - 1e-4},
      {"the same arc turned towards the stairs", Arc({-350, 205}, 1e6, 2.1, 2.1 + 0.01), 1e6 - 1e-4},
      {"a long lead along the stairs", Line({0, 0}, {-700, 400}), 50},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.guards);
    const auto want = everyWall(c.s, c.reach);
    for (const turn_walls::Walls* walls : {&grid, &tree}) {
      const auto found = walls->Nearest(c.s, c.reach, [](std::int32_t) { return false; });
      ASSERT_EQ(found.has_value(), want.has_value());
      EXPECT_EQ(walls->Any(c.s, c.reach), want.has_value());
      if (!found) continue;
      EXPECT_NEAR(found->distance, want->distance, 1e-7);
      EXPECT_NEAR(kernel::Distance(found->onT, want->onT), 0, 1e-6);
    }
  }
}

}  // namespace turn_walls_test
