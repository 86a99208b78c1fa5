#pragma once
// Where the tool travels between the holes of a drilling row and from one
// row to the next: one rule for the tool path the view and the simulation
// draw and for the ISO milling programs, so that they travel alike.
#include <algorithm>

namespace travel {

// The plane a drilling row of cycle Cn (81..87) returns to between its
// holes: the tapping and drilling cycles to the retract plane when the zone
// ("Зона") is set, else to the safety plane; the cycle programs of 85..87
// (pocket, bore and thread milling) to the retract plane they are given,
// either way.
inline double HolePlane(int Cn, double SafetyZ, double RetractZ, bool Zone) {
  return Cn <= 84 && !Zone ? SafetyZ : RetractZ;
}

// The height of the move across to the next row's first point, the tool
// standing at StandZ after a row of retract plane LeftRetractZ and going to
// a row of retract plane NextRetractZ: where it stands lower than both, it
// first rises to the higher of the two, so that it crosses neither row below
// its retract plane.
inline double RowTravelZ(double StandZ, double LeftRetractZ, double NextRetractZ) {
  return std::max(StandZ, std::max(LeftRetractZ, NextRetractZ));
}

}  // namespace travel
