#pragma once
// The walls of a turning profile that a contour keeps its allowance from,
// or a nose's centre its radius: how near an element of the contour comes
// to the nearest of them, or whether any lies nearer than a reach. The
// walls are kept in a tree of the boxes of runs of neighbours: neighbours on
// a profile lie near each other, so a run whose box lies beyond the reach of
// the element measured is passed over whole, and an allowance or a nose
// wider than the whole profile costs about as much as a narrow one. Used by
// the contour transformation and the nose check; no state beyond the walls.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/box_index.h"
#include "core/segments.h"
#include "core/tolerances.h"

namespace turn_walls {

// A box in the turning plane.
struct Box {
  double left = 0, bottom = 0, right = 0, top = 0;
};
Box BoxOf(const kernel::Segment& s);

// One segment as the walls are measured against it, with what its shape
// rules out at once.
class Reach {
public:
  explicit Reach(const kernel::Segment& s);
  const kernel::Segment& Of() const { return s_; }
  // Whether the box and the segment's box lie farther apart than bound
  // (true for a bound below 0).
  bool Apart(const Box& box, double bound) const {
    if (bound < 0) return true;
    const double dx = std::max({0.0, box.left - s_.right, s_.left - box.right});
    const double dy = std::max({0.0, box.bottom - s_.top, s_.bottom - box.top});
    return dx * dx + dy * dy > bound * bound;
  }
  // Whether every point of the box lies farther from the segment than
  // bound, as far as can be told at once: the boxes lie apart, or the box
  // lies wholly to one side of a line's carrier beyond it, off an arc's
  // circle by more, or beside an arc's sweep, where the arc's nearest point
  // is one of its ends, farther than bound from both.
  bool Beyond(const Box& box, double bound) const { return Apart(box, bound) || ByShape(box, bound); }

private:
  // Beyond by the segment's shape: its carrier, circle or sweep.
  bool ByShape(const Box& box, double bound) const;

  kernel::Segment s_;
  // A line's direction as a unit.
  kernel::Point along_;
  // An arc's sweep counter-clockwise from u_ to v_, widened a little past
  // the slack the distances allow at its ends; none (besideUsed_ false)
  // where that is a whole turn.
  kernel::Point u_, v_;
  bool besideUsed_ = false, convex_ = false;
};

class Walls {
public:
  // The walls, numbered from 0 in the order given (the profile's order),
  // for questions within about `reach` of a segment. Where the reach is
  // narrow beside the walls' extent, a grid of their boxes answers at the
  // least cost; where it is wide, the tree of runs, and the shapes.
  Walls(std::vector<kernel::Segment> walls, double reach);
  // How near s comes to the nearest wall, and where, of those nearer than
  // reach but the ones `skip` names by number; none when none is. Of walls
  // equally near (within the kernel's coincidence), the one s reaches first
  // from its start.
  template <class Skip>
  std::optional<kernel::Approach> Nearest(const kernel::Segment& s, double reach, Skip&& skip) const;
  // Whether any wall lies nearer to s than reach.
  bool Any(const kernel::Segment& s, double reach) const;

private:
  // The walls first..end and their box; its halves are the runs `low` and
  // `high`, none (0) for a run of a few walls, looked at one by one.
  struct Run {
    Box box;
    std::size_t first = 0, end = 0, low = 0, high = 0;
  };
  std::size_t Grow(std::size_t first, std::size_t end);
  // Calls wall(k) for the walls that may lie within bound() of s, no
  // farther off than reach, until it returns true: in the grid, those
  // whose boxes meet the reach round s's box; in the tree, in the walls'
  // order, those whose box and whose runs' boxes the bound (read anew at
  // every run) does not put beyond.
  template <class Bound, class Wall>
  void Visit(const kernel::Segment& s, double reach, Bound& bound, Wall& wall) const;
  // Whether an approach a is taken over the nearest so far.
  static bool Nearer(const kernel::Segment& s, const kernel::Approach& a,
                     const std::optional<kernel::Approach>& nearest, double reach);

  std::vector<kernel::Segment> walls_;
  std::vector<Box> boxes_;
  std::vector<Run> runs_;
  kernel::BoxIndex grid_;
};

template <class Bound, class Wall>
void Walls::Visit(const kernel::Segment& s, double reach, Bound& bound, Wall& wall) const {
  if (runs_.empty()) {
    grid_.Any(s.left - reach, s.bottom - reach, s.right + reach, s.top + reach,
              [&](std::int32_t k) { return wall(static_cast<std::size_t>(k)); });
    return;
  }
  const Reach near(s);
  // The runs still to look at, the lower half on top.
  std::size_t stack[2 * sizeof(std::size_t) * 8];
  std::size_t depth = 0;
  stack[depth++] = 0;
  while (depth > 0) {
    const Run& run = runs_[stack[--depth]];
    if (near.Beyond(run.box, bound())) continue;
    if (run.low == 0) {
      for (std::size_t k = run.first; k < run.end; ++k)
        if (!near.Beyond(boxes_[k], bound()) && wall(k)) return;
      continue;
    }
    stack[depth++] = run.high;
    stack[depth++] = run.low;
  }
}

template <class Skip>
std::optional<kernel::Approach> Walls::Nearest(const kernel::Segment& s, double reach, Skip&& skip) const {
  std::optional<kernel::Approach> nearest;
  if (walls_.empty()) return nearest;
  // Beyond the reach, or beyond a tie with the nearest so far, no wall is
  // taken.
  auto bound = [&] { return nearest ? nearest->distance + tolerance::kCoincident : reach; };
  auto wall = [&](std::size_t k) {
    if (skip(static_cast<std::int32_t>(k))) return false;
    const kernel::Approach a = kernel::NearestApproach(s, walls_[k]);
    if (Nearer(s, a, nearest, reach)) nearest = a;
    return false;
  };
  Visit(s, reach, bound, wall);
  return nearest;
}

}  // namespace turn_walls
