// Snapping in the capture window: the candidate point nearest to the mouse
// in pixels picks its element and becomes the snapped point.
#include <cmath>
#include <numbers>

#include "contours/geom_form.h"
#include "core/forms.h"
#include "core/geometry_kernel.h"
#include "dxf/viewer_form.h"

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
// Line ends are measured this far inside the line, arc ends this far along
// the tangent inside the arc: of two elements meeting at a point, the one
// whose body runs towards the mouse wins, and the snap is the exact end.
constexpr double kLineEndInside = 1e-7;
constexpr double kArcEndInside = 1e-5;
// A line up to this long is a point (the only lines the hole-centre search
// offers).
constexpr double kPointLength = 1e-7;
// The cursor jumps onto a snapped point nearer than this in X and in Y.
constexpr double kCursorJump = 10;
constexpr int kScanSamples = 100;

using Points = std::array<std::array<double, 2>, 9>;

// The normal-mode candidates of a line: start and end (measured inside),
// midpoint.
int LinePoints(const std::array<double, 5>& g, Points& p) {
  const double dx = g[2] - g[0], dy = g[3] - g[1];
  const double length = std::hypot(dx, dy);
  const double ux = length > 0 ? dx / length * kLineEndInside : 0, uy = length > 0 ? dy / length * kLineEndInside : 0;
  p[0] = {g[0] + ux, g[1] + uy};
  p[1] = {g[2] - ux, g[3] - uy};
  p[2] = {(g[0] + g[2]) / 2, (g[1] + g[3]) / 2};
  return 3;
}

// Of an arc: centre; start and end (measured inside along the tangent);
// the four quadrant points; the two points where the bisector of the chord
// meets the circle (with the point opposite the start standing in for an
// end nearer than about 0.18 to the start).
int ArcPoints(const std::array<double, 5>& g, Points& p) {
  const double cx = g[0], cy = g[1], r = std::fabs(g[2]), dir = g[2] < 0 ? -1 : 1;
  const double c1 = std::cos(g[3]), s1 = std::sin(g[3]), c2 = std::cos(g[4]), s2 = std::sin(g[4]);
  const double sx = cx + r * c1, sy = cy + r * s1;
  double ex = cx + r * c2, ey = cy + r * s2;
  p[0] = {cx, cy};
  // The direction of travel: counter-clockwise (-sin, cos) for a positive radius.
  p[1] = {sx - dir * s1 * kArcEndInside, sy + dir * c1 * kArcEndInside};
  p[2] = {ex + dir * s2 * kArcEndInside, ey - dir * c2 * kArcEndInside};
  p[3] = {cx + r, cy};
  p[4] = {cx - r, cy};
  p[5] = {cx, cy + r};
  p[6] = {cx, cy - r};
  const double chord2 = (ex - sx) * (ex - sx) + (ey - sy) * (ey - sy);
  if (chord2 * chord2 < 0.001) {
    ex = 2 * cx - sx;
    ey = 2 * cy - sy;
  }
  const double chord = std::hypot(ex - sx, ey - sy);
  if (chord > 0) {
    const double nx = -(ey - sy) / chord * r, ny = (ex - sx) / chord * r;
    p[7] = {cx + nx, cy + ny};
    p[8] = {cx - nx, cy - ny};
  } else {
    p[7] = p[8] = {cx, cy};
  }
  return 9;
}

// The exact point of a winning end candidate (1 start, 2 end) of an arc or
// (0 start, 1 end) of a line.
bool ExactEnd(double type, const std::array<double, 5>& g, int k, double& x, double& y) {
  if (type == 1 && (k == 0 || k == 1)) {
    x = g[2 * k];
    y = g[2 * k + 1];
    return true;
  }
  if (type == 2 && (k == 1 || k == 2)) {
    const double a = k == 1 ? g[3] : g[4], r = std::fabs(g[2]);
    x = g[0] + r * std::cos(a);
    y = g[1] + r * std::sin(a);
    return true;
  }
  return false;
}

}  // namespace

bool TFormaViewer::TrySnapCandidate(double X, double Y, const CandidateT& Candidate) {
  double sx = 0, sy = 0;
  CaptureToScreen(X, Y, sx, sy);
  const double dx = sx - MouseX, dy = sy - MouseY;
  const double d = dx * dx + dy * dy;
  if (!(d < BestSnapDistance)) return false;
  BestSnapDistance = d;
  SnapFound = true;
  PickedRecord = Candidate.Record;
  PickedIn = Candidate.In;
  PickedGeneration = Candidate.Generation;
  PickedContour = Candidate.Contour;
  PickedEnabled = Candidate.Enabled;
  PickedIndex = Candidate.Index;
  PickedType = Candidate.Type;
  PickedGeometry = Candidate.Geometry;
  SnapX = X;
  SnapY = Y;
  return true;
}

