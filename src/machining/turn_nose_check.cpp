#include "machining/turn_nose_check.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "core/box_index.h"
#include "core/element_offset.h"
#include "core/novalue.h"
#include "core/segments.h"
#include "core/tolerances.h"
#include "core/offset_joins.h"
#include "machining/refusal_text.h"

namespace turn_check {

namespace {

using ElementT = TFormaTurn::ElementT;
using kernel::Point;
using tolerance::kNoseTurnsBack;
using tolerance::kTurningChordSagitta;
using tolerance::kTurningTouch;

// A chord that moves less than this along the axis runs across it.
constexpr double kAcrossAxis = 1e-7;
// Just inside and just outside a chord's end along the axis.
constexpr double kBesideEnd = 1e-9;
// A place along the axis this near a chord's end is on it.
constexpr double kCover = 1e-12;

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
  kernel::BoxList boxes;
  for (std::size_t k = first; k <= last; ++k) {
    programmed.push_back(kernel::SegmentOf(ElementGeometryOf(moves[k])));
    const kernel::Segment& s = programmed.back();
    boxes.Add({s.left, s.bottom, 0, s.right, s.top, 0});
  }
  const kernel::BoxIndex index(std::move(boxes), 1);
  auto near = [&](const kernel::Segment& path) {
    return index.Any(path.left - nose, path.bottom - nose, path.right + nose, path.top + nose, [&](std::int32_t j) {
      return kernel::SegmentDistance(path, programmed[static_cast<std::size_t>(j)]) < nose - kTurningTouch;
    });
  };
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

// Where the tool stands as each move begins: where the move before it ended,
// the first move at its own start. A move too short for a control to make
// is left out of the program, and the control goes on to the next move's
// end from where it stands, so a move's own start may lie a little beside
// the tool; a floor built from the moves' own starts would have a gap there,
// and take a higher cut for the part in it.
std::vector<Point> StartsAsCut(const std::vector<ElementT>& moves) {
  std::vector<Point> starts(moves.size());
  bool moved = false;
  Point at;
  for (std::size_t k = 0; k < moves.size(); ++k) {
    if (!IsLineOrArc(moves[k])) continue;
    starts[k] = moved ? at : turn::StartOf(moves[k]);
    at = turn::EndOf(moves[k]);
    moved = true;
  }
  return starts;
}

// The part as a row's cuts leave it, seen from outside the shaft: at every
// place along the axis, below the lowest feed move there, each move cut from
// where the tool stands (`starts`). Chords of arcs stand for them within the
// chord sagitta; a move across the axis is a wall whose foot is the floor
// along the little it moves along the axis.
class CutFloor {
public:
  CutFloor(const std::vector<ElementT>& moves, const std::vector<Point>& starts) {
    kernel::BoxList boxes;
    for (std::size_t m = 0; m < moves.size(); ++m) {
      const ElementT& e = moves[m];
      if (!IsLineOrArc(e) || e.Feed == NoValue) continue;
      const auto& g = e.Geometry;
      Point from = starts[m];
      auto to = [&](Point p) {
        chords_.push_back(kernel::LineSegment(from, p));
        walls_.push_back(std::fabs(p.x - from.x) <= kAcrossAxis);
        const kernel::Segment& s = chords_.back();
        boxes.Add({s.left, s.bottom, 0, s.right, s.top, 0});
        from = p;
      };
      if (e.ElementType == kLineType) {
        to({g[2], g[3]});
        continue;
      }
      const double r = std::fabs(g[2]), sweep = turn::Sweep(e);
      const double step = r > kTurningChordSagitta ? 2 * std::acos(1 - kTurningChordSagitta / r) : 2 * std::numbers::pi;
      const int n = std::max(1, static_cast<int>(std::min(std::ceil(std::fabs(sweep) / step), 10000.0)));
      for (int k = 1; k <= n; ++k) {
        const double a = g[3] + sweep * k / n;
        to({g[0] + r * std::cos(a), g[1] + r * std::sin(a)});
      }
    }
    index_ = kernel::BoxIndex(std::move(boxes), 4);
  }

