// The sketch's snapping: the characteristic point nearest the mouse on screen.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "core/geometry_kernel.h"
#include "sketch/sketch_form.h"

namespace {

constexpr double kPi = std::numbers::pi;
// Ends are offered this far inside their element: of elements sharing an
// end, the one that lies towards the mouse wins.
constexpr double kEndNudge = 1e-7;
// The search starts with this distance (pixels); a candidate must lie
// strictly nearer.
constexpr double kFarAway = 65535;
// Element-pick mode samples a curve at this many steps (101 points).
constexpr int kCurveSteps = 100;

// The cosines and sines of the steps around a circle, i · 2π / 100.
struct CircleSteps {
  std::array<double, kCurveSteps + 1> Cos{};
  std::array<double, kCurveSteps + 1> Sin{};
  CircleSteps() {
    for (int i = 0; i <= kCurveSteps; ++i) {
      Cos[i] = std::cos(i * 2 * kPi / kCurveSteps);
      Sin[i] = std::sin(i * 2 * kPi / kCurveSteps);
    }
  }
};

const CircleSteps& Steps() {
  static const CircleSteps steps;
  return steps;
}

// A line's length (0 for a point) and its unit direction ((1, 0) for a
// point).
struct LineFrame {
  double Length = 0;
  double Cos = 1;
  double Sin = 0;
};

LineFrame FrameOf(double X1, double Y1, double X2, double Y2) {
  LineFrame f;
  f.Length = kernel::SegmentLengthAndAngle({X1, Y1}, {X2, Y2}).length;
  const double dx = X2 - X1, dy = Y2 - Y1;
  const double raw = std::sqrt(dx * dx + dy * dy);
  if (raw > 0) {
    f.Cos = dx / raw;
    f.Sin = dy / raw;
  }
  return f;
}

}  // namespace

double SketchViewForm::NearerThanBest(double X, double Y) {
  double sx, sy;
  SketchWorldToScreen(X, Y, sx, sy);
  const double dx = sx - MousePixel.x, dy = sy - MousePixel.y;
  const double square = dx * dx + dy * dy;
  // The root grows with its argument: a square not below the best one's
  // gives no smaller distance.
  if (square >= SnapBestSquare) return -1;
  const double d = kernel::Distance({sx, sy}, {double(MousePixel.x), double(MousePixel.y)});
  if (d >= SnapBestDistance) return -1;
  SnapBestDistance = d;
  SnapBestSquare = square;
  return d;
}

bool SketchViewForm::OfferSnapCandidate(double X, double Y) {
  if (NearerThanBest(X, Y) < 0) return false;
  SnapElementIndex = SnapCandidate.Index;
  SnapContour = SnapCandidate.Contour;
  SnapElementGeometry = SnapCandidate.Geometry;
  SnapPoint = {X, Y};
  return true;
}

bool SketchViewForm::OfferSnapPoint(double X, double Y) {
  if (NearerThanBest(X, Y) < 0) return false;
  SnapPoint = {X, Y};
  return true;
}

bool SketchViewForm::OutOfSnapReach(double X1, double Y1, double X2, double Y2) const {
  double ax, ay, bx, by;
  SketchWorldToScreen(X1, Y1, ax, ay);
  SketchWorldToScreen(X2, Y2, bx, by);
  // A pixel and the end nudges of margin: every candidate of the element
  // lies inside the box.
  const double pad = 1 + 10 * kEndNudge * std::fabs(Scale);
  const double left = std::min(ax, bx) - pad, right = std::max(ax, bx) + pad;
  const double top = std::min(ay, by) - pad, bottom = std::max(ay, by) + pad;
  const double dx = std::max({left - MousePixel.x, MousePixel.x - right, 0.0});
  const double dy = std::max({top - MousePixel.y, MousePixel.y - bottom, 0.0});
  return dx * dx + dy * dy >= SnapBestSquare;
}

void SketchViewForm::WriteGripPoints() {
  const GeometryT& c = SnapCandidate.Geometry;
  const auto& g = c.Geometry;
  if (c.ElementType == 1) {
    const double x1 = g[0], y1 = g[1], x2 = g[2], y2 = g[3];
    const LineFrame f = FrameOf(x1, y1, x2, y2);
    GripPoints[1] = {x1, y1};
    GripPoints[2] = {x2, y2};
    GripPoints[3] = {x1 + f.Length / 2 * f.Cos, y1 + f.Length / 2 * f.Sin};
    GripPoints[4] = {x2, y1 + (y2 - y1) / 2};
    GripPoints[5] = {x2, y1};
    GripPoints[6] = {x1 + (x2 - x1) / 2, y1};
    GripPoints[7] = {x1, y1 + (y2 - y1) / 2};
    GripPoints[8] = {x1, y2};
    GripPoints[9] = {x1 + (x2 - x1) / 2, y2};
    return;
  }
  if (c.ElementType != 2) return;
  WriteArcGripPoints(std::cos(g[3]), std::sin(g[3]), std::cos(g[4]), std::sin(g[4]));
}

