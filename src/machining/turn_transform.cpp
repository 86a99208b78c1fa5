#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "core/geometry_kernel.h"
#include "core/novalue.h"
#include "machining/turn_contour_steps.h"
#include "machining/turn_form.h"
#include "core/box_index.h"

using ElementT = TFormaTurn::ElementT;
using turn::Point;

namespace {

constexpr double pi = std::numbers::pi;
// Sweeps this close to half a turn lie on neither side of it.
constexpr double kCoincident = tolerance::kCoincident;
using turn::kSampleStep;
// Samples this much nearer than the step (rounding of k·step) still count as
// a step apart.
constexpr double kStepSlack = 1e-9;
// Arcs are looked at for crossings as chords this close to them; chords
// that stand apart by less than this area (twice a triangle's) touch.
constexpr double kCrossingSagitta = 1e-3;
constexpr double kCrossingArea = 1e-10;
// Arcs smaller than this give no samples.
constexpr double kSmallestSampledRadius = 0.01;
// The indexes of chords and boxes hold about this many in a cell: the
// questions are about small boxes.
constexpr double kChordsPerCell = 1;
// Gaps between rebuilt elements up to this stay open.
constexpr double kBridgedGap = 0.002;

// The contour may come this much nearer to the profile than the allowance;
// where gaps of a chained profile were closed, as much nearer as an end was
// moved for it.
constexpr double kAllowanceSlack = 1e-4;
// Contour elements are judged at points this far apart, so many at a time.
constexpr double kAllowanceStep = 0.01;
constexpr std::size_t kBatch = 32;

// Where the foot of p lies on a line element, as a fraction of it (0..1).
double FootOnLine(const std::array<double, 5>& g, Point p) {
  const double dx = g[2] - g[0], dy = g[3] - g[1];
  const double length2 = dx * dx + dy * dy;
  return length2 > 0 ? std::clamp(((p.x - g[0]) * dx + (p.y - g[1]) * dy) / length2, 0.0, 1.0) : 0;
}

// The distance of p from a line or arc element.
double DistanceFrom(const TFormaTurn::ElementT& e, Point p) {
  const auto& g = e.Geometry;
  if (e.ElementType == kLineType) {
    const double t = FootOnLine(g, p);
    return std::hypot(p.x - g[0] - t * (g[2] - g[0]), p.y - g[1] - t * (g[3] - g[1]));
  }
  if (e.ElementType != kArcType) return 1e300;
  const double r = std::fabs(g[2]);
  if (kernel::Distance({g[0], g[1]}, p) > 0 &&
      kernel::PointOnArc({g[0], g[1]}, g[2], g[3], g[4],
                         {g[0] + r * std::cos(kernel::DirectionAngle({g[0], g[1]}, p)),
                          g[1] + r * std::sin(kernel::DirectionAngle({g[0], g[1]}, p))}))
    return std::fabs(kernel::Distance({g[0], g[1]}, p) - r);
  return std::min(kernel::Distance(turn::StartOf(e), p), kernel::Distance(turn::EndOf(e), p));
}

// The point of a line or arc element nearest to p.
Point NearestOn(const TFormaTurn::ElementT& e, Point p) {
  const auto& g = e.Geometry;
  if (e.ElementType == kLineType) {
    const double t = FootOnLine(g, p);
    return {g[0] + t * (g[2] - g[0]), g[1] + t * (g[3] - g[1])};
  }
  const Point c{g[0], g[1]};
  const double r = std::fabs(g[2]), a = kernel::DirectionAngle(c, p);
  const Point onCircle{c.x + r * std::cos(a), c.y + r * std::sin(a)};
  if (kernel::Distance(c, p) > 0 && kernel::PointOnArc(c, g[2], g[3], g[4], onCircle)) return onCircle;
  const Point s = turn::StartOf(e), t = turn::EndOf(e);
  return kernel::Distance(s, p) <= kernel::Distance(t, p) ? s : t;
}

// Calls visit(p) for points along an element at most kAllowanceStep apart,
// both ends included; of a line only the part from `from` to `to` (as
// fractions of it).
template <class Visit>
void WalkElement(const TFormaTurn::ElementT& e, Visit&& visit, double from = 0, double to = 1) {
  const auto& g = e.Geometry;
  double length = 0;
  if (e.ElementType == kLineType)
    length = std::hypot(g[2] - g[0], g[3] - g[1]) * (to - from);
  else if (e.ElementType == kArcType)
    length = std::fabs(turn::Sweep(e)) * std::fabs(g[2]);
  else
    return;
  const auto n = static_cast<std::int64_t>(std::min(1e6, std::ceil(length / kAllowanceStep))) + 1;
  for (std::int64_t k = 0; k <= n; ++k) {
    double t = static_cast<double>(k) / static_cast<double>(n);
    if (e.ElementType == kLineType) {
      if (from != 0 || to != 1) t = from + (to - from) * t;
      visit(Point{g[0] + (g[2] - g[0]) * t, g[1] + (g[3] - g[1]) * t});
    } else {
      const double a = g[3] + turn::Sweep(e) * t;
      visit(Point{g[0] + std::fabs(g[2]) * std::cos(a), g[1] + std::fabs(g[2]) * std::sin(a)});
    }
  }
}

// Why a build of the contour stopped: a full list, a hollow arc narrower
// than the allowance (a round recess), or offsets that neither meet nor
// cross at the profile element it stopped at.
TurnStop StopOf(const turn_contour::DraftT& draft) {
  TurnStop stop;
  stop.Allowance = std::fabs(draft.allowance);
  const auto slot = static_cast<std::size_t>(draft.stopSlot);
  if (draft.turn.ContourElements.Count >= TFormaTurn::MaxElements || slot == 0 || slot >= draft.profile.size() ||
      !draft.profile[slot]) {
    stop.Fault = TurnFault::ContourFull;
    return stop;
  }
  ElementT e = *draft.profile[slot];
  e.Geometry[0] += draft.shiftX;
  e.Geometry[1] += draft.shiftY;
  if (e.ElementType == kLineType) {
    e.Geometry[2] += draft.shiftX;
    e.Geometry[3] += draft.shiftY;
  }
  const double r = e.Geometry[2];
  if (e.ElementType == kArcType && r * (r - draft.allowance) < 0) {
    stop.Fault = TurnFault::RecessTooNarrow;
    const double middle = e.Geometry[3] + turn::Sweep(e) / 2;
    stop.At = {e.Geometry[0] + std::fabs(r) * std::cos(middle), e.Geometry[1] + std::fabs(r) * std::sin(middle)};
    stop.Width = 2 * std::fabs(r);
    return stop;
  }
  stop.Fault = TurnFault::OffsetsNotJoined;
  stop.At = turn::StartOf(e);
  // Offsets that cannot be joined because the element's offset comes
  // nearer than the allowance to a wall across from it (not its neighbours
  // on the profile, which it meets) stop in a recess narrower than twice
  // the allowance.
  ElementT moved = e;
  if (!turn_contour::Offset(moved, draft.allowance)) return stop;
  std::vector<std::size_t> order;
  for (std::size_t k = 1; k < draft.profile.size(); ++k)
    if (draft.profile[k] && (draft.profile[k]->ElementType == kLineType || draft.profile[k]->ElementType == kArcType))
      order.push_back(k);
  const auto here = std::find(order.begin(), order.end(), slot);
  double nearest = stop.Allowance - kAllowanceSlack;
  WalkElement(moved, [&](Point p) {
    for (auto k = order.begin(); k != order.end(); ++k) {
      if (std::abs(k - here) < 2) continue;
      ElementT wall = *draft.profile[*k];
      wall.Geometry[0] += draft.shiftX;
      wall.Geometry[1] += draft.shiftY;
      if (wall.ElementType == kLineType) {
        wall.Geometry[2] += draft.shiftX;
        wall.Geometry[3] += draft.shiftY;
      }
      if (const double q = DistanceFrom(wall, p); q < nearest) {
        nearest = q;
        stop = {TurnFault::RecessTooNarrow, NearestOn(wall, p), stop.Allowance, stop.Allowance + q};
      }
    }
  });
  return stop;
}

// Whether two elements of a list that do not follow each other cross: the
// offsets of a recess's walls, joined at a sharp corner, can loop.
bool CrossesItself(const TFormaTurn::ElementList& list) {
  struct Chord {
    Point a, b;
    std::int32_t element;
  };
  std::vector<Chord> chords;
  kernel::BoxList boxes;
  std::int32_t element = 0;
  for (std::int32_t i = 1; i <= list.Count; ++i) {
    const ElementT* e = list.Element(i);
    if (!e || (e->ElementType != kLineType && e->ElementType != kArcType)) continue;
    ++element;
    const Point start = turn::StartOf(*e), end = turn::EndOf(*e);
    std::int64_t n = 1;
    const auto& g = e->Geometry;
    const double r = std::fabs(g[2]), sweep = e->ElementType == kArcType ? turn::Sweep(*e) : 0;
    if (e->ElementType == kArcType && r > kCrossingSagitta) {
      const double step = 2 * std::acos(1 - kCrossingSagitta / r);
      n = static_cast<std::int64_t>(std::min(1e5, std::ceil(std::fabs(sweep) / step)));
    }
    Point from = start;
    for (std::int64_t k = 1; k <= n; ++k) {
      const double a = g[3] + sweep * static_cast<double>(k) / static_cast<double>(n);
      const Point to = k == n || e->ElementType != kArcType ? end : Point{g[0] + r * std::cos(a), g[1] + r * std::sin(a)};
      chords.push_back({from, to, element});
      boxes.Add({std::min(from.x, to.x), std::min(from.y, to.y), 0, std::max(from.x, to.x), std::max(from.y, to.y), 0});
      from = to;
    }
  }
  if (chords.size() < 3) return false;
  const kernel::BoxIndex near(std::move(boxes), kChordsPerCell);
  auto side = [](Point a, Point b, Point c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); };
  auto apart = [](double u, double v) {
    return (u > kCrossingArea && v < -kCrossingArea) || (u < -kCrossingArea && v > kCrossingArea);
  };
  for (std::size_t i = 0; i < chords.size(); ++i) {
    const Chord& m = chords[i];
    const double left = std::min(m.a.x, m.b.x), right = std::max(m.a.x, m.b.x);
    const bool crosses = near.Any(left, std::min(m.a.y, m.b.y), right, std::max(m.a.y, m.b.y), [&](std::int32_t j) {
      const Chord& o = chords[static_cast<std::size_t>(j)];
      if (std::abs(o.element - m.element) < 2) return false;
      return apart(side(m.a, m.b, o.a), side(m.a, m.b, o.b)) && apart(side(o.a, o.b, m.a), side(o.a, o.b, m.b));
    });
    if (crosses) return true;
  }
  return false;
}

}  // namespace

