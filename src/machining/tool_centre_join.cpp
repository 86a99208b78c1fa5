// The join step of the tool-centre check: each moved element's end brought
// together with its successor's start.
#include "core/element_offset.h"
#include "core/tolerances.h"
#include "core/offset_joins.h"
#include "machining/tool_centre_path.h"

namespace centre_path {

namespace {

using kernel::Point;

// A's end and B's start, when both are lines or arcs that do not meet yet.
bool Apart(const GeomT& a, const GeomT& b, Point& aEnd, Point& bStart) {
  const std::optional<Point> end = kernel::EndPoint(GeometryOf(a));
  const std::optional<Point> start = kernel::StartPoint(GeometryOf(b));
  if (!end || !start || kernel::Distance(*end, *start) < tolerance::kJoinGap) return false;
  aEnd = *end;
  bStart = *start;
  return true;
}

// At a stretch's edge next to an arc the control takes no crossing: the
// line that switches the compensation on ends where the offset arc starts,
// and the line that switches it off starts where the offset arc ends, the
// tool standing square to the arc there. A crossing of the line with the
// offset circle would lie elsewhere on the circle, or nowhere when the arc
// meets the line at a tangent.
void EndAtArcStart(GeomT& line, const GeomT& arc) {
  Point end, start;
  if (!Apart(line, arc, end, start)) return;
  line.X2 = start.x;
  line.Y2 = start.y;
}

void StartAtArcEnd(const GeomT& arc, GeomT& line) {
  Point end, start;
  if (!Apart(arc, line, end, start)) return;
  line.X1 = end.x;
  line.Y1 = end.y;
}

// A retract straight after an offset arc leaves the tool where the arc
// ended: no line switches the compensation off before it, so the control
// raises the tool there, not over the programmed point.
void RetractAtArcEnd(const GeomT& arc, const ElementGeometry& programmedArc, GeomT& retract) {
  const auto end = kernel::EndPoint(GeometryOf(arc));
  const auto programmed = kernel::EndPoint(programmedArc);
  if (end && programmed && kernel::Distance(*programmed, {retract.X1, retract.Y1}) < tolerance::kJoinGap) {
    retract.X1 = retract.X2 = end->x;
    retract.Y1 = retract.Y2 = end->y;
  }
}

// Moves the line's end (at an entry) or start (at a departure) by its own
// offset r.
void MoveLineEnd(GeomT& line, bool atEnd, double r) {
  const ElementGeometry moved = kernel::Offset(GeometryOf(line), kernel::Side::Left, r);
  if (atEnd) {
    line.X2 = moved.V3;
    line.Y2 = moved.V4;
  } else {
    line.X1 = moved.V1;
    line.Y1 = moved.V2;
  }
}

// A line after a plunge ends square to itself and then turns onto the
// next element: at an inside corner both meet where the line's own offset
// crosses the next element's; at an outside corner the gap step puts the
// arc the tool turns on between them.
void JoinEntry(const ElementT& entry, const ElementT& next) {
  if (OutsideCorner(entry.programmed, next.programmed, entry.offset)) return;
  const ElementGeometry& programmed = entry.programmed;
  const double angle = kernel::DirectionAngle({programmed.V1, programmed.V2}, {programmed.V3, programmed.V4});
  ElementGeometry a = GeometryOf(*entry.move), b = GeometryOf(*next.move);
  if (JoinAlongAtCrossing(a, angle, b, tolerance::kJoinGap) != CarrierJoin::Joined) return;
  SetGeometry(*entry.move, a);
  SetGeometry(*next.move, b);
}

}  // namespace

void JoinAtCrossing(GeomT& a, GeomT& b) {
  ElementGeometry first = GeometryOf(a), second = GeometryOf(b);
  if (::JoinAtCrossing(first, second, tolerance::kJoinGap) != CarrierJoin::Joined) return;
  SetGeometry(a, first);
  SetGeometry(b, second);
}

void JoinNeighbours(PathT& path) {
  for (std::int32_t j = 2; j <= path.count(); ++j) {
    const ElementT& before = path.at(j - 1);
    const ElementT& after = path.at(j);
    GeomT* a = before.move;
    GeomT* b = after.move;
    if (!a || !b || !Compensated(*a)) continue;
    const bool aMoved = before.offset != 0, bMoved = after.offset != 0;
    if (after.exit && aMoved) {
      if (const auto end = kernel::EndPoint(GeometryOf(*a))) {
        b->X1 = end->x;
        b->Y1 = end->y;
      }
      continue;
    }
    if (before.entry && bMoved) {
      JoinEntry(before, after);
      continue;
    }
    // An offset arc, also one of the tool's radius that shrank to the point
    // the tool turns about.
    const bool aOffsetArc = a->ElementType == kArcType && aMoved;
    if (aOffsetArc && IsZMove(b)) {
      RetractAtArcEnd(*a, before.programmed, *b);
      continue;
    }
    if (b->ElementType == kLineType && !IsFlatLine(*b)) continue;
    const bool entry = a->ElementType == kLineType && aMoved && before.endKept && b->ElementType == kArcType && bMoved;
    const bool departure =
        !entry && aOffsetArc && b->ElementType == kLineType && (!bMoved || after.startKept);
    if (!entry && !departure) {
      if (OffsetGeometry(*a)) JoinAtCrossing(*a, *b);
      continue;
    }
    // At a corner the tool goes round on its outside, the line moving onto
    // or off the contour keeps its own offset there; the tool turns about
    // the corner between it and the arc (a corner arc of the gap step), and
    // does not cut the corner off.
    if (bMoved && before.offset == after.offset &&
        OutsideCorner(before.programmed, after.programmed, after.offset)) {
      MoveLineEnd(entry ? *a : *b, entry, after.offset);
      continue;
    }
    if (entry)
      EndAtArcStart(*a, *b);
    else
      StartAtArcEnd(*a, *b);
  }
}

}  // namespace centre_path
