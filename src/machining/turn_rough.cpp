#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "core/geometry_kernel.h"
#include "core/novalue.h"
#include "machining/turn_form.h"

using ElementT = TFormaTurn::ElementT;
using turn::Point;

namespace {

// The smallest roughing step.
constexpr double kSmallestStep = 0.1;
// A line ending this near a level is entered at its end.
constexpr double kOnLevel = 0.001;
// Farther than this from an element's extent, a search line cannot meet it.
constexpr double kBeyondReach = 1e-6;

}  // namespace

// The entry point of the current level and of the one before, with the
// contour slots they lie on.
struct TFormaTurn::Level {
  Point A, B;
  std::int32_t Entry = 0, PreviousEntry = 0;
};

ElementT* TFormaTurn::AppendPath(double type, const std::array<double, 5>& geometry, double feed) {
  if (!AddPathElement()) return nullptr;
  ElementT& e = *PathElements.Current;
  e.ElementType = type;
  e.Geometry = geometry;
  e.Feed = feed;
  return &e;
}

ElementT* TFormaTurn::AppendPathLine(double x1, double y1, double x2, double y2, double feed) {
  return AppendPath(kLineType, {x1, y1, x2, y2, 0}, feed);
}

bool TFormaTurn::FinishContourPass(double Typ, double Feed) {
  if (ContourElements.Count == 0) return false;
  const double typ = std::nearbyint(Typ);
  if (!(typ == 0 || typ == 1 || typ == 2)) return false;
  bool result = false;
  for (std::int32_t i = 1; i <= ContourElements.Count; ++i) {
    const ElementT* e = ContourElements.Element(i);
    if (!e) continue;
    ElementT* path = AppendPath(e->ElementType, e->Geometry, Feed);
    if (!path) return false;
    path->Compensation = static_cast<std::uint8_t>(typ);
    result = true;
  }
  ClearContourElements();
  return result;
}

// A line crossing the search line on its segment, or the crossing of an arc
// with it that lies on the arc (of two, the one nearer to the search line's
// own point by the coordinate `along`; the second on a tie).
static std::optional<Point> EntryCandidate(const ElementT& e, Point through, double angle, bool alongX) {
  const auto& g = e.Geometry;
  auto offset = [&](Point p) { return alongX ? std::fabs(through.x - p.x) : std::fabs(through.y - p.y); };
  // Elements that lie wholly to one side of the search line cannot meet it
  // (the margin is wider than the kernel's tolerances): most of a long
  // contour is passed over without a crossing to compute.
  const double level = alongX ? through.y : through.x;
  if (e.ElementType == kLineType) {
    const double a = alongX ? g[1] : g[0], b = alongX ? g[3] : g[2];
    if (level < std::min(a, b) - kBeyondReach || level > std::max(a, b) + kBeyondReach) return std::nullopt;
  } else if (e.ElementType == kArcType) {
    if (std::fabs(level - (alongX ? g[1] : g[0])) > std::fabs(g[2]) + kBeyondReach) return std::nullopt;
  }
  if (e.ElementType == kLineType) {
    const auto c = kernel::IntersectOffsetLines({g[0], g[1]}, turn::LineDirection(e), through, angle, 0);
    if (c && kernel::PointOnSegment({g[0], g[1]}, {g[2], g[3]}, c->centre)) return c->centre;
  } else if (e.ElementType == kArcType) {
    const auto points = kernel::IntersectLineCircle(through, 0, angle, {g[0], g[1]}, g[2], 0);
    if (!points) return std::nullopt;
    const Point p1 = points->first, p2 = points->second;
    const bool on1 = kernel::PointOnArc({g[0], g[1]}, g[2], g[3], g[4], p1);
    const bool on2 = kernel::PointOnArc({g[0], g[1]}, g[2], g[3], g[4], p2);
    if (on1 && on2) return offset(p1) < offset(p2) ? p1 : p2;
    if (on1) return p1;
    if (on2) return p2;
  }
  return std::nullopt;
}

bool TFormaTurn::FindHorizontalEntry(double level, double SX, Level& state) const {
  state.B = state.A;
  state.PreviousEntry = state.Entry;
  bool found = false;
  double best = 0;
  for (std::int32_t i = 1; i <= ContourElements.Count; ++i) {
    const ElementT* e = ContourElements.Element(i);
    if (!e) continue;
    if (e->ElementType == kLineType && std::fabs(e->Geometry[3] - level) < kOnLevel) {
      state.A = {e->Geometry[2], e->Geometry[3]};
      state.Entry = i;
      return true;
    }
    const auto c = EntryCandidate(*e, {SX, level}, 0, true);
    if (c && (!found || std::fabs(c->x - SX) < best)) {
      found = true;
      best = std::fabs(c->x - SX);
      state.A = *c;
      state.Entry = i;
    }
  }
  return found;
}