void SketchViewForm::WriteArcGripPoints(double c1, double s1, double c2, double s2) {
  const auto& g = SnapCandidate.Geometry.Geometry;
  const double cx = g[0], cy = g[1], rho = std::fabs(g[2]);
  const PointT start{cx + rho * c1, cy + rho * s1};
  const PointT end{cx + rho * c2, cy + rho * s2};
  const PointT mid{start.x + (end.x - start.x) / 2, start.y + (end.y - start.y) / 2};
  GripPoints[1] = start;
  GripPoints[2] = end;
  GripPoints[3] = {cx, cy};
  GripPoints[4] = {cx + rho / 2 * c1, cy + rho / 2 * s1};
  GripPoints[5] = {cx + rho / 2 * c2, cy + rho / 2 * s2};
  GripPoints[6] = mid;
  GripPoints[7] = {cx + (mid.x - cx) / 2, cy + (mid.y - cy) / 2};
  GripPoints[8] = {cx + (start.x - cx) / 2, start.y};
  GripPoints[9] = {start.x, cy + (start.y - cy) / 2};
  GripPoints[10] = {cx + (end.x - cx) / 2, end.y};
  GripPoints[11] = {end.x, cy + (end.y - cy) / 2};
  GripPoints[12] = {cx + rho, cy};
  GripPoints[13] = {cx, cy + rho};
  GripPoints[14] = {cx - rho, cy};
  GripPoints[15] = {cx, cy - rho};
}

void SketchViewForm::CollectElementSnapPoints() {
  const GeometryT& c = SnapCandidate.Geometry;
  const auto& g = c.Geometry;
  const bool extraGrips = SpeedButtonCursor.Checked;
  GripPointsPending = false;
  // A winner takes the exact grip point and its kind.
  auto offer = [&](int kind, double atX, double atY) {
    if (!OfferSnapCandidate(atX, atY)) return false;
    SnapPoint = GripPoints[kind];
    SnapGrip = kind;
    return true;
  };

  if (c.ElementType == 1) {
    const double x1 = g[0], y1 = g[1], x2 = g[2], y2 = g[3];
    // An element none of whose candidates can win is passed over; its grip
    // points are written only when they are the last ones.
    const bool outOfReach = OutOfSnapReach(x1, y1, x2, y2);
    if (outOfReach && !ElementPickMode) {
      GripPointsPending = true;
      return;
    }
    const LineFrame f = FrameOf(x1, y1, x2, y2);
    if (ElementPickMode) {
      const double step = f.Length / kCurveSteps;
      if (!outOfReach)
        for (int i = 0; i <= kCurveSteps; ++i)
          if (OfferSnapCandidate(x1 + i * step * f.Cos, y1 + i * step * f.Sin)) ElementHit = true;
      // Which part of this line the snapped point lies nearest: start, end
      // or middle, when one is strictly nearest.
      const PointT mid{x1 + f.Length / 2 * f.Cos, y1 + f.Length / 2 * f.Sin};
      const double toStart = kernel::Distance(SnapPoint, {x1, y1});
      const double toEnd = kernel::Distance(SnapPoint, {x2, y2});
      const double toMid = kernel::Distance(SnapPoint, mid);
      if (toStart < toEnd && toStart < toMid) SnapGrip = -1;
      else if (toEnd < toStart && toEnd < toMid) SnapGrip = -2;
      else if (toMid < toStart && toMid < toEnd) SnapGrip = -3;
      return;
    }
    WriteGripPoints();
    // The end nudges run along the line, and back from its end.
    const bool startWon = offer(1, x1 + kEndNudge * f.Cos, y1 + kEndNudge * f.Sin);
    // A point offers nothing more once it holds the snap with kind 1: when
    // the winner is collected again, its second "end", nudged the other
    // way, must not take the snap from it.
    const bool holdsStart = SnapCandidate.Index > 0 && SnapElementIndex == SnapCandidate.Index && SnapGrip == 1;
    if (f.Length == 0 && (startWon || holdsStart)) return;
    offer(2, x2 - kEndNudge * f.Cos, y2 - kEndNudge * f.Sin);
    offer(3, GripPoints[3].x, GripPoints[3].y);
    if (!extraGrips) return;
    for (int kind = 4; kind <= 9; ++kind) offer(kind, GripPoints[kind].x, GripPoints[kind].y);
    return;
  }

  if (c.ElementType != 2) return;
  const double cx = g[0], cy = g[1], rho = std::fabs(g[2]);
  if (OutOfSnapReach(cx - rho, cy - rho, cx + rho, cy + rho)) {
    GripPointsPending = !ElementPickMode;
    return;
  }
  if (ElementPickMode) {
    // The whole circle: an arc is picked also beyond its sweep.
    const double c1 = std::cos(g[3]), s1 = std::sin(g[3]);
    const CircleSteps& steps = Steps();
    for (int i = 0; i <= kCurveSteps; ++i) {
      const double cosA = c1 * steps.Cos[i] - s1 * steps.Sin[i];
      const double sinA = s1 * steps.Cos[i] + c1 * steps.Sin[i];
      if (OfferSnapCandidate(cx + rho * cosA, cy + rho * sinA)) ElementHit = true;
    }
    return;
  }
  const double c1 = std::cos(g[3]), s1 = std::sin(g[3]);
  const double c2 = std::cos(g[4]), s2 = std::sin(g[4]);
  WriteArcGripPoints(c1, s1, c2, s2);
  const PointT start = GripPoints[1], end = GripPoints[2];
  // The ends are nudged along the tangent into the arc: a quarter turn from
  // the radius, forwards at the start and backwards at the end, the turn's
  // side by the arc's direction.
  const double s = g[2] > 0 ? 1 : -1;
  offer(1, start.x - kEndNudge * s * s1, start.y + kEndNudge * s * c1);
  offer(2, end.x + kEndNudge * s * s2, end.y - kEndNudge * s * c2);
  offer(3, cx, cy);
  if (!extraGrips) return;
  for (int kind = 4; kind <= 15; ++kind) offer(kind, GripPoints[kind].x, GripPoints[kind].y);
}

