/*
 * Joins two elements of a contour, each a line or an arc, by moving the first one's end and the
 * second one's start onto the crossing of their carriers, the endless line or the full circle.
 * Join decides whether to try: it returns Met when the ends already lie within meet or an end
 * point is missing. Crossing finds the point or says why there is none. MoveEnd and MoveStart
 * write the point back: a line gets its coordinates, an arc the direction of the point from its
 * centre. TurnedRound tells whether a segment runs against a programmed direction.
 */
#include "core/offset_joins.h"

#include <cmath>
#include <optional>

#include "core/segments.h"

namespace {

using kernel::Point;

double LineDirection(const ElementGeometry& line) {
  return kernel::DirectionAngle({line.V1, line.V2}, {line.V3, line.V4});
}

void MoveEnd(ElementGeometry& e, Point p) {
  if (e.Type == kLineType) {
    e.V3 = p.x;
    e.V4 = p.y;
  } else {
    // An arc keeps its centre and radius; only its end angle turns toward p, and MoveStart does
    // the same for the start angle.
    e.V5 = kernel::DirectionAngle({e.V1, e.V2}, p);
  }
}

void MoveStart(ElementGeometry& e, Point p) {
  if (e.Type == kLineType) {
    e.V1 = p.x;
    e.V2 = p.y;
  } else {
    e.V4 = kernel::DirectionAngle({e.V1, e.V2}, p);
  }
}

// Where the carriers cross, or why they are left apart; a line a's carrier
// runs through `through` in the direction `angle`.
CarrierJoin Crossing(const ElementGeometry& a, Point through, double angle, const ElementGeometry& b, Point aEnd,
                     Point bStart, Point& at) {
  const bool aLine = a.Type == kLineType, bLine = b.Type == kLineType;
  if (aLine && bLine) {
    const double bAngle = LineDirection(b);
    // Lines running in the same direction are not crossed; the caller gets OneDirection.
    if (kernel::SameDirection(angle, bAngle, tolerance::kSameDirection)) return CarrierJoin::OneDirection;
    const auto cross = kernel::IntersectOffsetLines(through, angle, {b.V1, b.V2}, bAngle, 0);
    if (!cross) return CarrierJoin::NoCrossing;
    at = cross->centre;
  } else if (aLine) {
    const auto cross = kernel::IntersectLineCircle(through, 0, angle, {b.V1, b.V2}, b.V3, 0);
    if (!cross) return CarrierJoin::NoCrossing;
    // Of the two crossings, the one nearer a's end is taken, so the join stays close to where the
    // elements meet.
    at = kernel::Nearer(cross->first, cross->second, aEnd);
  } else if (bLine) {
    const auto cross = kernel::IntersectLineCircle({b.V1, b.V2}, 0, LineDirection(b), {a.V1, a.V2}, a.V3, 0);
    if (!cross) return CarrierJoin::NoCrossing;
    at = kernel::Nearer(cross->first, cross->second, bStart);
  } else {
    // Two circles are asked for their first and second crossing; the one nearer b's start is used.
    const auto first = kernel::IntersectCircles({a.V1, a.V2}, a.V3, {b.V1, b.V2}, b.V3, 0, 1);
    const auto second = kernel::IntersectCircles({a.V1, a.V2}, a.V3, {b.V1, b.V2}, b.V3, 0, 2);
    if (!first || !second) return CarrierJoin::NoCrossing;
    at = kernel::Nearer(first->cross, second->cross, bStart);
  }
  return CarrierJoin::Joined;
}

// a's end and b's start moved onto the crossing of their carriers: a line
// a's carrier runs through its start in its own direction or, given
// `along`, through its end in that direction.
CarrierJoin Join(ElementGeometry& a, ElementGeometry& b, double meet, std::optional<double> along) {
  const auto aEnd = kernel::EndPoint(a);
  const auto bStart = kernel::StartPoint(b);
  if (!aEnd || !bStart || kernel::Distance(*aEnd, *bStart) < meet) return CarrierJoin::Met;
  const bool aLine = a.Type == kLineType;
  // A direction given for an arc a is not handled, and the elements are left as they are.
  if (along && !aLine) return CarrierJoin::Met;
  const Point through = along ? *aEnd : Point{a.V1, a.V2};
  // For an arc the angle is never read, since Crossing uses a's centre and radius.
  const double angle = along ? *along : aLine ? LineDirection(a) : 0;
  Point at;
  const CarrierJoin join = Crossing(a, through, angle, b, *aEnd, *bStart, at);
  // When no crossing is found, neither element is changed.
  if (join != CarrierJoin::Joined) return join;
  MoveEnd(a, at);
  MoveStart(b, at);
  return join;
}

}  // namespace

CarrierJoin JoinAtCrossing(ElementGeometry& a, ElementGeometry& b, double meet) {
  return Join(a, b, meet, std::nullopt);
}

CarrierJoin JoinAlongAtCrossing(ElementGeometry& a, double angle, ElementGeometry& b, double meet) {
  return Join(a, b, meet, angle);
}

bool TurnedRound(kernel::Point start, kernel::Point end, kernel::Point programmed) {
  if (kernel::Distance(start, end) == 0) return false;
  // A negative dot product means the segment points more than 90 degrees away from programmed:
  // start (0,0), end (-1,0), programmed (1,0) gives -1, which is true.
  return (end.x - start.x) * programmed.x + (end.y - start.y) * programmed.y < 0;
}
