#include "machining/contour_leads.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>

#include "core/element_offset.h"
#include "core/tolerances.h"
#include "core/offset_joins.h"
#include "machining/program_form.h"
#include "machining/refusal_text.h"
#include "machining/row_messages.h"
#include "machining/tool_centre_path.h"
#include "machining/written_text.h"

namespace leads {

namespace {

using Move = TFormaProgram::GeomT;
using kernel::Segment;
// Elements whose ends lie closer than this are no move: the programs leave
// them out.
using tolerance::kJoinGap;
using tolerance::kTouch;
// About so many elements to a cell of a contour's grid: a piece asks it
// about boxes around single moves.
constexpr double kBoundaryPerCell = 2;

bool IsMove(const Source& e) { return e.ElementType == kLineType || e.ElementType == kArcType; }
Point StartOf(const Source& e) { return kernel::StartPoint(ElementGeometryOf(e)).value_or(Point{}); }
Point EndOf(const Source& e) { return kernel::EndPoint(ElementGeometryOf(e)).value_or(Point{}); }

// An arc's signed sweep, a whole turn for a full circle.
double Sweep(const Source& e) { return kernel::ShownArcSweep(e.Geometry[2], e.Geometry[3], e.Geometry[4]); }

bool IsFullCircle(const Source& e) {
  return e.ElementType == kArcType && std::fabs(Sweep(e)) > std::numbers::pi &&
         kernel::Distance(StartOf(e), EndOf(e)) < kJoinGap;
}
// An element the programs write: a line or an arc whose ends lie apart, or
// a full circle.
bool IsWritten(const Source& e) {
  return IsMove(e) && (kernel::Distance(StartOf(e), EndOf(e)) >= kJoinGap || IsFullCircle(e));
}

double ElementLength(const Source& e) {
  if (e.ElementType == kLineType) return kernel::Distance(StartOf(e), EndOf(e));
  return std::fabs(e.Geometry[2] * Sweep(e));
}

// The direction of travel at the start or the end of a line or arc.
Point Tangent(const Source& e, bool atEnd) { return kernel::DirectionAt(ElementGeometryOf(e), atEnd); }

// The element cut in two at the middle of its length or sweep.
std::pair<Source, Source> Halves(const Source& e) {
  Source first = e, second = e;
  auto& g = e.Geometry;
  if (e.ElementType == kLineType) {
    const double mx = (g[0] + g[2]) / 2, my = (g[1] + g[3]) / 2;
    first.Geometry[2] = second.Geometry[0] = mx;
    first.Geometry[3] = second.Geometry[1] = my;
  } else {
    const double middle = g[3] + Sweep(e) / 2;
    first.Geometry[4] = middle;
    second.Geometry[3] = middle;
  }
  return {first, second};
}

// Whether the tool stands inside the circle of an arc under compensation
// Kind.
bool InsideArc(const Source& e, int kind) {
  return kernel::ToolInsideArc(ElementGeometryOf(e), kernel::CompensationSide(kind));
}

// An element moved by the tool's radius r to its side under Kind.
ElementGeometry Offset(const Source& e, int kind, double r) {
  return kernel::Offset(ElementGeometryOf(e), kernel::CompensationSide(kind), r);
}

// The radius of the circle the tool's centre runs on along an arc; inside
// an arc smaller than the tool, how far past the centre that circle went.
double CentreRadius(const Source& arc, int kind, double r) { return std::fabs(Offset(arc, kind, r).V3); }

// How far back from the end of the line Line the offsets of it and of Next
// cross, where the corner between turns towards the tool: so much of the
// wall the control leaves out there. An outside corner takes nothing, the
// control turns about it.
double EndReach(const Source& line, const Source* next, int kind, double r) {
  if (!next || !IsMove(*next) || kernel::Distance(EndOf(line), StartOf(*next)) >= kJoinGap) return 0;
  if (next->ElementType == kArcType && InsideArc(*next, kind) && std::fabs(next->Geometry[2]) <= r) return 0;
  ElementGeometry a = Offset(line, kind, r), b = Offset(*next, kind, r);
  const ElementGeometry moved = a;
  if (JoinAtCrossing(a, b, kJoinGap) != CarrierJoin::Joined) return 0;
  const Point t = Tangent(line, true);
  return std::max(0.0, (moved.V3 - a.V3) * t.x + (moved.V4 - a.V4) * t.y);
}

// What keeps a control from turning onto First (followed by Next, if any)
// from a lead square to its start, for a tool of radius r under
// compensation Kind, with the element's place; empty when nothing does (a
// touch is nothing). The control meets the element's offset where the
// lead's own offset crosses it: its radius along a line, which must reach
// that far and on to where the corner at its end takes the tool off it;
// further round an arc, which must reach that far; inside an arc the tool
// must have room across it, more than its diameter.
std::string Unenterable(const Source& first, const Source* next, int kind, double r) {
  const Point start = StartOf(first);
  const refusal::Side side = refusal::ToolSide(kind);
  if (first.ElementType == kLineType) {
    const double length = ElementLength(first), reach = EndReach(first, next, kind, r);
    if (length >= r + reach - kTouch) return {};
    return refusal::Text({.what = "line", .where = refusal::InPlane(start), .side = side, .name = "L",
                          .value = length, .limit = "R",
                          .parts = reach > kTouch ? std::vector<double>{r, reach} : std::vector<double>{r}});
  }
  const double R = std::fabs(first.Geometry[2]);
  const double offset = CentreRadius(first, kind, r);
  // Inside an arc of no more than the tool's diameter the lead's offset
  // meets the arc's at most in a point.
  if (offset <= r + kTouch)
    return refusal::Text({.what = "arc", .where = refusal::InPlane(start), .side = side, .name = "R", .value = R,
                          .limit = "D", .parts = {2 * r}});
  const double along = std::asin(r / offset);
  if (ElementLength(first) >= R * along - kTouch) return {};
  return refusal::Text({.what = "arc", .where = refusal::InPlane(start), .side = side, .name = "L",
                        .value = ElementLength(first), .limit = "L", .parts = {R * along},
                        .notes = {refusal::Radius(r)}});
}

// The leads of one piece: the side its tool cuts on and the size its leads
// are made for.
class Leads {
public:
  Leads(int kind, const SizeT& size) : kind_(kind), size_(size) {}