void SketchViewForm::SnapToElements() {
  TFormaSketch& form = Main();
  form.DropStaleReferences();
  // An arc edited through its chord grips keeps the snap where it is.
  if ((form.EditGrip == 6 || form.EditGrip == 7) && form.Box.ResultType == 2) return;
  GripPoints.fill({0, 0});
  SnapElementIndex = 0;
  SnapContour = 0;
  SnapGrip = 0;
  SnapBestDistance = kFarAway;
  SnapBestSquare = kFarAway * kFarAway;
  SnapCandidate = SnapCandidateT{};

  for (std::int32_t i = 1; i <= ElementCount; ++i) {
    ElementT* e = Elements.at(i);
    if (!e) continue;
    CurrentElement = e;
    if (!IsSketchElementVisible()) continue;
    SnapCandidate.Index = i;
    SnapCandidate.Contour = e->Contour;
    SnapCandidate.Geometry.ElementType = e->ElementType;
    SnapCandidate.Geometry.Geometry = e->Geometry;
    CollectElementSnapPoints();
  }
  // The last element looked at leaves its grip points, also when it was
  // passed over.
  if (GripPointsPending) WriteGripPoints();
  GripPointsPending = false;

  // The fit window's edges, as lines of no element.
  const auto& w = FitWindow;
  if (w.X2 - w.X1 != 0 && w.Y2 - w.Y1 != 0) {
    const std::array<std::array<double, 4>, 4> edges = {{{w.X1, w.Y1, w.X2, w.Y1},
                                                         {w.X2, w.Y1, w.X2, w.Y2},
                                                         {w.X2, w.Y2, w.X1, w.Y2},
                                                         {w.X1, w.Y2, w.X1, w.Y1}}};
    for (const auto& edge : edges) {
      SnapCandidate.Index = 0;
      SnapCandidate.Contour = -1;
      SnapCandidate.Geometry = {1, {edge[0], edge[1], edge[2], edge[3], 0}};
      CollectElementSnapPoints();
    }
  }

  // The winner once more: its grip points stay for the hover drawing, and in
  // element-pick mode its own part of the line. Nothing wins twice.
  if (SnapElementIndex > 0) {
    SnapCandidate.Index = SnapElementIndex;
    SnapCandidate.Contour = SnapContour;
    SnapCandidate.Geometry = SnapElementGeometry;
    CollectElementSnapPoints();
  }

  OfferSnapPoint(0, 0);
  OfferSnapPoint(Pole.x, Pole.y);
  if (SnapBestDistance < kFarAway) CatchSnapPoint();
}

void SketchViewForm::SnapToElementCurves() {
  ElementPickMode = true;
  ElementHit = false;
  SnapToElements();
  ElementPickMode = false;
  ElementHit = false;
}
