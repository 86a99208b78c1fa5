#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "core/geometry_kernel.h"
#include "core/novalue.h"
#include "core/tolerances.h"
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
  // The part lies to the left of the contour's travel (else to the right).
  bool PartOnLeft = true;
};

namespace {

// The direction of travel of an element at a point on it.
Point TangentAt(const ElementT& e, Point p) {
  const auto& g = e.Geometry;
  if (e.ElementType == kLineType) {
    const double length = std::hypot(g[2] - g[0], g[3] - g[1]);
    return length > 0 ? Point{(g[2] - g[0]) / length, (g[3] - g[1]) / length} : Point{};
  }
  const double phi = std::atan2(p.y - g[1], p.x - g[0]);
  return g[2] > 0 ? Point{-std::sin(phi), std::cos(phi)} : Point{std::sin(phi), -std::cos(phi)};
}

// A line element lying along the direction d.
bool LineAlong(const ElementT* e, Point d) {
  if (!e || e->ElementType != kLineType) return false;
  const Point t = TangentAt(*e, {});
  return (t.x != 0 || t.y != 0) && std::fabs(t.x * d.y - t.y * d.x) < 1e-9;
}

}  // namespace

bool TFormaTurn::SegmentMeetsContour(Point p, Point q) const {
  const double length = kernel::Distance(p, q);
  if (length < kOnLevel) return false;
  const Point u{(q.x - p.x) / length, (q.y - p.y) / length};
  // A point of the segment beyond its first end (where the tool stands on
  // the contour).
  auto beyondStart = [&](Point c) {
    const double t = (c.x - p.x) * u.x + (c.y - p.y) * u.y;
    const double off = std::fabs((c.x - p.x) * u.y - (c.y - p.y) * u.x);
    return off < kBeyondReach && t > kOnLevel && t <= length + kBeyondReach;
  };
  for (std::int32_t i = 1; i <= ContourElements.Count; ++i) {
    const ElementT* e = ContourElements.Element(i);
    if (!e) continue;
    const auto& g = e->Geometry;
    if (e->ElementType == kLineType) {
      const Point a{g[0], g[1]}, b{g[2], g[3]};
      const double dx = b.x - a.x, dy = b.y - a.y;
      const double denominator = u.x * dy - u.y * dx;
      if (std::fabs(denominator) < 1e-12) continue;  // parallel: runs along, never across
      const double t = ((a.x - p.x) * dy - (a.y - p.y) * dx) / denominator;
      const double s = ((a.x - p.x) * u.y - (a.y - p.y) * u.x) / denominator;
      if (s >= -1e-9 && s <= 1 + 1e-9 && t > kOnLevel && t <= length + kBeyondReach) return true;
    } else if (e->ElementType == kArcType) {
      const auto points = kernel::IntersectLineCircle(p, 0, kernel::DirectionAngle(p, q), {g[0], g[1]}, g[2], 0);
      if (!points) continue;
      for (const Point c : {points->first, points->second})
        if (beyondStart(c) && kernel::PointOnArc({g[0], g[1]}, g[2], g[3], g[4], c)) return true;
    }
  }
  return false;
}

// Which side of the contour the part lies on: the material the roughing
// removes is enclosed by the contour, the last level line back to the start
// side and the start line; the part lies on the other side of the contour.
bool TFormaTurn::PartLiesLeftOfContour(double SX, double EY) const {
  double area = 0;
  Point first{}, previous{};
  bool any = false;
  auto add = [&](Point p) {
    if (any) area += previous.x * p.y - p.x * previous.y;
    else first = p;
    previous = p;
    any = true;
  };
  for (std::int32_t i = 1; i <= ContourElements.Count; ++i) {
    const ElementT* e = ContourElements.Element(i);
    if (!e) continue;
    if (e->ElementType == kArcType) {
      const double sweep = turn::Sweep(*e);
      const auto& g = e->Geometry;
      const double r = std::fabs(g[2]);
      for (int k = 0; k <= 16; ++k)
        add({g[0] + r * std::cos(g[3] + sweep * k / 16), g[1] + r * std::sin(g[3] + sweep * k / 16)});
    } else {
      add(turn::StartOf(*e));
      add(turn::EndOf(*e));
    }
  }
  add({SX, EY});
  add(first);
  return area < 0;
}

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
  if (ContourElements.Count == 0 || ContourCrossesAxis()) return false;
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

