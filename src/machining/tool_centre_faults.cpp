// The checks of the tool-centre path once its elements are moved and
// joined: lines turned round, gaps the tool would jump (with the corner arcs
// that close them at outside corners), and the arc whose sweep the offset
// turned over.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/element_offset.h"
#include "core/segments.h"
#include "core/tolerances.h"
#include "core/offset_joins.h"
#include "machining/tool_centre_path.h"

namespace centre_path {

namespace {

using kernel::Point;
constexpr double pi = std::numbers::pi;

// How far the joins moved a line's start forwards and its end back, along
// its programmed direction G (Length long), as Moved stands. A join that
// lengthened it lies at an outside corner, which a control turns about
// instead: the wall starts (ends) there square to the corner and gives
// nothing back to the other end.
double TakenOffLine(const ElementGeometry& g, const GeomT& moved, double length) {
  const double dx = (g.V3 - g.V1) / length, dy = (g.V4 - g.V2) / length;
  const double fromStart = std::max(0.0, (moved.X1 - g.V1) * dx + (moved.Y1 - g.V2) * dy);
  const double fromEnd = std::max(0.0, (g.V3 - moved.X2) * dx + (g.V4 - moved.Y2) * dy);
  return fromStart + fromEnd;
}

// Slot i of the path (up to slot Last) moved as a whole by its offset and
// joined at the crossings with its neighbours moved likewise, as if no
// stretch had edges.
GeomT FullOffset(const PathT& path, std::int32_t i, std::int32_t last) {
  std::array<GeomT, 3> full{};
  std::array<bool, 3> there{};
  for (std::int32_t k = 0; k < 3; ++k) {
    const std::int32_t j = i - 1 + k;
    if (j < 1 || j > last || !path.at(j).move) continue;
    const ElementT& element = path.at(j);
    GeomT& f = full[static_cast<std::size_t>(k)];
    const double r = element.offset;
    SetGeometry(f, r == 0 ? element.programmed : kernel::Offset(element.programmed, kernel::Side::Left, r));
    f.Z2 = element.move->Z2;
    f.Compensation = element.move->Compensation;
    there[static_cast<std::size_t>(k)] = true;
  }
  for (std::size_t k = 1; k < 3; ++k) {
    GeomT& a = full[k - 1];
    GeomT& b = full[k];
    if (!there[k - 1] || !there[k] || !Compensated(a) || !OffsetGeometry(a) ||
        (b.ElementType == kLineType && !IsFlatLine(b)))
      continue;
    JoinAtCrossing(a, b);
  }
  return full[1];
}

// Whether the centre path joins slot i to both its neighbours as their full
// offsets would be joined: all three moved by one offset, none keeping an
// end on the contour for a stretch's edge or switching the compensation.
bool JoinedAsFullOffsets(const PathT& path, std::int32_t i) {
  if (i < 2 || i >= path.count()) return false;
  for (std::int32_t j = i - 1; j <= i + 1; ++j) {
    const ElementT& element = path.at(j);
    if (!element.move || element.offset != path.at(i).offset || element.startKept || element.endKept ||
        element.entry || element.exit || IsZMove(element.move) || !OffsetGeometry(*element.move))
      return false;
  }
  return true;
}

// Why the offset line in slot i does not run as programmed: a control that
// reads it as written cannot follow it (where it is short or its kinks
// slight), or the joins of its offset, on the centre path (OnPath) or
// between the full offsets of its neighbours (up to slot Last), take more
// off it than it is long (that much is the length it would need); empty
// where it does. The first and the last element of a stretch keep their
// points on the contour, which can hide a wall too short for the tool next
// to them.
std::string TurnedLine(const PathT& path, std::int32_t i, const GeomT& onPath, std::int32_t last, bool maybeSlight) {
  const ElementT& element = path.at(i);
  const ElementGeometry& g = element.programmed;
  const double length = kernel::Distance({g.V1, g.V2}, {g.V3, g.V4});
  if (length == 0) return {};
  if (auto why = AsWritten(path, i, length, maybeSlight)) return *why;
  if (const double taken = TakenOffLine(g, onPath, length); taken > length + kTouch)
    return Shorter("line", {g.V1, g.V2}, element.offset, length, taken);
  if (JoinedAsFullOffsets(path, i)) return {};
  if (const double taken = TakenOffLine(g, FullOffset(path, i, last), length); taken > length + kTouch)
    return Shorter("line", {g.V1, g.V2}, element.offset, length, taken);
  return {};
}

// Why the offset arc in slot i does not run as programmed: a control that
// reads it as written cannot follow it (where it is short or its kinks
// slight), or the joins took more off its ends than it sweeps (told as its
// length against the length its corners take off it).
std::string TurnedArc(const PathT& path, std::int32_t i, const GeomT& onPath, bool maybeSlight) {
  const ElementT& element = path.at(i);
  const ElementGeometry& g = element.programmed;
  const double sweep = kernel::ArcSweepAngle(g.V3, g.V4, g.V5);
  const double length = std::fabs(sweep * g.V3);
  if (auto why = AsWritten(path, i, length, maybeSlight)) return *why;
  // How far round the joins moved its start forwards and its end back;
  // where they lengthened it a control turns about the corner instead.
  const double turning = sweep < 0 ? -1 : 1;
  const double fromStart = std::max(0.0, Wrapped((onPath.Y2 - g.V4) * turning));
  const double fromEnd = std::max(0.0, Wrapped((g.V5 - onPath.Z1) * turning));
  const double taken = (fromStart + fromEnd) * std::fabs(g.V3);
  if (taken > length + kTouch)
    return Shorter("arc", kernel::StartPoint(g).value_or(kernel::Point{}), element.offset, length, taken);
  return {};
}

// The arc the control turns the tool on about the corner between slots i
// and i + 1, when the corner is one the tool goes round on its outside and
// both offset ends stand square to it at the tool's radius.
std::optional<GeomT> CornerArc(const PathT& path, std::int32_t i) {
  const ElementT& a = path.at(i);
  const ElementT& b = path.at(i + 1);
  const double r = a.offset;
  if (r == 0 || b.offset != r) return std::nullopt;
  const auto corner = kernel::EndPoint(a.programmed);
  const auto cornerToo = kernel::StartPoint(b.programmed);
  const auto from = kernel::EndPoint(GeometryOf(*a.move));
  const auto to = kernel::StartPoint(GeometryOf(*b.move));
  if (!corner || !cornerToo || !from || !to || kernel::Distance(*corner, *cornerToo) >= tolerance::kJoinGap)
    return std::nullopt;
  if (std::fabs(kernel::Distance(*corner, *from) - std::fabs(r)) >= tolerance::kJoinGap ||
      std::fabs(kernel::Distance(*corner, *to) - std::fabs(r)) >= tolerance::kJoinGap)
    return std::nullopt;
  if (!OutsideCorner(a.programmed, b.programmed, r)) return std::nullopt;
  GeomT arc = *a.move;
  arc.ElementType = kArcType;
  arc.X1 = corner->x;
  arc.Y1 = corner->y;
  arc.X2 = r > 0 ? -std::fabs(r) : std::fabs(r);
  arc.Y2 = kernel::DirectionAngle(*corner, *from);
  arc.Z1 = kernel::DirectionAngle(*corner, *to);
  return arc;
}

// Whether an arc's sweep lies on different sides of half a turn before and
// after; exactly half a turn counts as a change.
bool SweepChangedSides(double before, double after) {
  const bool bothAbove = before > pi && after > pi;
  const bool bothBelow = before < pi && after < pi;
  return !bothAbove && !bothBelow;
}

}  // namespace

// The first and the last element of a stretch keep their points on the
// contour, which can hide a wall too short for the tool next to them; so
// the lines are judged on the centre path and again between the full
// offsets of their neighbours.
void FindTurnedLine(PathT& path) {
  if (!path.offset) return;
  const std::int32_t searched = path.fault == 0 ? path.count() : path.fault - 1;
  // Whether slot i may meet slot i - 1 at a slight kink, carried from the
  // slot before.
  bool slightBefore = false;
  for (std::int32_t i = 1; i <= searched; ++i) {
    const bool slightAfter = MaybeSlightPair(path, i, i + 1);
    const bool maybeSlight = slightBefore || (slightAfter && !path.at(i + 1).exit);
    slightBefore = slightAfter;
    const GeomT* e = path.move(i);
    const ElementT& element = path.at(i);
    if (!e || element.offset == 0 || e->ElementType != element.programmed.Type) continue;
    std::string why;
    // A line switching the compensation on or off is no wall: it may run
    // back where the tool turns onto the contour.
    if (e->ElementType == kLineType && !element.entry && !element.exit)
      why = TurnedLine(path, i, *e, searched, maybeSlight);
    else if (e->ElementType == kArcType && e->X2 != 0)
      why = TurnedArc(path, i, *e, maybeSlight);
    if (!why.empty()) {
      path.fault = i;
      path.why = std::move(why);
      return;
    }
  }
}

bool FindGap(PathT& path, std::int64_t limit) {
  for (std::int32_t i = 1; i < path.count(); ++i) {
    const GeomT* e = path.move(i);
    const GeomT* next = path.move(i + 1);
    // Off a compensated stretch into a retract the control moves the tool
    // back itself: an arc that ends next to the retract leaves the tool off
    // the contour by its radius there, which is the departure, not a jump. A
    // corner arc of the tool's own radius shrinks to a point the tool turns
    // about; it has no offset end to meet.
    if (!e || !next || !Compensated(*e) || IsZMove(next) || (Compensated(*next) && !OffsetGeometry(*next))) continue;
    const auto end = kernel::EndPoint(GeometryOf(*e));
    const auto start = kernel::StartPoint(GeometryOf(*next));
    if (end && start && kernel::Distance(*end, *start) >= kCentrePathGap) {
      if (const auto arc = CornerArc(path, i)) {
        path.corners.emplace_back(i + 1, *arc);
        continue;
      }
      // The offsets of the two miss each other at their corner.
      const auto corner = kernel::EndPoint(path.at(i).programmed);
      path.fault = i;
      path.why = refusal::Text({.what = "corner",
                                .where = refusal::InPlane(corner.value_or(*end)),
                                .side = refusal::ToolSide(e->Compensation),
                                .name = "L",
                                .value = kernel::Distance(*end, *start),
                                .limit = "L",
                                .parts = {kCentrePathGap},
                                .notes = {refusal::Radius(TFormaProgram::CompensationRadius(*e))}});
      return true;
    }
  }
  // A program too full for the corner arcs stops at the first corner.
  if (!path.corners.empty() && static_cast<std::int64_t>(path.count()) + std::ssize(path.corners) > limit) {
    path.fault = path.corners.front().first - 1;
    path.why = refusal::Text({.name = "N",
                              .value = static_cast<double>(path.count() + std::ssize(path.corners)),
                              .limit = "N",
                              .parts = {static_cast<double>(limit)}});
    return true;
  }
  return false;
}

void NameSweptArc(PathT& path) {
  for (std::int32_t i = 1; i <= path.count(); ++i) {
    const GeomT* e = path.move(i);
    const ElementGeometry& g = path.at(i).programmed;
    if (!e || e->ElementType != kArcType || g.Type != kArcType) continue;
    const double now = std::fabs(kernel::ArcSweepAngle(e->X2, e->Y2, e->Z1));
    const double programmed = std::fabs(kernel::ArcSweepAngle(g.V3, g.V4, g.V5));
    if (SweepChangedSides(programmed, now)) {
      // The offset took the arc across half a turn: its sweep against the
      // half turn, and the sweep drawn.
      const double degrees = 180 / pi;
      path.fault = i;
      path.why = refusal::Text({.what = "arc",
                                .where = refusal::InPlane(kernel::StartPoint(g).value_or(kernel::Point{})),
                                .side = SideOf(path.at(i).offset),
                                .name = "A",
                                .value = now * degrees,
                                .limit = "A",
                                .parts = {180},
                                .notes = {"A" + refusal::Number(programmed * degrees) + " drawn",
                                          refusal::Radius(path.at(i).offset)}});
      return;
    }
  }
}

}  // namespace centre_path
