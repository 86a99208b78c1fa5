#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "core/daten_form.h"
#include "core/forms.h"
#include "core/geometry_kernel.h"
#include "core/novalue.h"
#include "machining/turn_form.h"

using ElementT = TFormaTurn::ElementT;
using turn::Point;

namespace {

constexpr double pi = std::numbers::pi;
// Groove contours are walked by samples a chord of this apart.
using turn::kSampleStep;
// Arcs smaller than this have no such chord; only their ends are sampled.
constexpr double kSmallestSampledRadius = kSampleStep / 2;
// A mouth shorter than this is no groove.
constexpr double kShortestMouth = 0.001;
// A sample this near a chord's line hits it.
constexpr double kChordHit = 0.005;
// A second hit of a chord lies at least this far from the first.
constexpr double kSecondHit = 0.1;
constexpr double kSmallestStep = 0.1;
// A slice that would leave less than this to the depth goes to the depth:
// the measured depth carries the rounding of its distances, and a sliver
// slice for it would cut nothing.
constexpr double kDepthReached = 1e-7;
// The mouth may meet the contour this near its ends, where the walls start.
constexpr double kMouthEnd = 0.01;
// At most this many extra allowances make passes.
constexpr int kMostPasses = 99;

// Calls visit(x, y) for the samples of one element: a line every step from
// its first point, the last exactly at its second; an arc at the start
// angle plus k steps of a chord each, k = 0..n, n the sweep over the step
// rounded (to even on a tie).
template <class Visit>
void SampleElement(const ElementT& e, Visit&& visit) {
  const auto& g = e.Geometry;
  if (e.ElementType == kLineType) {
    const double length = std::hypot(g[2] - g[0], g[3] - g[1]);
    // Interpolated, so that a line along an axis keeps that coordinate exactly.
    for (std::int64_t k = 0; k * kSampleStep < length; ++k) {
      const double t = k * kSampleStep / length;
      visit(g[0] + (g[2] - g[0]) * t, g[1] + (g[3] - g[1]) * t);
    }
    visit(g[2], g[3]);
  } else if (e.ElementType == kArcType) {
    const double r = std::fabs(g[2]);
    if (r < kSmallestSampledRadius) {
      const Point s = turn::StartOf(e), t = turn::EndOf(e);
      visit(s.x, s.y);
      visit(t.x, t.y);
      return;
    }
    double step = 2 * std::asin(kSampleStep / 2 / r);
    const auto n = static_cast<std::int64_t>(std::nearbyint(std::fabs(turn::Sweep(e)) / step));
    if (g[2] < 0) step = -step;
    for (std::int64_t k = 0; k <= n; ++k) {
      const double a = g[3] + k * step;
      visit(g[0] + r * std::cos(a), g[1] + r * std::sin(a));
    }
  }
}

}  // namespace

std::vector<TFormaTurn::SamplePoint> TFormaTurn::SampleContour() const {
  std::vector<SamplePoint> samples;
  for (std::int32_t i = 1; i <= ContourElements.Count; ++i)
    if (const ElementT* e = ContourElements.Element(i))
      SampleElement(*e, [&](double x, double y) { samples.push_back({x, y, i}); });
  return samples;
}

void TFormaTurn::TrackDeepestPoint(double sx, double sy, double ex, double ey, double px, double py, double& depth,
                                   double& deepX, double& deepY) {
  const double d = kernel::PointLineDistance3D({sx, sy, 0}, {ex, ey, 0}, {px, py, 0});
  if (d > depth) {
    depth = d;
    deepX = px;
    deepY = py;
  }
}