// The entry point of a level: the first line element that ends on the level
// is entered at its end, but only when the cut to that end enters the part
// nowhere before it; otherwise the crossing nearest to the cut's start, so
// that the cut never runs through the part (through a collar in front of a
// groove, say).
bool TFormaTurn::FindEntry(double level, Point from, bool alongX, Level& state) const {
  state.B = state.A;
  state.PreviousEntry = state.Entry;
  const auto distance = [&](Point p) { return alongX ? std::fabs(p.x - from.x) : std::fabs(p.y - from.y); };
  std::optional<Point> onLevel;
  std::int32_t onLevelSlot = 0;
  std::optional<Point> nearest;
  std::int32_t nearestSlot = 0;
  struct Crossing {
    Point at;
    std::int32_t slot;
  };
  std::vector<Crossing> crossings;
  for (std::int32_t i = 1; i <= ContourElements.Count; ++i) {
    const ElementT* e = ContourElements.Element(i);
    if (!e) continue;
    const auto& g = e->Geometry;
    if (!onLevel && e->ElementType == kLineType && std::fabs((alongX ? g[3] : g[2]) - level) < kOnLevel) {
      onLevel = Point{g[2], g[3]};
      onLevelSlot = i;
    }
    const auto c = EntryCandidate(*e, from, alongX ? 0 : std::numbers::pi / 2, alongX);
    if (!c) continue;
    crossings.push_back({*c, i});
    if (!nearest || distance(*c) < distance(*nearest)) {
      nearest = c;
      nearestSlot = i;
    }
  }
  if (onLevel) {
    const double reach = distance(*onLevel);
    const double sign = alongX ? (onLevel->x < from.x ? -1 : 1) : (onLevel->y < from.y ? -1 : 1);
    const Point d = alongX ? Point{sign, 0} : Point{0, sign};
    // Whether the cut, passing the crossing c on slot i, goes into the part
    // there; a cut that runs along the contour from a corner does not.
    auto enters = [&](const Crossing& c) {
      const ElementT& e = *ContourElements.Element(c.slot);
      const Point t = TangentAt(e, c.at);
      if (std::fabs(t.x * d.y - t.y * d.x) < 1e-9) return false;
      if (kernel::Distance(c.at, turn::StartOf(e)) < kOnLevel && LineAlong(ContourElements.Element(c.slot - 1), d))
        return false;
      if (kernel::Distance(c.at, turn::EndOf(e)) < kOnLevel && LineAlong(ContourElements.Element(c.slot + 1), d))
        return false;
      const Point part = state.PartOnLeft ? Point{-t.y, t.x} : Point{t.y, -t.x};
      return d.x * part.x + d.y * part.y > 1e-9;
    };
    bool blocked = false;
    for (const Crossing& c : crossings)
      if (distance(c.at) < reach - kOnLevel && enters(c)) blocked = true;
    if (!blocked) {
      state.A = *onLevel;
      state.Entry = onLevelSlot;
      return true;
    }
  }
  if (!nearest) return false;
  state.A = *nearest;
  state.Entry = nearestSlot;
  return true;
}

bool TFormaTurn::FindHorizontalEntry(double level, double SX, Level& state) const {
  return FindEntry(level, {SX, level}, true, state);
}

bool TFormaTurn::FindVerticalEntry(double level, double EY, Level& state) const {
  return FindEntry(level, {level, EY}, false, state);
}

bool TFormaTurn::RoughContourMode1(double, double, double, double, double M, double F, double L) {
  return RoughContour(1, M, F, L);
}