bool TFormaTurn::CheckTrimmedArc(double sourceSweep) {
  ElementT* arc = ContourElements.Element(ContourElements.Count);
  if (!arc) return true;
  const double s = std::fabs(sourceSweep), t = std::fabs(turn::Sweep(*arc));
  // A half turn matches either side: only sweeps clearly on opposite sides of
  // it mean that the trimming moved the arc across.
  const bool across = (s < pi - kCoincident && t > pi + kCoincident) || (t < pi - kCoincident && s > pi + kCoincident);
  if (!across) return true;
  ContourElements.RemoveLast();
  return false;
}

bool TFormaTurn::TransformTurnContour(double& StartX, double& StartY, double E1, double E2, double E3, double L1,
                                      double A1, double L2, double A2, double Typ, double& EndX, double& EndY) {
  ClearContourElements();
  TransformStop = {};
  if (E1 == NoValue) E1 = 0;
  if (E2 == NoValue) E2 = 0;
  if (E3 == NoValue) E3 = 0;
  const double typ = std::nearbyint(Typ);
  if (!(typ == 0 || typ == 1 || typ == 2)) return false;
  turn_contour::DraftT draft(*this);
  draft.shiftX = E1, draft.shiftY = E2;
  const double d = typ == 0 ? 0 : typ == 1 ? E3 : -E3;
  draft.allowance = d;
  draft.compensation = static_cast<std::uint8_t>(typ);
  draft.approachLength = L1, draft.approachAngle = A1;
  draft.departureLength = L2, draft.departureAngle = A2;
  // Why the latest build that failed did.
  TurnStop why;
  auto build = [&](bool roundCorners) {
    draft.roundCorners = roundCorners;
    const bool built = turn_contour::BuildContour(draft);
    // A build that stops in a recess the other build found too narrow stops
    // because of it.
    if (!built && why.Fault != TurnFault::RecessTooNarrow) why = StopOf(draft);
    return built;
  };
  // Where the offsets of a feature narrower than twice the allowance
  // overlap, the joined contour passes nearer to the profile than the
  // allowance: the cycles would cut into the material the finishing pass
  // expects, or into the part. The crossing of the offsets at a sharp
  // outside corner can lie far off, in the allowance of a recess beside it,
  // the next offset can miss a shrunk arc's circle, and a hollow arc
  // smaller than the allowance has no offset: a contour that stops or
  // passes too near is built again with the allowance going round its
  // outside corners, which keeps it exactly. One that keeps the allowance
  // but loops, its offsets crossing past a sharp outside corner, is taken
  // with round corners only where that does not loop.
  auto keeps = [&] {
    if (ContourElements.Count == 0 || d == 0) return true;
    TooNear tooNear;
    if (KeepsAllowance(E1, E2, std::fabs(d) - std::max(kAllowanceSlack, draft.closedGap), &tooNear)) return true;
    const bool approach = turn_contour::Given(L1, A1) && tooNear.Slot == 1;
    const bool departure = turn_contour::Given(L2, A2) && tooNear.Slot == ContourElements.Count;
    if (approach || departure)
      why = {TurnFault::LeadTooNear, tooNear.At, std::fabs(d), 0};
    else
      // The offsets of the walls overlap: the recess is narrower than twice
      // the allowance, about the allowance and the distance to the wall wide.
      why = {TurnFault::RecessTooNarrow, tooNear.At, std::fabs(d), std::fabs(d) + tooNear.Distance};
    return false;
  };
  const bool built = build(false);
  const bool kept = built && keeps();
  bool done = kept && (d == 0 || !draft.acuteCorner || !CrossesItself(ContourElements));
  if (!done && d != 0) {
    done = build(true) && keeps() && (!kept || !CrossesItself(ContourElements));
    // A stop keeps the elements written before it; the reason told is the
    // one of the build with round corners.
    if (!done && (!built || kept)) {
      const TurnStop last = why;
      build(false);
      why = last;
    }
    done = done || kept;
  }
  if (!done) {
    if (built) ClearContourElements();
    TransformStop = why;
    CycleFault = why.Fault;
    return false;
  }
  if (ContourElements.Count > 0) TurnContourEndPoints(StartX, StartY, EndX, EndY);
  return draft.result;
}

