#pragma once
// The path a round nose's centre takes where a control compensates the
// nose radius (G41 left of the travel, G42 right, in the plane of the axis
// and the radius): each compensated element moved the radius to the tool's
// side, neighbours that turn towards the tool joined where their moved
// carriers cross, and a turn away from the tool gone round on an arc about
// the corner. The nose cannot follow the programmed path where a hollow arc
// is smaller than the nose, where a join leaves no room for an element (a
// step or recess narrower than the nose), or where the path turns straight
// back along itself while compensated: there the control swings the nose
// round to the other side of the element, into the material.
//
// A move written without compensation is cut with the nose of an external
// tool set at its imaginary tip: the control moves the tip along the path,
// the nose's centre the nose radius outward from the axis and the nose
// radius towards the face (a path that runs from the face towards the
// chuck) or towards the chuck (one that runs from the chuck). The part is
// what the row's cuts leave: at every place along the axis, below the
// lowest cut there, each move cut from where the one before it left the
// tool (a control goes on so past a move too short to be written). Such a
// nose may not reach into it, and no move may turn straight back along the
// cut before it, compensated or not.
#include <cstdint>
#include <string>
#include <vector>

#include "core/geometry_kernel.h"
#include "machining/turn_form.h"

namespace turn_check {

enum class NoseFault : std::uint8_t {
  None,
  ArcSmallerThanNose,  // a hollow arc of a smaller radius than the nose
  NoRoom,              // a step or recess the nose cannot enter
  TurnsBack,           // a move that turns back along the one before
  TipInPart,           // the nose at the tip of an uncompensated move reaches into the part
};

struct NoseVerdict {
  NoseFault Fault = NoseFault::None;
  // The index of the move at fault in the list given, and where it is.
  std::size_t Move = 0;
  kernel::Point At;
  // The arc's radius for ArcSmallerThanNose.
  double Radius = 0;
  // The compensation the move is cut under: 1 G41, 2 G42; 0 none.
  int Side = 0;
};

// The first place of the moves where a nose of radius `nose` cannot follow
// them; None for a nose of no radius.
NoseVerdict CheckNose(const std::vector<TFormaTurn::ElementT>& moves, double nose);

// The verdict as a program's refusal says it, for a nose of radius `nose`:
// what and where, along the axis (v) and on the diameter (w), the tool's
// side (the part's for a nose at the tip), and the arc's radius against
// the nose's where that is the fault,
// else the nose's radius: "arc at v-29.912 w20.176, tool on the right: R0.3
// < R0.4", "step or recess at v0 w19.8, tool on the right (R0.4)", "cut
// without compensation at v-30.8 w38.4, on the part's side (R0.8)".
std::string NoseFaultText(const NoseVerdict& verdict, double nose);

}  // namespace turn_check