  // How far the nose of radius r about c reaches below the floor, and the
  // point of it that reaches deepest; a depth of 0 or less where it stays
  // out of the part. nearby is the caller's room for the chords near the
  // nose, kept between calls so that a walk along a move allocates once.
  double Depth(Point c, double r, Point& deepest, std::vector<std::size_t>& nearby) const {
    nearby.clear();
    const double open = std::numeric_limits<double>::quiet_NaN();
    index_.Any(c.x - r, open, c.x + r, open, [&](std::int32_t j) {
      nearby.push_back(static_cast<std::size_t>(j));
      return false;
    });
    // A chord wholly above one that runs under the whole nose is never the
    // lowest there: levels cut before the last are passed over.
    double cap = std::numeric_limits<double>::infinity();
    for (const std::size_t j : nearby) {
      const kernel::Segment& s = chords_[j];
      if (!walls_[j] && s.left < c.x - r && s.right > c.x + r) cap = std::min(cap, std::max(YAt(s, c.x - r), YAt(s, c.x + r)));
    }
    std::size_t kept = 0;
    for (const std::size_t j : nearby) {
      const kernel::Segment& s = chords_[j];
      const double lo = walls_[j] ? s.bottom
                                  : std::min(YAt(s, std::max(s.left, c.x - r)), YAt(s, std::min(s.right, c.x + r)));
      if (!(lo > cap)) nearby[kept++] = j;
    }
    nearby.resize(kept);
    double depth = -std::numeric_limits<double>::infinity();
    auto at = [&](double x) {
      x = std::clamp(x, c.x - r, c.x + r);
      double floor = std::numeric_limits<double>::infinity();
      for (const std::size_t j : nearby) {
        const kernel::Segment& s = chords_[j];
        // A move across the axis is the wall at its place: the floor there
        // is its foot, wherever along the axis it leans to within the
        // across-axis tolerance, so that no place between its ends and the
        // chords on either side is left without a floor.
        if (walls_[j]) {
          if (x >= s.left - kCover && x <= s.right + kCover) floor = std::min(floor, s.bottom);
          continue;
        }
        if (x < s.left - kCover || x > s.right + kCover) continue;
        floor = std::min(floor, YAt(s, std::clamp(x, s.left, s.right)));
      }
      if (!std::isfinite(floor)) return;
      const double u = x - c.x;
      const double low = c.y - std::sqrt(std::max(0.0, r * r - u * u));
      if (floor - low > depth) {
        depth = floor - low;
        deepest = {x, low};
      }
    };
    // Where the nose reaches deepest below a chord lies where the nose's
    // edge runs parallel to it, at the chord's ends, or where chords meet.
    constexpr int kAcross = 8;
    for (int k = 0; k <= kAcross; ++k) at(c.x - r + 2 * r * k / kAcross);
    for (const std::size_t j : nearby) {
      if (walls_[j]) continue;
      const kernel::Segment& s = chords_[j];
      const double slope = (s.b.y - s.a.y) / (s.b.x - s.a.x);
      at(std::clamp(c.x + slope * r / std::sqrt(1 + slope * slope), s.left, s.right));
      for (const double x : {s.left, s.right}) {
        at(x - kBesideEnd);
        at(x + kBesideEnd);
      }
    }
    // The floor is the lowest of the chords, so it rises to a ridge where
    // two of them cross; the nose can reach deepest there, between the
    // places above.
    for (std::size_t i = 0; i < nearby.size(); ++i) {
      if (walls_[nearby[i]]) continue;
      const kernel::Segment& s = chords_[nearby[i]];
      const double si = (s.b.y - s.a.y) / (s.b.x - s.a.x);
      for (std::size_t j = i + 1; j < nearby.size(); ++j) {
        if (walls_[nearby[j]]) continue;
        const kernel::Segment& o = chords_[nearby[j]];
        const double sj = (o.b.y - o.a.y) / (o.b.x - o.a.x);
        if (!(std::fabs(si - sj) > 0)) continue;
        const double x = c.x - (YAt(s, c.x) - YAt(o, c.x)) / (si - sj);
        if (x > std::max({s.left, o.left, c.x - r}) && x < std::min({s.right, o.right, c.x + r})) at(x);
      }
    }
    return depth;
  }

private:
  // The height of a chord at x along the axis.
  static double YAt(const kernel::Segment& s, double x) {
    return s.a.y + (s.b.y - s.a.y) * (x - s.a.x) / (s.b.x - s.a.x);
  }

  std::vector<kernel::Segment> chords_;
  std::vector<bool> walls_;
  kernel::BoxIndex index_;
};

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
  std::vector<std::size_t> near;
  // Along each move in steps of a quarter of the nose, its ends included; a
  // line from where the tool stands.
  for (std::size_t k = 0; k < moves.size(); ++k) {
    const ElementT& e = moves[k];
    if (!IsLineOrArc(e) || Compensated(e)) continue;
    kernel::Segment s = kernel::SegmentOf(ElementGeometryOf(e));
    if (e.ElementType == kLineType) s.a = starts[k];
    const double length = e.ElementType == kLineType ? kernel::Length(s.b - s.a) : s.r * std::fabs(s.sweep);
    const int n = std::max(1, static_cast<int>(std::min(std::ceil(length / (nose / 4)), 100000.0)));
    for (int i = 0; i <= n; ++i) {
      const double t = static_cast<double>(i) / n;
      const Point tip = e.ElementType == kLineType
                            ? Point{s.a.x + (s.b.x - s.a.x) * t, s.a.y + (s.b.y - s.a.y) * t}
                            : Point{s.c.x + s.r * std::cos(s.from + s.sweep * t), s.c.y + s.r * std::sin(s.from + s.sweep * t)};
      Point deepest;
      if (floor.Depth(tip + offset, nose, deepest, near) > kTurningTouch) return {NoseFault::TipInPart, k, deepest, 0, 0};
    }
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
