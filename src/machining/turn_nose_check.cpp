#include "machining/turn_nose_check.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "core/element_offset.h"
#include "core/novalue.h"
#include "core/segments.h"
#include "core/tolerances.h"
#include "core/offset_joins.h"
#include "machining/refusal_text.h"
#include "machining/turn_cut_floor.h"
#include "machining/turn_walls.h"

namespace turn_check {

namespace {

using ElementT = TFormaTurn::ElementT;
using kernel::Point;
using tolerance::kNoseTurnsBack;
using tolerance::kTurningTouch;

bool IsLineOrArc(const ElementT& e) { return e.ElementType == kLineType || e.ElementType == kArcType; }
bool Compensated(const ElementT& e) { return IsLineOrArc(e) && (e.Compensation == 1 || e.Compensation == 2); }

// +1 where the tool stands right of the travel (G42), -1 left (G41).
double SideSign(int side) { return side == 2 ? 1 : -1; }

Point Travel(const ElementT& line) {
  return {line.Geometry[2] - line.Geometry[0], line.Geometry[3] - line.Geometry[1]};
}

Point Middle(const ElementT& e) {
  const auto& g = e.Geometry;
  if (e.ElementType == kLineType) return {(g[0] + g[2]) / 2, (g[1] + g[3]) / 2};
  const double a = g[3] + turn::Sweep(e) / 2;
  return {g[0] + std::fabs(g[2]) * std::cos(a), g[1] + std::fabs(g[2]) * std::sin(a)};
}

// Whether a join moved the arc's ends past each other: its sweep, taken
// the same way round, grew by more than half a turn.
bool ArcTurnedRound(const ElementT& programmed, const ElementGeometry& joined) {
  ElementT moved = programmed;
  AssignElementGeometry(moved, joined);
  return std::fabs(turn::Sweep(moved)) > std::fabs(turn::Sweep(programmed)) + std::numbers::pi;
}

// The earlier of two verdicts along the path; a fault before none.
NoseVerdict Earlier(const NoseVerdict& a, const NoseVerdict& b) {
  if (a.Fault == NoseFault::None) return b;
  if (b.Fault == NoseFault::None) return a;
  return b.Move < a.Move ? b : a;
}

// Where the centre's path of the run first..last, its moved elements joined
// (`centre`) and its corners gone round on arcs, comes nearer than the nose
// to an element of the run that is not its own neighbour at a join: a
// recess whose mouth the nose's swing round one edge reaches across.
NoseVerdict NearerThanNose(const std::vector<ElementT>& moves, std::size_t first, std::size_t last,
                           const std::vector<ElementGeometry>& centre, double nose) {
  const int side = moves[first].Compensation;
  std::vector<kernel::Segment> programmed;
  for (std::size_t k = first; k <= last; ++k) programmed.push_back(kernel::SegmentOf(ElementGeometryOf(moves[k])));
  const turn_walls::Walls walls(std::move(programmed), nose - kTurningTouch);
  auto near = [&](const kernel::Segment& path) { return walls.Any(path, nose - kTurningTouch); };
  for (std::size_t k = first; k <= last; ++k) {
    if (near(kernel::SegmentOf(centre[k - first]))) return {NoseFault::NoRoom, k, Middle(moves[k]), 0};
    if (k == last) break;
    // The arc the centre goes round a corner on, where the ends part.
    const Point corner = turn::EndOf(moves[k]);
    const auto from = kernel::EndPoint(centre[k - first]), to = kernel::StartPoint(centre[k + 1 - first]);
    if (!from || !to || kernel::Distance(*from, *to) < tolerance::kJoinGap) continue;
    const ElementGeometry round{kArcType, corner.x, corner.y, side == 2 ? nose : -nose,
                                kernel::DirectionAngle(corner, *from), kernel::DirectionAngle(corner, *to)};
    if (near(kernel::SegmentOf(round))) return {NoseFault::NoRoom, k, corner, 0};
  }
  // The move that switches compensation off takes the centre straight to
  // its end.
  if (last + 1 < moves.size() && IsLineOrArc(moves[last + 1]) && moves[last + 1].Compensation == 0)
    if (const auto from = kernel::EndPoint(centre[last - first]))
      if (near(kernel::LineSegment(*from, turn::EndOf(moves[last + 1]))))
        return {NoseFault::NoRoom, last + 1, turn::EndOf(moves[last + 1]), 0};
  return {};
}

// The run of compensated moves first..last (indexes into moves) of one side.
NoseVerdict CheckRun(const std::vector<ElementT>& moves, std::size_t first, std::size_t last, double nose) {
  const int side = moves[first].Compensation;
  NoseVerdict found;
  for (std::size_t k = first; k <= last && found.Fault == NoseFault::None; ++k) {
    const ElementT& e = moves[k];
    if (kernel::ToolInsideArc(ElementGeometryOf(e), kernel::CompensationSide(side)) &&
        std::fabs(e.Geometry[2]) - nose < kTurningTouch)
      found = {NoseFault::ArcSmallerThanNose, k, Middle(e), std::fabs(e.Geometry[2])};
  }
  std::vector<ElementGeometry> centre;
  for (std::size_t k = first; k <= last; ++k)
    centre.push_back(kernel::Offset(ElementGeometryOf(moves[k]), kernel::CompensationSide(side), nose));
  // Joined up to the first corner the nose cannot take.
  std::size_t joined = last;
  for (std::size_t k = first; k < last; ++k) {
    const ElementGeometry a = ElementGeometryOf(moves[k]), b = ElementGeometryOf(moves[k + 1]);
    const Point ta = kernel::DirectionAt(a, true), tb = kernel::DirectionAt(b, false);
    const Point corner = turn::EndOf(moves[k]);
    if (kernel::Dot(ta, tb) < -std::cos(kNoseTurnsBack)) {
      found = Earlier(found, {NoseFault::TurnsBack, k + 1, corner, 0});
      joined = k;
      break;
    }
    // A turn away from the tool is gone round on an arc; one towards it
    // meets where the moved carriers cross.
    if (SideSign(side) * kernel::Cross(ta, tb) > -tolerance::kSameDirection) continue;
    if (JoinAtCrossing(centre[k - first], centre[k + 1 - first], tolerance::kJoinGap) == CarrierJoin::NoCrossing) {
      found = Earlier(found, {NoseFault::NoRoom, k + 1, corner, 0});
      joined = k;
      break;
    }
  }
  for (std::size_t k = first; k <= joined; ++k) {
    const ElementT& e = moves[k];
    const ElementGeometry& c = centre[k - first];
    const bool turned = e.ElementType == kLineType ? TurnedRound({c.V1, c.V2}, {c.V3, c.V4}, Travel(e))
                                                   : ArcTurnedRound(e, c);
    if (turned) return Earlier(found, {NoseFault::NoRoom, k, Middle(e), 0});
  }
  if (found.Fault != NoseFault::None) return found;
  return NearerThanNose(moves, first, last, centre, nose);
}

// Where the nose of radius `nose` set at the tip of the uncompensated moves
// reaches into the part the moves leave, and the first move that turns
// straight back along the cut before it.
NoseVerdict CheckTip(const std::vector<ElementT>& moves, double nose) {
  for (std::size_t k = 1; k < moves.size(); ++k) {
    const ElementT& a = moves[k - 1];
    const ElementT& b = moves[k];
    if (!IsLineOrArc(a) || !IsLineOrArc(b) || a.Feed == NoValue || b.Feed == NoValue) continue;
    if (Compensated(a) && Compensated(b)) continue;  // the run's own check
    const Point ta = kernel::DirectionAt(ElementGeometryOf(a), true);
    const Point tb = kernel::DirectionAt(ElementGeometryOf(b), false);
    if (kernel::Dot(ta, tb) < -std::cos(kNoseTurnsBack))
      return {NoseFault::TurnsBack, k, turn::StartOf(b), 0, Compensated(a) ? a.Compensation : 0};
  }
  bool any = false;
  for (const ElementT& e : moves) any = any || (IsLineOrArc(e) && !Compensated(e));
  if (!any) return {};
  // A row whose cuts begin at the face end of the stretch they cut is cut
  // from the face, and the nose's centre lies towards the face; one whose
  // cuts begin at the chuck end lies towards the chuck. (A roughing ends
  // where it began, and its pieces of contour may run either way.)
  double lowX = std::numeric_limits<double>::infinity(), highX = -lowX, firstX = 0;
  bool cut = false;
  for (const ElementT& e : moves) {
    if (!IsLineOrArc(e) || e.Feed == NoValue) continue;
    if (!cut) firstX = turn::StartOf(e).x;
    cut = true;
    for (const Point p : {turn::StartOf(e), turn::EndOf(e)}) {
      lowX = std::min(lowX, p.x);
      highX = std::max(highX, p.x);
    }
  }
  const bool fromChuck = cut && firstX < (lowX + highX) / 2;
  const Point offset{fromChuck ? -nose : nose, nose};
  const std::vector<Point> starts = StartsAsCut(moves);
  const CutFloor floor(moves, starts);
  for (std::size_t k = 0; k < moves.size(); ++k) {
    const ElementT& e = moves[k];
    if (!IsLineOrArc(e) || Compensated(e)) continue;
    if (const auto reach = ReachAlong(floor, e, starts[k], offset, nose))
      return {NoseFault::TipInPart, k, reach->deepest, 0, 0};
  }
  return {};
}

}  // namespace

NoseVerdict CheckNose(const std::vector<ElementT>& moves, double nose) {
  if (!(nose > 0) || moves.empty()) return {};
  NoseVerdict found = CheckTip(moves, nose);
  for (std::size_t k = 0; k < moves.size();) {
    if (!Compensated(moves[k])) {
      ++k;
      continue;
    }
    std::size_t last = k;
    while (last + 1 < moves.size() && Compensated(moves[last + 1]) &&
           moves[last + 1].Compensation == moves[k].Compensation)
      ++last;
    if (found.Fault != NoseFault::None && found.Move < k) break;
    if (NoseVerdict v = CheckRun(moves, k, last, nose); v.Fault != NoseFault::None) {
      v.Side = moves[k].Compensation;
      return Earlier(found, v);
    }
    k = last + 1;
  }
  return found;
}

std::string NoseFaultText(const NoseVerdict& verdict, double nose) {
  const std::string at = refusal::OnShaft(verdict.At);
  const refusal::Side side = refusal::ToolSide(verdict.Side);
  if (verdict.Fault == NoseFault::ArcSmallerThanNose)
    return refusal::Text({.what = "arc",
                          .where = at,
                          .side = side,
                          .name = "R",
                          .value = verdict.Radius,
                          .limit = "R",
                          .parts = {nose},
                          .touch = kTurningTouch});
  if (verdict.Fault == NoseFault::TipInPart)
    return refusal::Text({.what = "cut without compensation",
                          .where = at,
                          .side = refusal::Side::PartsSide,
                          .notes = {refusal::Radius(nose)}});
  return refusal::Text({.what = verdict.Fault == NoseFault::TurnsBack ? "turn back" : "step or recess",
                        .where = at,
                        .side = side,
                        .notes = {refusal::Radius(nose)}});
}

}  // namespace turn_check
