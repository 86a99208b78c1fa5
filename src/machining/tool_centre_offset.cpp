// The first step of the tool-centre check: every compensated element moved
// sideways by the tool's radius, and the shared rules of the steps.
#include <cmath>
#include <numbers>
#include <string>

#include "core/element_offset.h"
#include "core/segments.h"
#include "core/tolerances.h"
#include "machining/tool_centre_path.h"

namespace centre_path {

namespace {

// Moves a compensated line by r; its ends at the edge of a stretch stay on
// the contour, for the join to connect them to their moved neighbours. A
// line between a plunge and a compensated element moves its end only, one
// between a compensated element and a retract neither end: the join sets
// its start.
void OffsetLine(ElementT& element, const GeomT* prev, const GeomT* next, double r) {
  GeomT& e = *element.move;
  const ElementGeometry moved = kernel::Offset(GeometryOf(e), kernel::Side::Left, r);
  const bool afterPlunge = IsZMove(prev) && prev->Compensation == 0;
  const bool beforeRetract = IsZMove(next) && next->Compensation == 0;
  if (afterPlunge && next && !IsZMove(next) && Compensated(*next)) {
    element.entry = element.startKept = true;
    e.X2 = moved.V3;
    e.Y2 = moved.V4;
    return;
  }
  if (beforeRetract && prev && !IsZMove(prev) && Compensated(*prev)) {
    element.exit = element.startKept = element.endKept = true;
    return;
  }
  if (IsZMove(prev) || CompensationOf(next) == 0) {
    element.startKept = true;
  } else {
    e.X1 = moved.V1;
    e.Y1 = moved.V2;
  }
  if (IsZMove(next) || CompensationOf(prev) == 0) {
    element.endKept = true;
  } else {
    e.X2 = moved.V3;
    e.Y2 = moved.V4;
  }
}

}  // namespace

std::string Shorter(const char* what, kernel::Point at, double r, double length, double taken) {
  return refusal::Text({.what = what,
                        .where = refusal::InPlane(at),
                        .side = SideOf(r),
                        .name = "L",
                        .value = length,
                        .limit = "L",
                        .parts = {taken},
                        .notes = {refusal::Radius(r)}});
}

double Wrapped(double a) {
  a = std::remainder(a, 2 * std::numbers::pi);
  return a <= -std::numbers::pi ? a + 2 * std::numbers::pi : a;
}

refusal::Side SideOf(double r) { return refusal::ToolSide(r > 0 ? kernel::Side::Left : kernel::Side::Right); }

bool OutsideCorner(const ElementGeometry& a, const ElementGeometry& b, double r) {
  const kernel::Point in = kernel::DirectionAt(a, true), out = kernel::DirectionAt(b, false);
  const double turn = in.x * out.y - in.y * out.x;
  return r > 0 ? turn < -tolerance::kSameDirection : turn > tolerance::kSameDirection;
}

PathT PathOver(const std::vector<GeomT*>& moves) {
  PathT path;
  path.elements.resize(moves.size() + 1);
  for (std::size_t i = 0; i < moves.size(); ++i) {
    ElementT& element = path.elements[i + 1];
    element.move = moves[i];
    if (moves[i]) element.programmed = GeometryOf(*moves[i]);
  }
  return path;
}

void OffsetElements(PathT& path) {
  for (std::int32_t i = 1; i <= path.count(); ++i) {
    ElementT& element = path.at(i);
    GeomT* e = element.move;
    if (!e || e->ToolNumber == 0 || e->HoleCycle != 0 || !Compensated(*e) || !OffsetGeometry(*e)) continue;
    const double radius = TFormaProgram::CompensationRadius(*e);
    if (radius == 0) continue;
    const double r = kernel::CompensationSide(e->Compensation) == kernel::Side::Left ? radius : -radius;
    const GeomT* prev = path.move(i - 1);
    const GeomT* next = path.move(i + 1);
    if (e->ElementType == kLineType) {
      // A compensated line next to a plunge or retract is where the tool
      // moves onto or off the contour: it must be long enough for that.
      const bool approach = (IsZMove(prev) && prev->Compensation == 0) || (IsZMove(next) && next->Compensation == 0);
      if (const double length = kernel::Distance({e->X1, e->Y1}, {e->X2, e->Y2});
          approach && length < std::fabs(r) - kTouch) {
        path.fault = i;
        path.why = refusal::Text({.what = "line",
                                  .where = refusal::InPlane({e->X1, e->Y1}),
                                  .side = SideOf(r),
                                  .name = "L",
                                  .value = length,
                                  .limit = "R",
                                  .parts = {radius}});
        return;
      }
      OffsetLine(element, prev, next, r);
    } else {
      const double R = e->X2;
      double moved = kernel::Offset(GeometryOf(*e), kernel::Side::Left, r).V3;
      // The tool does not fit into the arc: its centre path would turn
      // round. An arc of the tool's own radius, to within a touch, shrinks to
      // the point the tool turns about.
      if ((R > 0 && moved < 0) || (R < 0 && moved > 0)) {
        if (std::fabs(moved) > kTouch) {
          path.fault = i;
          const kernel::Point at = kernel::StartPoint(element.programmed).value_or(kernel::Point{});
          path.why = refusal::Text({.what = "arc",
                                    .where = refusal::InPlane(at),
                                    .side = SideOf(r),
                                    .name = "R",
                                    .value = std::fabs(R),
                                    .limit = "R",
                                    .parts = {radius}});
          return;
        }
        moved = 0;
      }
      e->X2 = moved;
    }
    element.offset = r;
    path.offset = true;
  }
}

}  // namespace centre_path
