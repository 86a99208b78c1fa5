#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <utility>
#include <vector>

#include "core/daten_form.h"
#include "core/forms.h"
#include "core/geometry_kernel.h"
#include "core/novalue.h"
#include "core/tolerances.h"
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
// The most samples kept of a contour's arcs: a metre of arcs, 24 MB. Lines
// keep none, whatever their length (an approach or departure line of a
// hundred metres); an allowance that swells a round bottom to a radius of
// a kilometre is refused instead of sampled.
constexpr double kMostArcSamples = 1'000'000;
// A line longer than this many sample steps has samples that doubles no
// longer tell apart.
constexpr double kMostLineSteps = 1e15;
// A profile end within the touch of the axis runs to it, as the path check
// has it.
constexpr double kProfileOnAxis = tolerance::kTurningTouch;
// The rounding of a sample's distance from a chord's line, per unit of the
// coordinates' size.
constexpr double kRounding = 1e-14;
// The most samples of a line looked at one by one for the ends of its run
// of hits: far more than rounding moves an end, short of a slow preview.
constexpr std::int64_t kMostSettled = 100'000;

// The angle step between an arc's samples, signed as the arc turns, and
// the number of steps n (samples k = 0..n); n is the sweep over the step
// rounded (to even on a tie), kept as a double so that a huge arc is
// counted, not overflowed.
void ArcSteps(const ElementT& e, double& step, double& n) {
  const double r = std::fabs(e.Geometry[2]);
  step = 2 * std::asin(kSampleStep / 2 / r);
  n = std::nearbyint(std::fabs(turn::Sweep(e)) / step);
  if (e.Geometry[2] < 0) step = -step;
}

// How many samples SampleArc takes of an arc; infinite for one that
// cannot be counted.
double ArcSampleCount(const ElementT& e) {
  const double r = std::fabs(e.Geometry[2]);
  if (!std::isfinite(r) || !std::isfinite(turn::Sweep(e))) return std::numeric_limits<double>::infinity();
  if (r < kSmallestSampledRadius) return 2;
  double step = 0, n = 0;
  ArcSteps(e, step, n);
  return n + 1;
}

// Calls visit(x, y) for the samples of an arc: at the start angle plus k
// steps of a chord each, k = 0..n, n the sweep over the step rounded (to
// even on a tie); only its ends for an arc too small for the chord.
template <class Visit>
void SampleArc(const ElementT& e, Visit&& visit) {
  const auto& g = e.Geometry;
  const double r = std::fabs(g[2]);
  if (r < kSmallestSampledRadius) {
    const Point s = turn::StartOf(e), t = turn::EndOf(e);
    visit(s.x, s.y);
    visit(t.x, t.y);
    return;
  }
  double step = 0, steps = 0;
  ArcSteps(e, step, steps);
  const auto n = static_cast<std::int64_t>(steps);
  for (std::int64_t k = 0; k <= n; ++k) {
    const double a = g[3] + k * step;
    visit(g[0] + r * std::cos(a), g[1] + r * std::sin(a));
  }
}

// A line is walked by samples too: k = 0 .. Count - 1, k steps from its
// first point (interpolated, so that a line along an axis keeps that
// coordinate exactly), and a last sample exactly at its second point. They
// are computed where needed, never kept.
struct LineSamples {
  const ElementT& e;
  double length = std::hypot(e.Geometry[2] - e.Geometry[0], e.Geometry[3] - e.Geometry[1]);
  // The first k whose step reaches the length; for a line too long to be
  // walked (which the cycles refuse), the steps of the longest one.
  std::int64_t Count() const {
    if (!(length > 0)) return 0;
    if (!(length / kSampleStep <= kMostLineSteps)) return static_cast<std::int64_t>(kMostLineSteps);
    auto k = static_cast<std::int64_t>(std::ceil(length / kSampleStep));
    while (k > 0 && !((k - 1) * kSampleStep < length)) --k;
    while (k * kSampleStep < length) ++k;
    return k;
  }
  Point At(std::int64_t k) const {
    const auto& g = e.Geometry;
    const double t = k * kSampleStep / length;
    return {g[0] + (g[2] - g[0]) * t, g[1] + (g[3] - g[1]) * t};
  }
};

int SideOf(double area) { return area > 0 ? 1 : area < 0 ? -1 : 0; }

}  // namespace

