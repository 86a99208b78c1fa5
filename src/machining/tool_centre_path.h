#pragma once
// The tool-centre path check as the list of its steps. Each step works on
// one value, the path being built: the program elements it rewrites in place
// and what the steps learn of each of them. BuildToolCentrePath runs them in
// order: offset, join, turned line, gap, sweep, cut-off.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/geometry_kernel.h"
#include "core/tolerances.h"
#include "machining/program_form.h"
#include "machining/refusal_text.h"

namespace centre_path {

using GeomT = TFormaProgram::GeomT;

// What the steps know of one program element.
struct ElementT {
  // The program element, rewritten in place; nullptr for an empty slot.
  GeomT* move = nullptr;
  // Type and geometry as programmed, before any step moved them; type 0 for
  // an empty slot.
  ElementGeometry programmed{};
  // The signed offset the element was moved by (the tool's radius, negative
  // under G42); 0 for an element left where it was.
  double offset = 0;
  // A line at the edge of a compensated stretch whose start (end) the offset
  // left on the contour, for the join to connect to its moved neighbour.
  bool startKept = false;
  bool endKept = false;
  // A line that switches the compensation on straight after a plunge: the
  // control takes its end square to it and then turns onto the next
  // element. A line that switches it off straight before a retract: the
  // control leaves the element before it square to that element's end and
  // goes from there to the line's programmed end.
  bool entry = false;
  bool exit = false;
};

struct PathT {
  // Slot i of the program at index i; index 0 stays unused.
  std::vector<ElementT> elements = std::vector<ElementT>(1);
  // Some element was moved onto the centre path.
  bool offset = false;
  // The first element the tool does not fit or jumps after (1-based); 0 none.
  std::int32_t fault = 0;
  // The value that does not fit, against the tool's radius or diameter.
  std::string why;
  // Arcs round outside corners, each to go in before the slot it names.
  std::vector<std::pair<std::int32_t, GeomT>> corners;

