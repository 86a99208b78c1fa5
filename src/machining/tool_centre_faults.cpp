// The checks of the tool-centre path once its elements are moved and
// joined: lines turned round, gaps the tool would jump (with the corner arcs
// that close them at outside corners), and the arc whose sweep the offset
// turned over.
#include <cmath>
#include <numbers>

#include "core/tolerances.h"
#include "machining/offset_joins.h"
#include "machining/tool_centre_path.h"

namespace centre_path {

namespace {

using kernel::Point;
constexpr double pi = std::numbers::pi;

// Neighbouring centre-path elements whose ends lie this far apart or further
// do not meet: the tool would have to jump.
constexpr double kCentrePathGap = 0.01;

// The first offset line among slots 1..last of moves (nullptr for an empty
// slot) that runs against its programmed direction; 0 for none.
std::int32_t FirstTurnedLine(const PathT& path, const std::vector<const GeomT*>& moves, std::int32_t last) {
  for (std::int32_t i = 1; i <= last; ++i) {
    const GeomT* e = moves[static_cast<std::size_t>(i)];
    const ElementT& element = path.at(i);
    // A line switching the compensation on or off is no wall: it may run
    // back where the tool turns onto the contour.
    if (!e || e->ElementType != kLineType || element.offset == 0 || element.entry || element.exit) continue;
    const ElementGeometry& g = element.programmed;
    if (TurnedRound({e->X1, e->Y1}, {e->X2, e->Y2}, {g.V3 - g.V1, g.V4 - g.V2})) return i;
  }
  return 0;
}

// Every element of slots 1..last moved as a whole by its offset and joined
// at the crossings, as if no stretch had edges.
std::vector<GeomT> FullOffsets(const PathT& path, std::int32_t last) {
  std::vector<GeomT> full(static_cast<std::size_t>(last) + 1);
  for (std::int32_t i = 1; i <= last; ++i) {
    const ElementT& element = path.at(i);
    if (!element.move) continue;
    GeomT& f = full[static_cast<std::size_t>(i)];
    const ElementGeometry& g = element.programmed;
    f.ElementType = g.Type;
    f.X1 = g.V1, f.Y1 = g.V2, f.X2 = g.V3, f.Y2 = g.V4, f.Z1 = g.V5;
    f.Z2 = element.move->Z2;
    f.Compensation = element.move->Compensation;
    const double r = element.offset;
    if (r == 0) continue;
    if (f.ElementType == kLineType) {
      const double side = LineDirection(f) + pi / 2;
      f.X1 += r * std::cos(side), f.Y1 += r * std::sin(side);
      f.X2 += r * std::cos(side), f.Y2 += r * std::sin(side);
    } else {
      f.X2 -= r;
    }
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
  std::int32_t turned = FirstTurnedLine(path, moves, searched);
  const std::vector<GeomT> full = FullOffsets(path, searched);
  for (std::int32_t i = 1; i <= searched; ++i)
    moves[static_cast<std::size_t>(i)] = path.move(i) ? &full[static_cast<std::size_t>(i)] : nullptr;
  const std::int32_t between = FirstTurnedLine(path, moves, searched);
  if (between != 0 && (turned == 0 || between < turned)) turned = between;
  if (turned == 0 || (path.fault != 0 && turned >= path.fault)) return;
  path.fault = turned;
  // The wall is too short for the tool between its neighbours: shorter than
  // its diameter where they stand square to it.
  const ElementT& line = path.at(turned);
  const ElementGeometry& g = line.programmed;
  path.why = "L" + Number(kernel::Distance({g.V1, g.V2}, {g.V3, g.V4})) + " < D" + Number(2 * std::fabs(line.offset));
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
      path.fault = i;
      return true;
    }
  }
  // A program too full for the corner arcs stops at the first corner.
  if (!path.corners.empty() && static_cast<std::int64_t>(path.count()) + std::ssize(path.corners) > limit) {
    path.fault = path.corners.front().first - 1;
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
      path.fault = i;
      path.why = "R" + Number(std::fabs(g.V3)) + " / R" + Number(TFormaProgram::CompensationRadius(*e));
      return;
    }
  }
}

}  // namespace centre_path
