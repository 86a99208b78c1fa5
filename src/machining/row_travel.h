#pragma once
// Where the tool travels between the holes of a drilling row and from one
// row to the next, and the safety distance it goes down to: one rule for the
// tool path the view and the simulation draw and for every milling program,
// so that they travel alike.
#include <algorithm>
#include <cmath>
#include <limits>

namespace travel {

// The safety distance a row's CZ1 gives, held to 1..10: the same plane in
// the view, the simulation and every program, whatever was typed.
inline double SafetyDistance(double Typed) { return std::clamp(std::fabs(Typed), 1.0, 10.0); }

// The retract plane a row's CZ3 gives over its safety plane SafetyZ: none
// given, or one below the safety plane, is the safety plane.
inline double RetractPlane(double Typed, bool Given, double SafetyZ) {
  return Given ? std::max(Typed, SafetyZ) : SafetyZ;
}

// The plane a drilling row of cycle Cn (81..87) returns to between its
// holes: the tapping and drilling cycles to the retract plane when the zone
// ("Зона") is set, else to the safety plane; the cycle programs of 85..87
// (pocket, bore and thread milling) to the retract plane they are given,
// either way.
inline double HolePlane(int Cn, double SafetyZ, double RetractZ, bool Zone) {
  return Cn <= 84 && !Zone ? SafetyZ : RetractZ;
}

// No row machined yet: no plane to travel above.
inline constexpr double kNoRow = -std::numeric_limits<double>::infinity();

// The height of the move across to a row's first point, from one row to the
// next or after a tool change, the tool standing at StandZ: where it stands
// lower than TravelZ, the highest retract plane of all the rows the program
// machines, it first rises there, so that it crosses no row of the program
// below that row's retract plane, whichever rows lie between.
inline double RowTravelZ(double StandZ, double TravelZ) { return std::max(StandZ, TravelZ); }

}  // namespace travel