bool TFormaTurn::KeepsAllowance(double E1, double E2, double allowance, TooNear* tooNear) const {
  std::vector<ElementT> profile;
  for (std::int32_t i = 1; i <= InputElements.Count; ++i) {
    const ElementT* source = InputElements.Element(i);
    if (!source) continue;
    ElementT moved = *source;
    moved.Geometry[0] += E1;
    moved.Geometry[1] += E2;
    if (moved.ElementType == kLineType) {
      moved.Geometry[2] += E1;
      moved.Geometry[3] += E2;
    }
    profile.push_back(moved);
  }
  // Each point looks only at the elements whose box, widened by the
  // allowance, holds it.
  struct Box {
    double x1, y1, x2, y2;
  };
  std::vector<Box> boxes;
  kernel::BoxList indexed;
  for (const ElementT& e : profile) {
    const auto& g = e.Geometry;
    Box b{0, 0, 0, 0};
    if (e.ElementType == kArcType) {
      const double r = std::fabs(g[2]);
      b = {g[0] - r, g[1] - r, g[0] + r, g[1] + r};
    } else {
      b = {std::min(g[0], g[2]), std::min(g[1], g[3]), std::max(g[0], g[2]), std::max(g[1], g[3])};
    }
    boxes.push_back({b.x1 - allowance, b.y1 - allowance, b.x2 + allowance, b.y2 + allowance});
    indexed.Add({boxes.back().x1, boxes.back().y1, 0, boxes.back().x2, boxes.back().y2, 0});
  }
  const kernel::BoxIndex index(std::move(indexed), kChordsPerCell);
  // The points are looked at in batches: the boxes near a batch once, each
  // point against those.
  std::vector<Point> batch;
  std::vector<std::int32_t> near;
  // The contour slot of the batch's latest point (a batch may span two
  // elements: the later one is told).
  std::int32_t slot = 0;
  auto nearer = [&] {
    double left = batch[0].x, right = left, bottom = batch[0].y, top = bottom;
    for (const Point& p : batch) {
      left = std::min(left, p.x), right = std::max(right, p.x);
      bottom = std::min(bottom, p.y), top = std::max(top, p.y);
    }
    near.clear();
    index.Any(left, bottom, right, top, [&](std::int32_t k) {
      near.push_back(k);
      return false;
    });
    for (const Point& p : batch)
      for (std::int32_t k : near) {
        const Box& b = boxes[static_cast<std::size_t>(k)];
        if (p.x < b.x1 || p.x > b.x2 || p.y < b.y1 || p.y > b.y2) continue;
        const ElementT& e = profile[static_cast<std::size_t>(k)];
        if (const double q = DistanceFrom(e, p); q < allowance) {
          if (tooNear) *tooNear = {NearestOn(e, p), q, slot};
          return true;
        }
      }
    batch.clear();
    return false;
  };
  // Only what lies within the boxes can come too near: a line is walked
  // where it crosses their bounds, so that a lead of any length is looked
  // at as closely as the profile needs.
  Box bounds{1e300, 1e300, -1e300, -1e300};
  for (const Box& b : boxes)
    bounds = {std::min(bounds.x1, b.x1), std::min(bounds.y1, b.y1), std::max(bounds.x2, b.x2), std::max(bounds.y2, b.y2)};
  bool keeps = true;
  for (std::int32_t i = 1; i <= ContourElements.Count && keeps; ++i) {
    const ElementT* e = ContourElements.Element(i);
    if (!e) continue;
    double from = 0, to = 1;
    if (e->ElementType == kLineType) {
      const auto& g = e->Geometry;
      const double d[2] = {g[2] - g[0], g[3] - g[1]}, p[2] = {g[0], g[1]};
      const double low[2] = {bounds.x1, bounds.y1}, high[2] = {bounds.x2, bounds.y2};
      for (int axis = 0; axis < 2 && from <= to; ++axis) {
        if (d[axis] == 0) {
          if (p[axis] < low[axis] || p[axis] > high[axis]) to = -1;
          continue;
        }
        double enter = (low[axis] - p[axis]) / d[axis], leave = (high[axis] - p[axis]) / d[axis];
        if (enter > leave) std::swap(enter, leave);
        if (enter > from) from = enter;
        if (leave < to) to = leave;
      }
      if (from > to) continue;
    }
    WalkElement(
        *e,
        [&](Point p) {
          if (!keeps) return;
          slot = i;
          batch.push_back(p);
          if (batch.size() == kBatch) keeps = !nearer();
        },
        from, to);
  }
  return keeps && (batch.empty() || !nearer());
}

