#pragma once
// The two rules every chain of offset elements is joined by, whether it is
// the tool-centre path of a program or the allowance of a turning contour:
// neighbours meet at the crossing of their carriers, and a line that those
// joins turned round has no room left between its neighbours. The contour
// offsets, the island pocketing and the construction buffer join their
// offset neighbours by the same rule.
#include <cstdint>

#include "core/geometry_kernel.h"

// What joining two neighbours at the crossing of their carriers did.
enum class CarrierJoin : std::uint8_t {
  Met,           // the ends meet already, or one is no line or arc: nothing changed
  OneDirection,  // lines of one direction: their crossing is nowhere near, the gap stays
  NoCrossing,    // the carriers do not cross: both left as they are
  Joined,        // a's end and b's start moved onto the crossing
};

// Moves a's end and b's start onto the crossing of the lines and circles
// they lie on: two lines at their crossing; a line and an arc at the
// crossing nearer to the line's own end (a line before) or start (a line
// after); two arcs at the crossing nearer to b's start; the first crossing
// on a tie. An arc keeps its centre and radius and takes the direction to
// the crossing as its angle. Ends less than `meet` apart already meet.
CarrierJoin JoinAtCrossing(ElementGeometry& a, ElementGeometry& b, double meet);
// The same for two records of the stores (a contour's, an island's, the
// buffer's): a record keeps its other fields.
template <ElementRecord A, ElementRecord B>
CarrierJoin JoinAtCrossing(A& a, B& b, double meet) {
  ElementGeometry ga = ElementGeometryOf(a), gb = ElementGeometryOf(b);
  const CarrierJoin join = JoinAtCrossing(ga, gb, meet);
  if (join == CarrierJoin::Joined) {
    AssignElementGeometry(a, ga);
    AssignElementGeometry(b, gb);
  }
  return join;
}
// The same for a line a whose carrier is the line through its end in the
// direction `angle`: the line that switches a tool's compensation on after
// a plunge, its start left on the contour and its end moved square to the
// direction it was programmed in. Met where a is no line.
CarrierJoin JoinAlongAtCrossing(ElementGeometry& a, double angle, ElementGeometry& b, double meet);

// Whether a line that now runs from start to end points against
// `programmed`, the direction it was given before any join moved it. A line
// joined down to a point has no direction left and is not turned.
bool TurnedRound(kernel::Point start, kernel::Point end, kernel::Point programmed);
