#pragma once
// The points and turns of the capture window's line and arc records, as the
// building, chaining and saving code of the window use them.
#include <cmath>
#include <cstdint>

#include "core/geometry_kernel.h"
#include "core/grid_cell.h"
#include "dxf/viewer_form.h"

namespace viewer {

using Element = TFormaViewer::SourceElementT;
using kernel::Point;

// Two points closer than this are one point to the joining rules.
inline constexpr double kJoin = 0.001;

inline ElementGeometry GeometryOf(double type, const std::array<double, 5>& g) {
  return {type, g[0], g[1], g[2], g[3], g[4]};
}
inline ElementGeometry GeometryOf(const Element& e) { return GeometryOf(e.ElementType, e.Geometry); }

inline Point StartOf(double type, const std::array<double, 5>& g) {
  return kernel::StartPoint(GeometryOf(type, g)).value_or(Point{g[0], g[1]});
}
inline Point EndOf(double type, const std::array<double, 5>& g) {
  return kernel::EndPoint(GeometryOf(type, g)).value_or(Point{g[2], g[3]});
}
inline Point StartOf(const Element& e) { return StartOf(e.ElementType, e.Geometry); }
inline Point EndOf(const Element& e) { return EndOf(e.ElementType, e.Geometry); }

// A line with its ends exchanged, an arc with its radius negated and its
// angles exchanged.
inline void Reverse(double& type, std::array<double, 5>& g) {
  GeometryKernel::ReverseElement(type, g[0], g[1], g[2], g[3], g[4]);
}
inline void Reverse(Element& e) { Reverse(e.ElementType, e.Geometry); }

inline bool Near(Point a, Point b) { return kernel::Distance(a, b) < kJoin; }

// The grid cell of a coordinate, cells twice as wide as the joining
// tolerance, so that a near point lies in the same cell or in a neighbour.
// Coordinates beyond what a cell number holds share the outermost cells.
inline constexpr double kCellSize = 2 * kJoin;
inline std::int64_t CellOf(double v) { return kernel::GridCell(v, kCellSize); }

// Cells of a drawing lie on round numbers: the bits are mixed thoroughly
// before the low ones choose the bucket.
inline std::uint64_t CellHash(std::int64_t cx, std::int64_t cy) {
  auto mix = [](std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  };
  return mix(static_cast<std::uint64_t>(cx) + mix(static_cast<std::uint64_t>(cy)));
}

}  // namespace viewer
