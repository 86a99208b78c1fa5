#include "machining/turn_contour_steps.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/element_offset.h"
#include "core/segments.h"
#include "core/tolerances.h"
#include "core/offset_joins.h"

namespace turn_contour {

namespace {

constexpr double pi = std::numbers::pi;
// Points closer than this are one point; turns smaller than this are none.
constexpr double kCoincident = tolerance::kCoincident;
// An offset end this near to the allowance's distance from a corner still
// starts the arc round it.
constexpr double kOnCorner = 1e-6;
// Distances this close to each other (relative to their size) differ by
// rounding alone.
constexpr double kRoundingTie = 1e-9;
// Neighbours whose travel turns by less than this (radians) where they meet
// run on smoothly: their gap is closed along them, not at a crossing.
constexpr double kSmoothTurn = 1e-3;

bool IsProfileElement(const ElementT& e) { return e.ElementType == kLineType || e.ElementType == kArcType; }

ElementT* LastElement(const DraftT& draft) {
  return draft.contour.Element(draft.contour.Count);
}

// The angle the travel turns by from one direction to the next, -π..π
// (positive to the left).
double TurnBetween(Point from, Point to) { return kernel::TurnAngle(from, to); }

// The point of an arc at angle a moved by d to the left of its travel; for
// an allowance wider than a hollow arc's radius it lies across the centre.
Point ArcOffsetPoint(const ElementT& arc, double a, double d) {
  const auto& g = arc.Geometry;
  const double k = g[2] > 0 ? g[2] - d : d - g[2];
  return {g[0] + k * std::cos(a), g[1] + k * std::sin(a)};
}

// An arc of the allowance about the corner, from `from` to `to`, turning as
// the travel turns there.
ElementT CornerArc(const DraftT& draft, const Corner& corner, Point from, Point to) {
  ElementT arc;
  arc.ElementType = kArcType;
  arc.Geometry = {corner.at.x, corner.at.y, std::copysign(std::fabs(draft.allowance), corner.turn),
                  kernel::DirectionAngle(corner.at, from), kernel::DirectionAngle(corner.at, to)};
  return arc;
}

// Whether a line or arc of the profile follows slot i.
bool HasMore(const DraftT& draft, std::int32_t i) {
  for (std::size_t k = static_cast<std::size_t>(i) + 1; k < draft.profile.size(); ++k)
    if (draft.profile[k] && IsProfileElement(*draft.profile[k])) return true;
  return false;
}

// Whether the shift keeps the element: a line of some length, an arc of
// some sweep.
bool HasExtent(const ElementT& e) {
  const auto& g = e.Geometry;
  if (e.ElementType == kLineType) return kernel::Distance({g[0], g[1]}, {g[2], g[3]}) != 0;
  return e.ElementType == kArcType && std::fabs(turn::Sweep(e)) >= kCoincident;
}

// Makes b start where a ends when the gap between them is one chaining
// closes; `moved` grows to the farthest an end went.
void CloseGap(ElementT& a, ElementT& b, double& moved) {
  const Point p = turn::EndOf(a), s = turn::StartOf(b);
  const double gap = kernel::Distance(p, s);
  if (gap == 0 || gap >= kChainedGap) return;
  // A corner drawn with a gap lies where the two carriers cross. Carriers
  // that run on nearly smoothly cross nowhere or anywhere along the gap, and
  // such a crossing would put a kink into a tangent run.
  ElementGeometry ga = ElementGeometryOf(a), gb = ElementGeometryOf(b);
  const double turn = TurnBetween(kernel::DirectionAt(ga, true), kernel::DirectionAt(gb, false));
  if (std::fabs(turn) > kSmoothTurn && JoinAtCrossing(ga, gb, kCoincident) == CarrierJoin::Joined) {
    ElementT ja = a, jb = b;
    AssignElementGeometry(ja, ga);
    AssignElementGeometry(jb, gb);
    const Point c = turn::EndOf(ja);
    const double farthest = std::max(kernel::Distance(c, p), kernel::Distance(c, s));
    if (farthest < kChainedGap && turn::SameDirectionPiece(ja, a) && turn::SameDirectionPiece(jb, b)) {
      a = ja, b = jb;
      moved = std::max(moved, farthest);
      return;
    }
  }
  // Elements that run on smoothly (or whose carriers cross far off) are
  // made to meet where a line takes the gap up; between arcs the later one
  // moves whole, keeping its radius and sweep.
  if (b.ElementType == kLineType) {
    turn::MoveStart(b, p);
  } else if (a.ElementType == kLineType) {
    turn::MoveEnd(a, s);
  } else {
    b.Geometry[0] += p.x - s.x;
    b.Geometry[1] += p.y - s.y;
  }
  moved = std::max(moved, gap);
}

// Appends an element to the contour, remembering its direction.
bool Append(DraftT& draft, const ElementT& e) {
  TFormaTurn::ElementList& contour = draft.contour;
  if (!contour.Add()) return false;
  ElementT& added = *contour.Current;
  added.ElementType = e.ElementType;
  added.Geometry = e.Geometry;
  added.Compensation = draft.compensation;
  // An arc removed by its trimming check leaves its slot to the next one.
  draft.programmed.resize(static_cast<std::size_t>(contour.Count));
  const auto& g = e.Geometry;
  draft.programmed.push_back(e.ElementType == kLineType ? Point{g[2] - g[0], g[3] - g[1]} : Point{});
  return true;
}

// Whether the line in slot k now points against its direction as written.
bool LineTurnedRound(const DraftT& draft, std::int32_t k) {
  const ElementT* e = draft.contour.Element(k);
  if (!e || e->ElementType != kLineType || static_cast<std::size_t>(k) >= draft.programmed.size()) return false;
  return TurnedRound(turn::StartOf(*e), turn::EndOf(*e), draft.programmed[static_cast<std::size_t>(k)]);
}

// Appends a line with the contour's compensation.
bool AppendLine(DraftT& draft, Point from, Point to) {
  if (!draft.contour.Add()) return false;
  ElementT& line = *draft.contour.Current;
  line.ElementType = kLineType;
  line.Geometry = {from.x, from.y, to.x, to.y, 0};
  line.Compensation = draft.compensation;
  return true;
}

// Two arcs whose circles cross on either side of the new arc's start alike
// (the allowance about two corners of a narrow recess): a difference of
// rounding must not choose between the crossings, so the first is taken, as
// for an exact tie. True when the arcs were joined so.
bool TiedArcs(ElementT& previous, ElementT& last) {
  if (previous.ElementType != kArcType || last.ElementType != kArcType) return false;
  const Point s = turn::StartOf(last);
  if (kernel::Distance(turn::EndOf(previous), s) < kCoincident) return false;
  const auto& a = previous.Geometry;
  const auto& b = last.Geometry;
  const auto first = kernel::IntersectCircles({a[0], a[1]}, a[2], {b[0], b[1]}, b[2], 0, 1);
  const auto second = kernel::IntersectCircles({a[0], a[1]}, a[2], {b[0], b[1]}, b[2], 0, 2);
  if (!first || !second) return false;
  const double d1 = kernel::Distance(first->cross, s), d2 = kernel::Distance(second->cross, s);
  if (d1 == d2 || std::fabs(d1 - d2) > kRoundingTie * std::max(1.0, d1)) return false;
  turn::MoveEnd(previous, first->cross);
  turn::MoveStart(last, first->cross);
  return true;
}

}  // namespace

bool Given(double length, double angle) { return length != 0 && length != NoValue && angle != NoValue; }

void CloseGaps(DraftT& draft) {
  const TFormaTurn::ElementList& input = draft.input;
  draft.profile.assign(static_cast<std::size_t>(std::max(input.Count, 0)) + 1, std::nullopt);
  draft.closedGap = 0;
  std::size_t before = 0;
  for (std::int32_t i = 1; i <= input.Count; ++i) {
    const ElementT* e = input.Element(i);
    if (!e) continue;
    const auto slot = static_cast<std::size_t>(i);
    draft.profile[slot] = *e;
    if (!HasExtent(*e)) continue;
    if (before != 0) CloseGap(*draft.profile[before], *draft.profile[slot], draft.closedGap);
    before = slot;
  }
}

std::optional<ElementT> Shifted(const DraftT& draft, const ElementT& source, double& sweep) {
  ElementT moved = source;
  auto& g = moved.Geometry;
  sweep = 0;
  if (moved.ElementType == kLineType) {
    if (kernel::Distance({g[0], g[1]}, {g[2], g[3]}) == 0) return std::nullopt;
    g[0] += draft.shiftX;
    g[1] += draft.shiftY;
    g[2] += draft.shiftX;
    g[3] += draft.shiftY;
  } else if (moved.ElementType == kArcType) {
    sweep = turn::Sweep(moved);
    if (std::fabs(sweep) < kCoincident) return std::nullopt;
    g[0] += draft.shiftX;
    g[1] += draft.shiftY;
  }
  return moved;
}

bool Offset(ElementT& e, double allowance) {
  const double r = e.Geometry[2];
  const ElementGeometry moved = kernel::Offset(ElementGeometryOf(e), kernel::Side::Left, allowance);
  AssignElementGeometry(e, moved);
  return e.ElementType != kArcType || !((r > 0 && moved.V3 < 0) || (r < 0 && moved.V3 > 0));
}

bool CheckTrimmedArc(TFormaTurn::ElementList& contour, double sourceSweep) {
  const ElementT* arc = contour.Element(contour.Count);
  if (!arc) return true;
  const double s = std::fabs(sourceSweep), t = std::fabs(turn::Sweep(*arc));
  // A half turn matches either side: only sweeps clearly on opposite sides of
  // it mean that the trimming moved the arc across.
  const bool across = (s < pi - kCoincident && t > pi + kCoincident) || (t < pi - kCoincident && s > pi + kCoincident);
  if (!across) return true;
  contour.RemoveLast();
  return false;
}

bool JoinToPrevious(DraftT& draft, double sweep) {
  TFormaTurn::ElementList& contour = draft.contour;
  ElementT* previous = contour.Element(contour.Count - 1);
  ElementT* last = contour.Element(contour.Count);
  if (!previous || !last) return true;
  ElementGeometry a = ElementGeometryOf(*previous), b = ElementGeometryOf(*last);
  // Only ends that meet exactly are left as they are.
  if (!TiedArcs(*previous, *last)) {
    const CarrierJoin join = JoinAtCrossing(a, b, kCoincident);
    if (join == CarrierJoin::NoCrossing) return false;
    if (join != CarrierJoin::Joined) return true;
    AssignElementGeometry(*previous, a);
    AssignElementGeometry(*last, b);
  }
  if (last->ElementType == kArcType) CheckTrimmedArc(contour, sweep);
  return true;
}

bool AppendJoined(DraftT& draft, const ElementT& e, double sweep) {
  if (!Append(draft, e)) return false;
  TFormaTurn::ElementList& contour = draft.contour;
  if (contour.Count == 1) return true;
  for (;;) {
    const std::int32_t count = contour.Count;
    if (!JoinToPrevious(draft, sweep)) return false;
    if (contour.Count != count || !LineTurnedRound(draft, count - 1)) break;
    const ElementT last = *contour.Element(count);
    contour.RemoveLast();
    contour.RemoveLast();
    draft.programmed.erase(draft.programmed.begin() + (count - 1));
    if (!contour.Add()) return false;
    *contour.Current = last;
    if (count - 1 == 1) break;
  }
  return true;
}

void DropTurnedLastLines(DraftT& draft) {
  TFormaTurn::ElementList& contour = draft.contour;
  while (contour.Count > 1 && LineTurnedRound(draft, contour.Count)) contour.RemoveLast();
}

std::optional<Corner> CornerBefore(const DraftT& draft, const ElementT& shifted) {
  if (draft.allowance == 0 || !draft.before || !IsProfileElement(shifted)) return std::nullopt;
  const Point at = turn::StartOf(shifted);
  if (kernel::Distance(turn::EndOf(*draft.before), at) != 0) return std::nullopt;
  return Corner{at, TurnBetween(kernel::DirectionAt(ElementGeometryOf(*draft.before), true),
                                kernel::DirectionAt(ElementGeometryOf(shifted), false))};
}

bool OutsideCorner(const DraftT& draft, double turn) {
  return turn * draft.allowance < 0 && std::fabs(turn) > kCoincident && std::fabs(turn) < pi - kCoincident;
}

bool RoundCorner(DraftT& draft, const Corner& corner, const ElementT& moved) {
  const ElementT* previous = LastElement(draft);
  const double d = draft.allowance;
  // After a vanished arc the arc round its end corner still has to meet the
  // elements before; elsewhere it leaves from the end of the offset before,
  // unless a join has moved that. Joined, it also removes an element before
  // it that its neighbours' joins turned round.
  const Point from = draft.beforeVanished ? ArcOffsetPoint(*draft.before, draft.before->Geometry[4], d)
                     : previous           ? turn::EndOf(*previous)
                                          : Point{};
  const bool onCorner = previous && std::fabs(kernel::Distance(from, corner.at) - std::fabs(d)) <= kOnCorner;
  if (!draft.beforeVanished && !onCorner) return true;
  return AppendJoined(draft, CornerArc(draft, corner, from, turn::StartOf(moved)), corner.turn);
}

bool PassVanishedArc(DraftT& draft, std::int32_t slot, const ElementT& shifted, const std::optional<Corner>& corner,
                     double sweep) {
  // Kept as a stop for such an arc at either end of the profile or next to
  // another, and for one of more than half a turn, whose ends do not bound
  // what the allowance round it covers.
  if (!draft.roundCorners || !draft.result || draft.beforeVanished || !HasMore(draft, slot) ||
      !corner || std::fabs(sweep) > pi)
    return false;
  // Its offset lies across its centre: the allowance round its start
  // corner, if that stands out, and the next element join.
  if (OutsideCorner(draft, corner->turn)) {
    const ElementT* previous = LastElement(draft);
    if (!previous) return false;
    const Point p = turn::EndOf(*previous);
    if (std::fabs(kernel::Distance(p, corner->at) - std::fabs(draft.allowance)) > kOnCorner) return false;
    const Point to = ArcOffsetPoint(shifted, shifted.Geometry[3], draft.allowance);
    if (!AppendJoined(draft, CornerArc(draft, *corner, p, to), corner->turn)) return false;
  }
  draft.before = shifted;
  draft.beforeVanished = true;
  return true;
}

bool AddApproachAndDeparture(DraftT& draft) {
  TFormaTurn::ElementList& contour = draft.contour;
  if (Given(draft.approachLength, draft.approachAngle)) {
    const ElementT* first = contour.Element(1);
    const Point s = first ? turn::StartOf(*first) : Point{};
    const double l = std::fabs(draft.approachLength), a = draft.approachAngle;
    if (!AppendLine(draft, {s.x + l * std::cos(a), s.y + l * std::sin(a)}, s)) return false;
    contour.MoveLastToFront();
  }
  if (Given(draft.departureLength, draft.departureAngle)) {
    const ElementT* last = LastElement(draft);
    const Point e = last ? turn::EndOf(*last) : Point{};
    const double l = std::fabs(draft.departureLength), a = draft.departureAngle;
    if (!AppendLine(draft, e, {e.x + l * std::cos(a), e.y + l * std::sin(a)})) return false;
  }
  return true;
}

bool AddProfileElement(DraftT& draft, std::int32_t slot) {
  const auto index = static_cast<std::size_t>(slot);
  if (slot < 1 || index >= draft.profile.size() || !draft.profile[index]) return true;
  const ElementT* source = &*draft.profile[index];
  double sweep = 0;
  const std::optional<ElementT> shifted = Shifted(draft, *source, sweep);
  if (!shifted) return true;
  std::optional<Corner> corner = CornerBefore(draft, *shifted);
  if (corner && OutsideCorner(draft, corner->turn) && std::fabs(corner->turn) > pi / 2 + kCoincident)
    draft.acuteCorner = true;
  if (!draft.roundCorners) corner.reset();
  ElementT moved = *shifted;
  if (!Offset(moved, draft.allowance)) return PassVanishedArc(draft, slot, *shifted, corner, sweep);
  if (corner && OutsideCorner(draft, corner->turn)) {
    if (!RoundCorner(draft, *corner, moved)) return false;
  } else if (draft.beforeVanished && !corner) {
    return false;
  }
  draft.beforeVanished = false;
  if (IsProfileElement(moved)) draft.before = *shifted;
  if (!AppendJoined(draft, moved, sweep)) return false;
  draft.result = true;
  return true;
}

Choice Winner(Outcome joined, std::optional<Outcome> rounded, bool joinedFoundNarrowRecess) {
  if (joined == Outcome::Kept) return {Build::Joined};
  if (rounded == Outcome::Kept || (rounded == Outcome::Loops && joined != Outcome::Loops)) return {Build::Rounded};
  if (joined == Outcome::Loops) return {Build::Joined};
  Choice refused{.elements = std::nullopt, .refused = true, .reason = Build::Joined};
  if (joined == Outcome::Stopped) refused.elements = Build::Joined;
  if (rounded && !(rounded == Outcome::Stopped && joinedFoundNarrowRecess)) refused.reason = Build::Rounded;
  return refused;
}

bool BuildContour(DraftT& draft) {
  draft.contour.Clear();
  draft.programmed.assign(1, Point{});
  draft.result = false;
  draft.acuteCorner = false;
  draft.before.reset();
  draft.beforeVanished = false;
  draft.stopSlot = 0;
  CloseGaps(draft);
  for (std::int32_t i = 1; i <= draft.input.Count; ++i)
    if (!AddProfileElement(draft, i)) {
      draft.stopSlot = i;
      return false;
    }
  DropTurnedLastLines(draft);
  if (draft.contour.Count == 0) return true;
  return AddApproachAndDeparture(draft);
}

}  // namespace turn_contour
