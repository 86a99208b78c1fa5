#pragma once
// The circle of an NC program's arc as a control finds it from the block's
// start, end and centre offsets or radius, in the arc's own plane: its
// centre and signed radius, whether it closes on itself, or why a control
// refuses it; and the points that draw an arc as chords where it does not
// lie in the view's plane. Plain values of the plane's two axes, no reader
// state.
#include <optional>
#include <vector>

#include "core/point.h"

namespace ncread {

using kernel::Point;

// How far a control lets the radius to an arc's end differ from the radius
// to its start: more than this absolute tolerance and the relative one
// together, or more than a hundred times the absolute one, and it refuses
// the block (LinuxCNC's rs274: 0.02·√2 mm, or 0.002·√2 inch in an inch
// program).
constexpr double kArcRadiusToleranceMm = 0.028284271247461901;
constexpr double kArcRadiusToleranceInch = 0.0028284271247461901;
constexpr double kArcRadiusRelativeTolerance = 0.001;
// How far an R word may fall short of reaching the arc's end before a
// control refuses it; within it the arc is the half circle (0.00005 inch).
constexpr double kArcRadiusReachTolerance = 0.00127;
// A centre arc whose end is its start within the programs' finest rounding
// is a whole circle.
constexpr double kArcSameEnd = 0.0001;
// The chords of an arc drawn outside the view's plane stay this close to it
// and turn by at most kArcChordTurn each.
constexpr double kArcChordDeviation = 0.002;
constexpr double kArcChordTurn = 0.19634954084936207;  // π/16

struct ArcCircle {
  enum class Fault { None, NoCentre, EndOffCircle, RadiusTooSmall };
  Fault fault = Fault::None;
  Point centre;
  double signedRadius = 0;  // positive counter-clockwise
  bool whole = false;       // back to its start: one whole turn
  // The radii to the start and the end, as a refusal tells them.
  double startRadius = 0, endRadius = 0;
};

// The arc from Start to End turning counter-clockwise (Direction +1) or
// clockwise (-1) about the centre at Offset from the start, or, without an
// offset, of the radius R (negative: the longer of the two arcs; 0: none
// given). Lengths in millimetres; Inch: the program's own are inches, and
// so is a control's tolerance.
ArcCircle FindArcCircle(Point start, Point end, int direction, std::optional<Point> offset, double radius, bool inch);

// The points from the start (left out) to the end of an arc found above,
// each chord within kArcChordDeviation of the arc; the last is End itself.
std::vector<Point> ArcChordPoints(const ArcCircle& arc, Point start, Point end);

}  // namespace ncread
