#pragma once

#include "contours/geom_form.h"
#include "core/geometry_kernel.h"

// Where a stored element starts and ends, and which way a line runs, for the
// code that joins elements into paths.
namespace element_ends {

using Point = kernel::Point;

// The start and end of a line or arc; (0, 0) for another type.
inline Point StartOf(const TFormaGeom::GeomT& e) { return kernel::StartPoint(ElementGeometryOf(e)).value_or(Point{}); }
inline Point EndOf(const TFormaGeom::GeomT& e) { return kernel::EndPoint(ElementGeometryOf(e)).value_or(Point{}); }

// The direction of a line element from its start to its end.
inline double LineDirection(const TFormaGeom::GeomT& e) {
  const auto& g = e.Geometry;
  return kernel::DirectionAngle({g[0], g[1]}, {g[2], g[3]});
}

}  // namespace element_ends