bool TFormaTurn::MeasureGroove(double& Theta, double& Depth, double& MidX, double& MidY, double& StartX,
                               double& StartY, double& EndX, double& EndY) const {
  const std::int32_t count = ContourElements.Count;
  if (count < 3) return false;
  const ElementT* first = ContourElements.Element(1);
  const ElementT* last = ContourElements.Element(count);
  if (!first || !last) return false;
  const Point S = turn::StartOf(*first), E = turn::EndOf(*last);
  const double mouth = kernel::Distance(S, E);
  if (mouth < kShortestMouth) return false;
  const double alpha = kernel::DirectionAngle(S, E);
  const Point mid{S.x + mouth / 2 * std::cos(alpha), S.y + mouth / 2 * std::sin(alpha)};
  double depth = 0, theta = 0;
  Point deepest;
  bool result = false;
  for (std::int32_t i = 2; i <= count - 1; ++i) {
    const ElementT* e = ContourElements.Element(i);
    if (!e) continue;
    SampleElement(*e, [&](double x, double y) { TrackDeepestPoint(S.x, S.y, E.x, E.y, x, y, depth, deepest.x, deepest.y); });
    if (depth == 0) break;
    result = true;
    theta = alpha + pi / 2;
    const Point a{mid.x + depth * std::cos(theta), mid.y + depth * std::sin(theta)};
    const Point b{mid.x + depth * std::cos(theta + pi), mid.y + depth * std::sin(theta + pi)};
    if (std::hypot(b.x - deepest.x, b.y - deepest.y) < std::hypot(a.x - deepest.x, a.y - deepest.y)) theta += pi;
  }
  if (!result) return false;
  Theta = theta;
  Depth = depth;
  MidX = mid.x;
  MidY = mid.y;
  StartX = S.x;
  StartY = S.y;
  EndX = E.x;
  EndY = E.y;
  return true;
}

void TFormaTurn::RecordChordHit(const SamplePoint& p, double lx, double ly, double ux, double uy, ChordHits& hits,
                                bool& any) {
  const double distance = std::fabs((p.X - lx) * uy - (p.Y - ly) * ux);
  if (distance > kChordHit) return;
  any = true;
  if (hits.A1 == 0) {
    hits.H1x = p.X;
    hits.H1y = p.Y;
    hits.A1 = p.Slot;
  } else if (std::hypot(p.X - hits.H1x, p.Y - hits.H1y) >= kSecondHit) {
    hits.H2x = p.X;
    hits.H2y = p.Y;
    hits.A2 = p.Slot;
  }
}

bool TFormaTurn::FindGrooveCrossings(const std::vector<SamplePoint>& samples, double P1x, double P1y, double P2x,
                                     double P2y, double Q1x, double Q1y, double Q2x, double Q2y, ChordHits& outer,
                                     ChordHits& inner) {
  auto unit = [](double x1, double y1, double x2, double y2, double& ux, double& uy) {
    const double length = std::hypot(x2 - x1, y2 - y1);
    ux = length > 0 ? (x2 - x1) / length : 1;
    uy = length > 0 ? (y2 - y1) / length : 0;
  };
  double pux, puy, qux, quy;
  unit(P1x, P1y, P2x, P2y, pux, puy);
  unit(Q1x, Q1y, Q2x, Q2y, qux, quy);
  outer = {};
  inner = {};
  bool any = false;
  for (const SamplePoint& p : samples) {
    RecordChordHit(p, P1x, P1y, pux, puy, outer, any);
    RecordChordHit(p, Q1x, Q1y, qux, quy, inner, any);
  }
  return any;
}

bool TFormaTurn::CutGrooveSlice(double, double CX, double CY, double P1x, double P1y, double P2x, double P2y,
                                double Q1x, double Q1y, double Q2x, double Q2y, double M, double F, double Last) {
  return CutGrooveSlice(SampleContour(), CX, CY, P1x, P1y, P2x, P2y, Q1x, Q1y, Q2x, Q2y, M, F, Last == 1) ==
         SliceResult::Cut;
}

