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
#include "machining/offset_joins.h"
#include "machining/tool_centre_path.h"
#include "machining/written_text.h"

namespace centre_path {

namespace {

using kernel::Point;
constexpr double pi = std::numbers::pi;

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

// An element shorter than this has ends too close for the written
// coordinates to fix its direction: a control meets it as written.
constexpr double kShortElement = 0.1;

// An angle brought into (-pi, pi].
double Wrapped(double a) {
  a = std::remainder(a, 2 * pi);
  return a <= -pi ? a + 2 * pi : a;
}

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

// Whether the elements in slots i and j follow each other on one offset
// and may meet at a slight kink as written; where their programmed turn
// rules it out, nothing is written out.
bool MaybeSlightPair(const PathT& path, std::int32_t i, std::int32_t j) {
  return path.at(i).offset != 0 && Follows(path, i, j) && Follows(path, j, i) &&
         written::MaybeSlight(path.at(i).programmed, path.at(j).programmed);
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

// Why a control reading the element in slot i (Length long) as written
// cannot follow it, where it is short or meets a neighbour at a slight kink
// (where MaybeSlight, the programmed turns leave that open): a control
// carries on over such a kink from where the offset before ended, whatever
// the element's length, and the crossing of the offsets may lie well
// beyond it. Judged says whether it was judged so.
std::string AsWritten(const PathT& path, std::int32_t i, double length, bool maybeSlight, bool& judged) {
  judged = false;
  if (length >= kShortElement && !maybeSlight) return {};
  const WrittenAroundT around = WrittenAround(path, i);
  judged = length < kShortElement || (around.before && around.into == Kink::Slight) ||
           (around.after && around.onto == Kink::Slight);
  return judged ? Unfollowed(path, i, around) : std::string();
}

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
  bool judged = false;
  if (std::string why = AsWritten(path, i, length, maybeSlight, judged); judged) return why;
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
  bool judged = false;
  if (std::string why = AsWritten(path, i, length, maybeSlight, judged); judged) return why;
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
