#include "machining/offset_joins.h"

#include <cmath>
#include <numbers>

namespace {

using kernel::Point;
constexpr double pi = std::numbers::pi;

// The angle between two directions, 0..π: directions on either side of the
// positive X axis lie close together too.
double AngleBetween(double a, double b) {
  const double d = std::fmod(std::fabs(a - b), 2 * pi);
  return d > pi ? 2 * pi - d : d;
}

double LineDirection(const ElementGeometry& line) {
  return kernel::DirectionAngle({line.V1, line.V2}, {line.V3, line.V4});
}

// The crossing nearer to p; the first one on a tie.
Point Nearer(Point first, Point second, Point p) {
  return kernel::Distance(second, p) < kernel::Distance(first, p) ? second : first;
}

void MoveEnd(ElementGeometry& e, Point p) {
  if (e.Type == kLineType) {
    e.V3 = p.x;
    e.V4 = p.y;
  } else {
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

// Where the carriers cross, or why they are left apart.
CarrierJoin Crossing(const ElementGeometry& a, const ElementGeometry& b, Point aEnd, Point bStart, Point& at) {
  const bool aLine = a.Type == kLineType, bLine = b.Type == kLineType;
  if (aLine && bLine) {
    const double aAngle = LineDirection(a), bAngle = LineDirection(b);
    if (AngleBetween(aAngle, bAngle) < tolerance::kSameDirection) return CarrierJoin::OneDirection;
    const auto cross = kernel::IntersectOffsetLines({a.V1, a.V2}, aAngle, {b.V1, b.V2}, bAngle, 0);
    if (!cross) return CarrierJoin::NoCrossing;
    at = cross->centre;
  } else if (aLine) {
    const auto cross = kernel::IntersectLineCircle({a.V1, a.V2}, 0, LineDirection(a), {b.V1, b.V2}, b.V3, 0);
    if (!cross) return CarrierJoin::NoCrossing;
    at = Nearer(cross->first, cross->second, aEnd);
  } else if (bLine) {
    const auto cross = kernel::IntersectLineCircle({b.V1, b.V2}, 0, LineDirection(b), {a.V1, a.V2}, a.V3, 0);
    if (!cross) return CarrierJoin::NoCrossing;
    at = Nearer(cross->first, cross->second, bStart);
  } else {
    const auto first = kernel::IntersectCircles({a.V1, a.V2}, a.V3, {b.V1, b.V2}, b.V3, 0, 1);
    const auto second = kernel::IntersectCircles({a.V1, a.V2}, a.V3, {b.V1, b.V2}, b.V3, 0, 2);
    if (!first || !second) return CarrierJoin::NoCrossing;
    at = Nearer(first->cross, second->cross, bStart);
  }
  return CarrierJoin::Joined;
}

}  // namespace

CarrierJoin JoinAtCrossing(ElementGeometry& a, ElementGeometry& b, double meet) {
  const auto aEnd = kernel::EndPoint(a);
  const auto bStart = kernel::StartPoint(b);
  if (!aEnd || !bStart || kernel::Distance(*aEnd, *bStart) < meet) return CarrierJoin::Met;
  Point at;
  const CarrierJoin join = Crossing(a, b, *aEnd, *bStart, at);
  if (join != CarrierJoin::Joined) return join;
  MoveEnd(a, at);
  MoveStart(b, at);
  return join;
}

bool TurnedRound(kernel::Point start, kernel::Point end, kernel::Point programmed) {
  if (kernel::Distance(start, end) == 0) return false;
  return (end.x - start.x) * programmed.x + (end.y - start.y) * programmed.y < 0;
}