  // Where the lead onto First begins: square to its start on the tool's
  // side, or back along the tangent of an approach arc.
  Point In(const Source& first) const {
    const Point t = Tangent(first, false);
    const double length = LengthAt(first);
    return first.Marked ? StartOf(first) + (-length) * t
                        : StartOf(first) + length * kernel::Normal(t, kernel::CompensationSide(kind_));
  }
  // Where the lead off Last ends, alike.
  Point Out(const Source& last) const {
    const Point t = Tangent(last, true);
    return last.Marked ? EndOf(last) + size_.length * t
                       : EndOf(last) + size_.length * kernel::Normal(t, kernel::CompensationSide(kind_));
  }
  bool Enterable(const Source& first, const Source* next) const {
    return Unenterable(first, next, kind_, size_.radius).empty();
  }
  // Where a control that turns from a lead square to First onto it (where
  // the lead's offset meets the element's, as LinuxCNC does) first reaches
  // the wall: its radius along a line, further round an arc; none where the
  // tool has no radius or the element does not reach so far.
  std::optional<Source> RunOn(const Source& first, const Source* next) const {
    const double r = size_.radius;
    if (r < kJoinGap || !Enterable(first, next)) return std::nullopt;
    Source on = first;
    if (first.ElementType == kLineType) {
      const Point end = StartOf(first) + r * Tangent(first, false);
      on.Geometry[2] = end.x;
      on.Geometry[3] = end.y;
    } else {
      const double offset = CentreRadius(first, kind_, r);
      on.Geometry[4] = first.Geometry[3] + std::copysign(std::asin(r / offset), Sweep(first));
    }
    return on;
  }
  // Whether a closed piece can start at First: the control turns onto it
  // from the lead, and the tool goes down and comes up after the run-on
  // clear of the contour.
  bool ClearAt(const Source& first, const Source* next, const BoundaryT& contour) const {
    if (!Enterable(first, next) || !FarEnough(In(first), contour)) return false;
    const auto on = RunOn(first, next);
    return !on || FarEnough(Out(*on), contour);
  }

private:
  // How long a lead square to the start of First must be. A control turns
  // from the lead onto the element where the lead's own offset meets the
  // element's offset. Inside an arc that lies short of the arc's start, and
  // the lead reaches back beyond it; outside one, the tool comes round onto
  // the arc from off its radius and must start far enough out not to graze
  // it on the way.
  double LengthAt(const Source& first) const {
    double length = size_.length;
    if (first.ElementType != kArcType || first.Marked) return length;
    const double R = std::fabs(first.Geometry[2]), r = size_.radius;
    if (InsideArc(first, kind_)) {
      if (R - r > r) length = std::max(length, R - std::sqrt((R - r) * (R - r) - r * r) + kJoinGap);
    } else if (r > 0) {
      const double across = std::sqrt((R + r) * (R + r) - r * r);
      length = std::max(length, (R + r) * (R + r) / across - R + kJoinGap);
    }
    return length;
  }
  // Only the elements near a point can come within the lead's length of it.
  bool FarEnough(Point p, const BoundaryT& contour) const {
    return contour.Nearest(p, size_.length) >= size_.length - kTouch;
  }