  std::int32_t count() const { return static_cast<std::int32_t>(elements.size()) - 1; }
  // The program element of slot i; nullptr for an empty slot or i outside.
  GeomT* move(std::int32_t i) const {
    return i >= 1 && i <= count() ? elements[static_cast<std::size_t>(i)].move : nullptr;
  }
  const ElementT& at(std::int32_t i) const { return elements[static_cast<std::size_t>(i)]; }
  ElementT& at(std::int32_t i) { return elements[static_cast<std::size_t>(i)]; }
};

// The path over the given program elements (nullptr for an empty slot),
// each with its programmed geometry.
PathT PathOver(const std::vector<GeomT*>& moves);

// Moves every eligible G41/G42 element sideways by the tool's radius: a line
// parallel (its ends on the contour where a stretch begins or ends), an arc
// to a radius smaller or larger by the radius. A compensated line next to an
// uncompensated plunge or retract shorter than the radius, and an arc the
// tool does not fit into, are the fault; the step stops there.
void OffsetElements(PathT& path);

// Joins each compensated element's end to its successor's start: at the
// crossing of their carriers, or, where a line switches the compensation on
// or off next to an offset arc, at the arc's own end; a retract straight
// after an offset arc rises where the arc ended. A line after a plunge meets
// its successor on its own offset (at an outside corner the gap step turns
// the tool about the corner); a line before a retract starts where its
// predecessor's offset ends.
void JoinNeighbours(PathT& path);

// A line that the joins turned round runs against its programmed direction:
// the wall is too short for the tool. Judged on the centre path and again
// between the full offsets of the neighbours. An arc is turned over where
// its joined ends have passed each other. A line or arc shorter than 0.1,
// and one of any length that meets a neighbour at a slight kink, are
// judged as a control meets them in the written program (three decimals):
// it carries on over a kink under 0.05 radians from where the element
// before ended, joins the offsets at an inside corner and turns about an
// outside one; an element it runs back before a corner, an arc it starts
// past its end or too far behind its start, and a move that takes the tool
// nearer the part than its radius less written::kMargin are faults. The
// first such line or arc before any fault is the fault.
void FindTurnedLine(PathT& path);

// Neighbouring centre-path elements 0.01 or more apart are a fault, except
// at an outside corner, where the control turns the tool about the corner
// point: those become corner arcs, unless the program has no room for them
// (Limit elements in all). True when a fault was found.
bool FindGap(PathT& path, std::int64_t limit);

// After a gap: the first arc whose sweep the offset moved across half a
// turn is the fault instead, being the likely cause of the gap.
void NameSweptArc(PathT& path);

// Neighbouring centre-path elements whose ends lie this far apart or further
// do not meet: the tool would have to jump. A refusal names the jump as a
// length against this one.
inline constexpr double kCentrePathGap = 0.01;

// The steps above in their order over the given program elements (nullptr
// for an empty slot): offset, join, turned line, and, where something was
// offset and no fault found yet, gap and swept arc.
PathT CheckedPath(const std::vector<GeomT*>& moves, std::int64_t limit);

// With a fault: reports it and empties the program's slots from it on;
// without one: puts the corner arcs into the program.
void CutOff(TFormaProgram& program, PathT& path);

// The rules the steps share.

inline ElementGeometry GeometryOf(const GeomT& e) { return {e.ElementType, e.X1, e.Y1, e.X2, e.Y2, e.Z1}; }
// Writes the type and geometry back; Z2 and the rest of the element stay.
inline void SetGeometry(GeomT& e, const ElementGeometry& g) {
  e.ElementType = g.Type;
  e.X1 = g.V1, e.Y1 = g.V2, e.X2 = g.V3, e.Y2 = g.V4, e.Z1 = g.V5;
}
inline bool IsFlatLine(const GeomT& e) { return e.ElementType == kLineType && e.Z1 == e.Z2; }
inline bool IsZMove(const GeomT* e) { return e && e->ElementType == kLineType && e->Z1 != e->Z2; }
// A neighbour that does not exist counts as one without compensation.
inline int CompensationOf(const GeomT* e) { return e ? e->Compensation : 0; }
inline bool Compensated(const GeomT& e) { return e.Compensation == 1 || e.Compensation == 2; }
// Type and geometry allow an offset: a flat line, or an arc of some radius
// between two different angles.
inline bool OffsetGeometry(const GeomT& e) {
  if (e.ElementType == kLineType) return e.Z1 == e.Z2;
  if (e.ElementType == kArcType) return e.X2 != 0 && e.Y2 != e.Z1;
  return false;
}
inline double LineDirection(const GeomT& line) {
  return kernel::SegmentLengthAndAngle({line.X1, line.Y1}, {line.X2, line.Y2}).angle;
}
// How much a value may pass its limit by rounding alone: a touch is no
// fault.
using tolerance::kTouch;
// The side of the contour the tool stands on, for a fault's message: left
// for r > 0.
refusal::Side SideOf(double r);
// Whether the programmed path turns away from the tool's side from a to b:
// right under G41 (r > 0), left under G42. A turn straight back is no corner
// to go round.
bool OutsideCorner(const ElementGeometry& a, const ElementGeometry& b, double r);

// Why a line or arc (what) starting at At, offset by r, does not run as
// programmed: its length against what its corners take, the tool's radius
// behind that.
std::string Shorter(const char* what, kernel::Point at, double r, double length, double taken);
// An angle brought into (-π, π].
double Wrapped(double a);

// Whether the elements in slots i and j follow each other on one offset and
// may meet at a slight kink as written; where their programmed turn rules
// it out, nothing is written out.
bool MaybeSlightPair(const PathT& path, std::int32_t i, std::int32_t j);
// Why a control reading the element in slot i (Length long) as written
// cannot follow it, or takes the tool into the wall ("" where it follows
// it), where it is shorter than 0.1 or meets a neighbour at a slight kink
// (MaybeSlight: MaybeSlightPair leaves that open with one of them): a
// control carries on over such a kink from where the offset before ended,
// whatever the element's length, and the crossing of the offsets may lie
// well beyond it. None where the element is not judged so.
std::optional<std::string> AsWritten(const PathT& path, std::int32_t i, double length, bool maybeSlight);

// The join of two neighbours at the crossing of their carriers, the rule the
// turning contour's allowance is joined by too; both stay as they are when
// they already meet (within kJoinGap), run in one direction or do not cross.
void JoinAtCrossing(GeomT& a, GeomT& b);

}  // namespace centre_path
