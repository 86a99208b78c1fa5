#pragma once
// The cell that holds a coordinate in a grid of equal cells laid from 0,
// for the hashed grids that find near points and centres: a point within a
// cell's width of another lies in its cell or a neighbour's.
#include <cmath>
#include <cstdint>

namespace kernel {

// Cell numbers stay within this either way, so that a neighbour's number,
// one more or one less, is a number too.
inline constexpr double kFarthestCell = 4e18;

// floor(v / size) as a cell number. A coordinate beyond the farthest cell,
// an infinite one and one that is no number (with the lowest) share the
// outermost cells: slower to search, never wrong, as whoever finds a cell's
// entries measures them.
inline std::int64_t GridCell(double v, double size) {
  const double c = std::floor(v / size);
  if (!(c > -kFarthestCell)) return static_cast<std::int64_t>(-kFarthestCell);
  if (c > kFarthestCell) return static_cast<std::int64_t>(kFarthestCell);
  return static_cast<std::int64_t>(c);
}

}  // namespace kernel