  int kind_;
  SizeT size_;
};

// The chain's elements as the piece cuts them: those the programs write, a
// full circle as its two halves (a control takes a block that ends where it
// starts for no move or for a whole turn; two halves are a whole turn on
// every one).
PieceT PieceOf(const std::vector<const Source*>& chain) {
  PieceT piece;
  piece.elements.reserve(chain.size() + 2);
  for (const Source* e : chain) {
    if (!e || !IsWritten(*e)) continue;
    if (IsFullCircle(*e)) {
      const auto [first, second] = Halves(*e);
      piece.elements.push_back(first);
      piece.elements.push_back(second);
    } else {
      piece.elements.push_back(*e);
    }
  }
  if (!piece.elements.empty()) piece.kind = piece.elements.front().Kind == 2 ? 2 : 1;
  return piece;
}

// The element after the piece's first, if any.
const Source* Second(const PieceT& piece) { return piece.elements.size() < 2 ? nullptr : &piece.elements[1]; }

// An approach (departure) line of the piece's own at its start (end).
bool OwnLead(const Source& e) { return e.Marked && e.ElementType == kLineType; }

bool IsClosed(const PieceT& piece) {
  return !piece.elements.front().Marked && !piece.elements.back().Marked &&
         kernel::Distance(piece.Start(), piece.End()) < kJoinGap;
}

// A closed piece is entered where the contour starts when the contour runs
// on smoothly there and the tool goes down clear of it; else in the middle
// of the longest element that lets it (of the first few), where the tool
// meets a smooth wall square, and it then runs from the second half of that
// element round to its first half.
void ChooseEntry(PieceT& piece, const Leads& leads, const BoundaryT& contour) {
  const Source& head = piece.elements.front();
  const Source& tail = piece.elements.back();
  const bool smooth = kernel::Length(Tangent(tail, true) - Tangent(head, false)) <= tolerance::kSameDirection;
  // What follows element k in the closed piece.
  auto after = [&piece](std::size_t k) {
    return piece.elements.size() < 2 ? nullptr : &piece.elements[(k + 1) % piece.elements.size()];
  };
  if (smooth && leads.ClearAt(head, after(0), contour)) return;
  std::vector<double> lengths(piece.elements.size());
  std::vector<std::size_t> order(piece.elements.size());
  for (std::size_t k = 0; k < order.size(); ++k) {
    order[k] = k;
    lengths[k] = ElementLength(piece.elements[k]);
  }
  std::stable_sort(order.begin(), order.end(), [&lengths](std::size_t a, std::size_t b) { return lengths[a] > lengths[b]; });
  constexpr std::size_t kTried = 8;
  std::size_t chosen = order.front();
  for (std::size_t k = 0; k < std::min(order.size(), kTried); ++k)
    if (leads.ClearAt(Halves(piece.elements[order[k]]).second, after(order[k]), contour)) {
      chosen = order[k];
      break;
    }
  auto [first, second] = Halves(piece.elements[chosen]);
  const auto at = piece.elements.begin() + static_cast<std::ptrdiff_t>(chosen);
  *at = std::move(second);
  std::rotate(piece.elements.begin(), at, piece.elements.end());
  piece.elements.push_back(std::move(first));
  piece.entry = piece.elements.size() - 1 - chosen;
}

// How far the written numbers turn the contour away from the tool, under
// compensation Kind, where Before meets the arc Arc, as a control reads the
// ISO programs' numbers (Before from its own start as written); 0 where
// they turn it towards the tool or not at all.
double WrittenTurnAway(const Source& before, const Source& arc, int kind) {
  const ElementGeometry programmed = ElementGeometryOf(before);
  const Point from = written::At(StartOf(before));
  const ElementGeometry a = written::Element(programmed, from);
  // A line written as no move leaves the control no direction to turn from.
  if (a.Type == kLineType && kernel::Distance({a.V1, a.V2}, {a.V3, a.V4}) == 0) return std::numbers::pi;
  const double turn = written::Turn(a, written::Element(ElementGeometryOf(arc), written::End(programmed, from)));
  // Counter-clockwise turns away from a tool on the right (G42).
  return std::max(0.0, kind == 2 ? turn : -turn);
}

// The index of the last element the piece cuts under compensation: the
// control switches it off on the lead-out after it, or on the piece's own
// departure line.
std::size_t LastCompensated(const PieceT& piece) {
  const std::size_t n = piece.elements.size();
  return !piece.out && n > 1 && OwnLead(piece.elements.back()) ? n - 2 : n - 1;
}

// How far the written numbers turn the contour away from the tool just
// before the piece's last compensated element, an arc; 0 where that element
// follows an approach of the piece's own or nothing.
double TurnBeforeLast(const PieceT& piece) {
  const std::size_t last = LastCompensated(piece);
  if (last == 0) return 0;
  const Source& before = piece.elements[last - 1];
  if (before.Marked || !IsMove(before)) return 0;
  return WrittenTurnAway(before, piece.elements[last], piece.kind);
}

// An approach or departure arc (FR) the tool stands inside must be wider
// than the tool by more than its written numbers leave open: a control takes
// an arc no wider than the tool for one it cannot cut along, and stops after
// a departure arc it cannot tell how the tool meets.
std::string FrTooTight(const PieceT& piece, double r) {
  const std::vector<Source>& e = piece.elements;
  for (const Source* arc : {&e.front(), &e.back()}) {
    if (!arc->Marked || arc->ElementType != kArcType || !InsideArc(*arc, piece.kind)) continue;
    const double R = std::fabs(arc->Geometry[2]);
    const double doubt = arc == &e.back() ? written::StepDoubt(TurnBeforeLast(piece), r) : written::kRadiusDoubt;
    if (R > r + doubt + kTouch) continue;
    return refusal::Text({.what = "FR arc",
                          .where = refusal::InPlane(StartOf(*arc)),
                          .side = refusal::ToolSide(piece.kind),
                          .name = "R",
                          .value = R,
                          .limit = "R",
                          .parts = {r, doubt}});
  }
  return {};
}

// The last arc the piece cuts under compensation, other than a departure
// arc (FR), where the tool stands inside it after a corner too slight to
// round that turns away from the tool: the control stops at the switching
// off after it unless the arc is wide enough to take the tool's step onto
// its centre's circle, as a departure arc must.
std::string LastArcTooTight(const PieceT& piece, double r) {
  const std::size_t last = LastCompensated(piece);
  const Source& arc = piece.elements[last];
  if (arc.ElementType != kArcType || (arc.Marked && last + 1 == piece.elements.size()) ||
      !InsideArc(arc, piece.kind))
    return {};
  const double turn = TurnBeforeLast(piece);
  if (turn <= 0 || turn >= tolerance::kSlightKink) return {};
  const double R = std::fabs(arc.Geometry[2]);
  const double doubt = written::StepDoubt(turn, r);
  if (R > r + doubt + kTouch) return {};
  return refusal::Text({.what = "arc",
                        .where = refusal::InPlane(StartOf(arc)),
                        .side = refusal::ToolSide(piece.kind),
                        .name = "R",
                        .value = R,
                        .limit = "R",
                        .parts = {r, doubt}});
}

// A piece's own approach or departure line (FL, FRL) is where the control
// switches the compensation on or off: it must be as long as the tool's
// radius.
std::string OwnLeadTooShort(const PieceT& piece, double r) {
  const std::vector<Source>& e = piece.elements;
  for (const Source* line : {&e.front(), &e.back()}) {
    if (!OwnLead(*line)) continue;
    if (const double length = ElementLength(*line); length < r - kTouch)
      return refusal::Text({.what = "line",
                            .where = refusal::InPlane(StartOf(*line)),
                            .side = refusal::ToolSide(piece.kind),
                            .name = "L",
                            .value = length,
                            .limit = "R",
                            .parts = {r}});
  }
  return {};
}

Move ToolMove(double radius) {
  Move m;
  m.ToolShape = 1;
  m.ToolRadius = radius;
  m.ToolNumber = 1;
  return m;
}

Move LineMove(Point from, Point to, double z1, double z2, int kind, double radius) {
  Move m = ToolMove(radius);
  m.ElementType = kLineType;
  m.X1 = from.x, m.Y1 = from.y, m.X2 = to.x, m.Y2 = to.y, m.Z1 = z1, m.Z2 = z2;
  m.Compensation = static_cast<std::uint8_t>(kind);
  return m;
}

Move CopyMove(const Source& e, double radius) {
  Move m = ToolMove(radius);
  m.ElementType = e.ElementType;
  m.X1 = e.Geometry[0], m.Y1 = e.Geometry[1], m.X2 = e.Geometry[2], m.Y2 = e.Geometry[3];
  m.Z1 = e.ElementType == kLineType ? 0 : e.Geometry[4];
  m.Z2 = 0;
  m.Compensation = e.Kind;
  return m;
}

// The piece between its plunge and its retract, as the tool-centre check
// takes the tool path of a tool of radius r.
std::vector<Move> MovesOf(const PieceT& piece, double r) {
  const int kind = piece.kind == 2 ? 2 : 1;
  std::vector<Move> moves;
  moves.reserve(piece.elements.size() + 4);
  moves.push_back(LineMove(piece.Down(), piece.Down(), 1, 0, 0, r));
  if (piece.in) moves.push_back(LineMove(*piece.in, piece.Start(), 0, 0, kind, r));
  for (const Source& e : piece.elements) moves.push_back(CopyMove(e, r));
  if (piece.out) moves.push_back(LineMove(piece.End(), *piece.out, 0, 0, kind, r));
  moves.push_back(LineMove(piece.Up(), piece.Up(), 0, 1, 0, r));
  return moves;
}

// What move k of MovesOf(piece) is, where it meets the contour, and the
// tool's side: a refusal there without its value yet.
refusal::RefusalT PlaceOf(const PieceT& piece, std::size_t k) {
  auto place = [&piece](const char* what, Point at) {
    return refusal::RefusalT{.what = what, .where = refusal::InPlane(at), .side = refusal::ToolSide(piece.kind)};
  };
  const std::size_t first = piece.in ? 2 : 1;
  if (piece.in && k == 1) return place("lead-in", piece.Start());
  if (k >= first && k - first < piece.elements.size()) {
    const Source& e = piece.elements[k - first];
    return place(e.ElementType == kArcType ? "arc" : "line", StartOf(e));
  }
  if (piece.out && k == first + piece.elements.size()) return place("lead-out", piece.End());
  return place(k == 0 ? "plunge" : "retract", k == 0 ? piece.Down() : piece.Up());
}

// The tool goes down and comes up its radius and the clearance off the
// contour, on the side it cuts.
std::string DownAndUpClear(const PieceT& piece, const BoundaryT& boundary, double r, double clearance) {
  const double reach = r + clearance;
  const std::pair<const char*, Point> ends[] = {{"plunge", piece.Down()}, {"retract", piece.Up()}};
  for (const auto& [what, p] : ends)
    if (const double d = boundary.Nearest(p, reach); d < reach - kTouch) {
      const double side = boundary.Side(p, reach) * (piece.kind == 2 ? -1 : 1);
      return refusal::Text({.what = what,
                            .where = refusal::InPlane(p),
                            .side = side > 0   ? refusal::Side::ToolsSide
                                    : side < 0 ? refusal::Side::PartsSide
                                               : refusal::Side::OnContour,
                            .name = "A",
                            .value = d,
                            .limit = "R",
                            .parts = {r, clearance}});
    }
  return {};
}

// Every move of the tool centre, and every arc it turns on about a corner,
// stays its radius off the contour, less the margin the written numbers
// take (worked out from the drawn numbers here).
std::string CentreClear(const PieceT& piece, const std::vector<Move>& moves,
                        const std::vector<std::pair<std::int32_t, Move>>& corners, const BoundaryT& boundary,
                        double r) {
  auto nearest = [&](const Move& m) { return boundary.NearestTo(kernel::SegmentOf(centre_path::GeometryOf(m)), r); };
  for (std::size_t k = 0; k < moves.size(); ++k) {
    const Move& m = moves[k];
    if (m.ElementType == kArcType || (m.ElementType == kLineType && m.Z1 == m.Z2))
      if (const double d = nearest(m); d < r - written::kDrawnMargin) {
        refusal::RefusalT why = PlaceOf(piece, k);
        why.name = "A", why.value = d, why.limit = "R", why.parts = {r};
        return refusal::Text(why);
      }
  }
  for (const auto& [slot, arc] : corners)
    if (const double d = nearest(arc); d < r - written::kDrawnMargin)
      return refusal::Text({.what = "corner",
                            .where = refusal::InPlane({arc.X1, arc.Y1}),
                            .side = refusal::ToolSide(piece.kind),
                            .name = "A",
                            .value = d,
                            .limit = "R",
                            .parts = {r}});
  return {};
}

// An FRL lead's line runs from its arc's centre: the tool turns from the
// line onto the arc only where the arc is wider than the tool, at the start
// of the piece (the line first) and at its end (the line last).
std::string FrlTooTight(const PieceT& piece, double r) {
  const std::vector<Source>& e = piece.elements;
  if (e.size() < 2) return {};
  auto tight = [&](const Source& line, const Source& arc, bool approach) -> std::string {
    if (!line.Marked || !arc.Marked || line.ElementType != kLineType || arc.ElementType != kArcType) return {};
    const Point centre{arc.Geometry[0], arc.Geometry[1]};
    if (kernel::Distance(approach ? StartOf(line) : EndOf(line), centre) >= kJoinGap) return {};
    const double R = std::fabs(arc.Geometry[2]);
    if (R > 2 * r + kTouch) return {};
    return refusal::Text({.what = "FRL arc",
                          .where = refusal::InPlane(approach ? StartOf(arc) : EndOf(arc)),
                          .side = refusal::ToolSide(piece.kind),
                          .name = "R",
                          .value = R,
                          .limit = "D",
                          .parts = {2 * r}});
  };
  if (std::string why = tight(e[0], e[1], true); !why.empty()) return why;
  return tight(e[e.size() - 1], e[e.size() - 2], false);
}

// Whether no element of the piece lets a control turn onto it from a lead
// square to its start: wherever the piece were entered, it would be refused.
bool NoElementEnterable(const PieceT& piece, double r) {
  const int kind = piece.kind == 2 ? 2 : 1;
  const std::size_t n = piece.elements.size();
  const bool closed = IsClosed(piece);
  for (std::size_t k = 0; k < n; ++k) {
    const Source* next = k + 1 < n ? &piece.elements[k + 1] : closed && n > 1 ? &piece.elements.front() : nullptr;
    if (Unenterable(piece.elements[k], next, kind, r).empty()) return false;
  }
  return true;
}

// The approach words whose own leads let a tool of radius r with the
// clearance cut a piece that no lead square to an element can enter ("FR",
// "FL", "FR, FL"); empty when neither does. Each is tried as the contour
// would carry it, on and off the piece on the tool's side: FR arcs twice
// the tool's radius wide (the tool inside them) along its first and last
// element, FL lines of the lead's length square to them.
std::string OwnLeadsThatServe(const PieceT& piece, const BoundaryT& boundary, double r, double clearance) {
  // The leads stand where the user types them: at the chain's own start and
  // end, wherever the piece was entered.
  std::vector<Source> elements = piece.elements;
  if (piece.entry < elements.size())
    std::rotate(elements.begin(), elements.begin() + static_cast<std::ptrdiff_t>(piece.entry), elements.end());
  const Source& first = elements.front();
  const Source& last = elements.back();
  const int kind = piece.kind == 2 ? 2 : 1;
  const kernel::Side side = kernel::CompensationSide(kind);
  const double length = r + clearance;
  auto serves = [&](const Source& in, const Source& out) {
    std::vector<Source> trial;
    trial.reserve(elements.size() + 2);
    trial.push_back(in);
    trial.insert(trial.end(), elements.begin(), elements.end());
    trial.push_back(out);
    std::vector<const Source*> chain;
    chain.reserve(trial.size());
    for (const Source& e : trial) chain.push_back(&e);
    const PieceT led = PlanPiece(chain, boundary, {r, length});
    return Judge(led, boundary, r, clearance).empty();
  };
  // A lead of the piece's own at the point p of the element e, whose
  // direction there is t: onto it (approach) or off it.
  auto arcAt = [&](const Source& e, Point p, Point t, bool approach) {
    const double radius = std::max(2 * r, length);
    const Point centre = p + radius * kernel::Normal(t, side);
    const double at = kernel::DirectionAngle(centre, p);
    // Round the centre counter-clockwise with the tool on the left.
    const double quarter = side == kernel::Side::Left ? std::numbers::pi / 2 : -std::numbers::pi / 2;
    Source arc = e;
    arc.ElementType = kArcType;
    arc.Geometry = {centre.x, centre.y, side == kernel::Side::Left ? radius : -radius,
                    approach ? at - quarter : at, approach ? at : at + quarter};
    arc.Marked = true;
    return arc;
  };
  auto lineAt = [&](const Source& e, Point p, Point t, bool approach) {
    const Point away = p + length * kernel::Normal(t, side);
    Source line = e;
    line.ElementType = kLineType;
    line.Geometry = approach ? std::array<double, 5>{away.x, away.y, p.x, p.y, 0}
                             : std::array<double, 5>{p.x, p.y, away.x, away.y, 0};
    line.Marked = true;
    return line;
  };
  const Point start = StartOf(first), end = EndOf(last);
  const Point along = Tangent(first, false), leaving = Tangent(last, true);
  std::string words;
  // The compiler rests an FR arc on a line; on an arc it depends on the
  // arc's own radius, which is not tried here.
  if (first.ElementType == kLineType && last.ElementType == kLineType &&
      serves(arcAt(first, start, along, true), arcAt(last, end, leaving, false)))
    words = "FR";
  if (serves(lineAt(first, start, along, true), lineAt(last, end, leaving, false)))
    words += words.empty() ? "FL" : ", FL";
  return words;
}

}  // namespace

Point PieceT::Start() const { return elements.empty() ? Point{} : StartOf(elements.front()); }
Point PieceT::End() const { return elements.empty() ? Point{} : EndOf(elements.back()); }

BoundaryT::BoundaryT(const std::vector<const Source*>& Elements) {
  segments_.reserve(Elements.size());
  kernel::BoxList boxes;
  boxes.Reserve(static_cast<std::int32_t>(Elements.size()));
  for (const Source* e : Elements)
    if (e && !e->Marked && IsWritten(*e)) {
      segments_.push_back(kernel::SegmentOf(ElementGeometryOf(*e)));
      const Segment& s = segments_.back();
      boxes.Add({s.left, s.bottom, 0, s.right, s.top, 0});
    }
  index_ = kernel::BoxIndex(std::move(boxes), kBoundaryPerCell);
}

double BoundaryT::Nearest(Point p, double Reach) const {
  double nearest = Reach;
  index_.Any(p.x - Reach, p.y - Reach, p.x + Reach, p.y + Reach, [&](std::int32_t i) {
    nearest = std::min(nearest, kernel::PointDistance(p, segments_[static_cast<std::size_t>(i)]));
    return false;
  });
  return nearest;
}

double BoundaryT::Side(Point p, double Reach) const {
  double nearest = Reach, side = 0;
  index_.Any(p.x - Reach, p.y - Reach, p.x + Reach, p.y + Reach, [&](std::int32_t i) {
    const Segment& s = segments_[static_cast<std::size_t>(i)];
    if (const double d = kernel::PointDistance(p, s); d < nearest) {
      nearest = d;
      side = kernel::SideOf(p, s);
    }
    return false;
  });
  return side;
}

double BoundaryT::NearestTo(const Segment& S, double Gap) const {
  double nearest = Gap;
  index_.Any(S.left - Gap, S.bottom - Gap, S.right + Gap, S.top + Gap, [&](std::int32_t i) {
    const Segment& b = segments_[static_cast<std::size_t>(i)];
    if (!kernel::BoxesApart(S, b, Gap)) nearest = std::min(nearest, kernel::SegmentDistance(S, b));
    return false;
  });
  return nearest;
}

PieceT PlanPiece(const std::vector<const Source*>& Chain, const BoundaryT& Contour, const SizeT& Size) {
  PieceT piece = PieceOf(Chain);
  if (piece.elements.empty()) return piece;
  const Leads leads(piece.kind, Size);
  const bool ownIn = OwnLead(piece.elements.front()), ownOut = OwnLead(piece.elements.back());
  const bool closed = IsClosed(piece);
  if (closed) ChooseEntry(piece, leads, Contour);
  if (!ownIn) piece.in = leads.In(piece.elements.front());
  // A closed piece runs on over its start as far as the control reached the
  // wall after the lead-in, so that the wall between is cut too.
  if (closed)
    if (const auto on = leads.RunOn(piece.elements.front(), Second(piece))) piece.elements.push_back(*on);
  if (!ownOut) piece.out = leads.Out(piece.elements.back());
  return piece;
}

std::string Judge(const PieceT& Piece, const BoundaryT& Boundary, double Radius, double Clearance) {
  const double r = std::fabs(Radius);
  if (Piece.elements.empty()) return refusal::Text({.name = "L", .value = 0, .notes = {refusal::Radius(r)}});
  // A tool without a radius is not offset: it fits everywhere.
  if (r == 0) return DownAndUpClear(Piece, Boundary, r, Clearance);
  if (std::string why = FrlTooTight(Piece, r); !why.empty()) return why;
  // A control turns from a lead of the piece's onto its first element only
  // where that reaches; else it stops the program or cuts the corner after.
  if (Piece.in && !Piece.elements.front().Marked)
    if (std::string why = Unenterable(Piece.elements.front(), Second(Piece), Piece.kind == 2 ? 2 : 1, r); !why.empty()) {
      // Where no element is long enough for a lead, a lead of the contour's
      // own may carry the tool onto it: the refusal names those that do.
      if (NoElementEnterable(Piece, r))
        if (const std::string words = OwnLeadsThatServe(Piece, Boundary, r, Clearance); !words.empty())
          why += " (" + rowmessage::Text(rowmessage::Id::LeadOfItsOwn) + " " + words + ")";
      return why;
    }
  if (std::string why = FrTooTight(Piece, r); !why.empty()) return why;
  if (std::string why = LastArcTooTight(Piece, r); !why.empty()) return why;
  if (std::string why = OwnLeadTooShort(Piece, r); !why.empty()) return why;
  std::vector<Move> moves = MovesOf(Piece, r);
  std::vector<Move*> pointers;
  pointers.reserve(moves.size());
  for (Move& m : moves) pointers.push_back(&m);
  const centre_path::PathT path = centre_path::CheckedPath(pointers, TFormaProgram::MaxProgramElements);
  if (path.fault != 0) {
    if (!path.why.empty()) return path.why;
    // The centre path breaks off after the move at fault: so far apart are
    // its end and the next move's start.
    const auto k = static_cast<std::size_t>(path.fault - 1);
    const auto end = kernel::EndPoint(centre_path::GeometryOf(moves[k]));
    const auto next = k + 1 < moves.size() ? kernel::StartPoint(centre_path::GeometryOf(moves[k + 1])) : end;
    refusal::RefusalT why = PlaceOf(Piece, k);
    why.name = "L", why.value = end && next ? kernel::Distance(*end, *next) : 0;
    why.limit = "L", why.parts = {centre_path::kCentrePathGap}, why.notes = {refusal::Radius(r)};
    return refusal::Text(why);
  }
  if (std::string why = DownAndUpClear(Piece, Boundary, r, Clearance); !why.empty()) return why;
  return CentreClear(Piece, moves, path.corners, Boundary, r);
}

}  // namespace leads
