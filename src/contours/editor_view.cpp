// The contour editor's view: the transform between world and screen and the
// fit to the extents of the compiled elements.
#include <cmath>

#include "contours/editor_form.h"
#include "contours/geom_form.h"
#include "core/forms.h"
#include "core/geometry_kernel.h"

// Converts between world coordinates and screen pixels through the shared ViewOrigin, ScreenOrigin
// and Scale, flipping Y so world up is screen up. ActionReferensExecute builds a bounding box of
// the compiled elements from line ends, hole circles and sampled arc points. It centres the view
// on that box and scales it to three quarters of the drawing area beside the docked memo, then
// clears SnapPoint and repaints.
TFormaEditor::PointT TFormaEditor::EditorWorldToScreen(double X, double Y) const {
  return {(X - ViewOrigin.x) * Scale + ScreenOrigin.x, ScreenOrigin.y - (Y - ViewOrigin.y) * Scale};
}

// Inverse of EditorWorldToScreen: with ViewOrigin (0,0), Scale 2 and ScreenOrigin (100,200), world
// (10,5) maps to screen (120,190) and back again.
TFormaEditor::PointT TFormaEditor::EditorScreenToWorld(double X, double Y) const {
  return {(X - ScreenOrigin.x) / Scale + ViewOrigin.x, (ScreenOrigin.y - Y) / Scale + ViewOrigin.y};
}

void TFormaEditor::ActionReferensExecute() {
  // The box starts inverted so the first widen sets it; if nothing widens it, low stays above high
  // and the view falls back to Scale 1 at the world origin.
  PointT low{65535, 65535}, high{-65535, -65535};
  auto widen = [&](double x, double y) {
    low = {std::min(low.x, x), std::min(low.y, y)};
    high = {std::max(high.x, x), std::max(high.y, y)};
  };
  if (const TFormaGeom* geom = FormaGeom.ifCreated()) {
    for (std::int32_t i = 1; i <= geom->ElementCount; ++i) {
      const TFormaGeom::GeomT* e = geom->Element(i);
      if (!e || e->Feed == NoValue) continue;
      const auto& g = e->Geometry;
      if (e->ElementType == kLineType) {
        widen(g[0], g[1]);
        widen(g[2], g[3]);
        // A drilled contour reaches as far as its holes.
        if (e->Contour >= 1 && e->Contour <= TFormaGeom::SlotCount) {
          for (double d : geom->HoleDiameters[static_cast<std::size_t>(e->Contour)]) {
            if (d == 0) break;
            widen(g[0] - d / 2, g[1]);
            widen(g[0] + d / 2, g[1]);
            widen(g[0], g[1] - d / 2);
            widen(g[0], g[1] + d / 2);
          }
        }
      } else if (e->ElementType == kArcType && g[2] != 0) {
        const double r = std::fabs(g[2]);
        const double sweep = kernel::FittedArcSweep(g[2], g[3], g[4]);
        // Seven points from the start angle across the fitted sweep, both ends included.
        for (int k = 0; k <= 6; ++k) {
          const double a = g[3] + k * sweep / 6;
          widen(g[0] + r * std::cos(a), g[1] + r * std::sin(a));
        }
      }
    }
  }
  const int memo = DockedMemoWidth();
  const double width = BitmapWidth() - memo;
  ScreenOrigin = {memo + width / 2, DrawingBandMiddle()};
  Scale = 1.0;
  ViewOrigin = {};
  const bool none = (low.x >= high.x && low.y >= high.y) || std::hypot(high.x - low.x, high.y - low.y) == 0;
  if (!none) {
    ViewOrigin = {(low.x + high.x) / 2, (low.y + high.y) / 2};
    const double sx = high.x - low.x > 0 ? width / (high.x - low.x) : 65535;
    const double sy = high.y - low.y > 0 ? DrawingBandHeight() / (high.y - low.y) : 65535;
    Scale = 0.75 * std::min(sx, sy);
  }
  SnapPoint = {};
  Repaint();
}
