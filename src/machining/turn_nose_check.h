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
  TurnsBack,           // a compensated move that turns back along the one before
};

struct NoseVerdict {
  NoseFault Fault = NoseFault::None;
  // The index of the move at fault in the list given, and where it is.
  std::size_t Move = 0;
  kernel::Point At;
  // The arc's radius for ArcSmallerThanNose.
  double Radius = 0;
};

// The first place of the moves where a nose of radius `nose` cannot follow
// them; None for a nose of no radius.
NoseVerdict CheckNose(const std::vector<TFormaTurn::ElementT>& moves, double nose);

// The verdict as a program's refusal says it: the place along the axis (v)
// and on the diameter (w), with the arc's radius where that is the fault.
std::string NoseFaultText(const NoseVerdict& verdict);

}  // namespace turn_check