bool TFormaTurn::FindVerticalEntry(double level, double EY, Level& state) const {
  state.B = state.A;
  state.PreviousEntry = state.Entry;
  bool found = false;
  double best = 0;
  for (std::int32_t i = 1; i <= ContourElements.Count; ++i) {
    const ElementT* e = ContourElements.Element(i);
    if (!e) continue;
    if (e->ElementType == kLineType && std::fabs(level - e->Geometry[2]) < kOnLevel) {
      state.A = {e->Geometry[2], e->Geometry[3]};
      state.Entry = i;
      return true;
    }
    const auto c = EntryCandidate(*e, {level, EY}, std::numbers::pi / 2, false);
    if (c && (!found || std::fabs(c->y - EY) < best)) {
      found = true;
      best = std::fabs(c->y - EY);
      state.A = *c;
      state.Entry = i;
    }
  }
  return found;
}

bool TFormaTurn::RoughContourMode1(double, double, double, double, double M, double F, double L) {
  return RoughContour(1, M, F, L);
}

bool TFormaTurn::RoughContourMode2(double, double, double, double, double M, double F, double L) {
  return RoughContour(2, M, F, L);
}

bool TFormaTurn::RoughContour(int mode, double M, double F, double L) {
  if (ContourElements.Count == 0 || std::fabs(M) < kSmallestStep) return false;
  M = std::fabs(M);
  double hX = M / 2, hY = M / 2;
  if (std::fabs(L) != 0 && std::fabs(L) != NoValue) hX = hY = std::fabs(L);
  double SX = 0, SY = 0, EX = 0, EY = 0;
  if (!TurnContourEndPoints(SX, SY, EX, EY)) return false;
  if (SX == EX || SY == EY) return false;
  if (SX < EX) hX = -hX;
  if (SY > EY) hY = -hY;
  // A cut at rapid would be a rapid move through the material.
  if (F == NoValue) F = 0;

  std::optional<Point> R, firstCut;
  Level state;
  const bool across = mode == 2;
  double level = across ? SX : EY;
  const double target = across ? EX : SY;
  const double step = (across ? SX > EX : SY < EY) ? -M : M;
  if (across) {
    state.A = state.B = {SX, SY};
    state.Entry = state.PreviousEntry = 1;
  } else {
    state.A = state.B = {EX, EY};
    state.Entry = state.PreviousEntry = ContourElements.Count;
  }

  while (level != target) {
    const double next = level + step;
    // The clamp also ends the loop where the step no longer changes a huge level.
    level = (step < 0 ? next < target : next > target) || next == level ? target : next;
    if (!(across ? FindVerticalEntry(level, EY, state) : FindHorizontalEntry(level, SX, state))) return false;
    const Point cutStart = across ? Point{state.A.x, EY} : Point{SX, level};
    const Point cutEnd = across ? state.A : Point{state.A.x, level};
    if (R && !AppendPathLine(R->x, R->y, across ? level : SX, across ? EY : level, NoValue)) return false;
    if (!AppendPathLine(cutStart.x, cutStart.y, cutEnd.x, cutEnd.y, F)) return false;
    if (!firstCut) firstCut = cutStart;

    if (!across) {
      for (std::int32_t i = state.Entry; i <= state.PreviousEntry; ++i) {
        const ElementT* e = ContourElements.Element(i);
        if (!e) continue;
        ElementT piece = *e;
        if (i == state.Entry) turn::MoveStart(piece, state.A);
        if (i == state.PreviousEntry) turn::MoveEnd(piece, state.B);
        if (turn::SameDirectionPiece(piece, *e) && !AppendPath(piece.ElementType, piece.Geometry, F)) return false;
      }
    } else {
      for (std::int32_t i = state.Entry; i >= state.PreviousEntry; --i) {
        const ElementT* e = ContourElements.Element(i);
        if (!e) continue;
        ElementT whole = *e;
        turn::Reverse(whole);
        ElementT piece = whole;
        if (i == state.Entry) turn::MoveStart(piece, state.A);
        if (i == state.PreviousEntry) turn::MoveEnd(piece, state.B);
        if (turn::SameDirectionPiece(piece, whole) && !AppendPath(piece.ElementType, piece.Geometry, F))
          return false;
      }
    }

    const Point lift{state.B.x + hX, state.B.y + hY};
    if (!AppendPathLine(state.B.x, state.B.y, lift.x, lift.y, NoValue)) return false;
    R = across ? Point{state.B.x + hX, EY} : Point{SX, state.B.y + hY};
    if (!AppendPathLine(lift.x, lift.y, R->x, R->y, NoValue)) return false;
  }
  if (R && firstCut && !AppendPathLine(R->x, R->y, firstCut->x, firstCut->y, NoValue)) return false;
  CompactPathElements();
  return true;
}
