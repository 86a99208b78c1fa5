// The tool-centre check's reading of the written program: an element that
// is short, or meets a neighbour at a kink too slight for a control to take
// as a corner, is judged as a control meets it in the text the programs
// write (written::), not as it was drawn.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <string>

#include "core/element_offset.h"
#include "core/segments.h"
#include "core/tolerances.h"
#include "core/offset_joins.h"
#include "machining/tool_centre_path.h"
#include "machining/written_text.h"

namespace centre_path {

namespace {

using kernel::Point;
constexpr double pi = std::numbers::pi;

// An element shorter than this has ends too close for the written
// coordinates to fix its direction: a control meets it as written.
constexpr double kShortElement = 0.1;

// How far round behind the start of its offset circle a control may start
// an arc it carries on to over a slight kink, before the corner at its end
// stops it (rs274 stops beyond about 0.025 radians).
constexpr double kCarriedBehind = 0.02;

// How many moves back a left-out coordinate is followed; beyond, the
// control is taken to stand at the move's own start as written.
constexpr int kLeftOutMoves = 4;

// Whether a move is written before slot j: the control stands where it
// ended.
bool WrittenBefore(const PathT& path, std::int32_t j) {
  return j > 1 && path.at(j - 1).move && path.at(j - 1).programmed.Type != 0;
}

Point WrittenEnd(const PathT& path, std::int32_t j, int depth);

// Where the control stands when it starts slot j: where the move before
// ended as written, else at j's own start as written.
Point WrittenFrom(const PathT& path, std::int32_t j, int depth = kLeftOutMoves) {
  if (WrittenBefore(path, j)) return WrittenEnd(path, j - 1, depth);
  return written::At(kernel::StartPoint(path.at(j).programmed).value_or(Point{}));
}

// Where slot j ends as written; a coordinate it leaves out is the one the
// control stands at, followed back Depth moves at most.
Point WrittenEnd(const PathT& path, std::int32_t j, int depth) {
  const ElementGeometry& g = path.at(j).programmed;
  const Point from = depth > 0 && written::LeavesOut(g)
                         ? WrittenFrom(path, j, depth - 1)
                         : written::At(kernel::StartPoint(g).value_or(Point{}));
  return written::End(g, from);
}

// The line or arc in slot j as the programs write it and a control reads it
// back, from where the move before ended as written.
ElementGeometry Written(const PathT& path, std::int32_t j) {
  const ElementGeometry& g = path.at(j).programmed;
  if (g.Type != kLineType && g.Type != kArcType) return g;
  return written::Element(g, WrittenFrom(path, j));
}

// How the path turns from one written element to the next, seen from the
// tool: a slight kink, a corner the tool stands inside, or one it goes
// round outside.
enum class Kink : std::uint8_t { Slight, Inside, Outside };
Kink KinkBetween(const ElementGeometry& a, const ElementGeometry& b, double r) {
  const double turn = written::Turn(a, b);
  if (written::Slight(turn)) return Kink::Slight;
  return (turn > 0) == (r > 0) ? Kink::Inside : Kink::Outside;
}

// Whether the element in slot j follows the one in slot i on the same
// offset: a flat line or an arc moved by the same radius to the same side.
bool Follows(const PathT& path, std::int32_t i, std::int32_t j) {
  if (j < 1 || j > path.count()) return false;
  const ElementT& other = path.at(j);
  const std::int32_t type = other.programmed.Type;
  return other.move && other.offset == path.at(i).offset && !IsZMove(other.move) &&
         (type == kLineType || type == kArcType);
}

// The element in slot i as written, with the neighbours a control turns
// from and onto on its offset (none where a neighbour does not follow on,
// or switches the compensation off), and the kinks it meets them at.
struct WrittenAroundT {
  ElementGeometry own{};
  std::optional<ElementGeometry> before{}, after{};
  Kink into = Kink::Outside, onto = Kink::Outside;
};

WrittenAroundT WrittenAround(const PathT& path, std::int32_t i) {
  WrittenAroundT around{.own = Written(path, i)};
  const double r = path.at(i).offset;
  if (Follows(path, i, i - 1)) {
    around.before = Written(path, i - 1);
    around.into = KinkBetween(*around.before, around.own, r);
  }
  if (Follows(path, i, i + 1) && !path.at(i + 1).exit) {
    around.after = Written(path, i + 1);
    around.onto = KinkBetween(around.own, *around.after, r);
  }
  return around;
}

// Where a control runs the offset of a written element (own): it starts it
// where the offset of the element before crosses it at an inside corner,
// where that ended over a slight kink (carried on), or square to the
// element's start after an outside corner; it ends it where the next
// element's offset crosses it at an inside corner, else square to its end.
struct ControlRunT {
  ElementGeometry own{};
  Point start{}, end{};
  bool carriedOn = false;    // over a slight kink at its start
  bool slightEnd = false;    // a slight kink at its end
  bool endAtCorner = false;  // a corner at its end, inside or outside
  bool outsideEnd = false;
};

std::optional<ControlRunT> ControlRun(const WrittenAroundT& around, double r) {
  ControlRunT run{.own = kernel::Offset(around.own, kernel::Side::Left, r)};
  auto start = kernel::StartPoint(run.own), end = kernel::EndPoint(run.own);
  run.carriedOn = around.before && around.into == Kink::Slight;
  run.slightEnd = around.after && around.onto == Kink::Slight;
  run.endAtCorner = around.after && around.onto != Kink::Slight;
  run.outsideEnd = around.after && around.onto == Kink::Outside;
  if (around.before) {
    ElementGeometry a = kernel::Offset(*around.before, kernel::Side::Left, r), b = run.own;
    if (run.carriedOn)
      start = kernel::EndPoint(a);
    else if (around.into == Kink::Inside && ::JoinAtCrossing(a, b, tolerance::kJoinGap) == CarrierJoin::Joined)
      start = kernel::StartPoint(b);
  }
  if (around.after && around.onto == Kink::Inside) {
    ElementGeometry a = run.own, b = kernel::Offset(*around.after, kernel::Side::Left, r);
    if (::JoinAtCrossing(a, b, tolerance::kJoinGap) == CarrierJoin::Joined) end = kernel::EndPoint(a);
  }
  if (!start || !end) return std::nullopt;
  run.start = *start;
  run.end = *end;
  return run;
}

// A move of the control's that comes Nearest to the part, less than the
// tool's radius r by more than the margin the written numbers take: told
// at the slight kink it comes from (of the written element W's ends the
// one nearer Near, the point of the move nearest the part), or at W's start
// where it meets no slight kink.
std::string TooNear(const ElementGeometry& w, const ControlRunT& run, Point near, double nearest, double r) {
  const Point first = kernel::StartPoint(w).value_or(Point{}), last = kernel::EndPoint(w).value_or(Point{});
  const bool atLast = run.slightEnd && (!run.carriedOn || kernel::Distance(near, last) < kernel::Distance(near, first));
  return refusal::Text({.what = run.carriedOn || run.slightEnd ? "kink" : w.Type == kLineType ? "line" : "arc",
                        .where = refusal::InPlane(atLast ? last : first),
                        .side = SideOf(r),
                        .name = "A",
                        .value = nearest,
                        .limit = "R",
                        .parts = {std::fabs(r)}});
}

// Why a control cannot follow the line in slot i as it runs it (Run), or
// where it takes the tool nearer the part around it than its radius; empty
// where it follows it. A line it runs back from its start to its end before
// a corner is one it stops at.
std::string UnfollowedLine(const PathT& path, std::int32_t i, const ElementGeometry& w, const ControlRunT& run) {
  const double r = path.at(i).offset;
  const double length = kernel::Distance({w.V1, w.V2}, {w.V3, w.V4});
  if (length == 0) return {};
  const double along = ((run.end.x - run.start.x) * (w.V3 - w.V1) + (run.end.y - run.start.y) * (w.V4 - w.V2)) / length;
  if (run.endAtCorner && along < -kTouch) return Shorter("line", {w.V1, w.V2}, r, length, length - along);
  // The part around it, as far as it follows on: the lines that switch
  // the compensation on and off lead to it and are none of it.
  const kernel::Segment move = kernel::LineSegment(run.start, run.end);
  double nearest = std::fabs(r);
  std::int32_t nearestAt = 0;
  for (std::int32_t j = i - 2; j <= i + 2; ++j)
    if (j == i || (Follows(path, i, j) && !path.at(j).entry && !path.at(j).exit &&
                   (j == i - 1 || j == i + 1 || Follows(path, i, (i + j) / 2))))
      if (const kernel::Segment part = kernel::SegmentOf(path.at(j).programmed);
          !kernel::BoxesApart(move, part, nearest - written::kMargin))
        if (const double d = kernel::SegmentDistance(move, part); d < nearest) nearest = d, nearestAt = j;
  if (nearest >= std::fabs(r) - written::kMargin) return {};
  const Point near = kernel::NearestApproach(move, kernel::SegmentOf(path.at(nearestAt).programmed)).onS;
  return TooNear(w, run, near, nearest, r);
}

// Why a control cannot follow the arc in slot i as it runs it (Run), or
// where it takes the tool into the wall; empty where it follows it. An arc
// whose start lies past its end it stops at, and one it carries on to from
// too far behind the start of its offset circle where it must turn about
// the corner at its end; started off that circle, it runs the arc at the
// radius it starts at.
std::string UnfollowedArc(const PathT& path, std::int32_t i, const ElementGeometry& w, const ControlRunT& run) {
  const double r = path.at(i).offset, radius = std::fabs(r);
  const ElementGeometry& programmed = path.at(i).programmed;
  const Point centre{w.V1, w.V2};
  const double sweep = kernel::ArcSweepAngle(w.V3, w.V4, w.V5), turning = sweep < 0 ? -1 : 1;
  const double length = std::fabs(sweep * w.V3);
  const Point at = kernel::StartPoint(w).value_or(Point{});
  // Half a turn or more (a whole circle written from a point back to
  // itself among them) leaves the order of its ends to the sweep alone.
  const bool minor =
      std::fabs(sweep) < pi && std::fabs(kernel::ShownArcSweep(programmed.V3, programmed.V4, programmed.V5)) < pi;
  if (minor) {
    // How far round the control runs it, in its own direction.
    const double round = Wrapped((kernel::DirectionAngle(centre, run.end) - kernel::DirectionAngle(centre, run.start)) * turning);
    if (round < -kTouch) return Shorter("arc", at, r, length, length - round * std::fabs(w.V3));
  }
  const bool inside = kernel::ToolInsideArc(w, kernel::Side::Left) == (r > 0);
  // Carried on from behind the start of an arc the tool stands inside, a
  // control that must turn about the corner at its end stops there (rs274:
  // "Arc move in concave corner cannot be reached by the tool without
  // gouging") once the start lies further round than this behind it.
  if (const auto first = kernel::StartPoint(run.own); minor && inside && run.carriedOn && run.outsideEnd && first) {
    const double behind = Wrapped((kernel::DirectionAngle(centre, *first) - kernel::DirectionAngle(centre, run.start)) * turning);
    if (behind > kCarriedBehind) {
      const double degrees = 180 / pi;
      return refusal::Text({.what = "arc", .where = refusal::InPlane(at), .side = SideOf(r), .name = "A",
                            .value = behind * degrees, .limit = "A", .parts = {kCarriedBehind * degrees},
                            .notes = {refusal::Radius(r)}});
    }
  }
  // Started off its offset circle, the control runs the arc about the
  // written centre at the radius it starts at; the part's wall lies about
  // the programmed centre, which the written one may stand off.
  const double runs = kernel::Distance(centre, run.start);
  const double shift = kernel::Distance(centre, {programmed.V1, programmed.V2}), wall = std::fabs(programmed.V3);
  const double nearest = inside ? wall - runs - shift : runs - shift - wall;
  if (nearest >= radius - written::kMargin) return {};
  return TooNear(w, run, run.start, nearest, r);
}

// Why a control that reads the element in slot i as written (Around) cannot
// follow it, or where it takes the tool into the wall; empty where it
// follows it.
std::string Unfollowed(const PathT& path, std::int32_t i, const WrittenAroundT& around) {
  const auto run = ControlRun(around, path.at(i).offset);
  if (!run) return {};
  return around.own.Type == kLineType ? UnfollowedLine(path, i, around.own, *run)
                                      : UnfollowedArc(path, i, around.own, *run);
}

}  // namespace

bool MaybeSlightPair(const PathT& path, std::int32_t i, std::int32_t j) {
  return path.at(i).offset != 0 && Follows(path, i, j) && Follows(path, j, i) &&
         written::MaybeSlight(path.at(i).programmed, path.at(j).programmed);
}

std::optional<std::string> AsWritten(const PathT& path, std::int32_t i, double length, bool maybeSlight) {
  if (length >= kShortElement && !maybeSlight) return std::nullopt;
  const WrittenAroundT around = WrittenAround(path, i);
  const bool judged = length < kShortElement || (around.before && around.into == Kink::Slight) ||
                      (around.after && around.onto == Kink::Slight);
  if (!judged) return std::nullopt;
  return Unfollowed(path, i, around);
}

}  // namespace centre_path
