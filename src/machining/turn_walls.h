#pragma once
// The walls of a turning profile that a contour keeps its allowance from,
// and how near an element of the contour comes to the nearest of them. The
// walls are kept in a tree of the boxes of runs of neighbours: neighbours on
// a profile lie near each other, so a run whose box lies beyond the reach of
// the element measured is passed over whole, and an allowance wider than
// the whole profile costs about as much as a narrow one. Used by the
// contour transformation; no state beyond the walls.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/segments.h"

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
  // Whether every point of the box lies farther from the segment than
  // bound (true for a bound below 0): the boxes lie apart by more, or the
  // box lies wholly to one side of a line's carrier beyond it, off an arc's
  // circle by more, or beside an arc's sweep, where the arc's nearest point
  // is one of its ends, farther than bound from both.
  bool Beyond(const Box& box, double bound) const;

private:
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
  // The walls, numbered from 0 in the order given (the profile's order).
  explicit Walls(std::vector<kernel::Segment> walls);
  // How near s comes to the nearest wall, and where, of those nearer than
  // reach but the ones `skip` names by number; none when none is. Of walls
  // equally near (within the kernel's coincidence), the one s reaches first
  // from its start.
  template <class Skip>
  std::optional<kernel::Approach> Nearest(const kernel::Segment& s, double reach, Skip&& skip) const;

private:
  // The walls first..end and their box; its halves are the runs `low` and
  // `high`, none (0) for a run of a few walls, looked at one by one.
  struct Run {
    Box box;
    std::size_t first = 0, end = 0, low = 0, high = 0;
  };
  std::size_t Grow(std::size_t first, std::size_t end);
  // Calls wall(k) for every wall whose box, and whose runs' boxes, the
  // bound (read anew at every run) does not rule out, in the walls' order.
  template <class Bound, class Wall>
  void Visit(std::size_t at, const Reach& reach, Bound& bound, Wall& wall) const;
  // Whether an approach a is taken over the nearest so far.
  static bool Nearer(const kernel::Segment& s, const kernel::Approach& a, const std::optional<kernel::Approach>& nearest,
                     double reach);

  std::vector<kernel::Segment> walls_;
  std::vector<Box> boxes_;
  std::vector<Run> runs_;
};

template <class Bound, class Wall>
void Walls::Visit(std::size_t at, const Reach& reach, Bound& bound, Wall& wall) const {
  const Run& run = runs_[at];
  if (reach.Beyond(run.box, bound())) return;
  if (run.low == 0) {
    for (std::size_t k = run.first; k < run.end; ++k)
      if (!reach.Beyond(boxes_[k], bound())) wall(k);
    return;
  }
  Visit(run.low, reach, bound, wall);
  Visit(run.high, reach, bound, wall);
}

template <class Skip>
std::optional<kernel::Approach> Walls::Nearest(const kernel::Segment& s, double reach, Skip&& skip) const {
  std::optional<kernel::Approach> nearest;
  if (runs_.empty()) return nearest;
  // Beyond the reach, or beyond a tie with the nearest so far, no wall is
  // taken.
  auto bound = [&] { return nearest ? nearest->distance + tolerance::kCoincident : reach; };
  auto wall = [&](std::size_t k) {
    if (skip(static_cast<std::int32_t>(k))) return;
    const kernel::Approach a = kernel::NearestApproach(s, walls_[k]);
    if (Nearer(s, a, nearest, reach)) nearest = a;
  };
  Visit(0, Reach(s), bound, wall);
  return nearest;
}

}  // namespace turn_walls
