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
// A run of this many walls or fewer is looked at wall by wall.
constexpr std::size_t kFewWalls = 4;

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

bool Reach::Beyond(const Box& box, double bound) const {
  if (bound < 0) return true;
  const double bound2 = bound * bound;
  const double dx = std::max({0.0, box.left - s_.right, s_.left - box.right});
  const double dy = std::max({0.0, box.bottom - s_.top, s_.bottom - box.top});
  if (dx * dx + dy * dy > bound2) return true;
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

Walls::Walls(std::vector<kernel::Segment> walls) : walls_(std::move(walls)) {
  boxes_.reserve(walls_.size());
  for (const kernel::Segment& w : walls_) boxes_.push_back(BoxOf(w));
  if (!walls_.empty()) Grow(0, walls_.size());
}

std::size_t Walls::Grow(std::size_t first, std::size_t end) {
  const std::size_t at = runs_.size();
  Run run{boxes_[first], first, end};
  for (std::size_t k = first + 1; k < end; ++k) {
    const Box& b = boxes_[k];
    run.box = {std::min(run.box.left, b.left), std::min(run.box.bottom, b.bottom), std::max(run.box.right, b.right),
               std::max(run.box.top, b.top)};
  }
  runs_.push_back(run);
  if (end - first > kFewWalls) {
    const std::size_t middle = first + (end - first) / 2;
    const std::size_t low = Grow(first, middle), high = Grow(middle, end);
    runs_[at].low = low, runs_[at].high = high;
  }
  return at;
}

bool Walls::Nearer(const kernel::Segment& s, const kernel::Approach& a, const std::optional<kernel::Approach>& nearest,
                   double reach) {
  if (!nearest) return a.distance < reach;
  if (std::fabs(a.distance - nearest->distance) > tolerance::kCoincident) return a.distance < nearest->distance;
  return kernel::Distance(s.a, a.onS) < kernel::Distance(s.a, nearest->onS);
}

}  // namespace turn_walls
