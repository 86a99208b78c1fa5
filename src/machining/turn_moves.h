#pragma once
// The moves one turning contour is cut with, as every reader of a turning row
// takes them: the tool path the view, the path check and the simulation
// show, the nose check of the row, and the NC programs. A compensated
// contour is entered along a lead of its own onto its first element, with
// the compensation switched on there; each element is cut under the
// compensation in force, switched on or off where the contour's kinds
// change between neighbours and off on an element that turns straight back
// along the one before; a compensation still on after the last element goes
// off along a lead of its own away from it. The last element's own g40 is
// the switch-off after it, as the turning dialog writes its paths: it is cut
// under the compensation of the elements before it.
#include <array>
#include <cstdint>
#include <vector>

#include "contours/geom_form.h"

namespace turn_moves {

enum class Role : std::uint8_t {
  LeadIn,   // onto the first element, switching the compensation on
  Element,  // an element of the contour
  LeadOut,  // away from the last element, switching the compensation off
};

struct MoveT {
  Role role = Role::Element;
  // The store index of the element; for a lead, the element it leads onto
  // or away from.
  std::int32_t source = 0;
  double type = 1;
  std::array<double, 5> geometry{};
  // The compensation a control cuts the move under: 1 G41, 2 G42; 0 none,
  // which the move that switches it off has too.
  std::uint8_t compensation = 0;
  // What the programs write on the move: G41 (1) or G42 (2), and G40.
  std::uint8_t switchesOn = 0;
  bool switchesOff = false;
  // A thread or tapping element: a cycle of its own, no contour move.
  bool cycle = false;
  // False for an element too short to be a move on the control, or of
  // neither type: the programs write nothing for it.
  bool written = true;
};

// The moves of the contour whose elements are `elements` (store indexes in
// `geom`, in order), with leads of length `lead` off the profile on the
// tool's side.
std::vector<MoveT> TurningMoves(const TFormaGeom& geom, const std::vector<std::int32_t>& elements, double lead);

// Whether b sets off straight back along the way a arrived.
bool TurnsBack(double typeA, const std::array<double, 5>& a, double typeB, const std::array<double, 5>& b);

}  // namespace turn_moves
