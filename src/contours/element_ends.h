#pragma once

#include "contours/geom_form.h"
#include "core/geometry_kernel.h"

// Where a stored element starts and ends, and which way a line runs, for the
// code that joins elements into paths.
namespace element_ends {

struct Point {
  double x = 0, y = 0;
};

inline Point StartOf(const TFormaGeom::GeomT& e) {
  Point p;
  const auto& g = e.Geometry;
  GeometryKernel::ElementStartPoint(e.ElementType, g[0], g[1], g[2], g[3], g[4], p.x, p.y);
  return p;
}

inline Point EndOf(const TFormaGeom::GeomT& e) {
  Point p;
  const auto& g = e.Geometry;
  GeometryKernel::ElementEndPoint(e.ElementType, g[0], g[1], g[2], g[3], g[4], p.x, p.y);
  return p;
}

// The direction of a line element from its start to its end.
inline double LineDirection(const TFormaGeom::GeomT& e) {
  const auto& g = e.Geometry;
  return GeometryKernel::DirectionAngle(g[0], g[1], g[2], g[3]);
}

}  // namespace element_ends
