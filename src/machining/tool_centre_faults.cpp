// The checks of the tool-centre path once its elements are moved and
// joined: lines turned round, gaps the tool would jump (with the corner arcs
// that close them at outside corners), and the arc whose sweep the offset
// turned over.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>

#include "core/element_offset.h"
#include "core/tolerances.h"
#include "machining/offset_joins.h"
#include "machining/tool_centre_path.h"

namespace centre_path {

namespace {

using kernel::Point;
constexpr double pi = std::numbers::pi;

// An element shorter than this has ends too close for the written
// coordinates to fix its direction; kWritten is how far two ends written to
// three decimals may stand from where they were drawn, together.
constexpr double kShortElement = 0.1;
constexpr double kWritten = 0.0015;

// What the kinks at both ends of the short element in slot i (Length long)
// may take off its offset when the program's rounding turns each towards
// the tool by as much as the written ends leave open.
double DoubtfulReach(const PathT& path, std::int32_t i, double length, bool arc) {
  const ElementT& element = path.at(i);
  const double doubt = kWritten / length, r = std::fabs(element.offset);
  double reach = 0;
  for (const std::int32_t j : {i - 1, i + 1}) {
    if (j < 1 || j > path.count()) continue;
    const ElementT& other = path.at(j);
    if (!other.move || !Compensated(*other.move) || IsZMove(other.move) || other.programmed.Type == 0) continue;
    const double turn = j < i ? TurnTowardTool(other.programmed, element.programmed, element.offset)
                              : TurnTowardTool(element.programmed, other.programmed, element.offset);
    const double worst = std::min(turn + doubt, pi / 2);
    if (worst <= 0) continue;
    // A line's crossing with its neighbour's offset; an arc's offset circle
    // may be met by a neighbour that leaves it at that angle as far round as
    // the angle itself.
    reach += arc ? std::max(r * std::sin(worst), std::fabs(element.move->X2) * worst) : r * std::tan(worst / 2);
  }
  return reach;
}

// A line or arc of the centre path that does not run as programmed: its
// slot (0 for none), and what it is against what it would need.
struct TurnedT {
  std::int32_t slot = 0;
  std::string why;
};

// Why a line or arc (what) starting at `at`, offset by r, does not run as
// programmed: its length against what its corners take, the tool's radius
// behind that.
std::string Shorter(const char* what, Point at, double r, double length, double taken) {
  return refusal::Text({.what = what,
                        .where = refusal::InPlane(at),
                        .side = SideOf(r),
                        .name = "L",
                        .value = length,
                        .limit = "L",
                        .parts = {taken},
                        .notes = {refusal::Radius(r)}});
}

// The first offset line among slots 1..last of moves (nullptr for an empty
// slot) that runs against its programmed direction by more than a touch.
// Its neighbours' offsets take more off it than it is long: that much is
// the length it would need.
TurnedT FirstTurnedLine(const PathT& path, const std::vector<const GeomT*>& moves, std::int32_t last) {
  for (std::int32_t i = 1; i <= last; ++i) {
    const GeomT* e = moves[static_cast<std::size_t>(i)];
    const ElementT& element = path.at(i);
    // A line switching the compensation on or off is no wall: it may run
    // back where the tool turns onto the contour.
    if (!e || e->ElementType != kLineType || element.offset == 0 || element.entry || element.exit) continue;
    const ElementGeometry& g = element.programmed;
    const double length = kernel::Distance({g.V1, g.V2}, {g.V3, g.V4});
    if (length == 0) continue;
    // How far the joins moved its start forwards and its end back, along
    // the programmed direction. A join that lengthened it lies at an outside
    // corner, which a control turns about instead: the wall starts (ends)
    // there square to the corner and gives nothing back to the other end.
    const double dx = (g.V3 - g.V1) / length, dy = (g.V4 - g.V2) / length;
    const double fromStart = std::max(0.0, (e->X1 - g.V1) * dx + (e->Y1 - g.V2) * dy);
    const double fromEnd = std::max(0.0, (g.V3 - e->X2) * dx + (g.V4 - e->Y2) * dy);
    double taken = fromStart + fromEnd;
    // A short line's direction is known to the control only as well as its
    // written ends fix it: a kink that slight may turn towards the tool.
    if (length < kShortElement) taken = std::max(taken, DoubtfulReach(path, i, length, false));
    if (taken > length + kTouch)
      return {i, Shorter("line", {g.V1, g.V2}, element.offset, length, taken)};
  }
  return {};
}

// An angle brought into (-pi, pi].
double Wrapped(double a) {
  a = std::remainder(a, 2 * pi);
  return a <= -pi ? a + 2 * pi : a;
}

// A concave kink smaller than this a control may take for no corner: it
// carries on from where the offset of the element before ended, without
// looking for the crossing of the two offsets (LinuxCNC does so below 0.05
// radians).
constexpr double kSlightKink = 0.05;

// The first offset arc among slots 1..last that is turned over: the joins
// took more off its ends than it sweeps, a control that carries on over a
// slight inside kink before it starts it beyond its end, or, for a short
// arc, the rounding of its written ends may. Each is told as the arc's
// length against the length its corners take off it.
TurnedT FirstTurnedArc(const PathT& path, std::int32_t last) {
  for (std::int32_t i = 1; i <= last; ++i) {
    const GeomT* e = path.move(i);
    const ElementT& element = path.at(i);
    const ElementGeometry& g = element.programmed;
    if (!e || e->ElementType != kArcType || g.Type != kArcType || element.offset == 0 || e->X2 == 0) continue;
    const double sweep = kernel::ArcSweepAngle(g.V3, g.V4, g.V5);
    const double turning = sweep < 0 ? -1 : 1;
    // How far round the joins moved its start forwards and its end back;
    // where they lengthened it a control turns about the corner instead.
    double fromStart = std::max(0.0, Wrapped((e->Y2 - g.V4) * turning));
    const double fromEnd = std::max(0.0, Wrapped((g.V5 - e->Z1) * turning));
    const GeomT* prev = path.move(i - 1);
    const ElementT& before = path.at(i - 1);
    if (prev && Compensated(*prev) && before.offset == element.offset && !IsZMove(prev)) {
      const double kink = TurnTowardTool(before.programmed, g, element.offset);
      const auto corner = kernel::StartPoint(g);
      if (kink > 0 && kink < kSlightKink && corner) {
        // The offset of the element before ends square to it at the corner,
        // on the tool's side: left of a line, along the radius of an arc
        // (towards the centre of a counter-clockwise one).
        const ElementGeometry& p = before.programmed;
        const double normal = p.Type == kLineType
                                  ? kernel::SegmentLengthAndAngle({p.V1, p.V2}, {p.V3, p.V4}).angle + pi / 2
                                  : p.V5 + (p.V3 > 0 ? pi : 0);
        const kernel::Point carriedOn{corner->x + element.offset * std::cos(normal),
                                      corner->y + element.offset * std::sin(normal)};
        const double at = kernel::DirectionAngle({g.V1, g.V2}, carriedOn);
        fromStart = std::max(fromStart, Wrapped((at - g.V4) * turning));
      }
    }
    double taken = (fromStart + fromEnd) * std::fabs(g.V3);
    const double length = std::fabs(sweep * g.V3);
    // A short arc's direction at its ends is known to the control only as
    // well as its written ends fix it.
    if (length < kShortElement)
      taken = std::max(taken, DoubtfulReach(path, i, length, true) * std::fabs(g.V3) / std::fabs(e->X2));
    if (taken > length + kTouch)
      return {i, Shorter("arc", kernel::StartPoint(g).value_or(kernel::Point{}), element.offset, length, taken)};
  }
  return {};
}

// Every element of slots 1..last moved as a whole by its offset and joined
// at the crossings, as if no stretch had edges.
std::vector<GeomT> FullOffsets(const PathT& path, std::int32_t last) {
  std::vector<GeomT> full(static_cast<std::size_t>(last) + 1);
  for (std::int32_t i = 1; i <= last; ++i) {
    const ElementT& element = path.at(i);
    if (!element.move) continue;
    GeomT& f = full[static_cast<std::size_t>(i)];
    const double r = element.offset;
    SetGeometry(f, r == 0 ? element.programmed : kernel::Offset(element.programmed, kernel::Side::Left, r));
    f.Z2 = element.move->Z2;
    f.Compensation = element.move->Compensation;
  }
  for (std::size_t j = 2; j < full.size(); ++j) {
    GeomT& a = full[j - 1];
    GeomT& b = full[j];
    if (!Compensated(a) || !OffsetGeometry(a) || (b.ElementType == kLineType && !IsFlatLine(b))) continue;
    JoinAtCrossing(a, b);
  }
  return full;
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
  std::vector<const GeomT*> moves(static_cast<std::size_t>(searched) + 1);
  for (std::int32_t i = 1; i <= searched; ++i) moves[static_cast<std::size_t>(i)] = path.move(i);
  TurnedT turned = FirstTurnedLine(path, moves, searched);
  const std::vector<GeomT> full = FullOffsets(path, searched);
  for (std::int32_t i = 1; i <= searched; ++i)
    moves[static_cast<std::size_t>(i)] = path.move(i) ? &full[static_cast<std::size_t>(i)] : nullptr;
  for (TurnedT other : {FirstTurnedLine(path, moves, searched), FirstTurnedArc(path, searched)})
    if (other.slot != 0 && (turned.slot == 0 || other.slot < turned.slot)) turned = std::move(other);
  if (turned.slot == 0 || (path.fault != 0 && turned.slot >= path.fault)) return;
  path.fault = turned.slot;
  path.why = std::move(turned.why);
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