bool TFormaTurn::SampleArcs(std::vector<SamplePoint>& samples) const {
  samples.clear();
  double count = 0;
  for (std::int32_t i = 1; i <= ContourElements.Count; ++i) {
    const ElementT* e = ContourElements.Element(i);
    if (!e) continue;
    if (e->ElementType == kArcType) count += ArcSampleCount(*e);
    if (e->ElementType == kLineType && !(LineSamples{*e}.length / kSampleStep <= kMostLineSteps)) return false;
  }
  if (!(count <= kMostArcSamples)) return false;
  samples.reserve(static_cast<std::size_t>(count));
  for (std::int32_t i = 1; i <= ContourElements.Count; ++i)
    if (const ElementT* e = ContourElements.Element(i); e && e->ElementType == kArcType)
      SampleArc(*e, [&](double x, double y) { samples.push_back({x, y, i}); });
  return true;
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
    const auto track = [&](double x, double y) {
      TrackDeepestPoint(S.x, S.y, E.x, E.y, x, y, depth, deepest.x, deepest.y);
    };
    // A line's samples lie farthest from the mouth at its ends, which are
    // its first and its last sample.
    if (e->ElementType == kLineType) {
      const auto& g = e->Geometry;
      if (LineSamples{*e}.length > 0) track(g[0], g[1]);
      track(g[2], g[3]);
    } else if (e->ElementType == kArcType) {
      SampleArc(*e, track);
    }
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

void TFormaTurn::RecordLineHits(const ElementT& e, std::int32_t slot, double lx, double ly, double ux, double uy,
                                ChordHits& hits, bool& any) {
  const LineSamples line{e};
  const std::int64_t count = line.Count();
  const auto hit = [&](Point p) { return std::fabs((p.x - lx) * uy - (p.y - ly) * ux) <= kChordHit; };
  if (count > 0) {
    // A sample's distance from the chord's line changes along the line by
    // the same amount each step: the samples that hit are one run, found in
    // closed form. Near the run's ends a sample's rounding decides, so the
    // run is widened by that rounding and its ends are settled sample by
    // sample (on a line along the chord at its very reach, anywhere).
    const auto& g = e.Geometry;
    const double a = (g[0] - lx) * uy - (g[1] - ly) * ux;
    const double b = ((g[2] - g[0]) * uy - (g[3] - g[1]) * ux) * kSampleStep / line.length;
    const double scale = std::max({1.0, std::fabs(g[0]), std::fabs(g[1]), std::fabs(g[2]), std::fabs(g[3]),
                                   std::fabs(lx), std::fabs(ly)});
    const double reach = kChordHit + kRounding * scale;
    double low = 0, high = static_cast<double>(count - 1);
    if (b != 0) {
      const double k1 = (-reach - a) / b, k2 = (reach - a) / b;
      low = std::max(low, std::floor(std::min(k1, k2)) - 1);
      high = std::min(high, std::ceil(std::max(k1, k2)) + 1);
    } else if (std::fabs(a) > reach) {
      high = -1;
    }
    std::int64_t first = 0, last = -1;
    if (low <= high) {
      first = static_cast<std::int64_t>(low);
      last = static_cast<std::int64_t>(high);
      // Only a run that rounding alone decides can hold misses this long.
      for (std::int64_t walk = 0; first <= last && !hit(line.At(first)) && walk < kMostSettled; ++walk) ++first;
      for (std::int64_t walk = 0; last >= first && !hit(line.At(last)) && walk < kMostSettled; ++walk) --last;
      if (!hit(line.At(first)) || !hit(line.At(last))) last = first - 1;
    }
    if (first <= last) {
      any = true;
      if (hits.A1 == 0) {
        const Point p = line.At(first);
        hits.H1x = p.x;
        hits.H1y = p.y;
        hits.A1 = slot;
        ++first;
      }
      // The last hit of the run far enough from the first hit: the samples
      // nearer it span a few hundred steps at most.
      for (std::int64_t k = last, walk = 0; k >= first && walk < kMostSettled; --k, ++walk) {
        const Point p = line.At(k);
        if (hit(p) && std::hypot(p.x - hits.H1x, p.y - hits.H1y) >= kSecondHit) {
          hits.H2x = p.x;
          hits.H2y = p.y;
          hits.A2 = slot;
          break;
        }
      }
    }
  }
  RecordChordHit({e.Geometry[2], e.Geometry[3], slot}, lx, ly, ux, uy, hits, any);
}

bool TFormaTurn::FindGrooveCrossings(const std::vector<SamplePoint>& arcs, double P1x, double P1y, double P2x,
                                     double P2y, double Q1x, double Q1y, double Q2x, double Q2y, ChordHits& outer,
                                     ChordHits& inner) const {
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
  // Element by element in slot order; each chord keeps its own hits, so a
  // line's hits on the outer chord may be found before its hits on the
  // inner one.
  std::size_t next = 0;
  for (std::int32_t i = 1; i <= ContourElements.Count; ++i) {
    const ElementT* e = ContourElements.Element(i);
    if (!e) continue;
    if (e->ElementType == kLineType) {
      RecordLineHits(*e, i, P1x, P1y, pux, puy, outer, any);
      RecordLineHits(*e, i, Q1x, Q1y, qux, quy, inner, any);
    }
    for (; next < arcs.size() && arcs[next].Slot == i; ++next) {
      RecordChordHit(arcs[next], P1x, P1y, pux, puy, outer, any);
      RecordChordHit(arcs[next], Q1x, Q1y, qux, quy, inner, any);
    }
  }
  return any;
}

bool TFormaTurn::CutGrooveSlice(double, double CX, double CY, double P1x, double P1y, double P2x, double P2y,
                                double Q1x, double Q1y, double Q2x, double Q2y, double M, double F, double Last) {
  std::vector<SamplePoint> arcs;
  if (!SampleArcs(arcs)) return false;
  return CutGrooveSlice(arcs, CX, CY, P1x, P1y, P2x, P2y, Q1x, Q1y, Q2x, Q2y, M, F, Last == 1) == SliceResult::Cut;
}

TFormaTurn::SliceResult TFormaTurn::CutGrooveSlice(const std::vector<SamplePoint>& arcs, double CX, double CY,
                                                   double P1x, double P1y, double P2x, double P2y, double Q1x,
                                                   double Q1y, double Q2x, double Q2y, double M, double F,
                                                   bool last) {
  ChordHits outer, inner;
  if (!FindGrooveCrossings(arcs, P1x, P1y, P2x, P2y, Q1x, Q1y, Q2x, Q2y, outer, inner)) return SliceResult::NoCut;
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

namespace {

// Twice the signed area swept from the origin along a list's elements in
// slot order (positive counter-clockwise), with the start of the first and
// the end of the last; false for a list of no line or arc.
bool SweptArea(const TFormaTurn::ElementList& list, double& area, Point& first, Point& last) {
  area = 0;
  bool any = false;
  for (std::int32_t i = 1; i <= list.Count; ++i) {
    const ElementT* e = list.Element(i);
    if (!e || (e->ElementType != kLineType && e->ElementType != kArcType)) continue;
    const Point s = turn::StartOf(*e), t = turn::EndOf(*e);
    if (!any) first = s;
    any = true;
    last = t;
    if (e->ElementType == kLineType) {
      area += s.x * t.y - t.x * s.y;
    } else {
      // The integral of x dy - y dx along the arc.
      const auto& g = e->Geometry;
      const double r = std::fabs(g[2]), sweep = turn::Sweep(*e), a1 = g[3], a2 = a1 + sweep;
      area += r * g[0] * (std::sin(a2) - std::sin(a1)) - r * g[1] * (std::cos(a2) - std::cos(a1)) + r * r * sweep;
    }
  }
  return any;
}

}  // namespace

TFormaTurn::GrooveSides TFormaTurn::MeasureGrooveSides() const {
  GrooveSides sides;
  double area = 0;
  Point first, last;
  if (!SweptArea(ContourElements, area, first, last)) return sides;
  // The groove: the contour closed by its mouth. Positive: it lies to the
  // left of the contour's travel.
  sides.Groove = SideOf(area + last.x * first.y - first.x * last.y);
  // The part: the profile the operator chose (the contour before its
  // approach and departure lines, which may run back over it), closed down
  // to the axis, as the path check has it.
  if (!SweptArea(InputElements, area, first, last)) SweptArea(ContourElements, area, first, last);
  sides.Axis = SideOf(area + first.x * first.y - last.x * last.y);
  sides.ToAxis = std::fabs(first.y) < kProfileOnAxis || std::fabs(last.y) < kProfileOnAxis;
  return sides;
}

bool TFormaTurn::LeadCrossesContour(Point J, Point F, Point S, Point E) const {
  const double length = kernel::Distance(J, F);
  if (length <= 2 * kMouthEnd) return false;
  const Point u{(F.x - J.x) / length, (F.y - J.y) / length};
  // The stretches of the line between the contour's ends where they lie on
  // it: a departure along the mouth passes over the first wall's top, which
  // is no crossing.
  std::vector<std::pair<double, double>> stretches = {{0, length}};
  for (const Point end : {S, E}) {
    const double t = (end.x - J.x) * u.x + (end.y - J.y) * u.y;
    if (std::fabs((end.x - J.x) * u.y - (end.y - J.y) * u.x) >= kMouthEnd) continue;
    std::vector<std::pair<double, double>> kept;
    for (const auto& [from, to] : stretches) {
      if (t - kMouthEnd > from) kept.push_back({from, std::min(to, t - kMouthEnd)});
      if (t + kMouthEnd < to) kept.push_back({std::max(from, t + kMouthEnd), to});
    }
    stretches = std::move(kept);
  }
  for (const auto& [from, to] : stretches)
    if (to > from && SegmentMeetsContour({J.x + from * u.x, J.y + from * u.y}, {J.x + to * u.x, J.y + to * u.y}))
      return true;
  return false;
}

bool TFormaTurn::IsGroove(Point S, Point E) {
  if (ContourCrossesAxis()) return false;
  const ElementT* first = nullptr;
  const ElementT* last = nullptr;
  if (!ContourElements.Ends(first, last)) return false;
  const GrooveSides sides = MeasureGrooveSides();
  // The part lies where the path check puts it: away from the tool, on the
  // axis side without compensation, and on the axis side whatever the
  // compensation when the profile runs to the axis. The groove lies on the
  // tool's side and off the part: a "groove" on the part's side is the part
  // itself (a whole shaft with its faces, whose mouth runs through it).
  const int tool = first->Compensation == 1 ? 1 : first->Compensation == 2 ? -1 : 0;
  const int part = tool == 0 || sides.ToAxis ? sides.Axis : -tool;
  const bool onToolSide = tool == 0 || sides.Groove == tool;
  const bool offPart = part == 0 || sides.Groove != part;
  // A mouth that crosses the contour between its ends runs through the part
  // too: every slice would cut through it.
  const double mouth = kernel::Distance(S, E);
  const Point u{(E.x - S.x) / mouth, (E.y - S.y) / mouth};
  const Point from{S.x + kMouthEnd * u.x, S.y + kMouthEnd * u.y}, to{E.x - kMouthEnd * u.x, E.y - kMouthEnd * u.y};
  // The first and the last line, an approach and a departure among them,
  // run from the contour out to the mouth; one that runs back across the
  // contour (a departure along the axis from the chuck end, through the
  // shaft) takes the part into the "groove".
  const bool leadsOut = (first->ElementType != kLineType || !LeadCrossesContour(turn::EndOf(*first), S, S, E)) &&
                        (last->ElementType != kLineType || !LeadCrossesContour(turn::StartOf(*last), E, S, E));
  if (onToolSide && offPart && leadsOut && (mouth <= 2 * kMouthEnd || !SegmentMeetsContour(from, to))) return true;
  CycleFault = TurnFault::NoGroove;
  return false;
}

bool TFormaTurn::SampleAndMeasureGroove(std::vector<SamplePoint>& arcs, double& Theta, double& Depth, double& MidX,
                                        double& MidY, double& StartX, double& StartY, double& EndX, double& EndY) {
  const bool sampled = SampleArcs(arcs);
  GrooveSamplesKept = arcs.size();
  if (!sampled) {
    CycleFault = TurnFault::GrooveTooLarge;
    return false;
  }
  if (MeasureGroove(Theta, Depth, MidX, MidY, StartX, StartY, EndX, EndY)) return true;
  CycleFault = TurnFault::NoGroove;
  return false;
}

bool TFormaTurn::RoughGrooveMode1(double K, double M, double F) {
  CycleFault = TurnFault::None;
  // A cut at rapid would be a rapid move through the material.
  if (F == NoValue) F = 0;
  // The contour does not change between slices: its arcs are sampled once.
  std::vector<SamplePoint> arcs;
  double theta, depth, midX, midY, sx, sy, ex, ey;
  if (!SampleAndMeasureGroove(arcs, theta, depth, midX, midY, sx, sy, ex, ey)) return false;
  if (M < kSmallestStep) return false;
  if (M > depth) M = depth;
  const double cx = midX + K * std::cos(theta + pi), cy = midY + K * std::sin(theta + pi);
  const double ux = std::cos(theta), uy = std::sin(theta);
  if (!IsGroove({sx, sy}, {ex, ey})) return false;
  double previous = 0, current = 0;
  while (current != depth) {
    const double next = current + M;
    current = next >= depth - kDepthReached || next == current ? depth : next;
    const bool last = current == depth;
    const SliceResult r =
        CutGrooveSlice(arcs, cx, cy, sx + previous * ux, sy + previous * uy, ex + previous * ux,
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
  std::vector<SamplePoint> arcs;
  double theta, depth, midX, midY, sx, sy, ex, ey;
  if (!SampleAndMeasureGroove(arcs, theta, depth, midX, midY, sx, sy, ex, ey)) return false;
  if (!IsGroove({sx, sy}, {ex, ey})) return false;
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