void TFormaTurn::RecordUndercutSample(std::int32_t slot, const ElementT& e, double x, double y, double startX,
                                      double startY, double endX, double endY) {
  if (!UndercutSamples.empty()) {
    const UndercutSampleT& last = UndercutSamples.back();
    if (x > last.X && endX < startX) return;
    if (x < last.X && endX > startX) return;
    if (y < last.Y && endY > startY) return;
    if (y > last.Y && endY < startY) return;
    constexpr double nearest = (kSampleStep - kStepSlack) * (kSampleStep - kStepSlack);
    if ((x - last.X) * (x - last.X) + (y - last.Y) * (y - last.Y) < nearest) return;
  }
  // A run of samples from one element only needs its first and its latest
  // sample: the ones between would just be marked used when the contour is
  // rebuilt. Keeping the list at two samples per run spares writing hundreds
  // of thousands of records.
  const std::size_t n = UndercutSamples.size();
  if (n >= 2 && UndercutSamples[n - 1].SourceIndex == slot && UndercutSamples[n - 2].SourceIndex == slot) {
    UndercutSamples[n - 1].X = x;
    UndercutSamples[n - 1].Y = y;
    return;
  }
  UndercutSamples.push_back({slot, 0, e.ElementType, {e.Geometry[0], e.Geometry[1], e.Geometry[2]}, x, y});
}

