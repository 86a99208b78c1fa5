#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "core/box_index.h"
#include "core/geometry_kernel.h"
#include "core/novalue.h"
#include "core/segments.h"
#include "core/tolerances.h"
#include "machining/turn_contour_steps.h"
#include "machining/turn_form.h"
#include "machining/turn_walls.h"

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
// A line or arc element as the allowance is measured: an arc whose stored
// angles are equal is the point it stands on.
kernel::Segment Measured(const ElementT& e) {
  if (e.ElementType == kArcType && std::fabs(e.Geometry[4] - e.Geometry[3]) <= tolerance::kFullTurn)
    return kernel::LineSegment(turn::StartOf(e), turn::StartOf(e));
  return kernel::SegmentOf(ElementGeometryOf(e));
}

bool IsProfileElement(const ElementT& e) { return e.ElementType == kLineType || e.ElementType == kArcType; }

// Profile elements, shifted, as the walls the allowance is kept from,
// asked about within `reach`.
turn_walls::Walls WallsOf(const std::vector<const ElementT*>& elements, double shiftX, double shiftY, double reach) {
  std::vector<kernel::Segment> walls;
  walls.reserve(elements.size());
  for (const ElementT* e : elements) {
    ElementT shifted = *e;
    AssignElementGeometry(shifted, kernel::Moved(ElementGeometryOf(*e), shiftX, shiftY));
    walls.push_back(Measured(shifted));
  }
  return turn_walls::Walls(std::move(walls), reach);
}

