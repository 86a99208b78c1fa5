#pragma once
// Every tolerance and geometric threshold of the kernel, the contour code and
// the main window's view, named once. A test table pins each one from just
// inside and just outside, so that a value loosened or tightened tenfold
// fails it (the view's in the view's own tests).
#include <numbers>

namespace tolerance {

// Points closer than this are one point: Distance and Distance3D return 0,
// and segment, arc-end and chain-end tests accept it.
inline constexpr double kCoincident = 1e-7;
// SegmentLengthAndAngle reports shorter lengths as 0; it is the polar form of
// rotations, where a centre on the point must give no length.
inline constexpr double kPolarLengthZero = 1e-9;
// Directions whose sine differs less than this are parallel: a crossing
// further out would lie a trillion times the lines' distance away.
inline constexpr double kParallelSine = 1e-12;
// A line that touches or nearly touches a circle gets this much added to its
// discriminant, so that callers always see two crossings 2·√1e-7 apart.
inline constexpr double kTouchNudge = 1e-7;
// A circle narrower than this cannot be crossed.
inline constexpr double kSmallestCircle = 1e-6;
// Two circles cross while the cosine at the first centre stays within this,
// which lets rounding and slightly too small fillets through.
inline constexpr double kCosineLimit = 1.0002;
// A fillet radius this close to half the centre distance is always accepted.
inline constexpr double kHalfDistanceSlack = 0.01;
// How far from its circle a point may lie and still be on an arc.
inline constexpr double kOnCircle = 0.001;
// Stored arc angles whose difference is a whole number of turns within this
// make a full circle.
inline constexpr double kFullTurn = 1e-7;
// Fillet centres whose distances from the corner differ less than this tie.
inline constexpr double kFilletTie = 1e-7;
// A turned start angle lands on the end angle when the unit-circle points are
// this close; otherwise the arc takes the long way round.
inline constexpr double kSweepLanding = 1e-10;
// Fitting a view to the drawing takes an arc as its whole circle when its
// start and end points on the unit circle are this close (the views draw
// a whole turn only within kSweepLanding).
inline constexpr double kFitWholeTurn = 1e-7;
// Two line directions are the same when cosines and sines agree this closely,
// or (kernel::SameDirection) their angles, and an arc with a smaller sweep
// has no direction.
inline constexpr double kSameDirection = 1e-7;
// The angle-reached test: a turned point on the radius-10 circle meets the
// target within this (the strict test) ...
inline constexpr double kAngleReached = 1e-7;
// ... or within this (the loose test that the fillets use, which must accept
// the rounding of a fillet's own angles).
inline constexpr double kAngleReachedLoose = 1e-4;

// Segments: a crossing this small a fraction of a segment's length past its
// end, or a direction this many radians past an arc's end, still lies on it,
// so that segments that only touch are found to meet.
inline constexpr double kEndSlack = 1e-12;
// A crossing of two circles lies on both within this.
inline constexpr double kOnBothCircles = 1e-9;
// Two segments whose direction vectors have a cross product smaller than
// this run in one direction and have no single crossing.
inline constexpr double kParallelSegments = 1e-18;

// Model units: sides, areas, distances and plane coefficients below this are
// nothing.
inline constexpr double kModelLength = 0.001;
// Heron's product of a flat triangle comes out around zero, negative ones
// included; below this it is zero.
inline constexpr double kHeronZero = 1e-7;
// A unit vector is one when longer than this.
inline constexpr double kUnitLength = 0.999;
// A unit direction lies along an axis when its component on that axis
// reaches this in size: within 2.56° of the axis, whose cosine this is.
inline constexpr double kAxisCosine = 0.999;

// Contour code.
// Elements whose ends lie this far apart are not joined (a gap in a chain, a
// new piece of a path, a line that does not reach its neighbour).
inline constexpr double kJoinGap = 0.001;
// A rounding whose arc would be shorter than this is left out.
inline constexpr double kShortestFillet = 0.001;
// A cosine or sine of an approach direction below this lies on an axis.
inline constexpr double kOnAxis = 1e-4;
// Two directions are perpendicular when their points on a circle of radius
// 100 lie 100·√2 apart within this.
inline constexpr double kPerpendicularChord = 0.001;
// Offset source elements shorter (or sweeping less) than this have no
// direction and stay where they are, and a contour whose end lies closer
// to its start is closed.
inline constexpr double kVanishing = 1e-7;
// An offset arc sweeping less than this is no usable element any more.
inline constexpr double kShortestSweep = 0.01;
// A slot's line runs along an axis when its ends differ less than this across it.
inline constexpr double kSlotAxis = 0.01;
// An ISO word is written only for a coordinate that changes more than this.
inline constexpr double kIsoCoordinateChange = 0.001;
// A kink of a compensated path smaller than this (in radians) a control
// takes for no corner: it carries on from where the offset of the element
// before ended, neither looking for the crossing of the two offsets at an
// inside kink nor turning about an outside one (LinuxCNC does so).
inline constexpr double kSlightKink = 0.05;
// How much closer than its radius (its radius and the clearance, where it
// goes down) a milling tool's centre may come to the finished contour by
// rounding alone.
inline constexpr double kTouch = 1e-6;
// How far a turning move may touch the finished profile, and run through
// uncut stock, without cutting into it.
inline constexpr double kTurningTouch = 0.001;
// The turning path check walks an arc as chords that stay this close to it:
// well within the touch, so that a chord never decides what its arc would
// not.
inline constexpr double kTurningChordSagitta = 2.5e-4;
// A stretch of a move between two crossings of the part's outline shorter
// than this is no stretch.
inline constexpr double kTurningNoStretch = 1e-9;
// A stretch of a move that lies in the part, and a thread's crest, are
// looked at once per this length.
inline constexpr double kTurningDepthSample = 0.05;
// How far off a compensated move the check looks at the tool's side of it,
// and how far inside its cut a thread's crest runs.
inline constexpr double kTurningSideStep = 0.01;
// How far beyond the allowance a compensated move still runs along it.
inline constexpr double kTurningAlongAllowance = 0.5;
// The blank's stock is kept in columns about this wide along the axis.
inline constexpr double kTurningStockColumn = 0.01;
// A compensated move that turns by more than half a turn less this (in
// radians) runs back along the move before it.
inline constexpr double kNoseTurnsBack = 1e-3;

// The main window's view.
// A zoom window this thin or thinner in either direction is ignored.
inline constexpr double kThinnestZoomWindow = 0.001;
// A radius drag whose arc would be wider than this gives the straight line:
// the mouse is then in line with the element within the screen's precision.
inline constexpr double kStraightDragRadius = 1000;
// The measuring status shows a length below this, and an angle this close to
// a whole turn, as 0: what is left is rounding noise.
inline constexpr double kMeasuringNoise = 1e-7;
// A position within this of NoValue was not given: the views draw no line
// from or to it as it is (NotGiven).
inline constexpr double kNotGivenSlack = 2;
// A picked point this close to a contour's start marks that start.
inline constexpr double kPickedStart = 0.001;
// The grid's plane is seen edge-on when its unit axes span less than this
// many square pixels: it has no points to show.
inline constexpr double kEdgeOnPlane = 1e-12;

// No value the keyword reader gives, no element value the store keeps and no
// point a kernel function returns lies at this magnitude or beyond: past it a
// coordinate's last digits are rounding noise, and its square overflows
// soon after.
inline constexpr double kLargestCoordinate = 1e15;

inline constexpr double kDegree = std::numbers::pi / 180;

}  // namespace tolerance