bool TFormaTurn::RemoveUndercuts(double& StartX, double& StartY, double& EndX, double& EndY) {
  if (ContourElements.Count == 0) return false;
  UndercutSamples.clear();
  const double startX = StartX, startY = StartY, endX = EndX, endY = EndY;
  std::uint8_t compensation = 0;
  for (std::int32_t i = 1; i <= ContourElements.Count; ++i)
    if (const ElementT* e = ContourElements.Element(i)) {
      compensation = e->Compensation;
      break;
    }

  for (std::int32_t i = 1; i <= ContourElements.Count; ++i) {
    const ElementT* e = ContourElements.Element(i);
    if (!e) continue;
    const auto& g = e->Geometry;
    auto record = [&](double x, double y) { RecordUndercutSample(i, *e, x, y, startX, startY, endX, endY); };
    if (e->ElementType == kLineType) {
      double x1 = g[0], y1 = g[1], x2 = g[2], y2 = g[3];
      // A line along the axis gets a slope of one step in the main direction,
      // so that its samples pass the direction test.
      if (std::fabs(y1 - y2) < kSampleStep) y2 += startY >= endY ? -kSampleStep : kSampleStep;
      const double length = std::hypot(x2 - x1, y2 - y1);
      if (length < kSampleStep) continue;
      // Interpolated, not stepped along the direction: a line parallel to an
      // axis keeps that coordinate exactly, as the direction test needs.
      for (std::int64_t k = 0; k * kSampleStep < length; ++k) {
        const double t = k * kSampleStep / length;
        record(x1 + (x2 - x1) * t, y1 + (y2 - y1) * t);
      }
      record(x2, y2);
    } else if (e->ElementType == kArcType) {
      const double r = std::fabs(g[2]);
      if (r < kSmallestSampledRadius) continue;
      const double sweep = turn::Sweep(*e);
      const double step = std::copysign(2 * std::fabs(std::asin(kSampleStep / 2 / r)), sweep);
      for (std::int64_t k = 0; std::fabs(k * step) < std::fabs(sweep); ++k) {
        const double a = g[3] + k * step;
        record(g[0] + r * std::cos(a), g[1] + r * std::sin(a));
      }
      record(g[0] + r * std::cos(g[4]), g[1] + r * std::sin(g[4]));
    }
  }
  if (UndercutSamples.empty()) return false;

  ClearContourElements();
  bool full = false;
  const std::size_t count = UndercutSamples.size();
  for (std::size_t j = 0; j < count && !full; ++j) {
    UndercutSampleT& first = UndercutSamples[j];
    if (first.Used != 0) continue;
    first.Used = 1;
    std::size_t last = j;
    while (last + 1 < count && UndercutSamples[last + 1].Used == 0 &&
           UndercutSamples[last + 1].SourceIndex == first.SourceIndex) {
      ++last;
      UndercutSamples[last].Used = 1;
    }
    if (last == j) continue;
    const Point S{first.X, first.Y}, E{UndercutSamples[last].X, UndercutSamples[last].Y};

    if (const ElementT* before = ContourElements.Element(ContourElements.Count)) {
      const Point P = turn::EndOf(*before);
      if (std::hypot(P.x - S.x, P.y - S.y) > kBridgedGap) {
        if (!AddContourElement()) {
          full = true;
          break;
        }
        ElementT& bridge = *ContourElements.Current;
        bridge.ElementType = kLineType;
        bridge.Geometry = {P.x, P.y, S.x, S.y, 0};
        bridge.Compensation = compensation;
      }
    }
    if (!AddContourElement()) {
      full = true;
      break;
    }
    ElementT& e = *ContourElements.Current;
    e.ElementType = first.ElementType;
    e.Compensation = compensation;
    if (first.ElementType == kArcType) {
      const double cx = first.Geometry[0], cy = first.Geometry[1];
      e.Geometry = {cx, cy, first.Geometry[2], kernel::DirectionAngle({cx, cy}, S), kernel::DirectionAngle({cx, cy}, E)};
    } else {
      e.Geometry = {S.x, S.y, E.x, E.y, 0};
    }
  }
  UndercutSamples.clear();
  if (full) return false;
  return TurnContourEndPoints(StartX, StartY, EndX, EndY);
}
