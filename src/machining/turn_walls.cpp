#include "machining/turn_walls.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace turn_walls {

namespace {

using kernel::Point;

constexpr double pi = std::numbers::pi;
// An arc's sweep is widened by this (radians) at either end before a box is
// taken to lie beside it: more than the slack the distances allow there.
constexpr double kBesideSweep = 1e-9;
// A reach wider than this share of the walls' extent is wide: the grid
// would look at most of the walls for every question.
constexpr double kWideReach = 1.0 / 16;
// The grid holds about this many walls in a cell: the questions are about
// small boxes.
constexpr double kWallsPerCell = 1;
// A run of this many walls or fewer is looked at wall by wall.
constexpr std::size_t kFewWalls = 2;

// The squared distance from p to the nearest point of the box.
double SquaredGap(const Box& box, Point p) {
  const double dx = std::max({0.0, box.left - p.x, p.x - box.right});
  const double dy = std::max({0.0, box.bottom - p.y, p.y - box.top});
  return dx * dx + dy * dy;
}

}  // namespace

Box BoxOf(const kernel::Segment& s) { return {s.left, s.bottom, s.right, s.top}; }

Reach::Reach(const kernel::Segment& s) : s_(s) {
  if (!s.arc) {
    const double length = kernel::Length(s.b - s.a);
    if (length > 0) along_ = {(s.b.x - s.a.x) / length, (s.b.y - s.a.y) / length};
    return;
  }
  const double wide = std::fabs(s.sweep) + 2 * kBesideSweep;
  if (wide >= 2 * pi) return;
  const double low = std::min(s.from, s.from + s.sweep) - kBesideSweep;
  u_ = {std::cos(low), std::sin(low)};
  v_ = {std::cos(low + wide), std::sin(low + wide)};
  besideUsed_ = true;
  convex_ = wide <= pi;
}

bool Reach::ByShape(const Box& box, double bound) const {
  const double bound2 = bound * bound;
  const Point corners[] = {{box.left, box.bottom}, {box.right, box.bottom}, {box.left, box.top}, {box.right, box.top}};
  if (!s_.arc) {
    if (along_.x == 0 && along_.y == 0) return false;
    double low = kernel::Cross(along_, corners[0] - s_.a), high = low;
    for (const Point p : corners) {
      const double side = kernel::Cross(along_, p - s_.a);
      low = std::min(low, side), high = std::max(high, side);
    }
    return low > bound || high < -bound;
  }
  // Off the circle: nearer to the centre than the radius less the bound
  // everywhere, or farther than the radius and the bound.
  const double outer = s_.r + bound, inner = s_.r - bound;
  if (SquaredGap(box, s_.c) > outer * outer) return true;
  if (inner > 0) {
    double farthest = 0;
    for (const Point p : corners) farthest = std::max(farthest, kernel::Dot(p - s_.c, p - s_.c));
    if (farthest < inner * inner) return true;
  }
  if (!besideUsed_) return false;
  // Beside the sweep: every corner clockwise of u, or counter-clockwise of
  // v (for a sweep over half a turn, both: the box lies in the wedge the
  // arc leaves out).
  bool beforeU = true, pastV = true;
  for (const Point p : corners) {
    beforeU = beforeU && kernel::Cross(u_, p - s_.c) < 0;
    pastV = pastV && kernel::Cross(p - s_.c, v_) < 0;
  }
  const bool beside = convex_ ? beforeU || pastV : beforeU && pastV;
  return beside && SquaredGap(box, s_.a) > bound2 && SquaredGap(box, s_.b) > bound2;
}

Walls::Walls(std::vector<kernel::Segment> walls, double reach) : walls_(std::move(walls)) {
  if (walls_.empty()) return;
  boxes_.reserve(walls_.size());
  Box all = BoxOf(walls_.front());
  for (const kernel::Segment& w : walls_) {
    boxes_.push_back(BoxOf(w));
    all = {std::min(all.left, w.left), std::min(all.bottom, w.bottom), std::max(all.right, w.right),
           std::max(all.top, w.top)};
  }
  if (reach > kWideReach * std::max(all.right - all.left, all.top - all.bottom)) {
    runs_.reserve(walls_.size());
    Grow(0, walls_.size());
    return;
  }
  kernel::BoxList list;
  list.Reserve(static_cast<std::int32_t>(walls_.size()));
  for (const Box& b : boxes_) list.Add({b.left, b.bottom, 0, b.right, b.top, 0});
  grid_ = kernel::BoxIndex(std::move(list), kWallsPerCell);
}

std::size_t Walls::Grow(std::size_t first, std::size_t end) {
  const std::size_t at = runs_.size();
  runs_.push_back({boxes_[first], first, end});
  auto cover = [](Box& box, const Box& b) {
    box = {std::min(box.left, b.left), std::min(box.bottom, b.bottom), std::max(box.right, b.right),
           std::max(box.top, b.top)};
  };
  if (end - first <= kFewWalls) {
    for (std::size_t k = first + 1; k < end; ++k) cover(runs_[at].box, boxes_[k]);
    return at;
  }
  const std::size_t middle = first + (end - first) / 2;
  const std::size_t low = Grow(first, middle), high = Grow(middle, end);
  Run& run = runs_[at];
  run.low = low, run.high = high;
  cover(run.box, runs_[low].box);
  cover(run.box, runs_[high].box);
  return at;
}

bool Walls::Any(const kernel::Segment& s, double reach) const {
  bool found = false;
  auto bound = [&] { return reach; };
  auto wall = [&](std::size_t k) { return found = kernel::SegmentDistance(s, walls_[k]) < reach; };
  if (!walls_.empty()) Visit(s, reach, bound, wall);
  return found;
}

bool Walls::Nearer(const kernel::Segment& s, const kernel::Approach& a, const std::optional<kernel::Approach>& nearest,
                   double reach) {
  if (!nearest) return a.distance < reach;
  if (std::fabs(a.distance - nearest->distance) > tolerance::kCoincident) return a.distance < nearest->distance;
  return kernel::Distance(s.a, a.onS) < kernel::Distance(s.a, nearest->onS);
}

}  // namespace turn_walls
