// The checks of the tool-centre path once its elements are moved and
// joined: lines turned round, gaps the tool would jump (with the corner arcs
// that close them at outside corners), and the arc whose sweep the offset
// turned over.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <utility>

#include "core/element_offset.h"
#include "core/segments.h"
#include "core/tolerances.h"
#include "core/offset_joins.h"
#include "machining/tool_centre_path.h"

namespace centre_path {

namespace {

using kernel::Point;
constexpr double pi = std::numbers::pi;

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

// An element shorter than this has ends too close for the written
// coordinates to fix its direction: a control meets it as written.
constexpr double kShortElement = 0.1;

// An angle brought into (-pi, pi].
double Wrapped(double a) {
  a = std::remainder(a, 2 * pi);
  return a <= -pi ? a + 2 * pi : a;
}

using tolerance::kSlightKink;

// How far a control's path, carried on over slight kinks as written, may
// come into the tool's radius off the wall: within the tolerance the
// centre path is joined to, with room left for the rounding of the
// control's own numbers.
constexpr double kGraze = 0.6 * kCentrePathGap;

// How far round behind the start of its offset circle a control may start
// an arc it carries on to over a slight kink, before the corner at its end
// stops it (rs274 stops beyond about 0.025 radians).
constexpr double kCarriedBehind = 0.02;

// A coordinate as the programs write it, to three decimals.
double Written(double v) { return std::nearbyint(v * 1000) / 1000; }

// Where the element in slot j ends as the programs write it: each
// coordinate to three decimals, or, where it changes by no more than the
// writers' smallest step, left out and taken over from where the element
// before ended (Depth such steps back at most).
Point WrittenEnd(const PathT& path, std::int32_t j, int depth = 4) {
  const ElementGeometry& g = path.at(j).programmed;
  const auto start = kernel::StartPoint(g), end = kernel::EndPoint(g);
  if (!start || !end) return {};
  Point written{Written(end->x), Written(end->y)};
  const bool keepX = std::fabs(end->x - start->x) <= tolerance::kIsoCoordinateChange;
  const bool keepY = std::fabs(end->y - start->y) <= tolerance::kIsoCoordinateChange;
  if (keepX || keepY) {
    const bool before = depth > 0 && j > 1 && path.at(j - 1).move && path.at(j - 1).programmed.Type != 0;
    const Point from = before ? WrittenEnd(path, j - 1, depth - 1) : Point{Written(start->x), Written(start->y)};
    if (keepX) written.x = from.x;
    if (keepY) written.y = from.y;
  }
  return written;
}

// The line or arc in slot j as the programs write it and a control reads
// it back: from where the element before ended as written to its own end
// as written, an arc about its written start moved by its centre's offset
// from the start, written likewise.
ElementGeometry Written(const PathT& path, std::int32_t j) {
  const ElementGeometry& g = path.at(j).programmed;
  const auto start = kernel::StartPoint(g);
  if ((g.Type != kLineType && g.Type != kArcType) || !start) return g;
  const bool before = j > 1 && path.at(j - 1).move && path.at(j - 1).programmed.Type != 0;
  const Point s = before ? WrittenEnd(path, j - 1) : Point{Written(start->x), Written(start->y)};
  const Point e = WrittenEnd(path, j);
  if (g.Type == kLineType) return {g.Type, s.x, s.y, e.x, e.y, g.V5};
  const Point c{s.x + Written(g.V1 - start->x), s.y + Written(g.V2 - start->y)};
  return {kArcType, c.x, c.y, std::copysign(kernel::Distance(c, s), g.V3), kernel::DirectionAngle(c, s),
          kernel::DirectionAngle(c, e)};
}

// How the path turns from one written element to the next, seen from the
// tool: a slight kink, a corner the tool stands inside, or one it goes
// round outside.
enum class Kink : std::uint8_t { Slight, Inside, Outside };
Kink KinkBetween(const ElementGeometry& a, const ElementGeometry& b, double r) {
  const double turn = TurnTowardTool(a, b, r);
  if (std::fabs(turn) < kSlightKink) return Kink::Slight;
  return turn > 0 ? Kink::Inside : Kink::Outside;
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

ElementGeometry WrittenOffset(const PathT& path, std::int32_t j) {
  return kernel::Offset(Written(path, j), kernel::Side::Left, path.at(j).offset);
}

// Whether the element in slot i meets neither neighbour at an inside corner
// as written: where its kinks are slight a control carries on over them,
// and what it leaves of the element is judged as written.
bool NoInsideCorner(const PathT& path, std::int32_t i) {
  const ElementGeometry w = Written(path, i);
  const double r = path.at(i).offset;
  if (Follows(path, i, i - 1) && KinkBetween(Written(path, i - 1), w, r) == Kink::Inside) return false;
  return !(Follows(path, i, i + 1) && !path.at(i + 1).exit &&
           KinkBetween(w, Written(path, i + 1), r) == Kink::Inside);
}

// Why a control that reads the element in slot i as written cannot follow
// it, or where it takes the tool into the wall; empty where it follows it.
// It starts the element's offset where the offset of the element before
// crosses it at an inside corner, where that ended over a slight kink, or
// square to the element's start after an outside corner; it ends it where
// the next element's offset crosses it at an inside corner, else square to
// its end. A line it runs back from its start to its end before a corner,
// or an arc whose start lies past its end, is one it stops at; an arc started off
// its offset circle, or a line passing nearer the written elements around
// it than the tool's radius, takes the tool into the wall.
std::string Unfollowed(const PathT& path, std::int32_t i) {
  const ElementT& element = path.at(i);
  const double r = element.offset;
  const ElementGeometry w = Written(path, i);
  const ElementGeometry own = kernel::Offset(w, kernel::Side::Left, r);
  auto start = kernel::StartPoint(own), end = kernel::EndPoint(own);
  const auto at = kernel::StartPoint(w);
  if (!start || !end || !at) return {};
  // A control takes an element its joins turned round only where it
  // carries on from it over a slight kink: at a corner it stops there.
  bool endAtCorner = false, carriedOn = false, outsideEnd = false;
  if (Follows(path, i, i - 1)) {
    const ElementGeometry before = Written(path, i - 1);
    const Kink kink = KinkBetween(before, w, r);
    if (kink == Kink::Slight) {
      carriedOn = true;
      start = kernel::EndPoint(WrittenOffset(path, i - 1));
    } else if (kink == Kink::Inside) {
      ElementGeometry a = WrittenOffset(path, i - 1), b = own;
      if (::JoinAtCrossing(a, b, tolerance::kJoinGap) == CarrierJoin::Joined) start = kernel::StartPoint(b);
    }
  }
  if (Follows(path, i, i + 1) && !path.at(i + 1).exit) {
    const Kink kink = KinkBetween(w, Written(path, i + 1), r);
    endAtCorner = kink != Kink::Slight;
    outsideEnd = kink == Kink::Outside;
    ElementGeometry a = own, b = WrittenOffset(path, i + 1);
    if (kink == Kink::Inside && ::JoinAtCrossing(a, b, tolerance::kJoinGap) == CarrierJoin::Joined)
      end = kernel::EndPoint(a);
  }
  if (!start || !end) return {};
  const double radius = std::fabs(r);
  if (w.Type == kLineType) {
    const double length = kernel::Distance({w.V1, w.V2}, {w.V3, w.V4});
    if (length == 0) return {};
    const double along = ((end->x - start->x) * (w.V3 - w.V1) + (end->y - start->y) * (w.V4 - w.V2)) / length;
    if (endAtCorner && along < -kTouch) return Shorter("line", *at, r, length, length - along);
    // The written elements around it, as far as they follow on.
    double nearest = radius;
    const kernel::Segment move = kernel::LineSegment(*start, *end);
    for (std::int32_t j = i - 2; j <= i + 2; ++j)
      if (j == i || (Follows(path, i, j) && (j == i - 1 || j == i + 1 || Follows(path, i, (i + j) / 2))))
        nearest = std::min(nearest, kernel::SegmentDistance(move, kernel::SegmentOf(Written(path, j))));
    if (nearest >= radius - kGraze) return {};
    return refusal::Text({.what = "line", .where = refusal::InPlane(*at), .side = SideOf(r), .name = "A",
                          .value = nearest, .limit = "R", .parts = {radius}});
  }
  const Point centre{w.V1, w.V2};
  const double sweep = kernel::ArcSweepAngle(w.V3, w.V4, w.V5);
  const double R = std::fabs(w.V3), length = std::fabs(sweep) * R;
  // Half a turn or more (a whole circle written from a point back to
  // itself among them) leaves the order of its ends to the sweep alone.
  const bool minor = std::fabs(sweep) < pi &&
                     std::fabs(kernel::ShownArcSweep(element.programmed.V3, element.programmed.V4,
                                                     element.programmed.V5)) < pi;
  if (minor) {
    // How far round the control runs it, in its own direction.
    const double run =
        Wrapped((kernel::DirectionAngle(centre, *end) - kernel::DirectionAngle(centre, *start)) * (sweep < 0 ? -1 : 1));
    if (run < -kTouch) return Shorter("arc", *at, r, length, length - run * R);
  }
  const bool inside = kernel::ToolInsideArc(w, kernel::Side::Left) == (r > 0);
  // Carried on from behind the start of an arc the tool stands inside, a
  // control that must turn about the corner at its end stops there (rs274:
  // "Arc move in concave corner cannot be reached by the tool without
  // gouging") once the start lies further round than this behind it.
  if (const auto first = kernel::StartPoint(own); minor && inside && carriedOn && outsideEnd && first) {
    const double behind = Wrapped((kernel::DirectionAngle(centre, *first) - kernel::DirectionAngle(centre, *start)) *
                                  (sweep < 0 ? -1 : 1));
    if (behind > kCarriedBehind) {
      const double degrees = 180 / pi;
      return refusal::Text({.what = "arc", .where = refusal::InPlane(*at), .side = SideOf(r), .name = "A",
                            .value = behind * degrees, .limit = "A", .parts = {kCarriedBehind * degrees},
                            .notes = {refusal::Radius(r)}});
    }
  }
  // Started off its offset circle, the control runs the arc at the radius
  // it starts at: nearer the wall than the tool's radius by so much.
  const double off = kernel::Distance(centre, *start) - std::fabs(own.V3);
  const double into = inside ? off : -off;
  if (into <= kGraze) return {};
  return refusal::Text({.what = "arc", .where = refusal::InPlane(*at), .side = SideOf(r), .name = "A",
                        .value = radius - into, .limit = "R", .parts = {radius}});
}

// The first offset line among slots 1..last of moves (nullptr for an empty
// slot) that runs against its programmed direction by more than a touch
// (its neighbours' offsets take more off it than it is long: that much is
// the length it would need), or, where it is short or its kinks slight,
// that a control reading it as written cannot follow.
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
    const double taken = fromStart + fromEnd;
    if (length >= kShortElement && taken <= length + kTouch) continue;
    // A short line, or one that meets its neighbours at slight kinks alone,
    // is judged as a control meets it in the written program: it carries on
    // over a slight kink, where the crossing of the offsets may lie well
    // beyond the line.
    if (length < kShortElement || NoInsideCorner(path, i)) {
      if (std::string why = Unfollowed(path, i); !why.empty()) return {i, std::move(why)};
      continue;
    }
    return {i, Shorter("line", {g.V1, g.V2}, element.offset, length, taken)};
  }
  return {};
}

// The first offset arc among slots 1..last that is turned over: the joins
// took more off its ends than it sweeps (told as the arc's length against
// the length its corners take off it), or a control that reads it as
// written cannot follow it.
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
    const double fromStart = std::max(0.0, Wrapped((e->Y2 - g.V4) * turning));
    const double fromEnd = std::max(0.0, Wrapped((g.V5 - e->Z1) * turning));
    const double taken = (fromStart + fromEnd) * std::fabs(g.V3);
    const double length = std::fabs(sweep * g.V3);
    // A short arc, or one that meets its neighbours at slight kinks alone,
    // is judged as a control meets it in the written program; an arc the
    // tool stands inside is judged so too, whatever the joins left of it.
    const bool asWritten = length < kShortElement || NoInsideCorner(path, i);
    if (!asWritten && taken > length + kTouch)
      return {i, Shorter("arc", kernel::StartPoint(g).value_or(kernel::Point{}), element.offset, length, taken)};
    if (asWritten || kernel::ToolInsideArc(g, kernel::Side::Left) == (element.offset > 0))
      if (std::string why = Unfollowed(path, i); !why.empty()) return {i, std::move(why)};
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