TFormaTurn::SliceResult TFormaTurn::CutGrooveSlice(const std::vector<SamplePoint>& samples, double CX, double CY,
                                                   double P1x, double P1y, double P2x, double P2y, double Q1x,
                                                   double Q1y, double Q2x, double Q2y, double M, double F,
                                                   bool last) {
  ChordHits outer, inner;
  if (!FindGrooveCrossings(samples, P1x, P1y, P2x, P2y, Q1x, Q1y, Q2x, Q2y, outer, inner)) return SliceResult::NoCut;
  const Point C{CX, CY};
  const Point H1{outer.H1x, outer.H1y}, H2{outer.H2x, outer.H2y};
  const std::int32_t A1 = outer.A1, A2 = outer.A2;
  Point G1{inner.H1x, inner.H1y};
  const Point G2{inner.H2x, inner.H2y};
  std::int32_t B1 = inner.A1;
  const std::int32_t B2 = inner.A2;
  if (last) {
    B1 = A2;
    G1 = H2;
  }
  // Where the tool stands: the end of the path so far, or the start point.
  auto toolAt = [&] {
    const ElementT* e = PathElements.Element(PathElements.Count);
    return e ? turn::EndOf(*e) : C;
  };

  bool result = false;
  if (A1 != 0 && B1 != 0) {
    if (!AddPathElement()) return SliceResult::ListFull;
    const std::int32_t rapid = PathElements.Count;
    if (!AddPathElement()) return SliceResult::ListFull;
    const std::int32_t feed = PathElements.Count;
    for (std::int32_t i = A1; i <= B1; ++i) {
      const ElementT* e = ContourElements.Element(i);
      if (!e) continue;
      ElementT piece = *e;
      if (i == A1) turn::MoveStart(piece, H1);
      if (i == B1) turn::MoveEnd(piece, G1);
      if (!AppendPath(piece.ElementType, piece.Geometry, F)) return SliceResult::ListFull;
      result = true;
    }
    const double phi = kernel::DirectionAngle(C, H1);
    const double d = PathElements.Count == 3 ? kernel::Distance(C, H1) / 2 : M;
    const Point T{H1.x + d * std::cos(phi + pi), H1.y + d * std::sin(phi + pi)};
    ElementT& approach = *PathElements.Element(rapid);
    approach.ElementType = kLineType;
    approach.Geometry = {C.x, C.y, T.x, T.y, 0};
    approach.Feed = NoValue;
    ElementT& entry = *PathElements.Element(feed);
    entry.ElementType = kLineType;
    entry.Geometry = {T.x, T.y, H1.x, H1.y, 0};
    entry.Feed = F;
  }
  if (!last) {
    if (B1 != 0 && B2 != 0) {
      const Point at = toolAt();
      if (!AppendPathLine(at.x, at.y, G2.x, G2.y, F)) return SliceResult::ListFull;
    }
    if (B2 != 0 && A2 != 0) {
      bool first = true;
      for (std::int32_t i = B2; i <= A2; ++i) {
        const ElementT* e = ContourElements.Element(i);
        if (!e) continue;
        ElementT piece = *e;
        if (first) turn::MoveStart(piece, toolAt());
        if (i == A2) turn::MoveEnd(piece, H2);
        first = false;
        if (!AppendPath(piece.ElementType, piece.Geometry, F)) return SliceResult::ListFull;
      }
    }
  }
  const Point at = toolAt();
  if (!AppendPathLine(at.x, at.y, C.x, C.y, NoValue)) return SliceResult::ListFull;
  return result ? SliceResult::Cut : SliceResult::NoCut;
}

bool TFormaTurn::GrooveLiesOnToolSide(const std::vector<SamplePoint>& samples) const {
  const ElementT* first = nullptr;
  for (std::int32_t i = 1; i <= ContourElements.Count && !first; ++i) first = ContourElements.Element(i);
  if (!first || samples.size() < 3) return false;
  // The groove is the area between the contour and its mouth; the contour
  // closed by the mouth runs round it clockwise when it lies to the right of
  // the contour's travel. Without compensation no side is known.
  double area = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const SamplePoint& a = samples[i];
    const SamplePoint& b = samples[(i + 1) % samples.size()];
    area += a.X * b.Y - b.X * a.Y;
  }
  if (first->Compensation == 1) return area > 0;
  if (first->Compensation == 2) return area < 0;
  return true;
}

bool TFormaTurn::IsGroove(const std::vector<SamplePoint>& samples, Point S, Point E) {
  if (ContourCrossesAxis()) return false;
  // A "groove" on the part's side of the contour is the part itself, and a
  // mouth that crosses the contour between its ends runs through the part
  // (a whole shaft taken as one groove): every slice would cut through it.
  const double mouth = kernel::Distance(S, E);
  const Point u{(E.x - S.x) / mouth, (E.y - S.y) / mouth};
  const Point from{S.x + kMouthEnd * u.x, S.y + kMouthEnd * u.y}, to{E.x - kMouthEnd * u.x, E.y - kMouthEnd * u.y};
  if (GrooveLiesOnToolSide(samples) && (mouth <= 2 * kMouthEnd || !SegmentMeetsContour(from, to))) return true;
  CycleFault = TurnFault::NoGroove;
  return false;
}