bool TFormaTurn::RoughContourMode2(double, double, double, double, double M, double F, double L) {
  return RoughContour(2, M, F, L);
}

bool TFormaTurn::RoughContour(int mode, double M, double F, double L) {
  if (ContourElements.Count == 0 || std::fabs(M) < kSmallestStep || ContourCrossesAxis()) return false;
  M = std::fabs(M);
  double SX = 0, SY = 0, EX = 0, EY = 0;
  if (!TurnContourEndPoints(SX, SY, EX, EY)) return false;
  // Ends at one X or one radius enclose no material; an offset leaves them
  // apart by rounding only, which must not decide.
  if (std::fabs(SX - EX) < kOnLevel || std::fabs(SY - EY) < kOnLevel) return false;
  // A step beyond the material makes one level; the lift-off, half a step,
  // stays within the material's size too.
  M = std::min(M, mode == 2 ? std::fabs(SX - EX) : std::fabs(SY - EY));
  double hX = M / 2, hY = M / 2;
  if (std::fabs(L) != 0 && std::fabs(L) != NoValue) hX = hY = std::fabs(L);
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
  // Levels counted from the contour's end would leave the stock between
  // the blank's surface and the first level to that level alone where the
  // surface lies inside the contour's reach: they are counted from the
  // surface there.
  if (LevelsFrom.Valid) {
    const double surface = across ? (step < 0 ? LevelsFrom.MaxX : LevelsFrom.MinX)
                                  : (step < 0 ? LevelsFrom.MaxY : LevelsFrom.MinY);
    if ((surface - level) * step > 0 && (target - surface) * step > 0) level = surface;
  }
  state.PartOnLeft = PartLiesLeftOfContour(SX, EY);
  // The material roughed is what the contour encloses with the start line and
  // the end level. Where the compensation puts the tool on the other side,
  // that is the part itself (a profile closed down to the axis, say): every
  // level would cut through it.
  const ElementT* first = nullptr;
  for (std::int32_t i = 1; i <= ContourElements.Count && !first; ++i) first = ContourElements.Element(i);
  // Both modes start at the contour's start: one chained from the chuck (its
  // start nearer the chuck than its end) puts the corner they rough from
  // under the part, and they find nothing to cut. (One that runs to the axis
  // has its own reason: its end face is chained with it.)
  const bool onAxis = std::fabs(SY) < tolerance::kTurningTouch || std::fabs(EY) < tolerance::kTurningTouch;
  const bool fromChuck = SX < EX && !onAxis;
  auto nothingToCut = [&] {
    if (fromChuck && PathElements.Count == 0) CycleFault = TurnFault::FromChuck;
    return false;
  };
  if (first->Compensation == 1 && state.PartOnLeft) return nothingToCut();
  if (first->Compensation == 2 && !state.PartOnLeft) return nothingToCut();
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
    if (!(across ? FindVerticalEntry(level, EY, state) : FindHorizontalEntry(level, SX, state))) return nothingToCut();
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
    const Point back = across ? Point{state.B.x + hX, EY} : Point{SX, state.B.y + hY};
    if (SegmentMeetsContour(state.B, lift) || SegmentMeetsContour(lift, back)) {
      // The lift-off would run into the part (an undercut overhangs): the
      // tool goes back along the cut that reached B, which left no material.
      R = across ? Point{state.B.x, EY} : Point{SX, state.B.y};
      if (!AppendPathLine(state.B.x, state.B.y, R->x, R->y, NoValue)) return false;
    } else {
      if (!AppendPathLine(state.B.x, state.B.y, lift.x, lift.y, NoValue)) return false;
      R = back;
      if (!AppendPathLine(lift.x, lift.y, R->x, R->y, NoValue)) return false;
    }
  }
  if (R && firstCut && !AppendPathLine(R->x, R->y, firstCut->x, firstCut->y, NoValue)) return false;
  CompactPathElements();
  return true;
}
