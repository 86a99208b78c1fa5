#pragma once
// Segments of drawings far larger than the picture: cut to a reach around
// it before they become whole pixels, so that a line that crosses the
// picture keeps the part the picture shows.
#include <algorithm>
#include <cmath>
#include <utility>

namespace ui::paint {

// Cuts the pixel segment to a margin of a million pixels around a picture
// of w x h; false when nothing of it is left (or it is not finite).
inline bool ClipToReach(double& x1, double& y1, double& x2, double& y2, double w, double h) {
  constexpr double kMargin = 1e6;
  const double lo[2] = {-kMargin, -kMargin}, hi[2] = {w + kMargin, h + kMargin};
  const double p0[2] = {x1, y1}, d[2] = {x2 - x1, y2 - y1};
  double t0 = 0, t1 = 1;
  for (int k = 0; k < 2; ++k) {
    if (!std::isfinite(p0[k]) || !std::isfinite(d[k])) return false;
    if (d[k] == 0) {
      if (p0[k] < lo[k] || p0[k] > hi[k]) return false;
      continue;
    }
    double a = (lo[k] - p0[k]) / d[k], b = (hi[k] - p0[k]) / d[k];
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
    if (t0 > t1) return false;
  }
  x2 = p0[0] + t1 * d[0], y2 = p0[1] + t1 * d[1];
  x1 = p0[0] + t0 * d[0], y1 = p0[1] + t0 * d[1];
  return true;
}

// Whether both ends of a pixel segment lie beyond the same edge of a w x h
// picture, whose pixels run from 1 to w and from 1 to h: none of it shows.
inline bool BesideThePicture(double x1, double y1, double x2, double y2, double w, double h) {
  return (x1 < 1 && x2 < 1) || (y1 < 1 && y2 < 1) || (x1 > w && x2 > w) || (y1 > h && y2 > h);
}

}  // namespace ui::paint