// Why a build of the contour stopped: a full list, a hollow arc narrower
// than the allowance (a round recess), or offsets that neither meet nor
// cross at the profile element it stopped at.
TurnStop StopOf(const turn_contour::DraftT& draft) {
  TurnStop stop;
  stop.Allowance = std::fabs(draft.allowance);
  const auto slot = static_cast<std::size_t>(draft.stopSlot);
  if (draft.contour.Count >= TFormaTurn::MaxElements || slot == 0 || slot >= draft.profile.size() ||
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
  std::vector<const ElementT*> walls;
  std::int32_t here = -2;
  for (std::size_t k = 1; k < draft.profile.size(); ++k)
    if (draft.profile[k] && IsProfileElement(*draft.profile[k])) {
      if (k == slot) here = static_cast<std::int32_t>(walls.size());
      walls.push_back(&*draft.profile[k]);
    }
  const double reach = stop.Allowance - kAllowanceSlack;
  const auto nearest = WallsOf(walls, draft.shiftX, draft.shiftY, reach)
                           .Nearest(Measured(moved), reach, [&](std::int32_t k) { return std::abs(k - here) < 2; });
  if (nearest) stop = {TurnFault::RecessTooNarrow, nearest->onT, stop.Allowance, stop.Allowance + nearest->distance};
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

// One build of the contour, made once: its draft with the elements, how it
// came out and, where it did not keep the allowance, why.
struct ContourBuild {
  turn_contour::DraftT draft;
  turn_contour::Outcome outcome = turn_contour::Outcome::Kept;
  TurnStop why;
};

// The elements of a build become the list's; the list's generation rises
// as at a clear.
void TakeOver(TFormaTurn::ElementList& list, TFormaTurn::ElementList&& elements) {
  const std::uint64_t generation = list.Generation;
  list = std::move(elements);
  list.Generation = generation + 1;
}

}  // namespace

bool TFormaTurn::TransformTurnContour(double& StartX, double& StartY, double E1, double E2, double E3, double L1,
                                      double A1, double L2, double A2, double Typ, double& EndX, double& EndY) {
  ClearContourElements();
  TransformStop = {};
  if (E1 == NoValue) E1 = 0;
  if (E2 == NoValue) E2 = 0;
  if (E3 == NoValue) E3 = 0;
  const double typ = std::nearbyint(Typ);
  if (!(typ == 0 || typ == 1 || typ == 2)) return false;
  const double d = typ == 0 ? 0 : typ == 1 ? E3 : -E3;
  using turn_contour::Build;
  using turn_contour::Outcome;
  // Builds the contour one way, into a list of its own, and says how it
  // came out, and why where it did not keep the allowance. Where the
  // offsets of a feature narrower than twice the allowance overlap, the
  // joined contour passes nearer to the profile than the allowance: the
  // cycles would cut into the material the finishing pass expects, or into
  // the part. Loops are looked for only where they decide the choice, and
  // in a joined contour only past an acute outside corner, where its
  // offsets can cross.
  auto build = [&](Build way, bool lookForLoops) {
    ContourBuild b{turn_contour::DraftT(InputElements), Outcome::Kept, {}};
    turn_contour::DraftT& draft = b.draft;
    draft.shiftX = E1, draft.shiftY = E2;
    draft.allowance = d;
    draft.compensation = static_cast<std::uint8_t>(typ);
    draft.approachLength = L1, draft.approachAngle = A1;
    draft.departureLength = L2, draft.departureAngle = A2;
    draft.roundCorners = way == Build::Rounded;
    if (!turn_contour::BuildContour(draft)) {
      b.why = StopOf(draft);
      b.outcome = Outcome::Stopped;
      return b;
    }
    TooNear tooNear;
    const double kept = std::fabs(d) - std::max(kAllowanceSlack, draft.closedGap);
    if (draft.contour.Count > 0 && d != 0 && !KeepsAllowance(draft.contour, E1, E2, kept, &tooNear)) {
      const bool approach = turn_contour::Given(L1, A1) && tooNear.Slot == 1;
      const bool departure = turn_contour::Given(L2, A2) && tooNear.Slot == draft.contour.Count;
      if (approach || departure)
        b.why = {TurnFault::LeadTooNear, tooNear.At, std::fabs(d), 0};
      else
        // The offsets of the walls overlap: the recess is narrower than
        // twice the allowance, about the allowance and the distance to the
        // wall wide.
        b.why = {TurnFault::RecessTooNarrow, tooNear.At, std::fabs(d), std::fabs(d) + tooNear.Distance};
      b.outcome = Outcome::TooNear;
      return b;
    }
    const bool mayLoop = lookForLoops && d != 0 && (way == Build::Rounded || draft.acuteCorner);
    b.outcome = mayLoop && CrossesItself(draft.contour) ? Outcome::Loops : Outcome::Kept;
    return b;
  };
  ContourBuild joined = build(Build::Joined, true);
  std::optional<ContourBuild> rounded;
  if (joined.outcome != Outcome::Kept) rounded.emplace(build(Build::Rounded, joined.outcome == Outcome::Loops));
  const turn_contour::Choice choice =
      turn_contour::Winner(joined.outcome, rounded ? std::optional(rounded->outcome) : std::nullopt,
                           joined.why.Fault == TurnFault::RecessTooNarrow);
  auto of = [&](Build way) -> ContourBuild& { return way == Build::Rounded ? *rounded : joined; };
  if (choice.elements) TakeOver(ContourElements, std::move(of(*choice.elements).draft.contour));
  if (choice.refused) {
    TransformStop = of(choice.reason).why;
    CycleFault = TransformStop.Fault;
    return false;
  }
  if (ContourElements.Count > 0) TurnContourEndPoints(StartX, StartY, EndX, EndY);
  return of(*choice.elements).draft.result;
}

bool TFormaTurn::KeepsAllowance(const ElementList& contour, double E1, double E2, double allowance,
                                TooNear* tooNear) const {
  std::vector<const ElementT*> profile;
  for (std::int32_t i = 1; i <= InputElements.Count; ++i)
    if (const ElementT* e = InputElements.Element(i); e && IsProfileElement(*e)) profile.push_back(e);
  const turn_walls::Walls walls = WallsOf(profile, E1, E2, allowance);
  for (std::int32_t i = 1; i <= contour.Count; ++i) {
    const ElementT* e = contour.Element(i);
    if (!e || !IsProfileElement(*e)) continue;
    if (const auto nearest = walls.Nearest(Measured(*e), allowance, [](std::int32_t) { return false; })) {
      if (tooNear) *tooNear = {nearest->onT, nearest->distance, i};
      return false;
    }
  }
  return true;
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