bool TFormaTurn::RoughGrooveMode1(double K, double M, double F) {
  CycleFault = TurnFault::None;
  // A cut at rapid would be a rapid move through the material.
  if (F == NoValue) F = 0;
  double theta, depth, midX, midY, sx, sy, ex, ey;
  if (!MeasureGroove(theta, depth, midX, midY, sx, sy, ex, ey)) {
    CycleFault = TurnFault::NoGroove;
    return false;
  }
  if (M < kSmallestStep) return false;
  if (M > depth) M = depth;
  const double cx = midX + K * std::cos(theta + pi), cy = midY + K * std::sin(theta + pi);
  const double ux = std::cos(theta), uy = std::sin(theta);
  // The contour does not change between slices: sample it once.
  const std::vector<SamplePoint> samples = SampleContour();
  if (!IsGroove(samples, {sx, sy}, {ex, ey})) return false;
  double previous = 0, current = 0;
  while (current != depth) {
    const double next = current + M;
    current = next >= depth - kDepthReached || next == current ? depth : next;
    const bool last = current == depth;
    const SliceResult r =
        CutGrooveSlice(samples, cx, cy, sx + previous * ux, sy + previous * uy, ex + previous * ux,
                       ey + previous * uy, sx + current * ux, sy + current * uy, ex + current * ux, ey + current * uy,
                       M, F, last);
    if (r == SliceResult::ListFull) return false;
    if (r == SliceResult::NoCut) return last && PathElements.Count > 0;
    previous = std::max(current - M, 0.0);
  }
  return PathElements.Count > 0;
}

bool TFormaTurn::RoughGrooveMode2(double K, double E1, double E2, double E3, double L1, double A1, double L2,
                                  double A2, double Typ, const std::string& AllowanceText) {
  CycleFault = TurnFault::None;
  const double typ = std::nearbyint(Typ);
  if (typ != 1 && typ != 2) return false;
  double theta, depth, midX, midY, sx, sy, ex, ey;
  if (!MeasureGroove(theta, depth, midX, midY, sx, sy, ex, ey)) {
    CycleFault = TurnFault::NoGroove;
    return false;
  }
  if (!IsGroove(SampleContour(), {sx, sy}, {ex, ey})) return false;
  const Point C{midX + K * std::cos(theta + pi), midY + K * std::sin(theta + pi)};

  TFormaDaten& daten = *FormaDaten;
  if (daten.GetKeywordValue(AllowanceText, "") == NoValue) return false;
  std::vector<double> allowances;
  for (int i = 1; i <= kMostPasses && daten.Values[static_cast<std::size_t>(i)] != NoValue; ++i)
    allowances.push_back(daten.Values[static_cast<std::size_t>(i)]);
  std::reverse(allowances.begin(), allowances.end());
  if (E3 == NoValue) E3 = 0;

  bool forward = true, firstPass = true;
  for (double v : allowances) {
    double startX, startY, endX, endY;
    if (!TransformTurnContour(startX, startY, E1, E2, E3 + v, L1, A1, L2, A2, Typ, endX, endY)) return false;
    const Point S{startX, startY}, E{endX, endY};
    if (firstPass) {
      const Point mid{(C.x + S.x) / 2, (C.y + S.y) / 2};
      if (!AppendPathLine(C.x, C.y, mid.x, mid.y, NoValue) || !AppendPathLine(mid.x, mid.y, S.x, S.y, 0))
        return false;
    } else {
      const ElementT* e = PathElements.Element(PathElements.Count);
      const Point at = e ? turn::EndOf(*e) : C;
      const Point to = forward ? S : E;
      if (!AppendPathLine(at.x, at.y, to.x, to.y, 0)) return false;
    }
    if (forward) {
      for (std::int32_t i = 1; i <= ContourElements.Count; ++i)
        if (const ElementT* e = ContourElements.Element(i))
          if (!AppendPath(e->ElementType, e->Geometry, 0)) return false;
    } else {
      if (!AppendPathLine(C.x, C.y, E.x, E.y, NoValue)) return false;
      for (std::int32_t i = ContourElements.Count; i >= 1; --i)
        if (const ElementT* e = ContourElements.Element(i)) {
          ElementT piece = *e;
          turn::Reverse(piece);
          if (!AppendPath(piece.ElementType, piece.Geometry, 0)) return false;
        }
    }
    forward = !forward;
    firstPass = false;
  }
  const ElementT* last = PathElements.Element(PathElements.Count);
  if (!last) return false;
  const Point at = turn::EndOf(*last);
  return AppendPathLine(at.x, at.y, C.x, C.y, NoValue) != nullptr;
}