void TFormaViewer::OfferElement(const CandidateT& c, SnapPointsT& cache, bool scan, bool centresOnly) {
  if (c.Type != 1 && c.Type != 2) return;
  if (scan) {
    OfferScanned(c);
    return;
  }
  if (cache.Type != c.Type || cache.Geometry != c.Geometry) {
    cache.Type = c.Type;
    cache.Geometry = c.Geometry;
    const auto& g = c.Geometry;
    cache.Point = c.Type == 1 && std::hypot(g[2] - g[0], g[3] - g[1]) <= kPointLength;
    cache.Count = static_cast<std::uint8_t>(c.Type == 1 ? LinePoints(g, cache.Measured) : ArcPoints(g, cache.Measured));
  }
  int count = cache.Count;
  if (centresOnly) {
    if (c.Type == 1 && !cache.Point) return;
    if (c.Type == 2) count = 1;
  }
  // The distances are measured here and the candidate copied only when one
  // is nearer: most elements are far from the mouse.
  for (int k = 0; k < count; ++k) {
    double sx = 0, sy = 0;
    CaptureToScreen(cache.Measured[k][0], cache.Measured[k][1], sx, sy);
    const double dx = sx - MouseX, dy = sy - MouseY;
    if (!(dx * dx + dy * dy < BestSnapDistance)) continue;
    TrySnapCandidate(cache.Measured[k][0], cache.Measured[k][1], c);
    double x = 0, y = 0;
    if (ExactEnd(c.Type, c.Geometry, k, x, y)) {
      SnapX = x;
      SnapY = y;
    }
  }
}

void TFormaViewer::OfferScanned(const CandidateT& c) {
  const auto& g = c.Geometry;
  if (c.Type == 1) {
    const double length = std::hypot(g[2] - g[0], g[3] - g[1]);
    const double ux = length > 0 ? (g[2] - g[0]) / length : 0, uy = length > 0 ? (g[3] - g[1]) / length : 0;
    for (int i = 0; i <= kScanSamples; ++i) {
      const double t = i * length / kScanSamples;
      TrySnapCandidate(g[0] + ux * t, g[1] + uy * t, c);
    }
  } else {
    const bool whole = g[3] == g[4];
    const double step = whole ? kTwoPi / kScanSamples : kernel::ArcSweepAngle(g[2], g[3], g[4]) / kScanSamples;
    const double r = std::fabs(g[2]);
    for (int i = 0; i <= kScanSamples; ++i) {
      const double a = g[3] + i * step;
      TrySnapCandidate(g[0] + r * std::cos(a), g[1] + r * std::sin(a), c);
    }
  }
  CursorX = SnapX;
  CursorY = SnapY;
}

void TFormaViewer::SnapCursor() {
  if (Application.BusyFlag) return;
  BestSnapDistance = 65535.0 * 65535.0;
  SnapFound = false;
  const CandidateT none;
  TrySnapCandidate(0, 0, none);
  TrySnapCandidate(PoleX, PoleY, none);
  const bool scan = SpeedButtonScan.Checked || SpeedButtonScan.Tag == 1;
  const bool centresOnly = SpeedButtonCenter.Checked;
  const bool storeShown = SpeedButtonViewEditor.Checked;
  if (!storeShown) {
    SourceSnapPoints.resize(static_cast<std::size_t>(SourceCount) + 1);
    CandidateT c;
    c.In = PickedStore::Source;
    c.Generation = SourceElements.Generation;
    for (std::int32_t i = 1; i <= SourceCount; ++i) {
      const SourceElementT* e = SourceElements.at(i);
      if (!e) continue;
      c.Record = e;
      c.Enabled = e->Enabled;
      c.Index = i;
      c.Type = e->ElementType;
      c.Geometry = e->Geometry;
      OfferElement(c, SourceSnapPoints[static_cast<std::size_t>(i)], scan, centresOnly);
    }
    if (!SpeedButtonViewPoint.Checked) {
      for (std::int32_t i = 1; i <= SpacePointCount; ++i) {
        const SpacePointT* p = SpacePoints.at(i);
        if (!p) continue;
        CandidateT point;
        point.Type = 1;
        point.Geometry = {p->X, p->Y, p->X, p->Y, 0};
        point.Index = i;
        if (scan)
          OfferScanned(point);
        else
          TrySnapCandidate(p->X, p->Y, point);
      }
    }
  } else if (TFormaGeom* geom = FormaGeom.ifCreated()) {
    StoreSnapPoints.resize(static_cast<std::size_t>(geom->ElementCount) + 1);
    CandidateT c;
    c.In = PickedStore::ContourStore;
    c.Generation = geom->ElementStore.Generation;
    for (std::int32_t i = 1; i <= geom->ElementCount; ++i) {
      const TFormaGeom::GeomT* e = geom->ElementStore.at(i);
      if (!e) continue;
      c.Record = e;
      c.Contour = e->Contour;
      c.Index = i;
      c.Type = e->ElementType;
      c.Geometry = e->Geometry;
      OfferElement(c, StoreSnapPoints[static_cast<std::size_t>(i)], scan, centresOnly);
    }
  }
  SpeedButtonScan.Tag = 0;
  if (!SnapFound) return;
  double sx = 0, sy = 0;
  CaptureToScreen(SnapX, SnapY, sx, sy);
  if (std::fabs(sx - MouseX) < kCursorJump && std::fabs(sy - MouseY) < kCursorJump) {
    CursorX = SnapX;
    CursorY = SnapY;
  }
}
