#pragma once
// The turning contour transformation as the list of its steps. Each step
// works on one value, the contour being built: the turning window's contour
// list and what the steps learn of it on the way. BuildContour runs them
// for every element of the input profile (shift, offset, round an outside
// corner, append and join to the previous, drop turned lines) and then adds
// the approach and departure lines; TransformTurnContour builds with the
// offsets joined at their crossings and, where that passes too near the
// profile or loops, again with the allowance going round outside corners.
#include <cstdint>
#include <optional>
#include <vector>

#include "core/geometry_kernel.h"
#include "core/novalue.h"
#include "machining/turn_form.h"

namespace turn_contour {

using ElementT = TFormaTurn::ElementT;
using kernel::Point;

// The contour being built, and what it is built with.
struct DraftT {
  explicit DraftT(const TFormaTurn::ElementList& profile) : input(profile) {}
  // The profile, as the operator selected it.
  const TFormaTurn::ElementList& input;
  // The contour: a list of the draft's own, so that each way of building
  // it is a value of its own until one is handed to the turning window.
  TFormaTurn::ElementList contour;

  double shiftX = 0, shiftY = 0;
  // Signed: to the left of the travel when positive.
  double allowance = 0;
  // The compensation every element written carries.
  std::uint8_t compensation = 0;
  double approachLength = 0, approachAngle = NoValue;
  double departureLength = 0, departureAngle = NoValue;
  // The allowance goes round every outside corner on an arc about it, and a
  // hollow arc smaller than the allowance gives way to its neighbours.
  bool roundCorners = false;

  // The direction each contour line had when it was written (none for an
  // arc), by slot; index 0 stays unused.
  std::vector<Point> programmed = std::vector<Point>(1);
  // A profile element was written.
  bool result = false;
  // The input slot whose element the build stopped at (0: none, or at the
  // approach and departure lines).
  std::int32_t stopSlot = 0;
  // The profile turns round an outside corner by more than a right angle,
  // where the crossing of the offsets lies far off.
  bool acuteCorner = false;
  // The input profile by slot (index 0 unused; none for an empty slot), its
  // neighbours made to meet where their ends lay within the chaining
  // tolerance, and the farthest any end was moved for it.
  std::vector<std::optional<ElementT>> profile;
  double closedGap = 0;
  // The profile element before the current one, shifted but not offset, and
  // whether its offset vanished.
  std::optional<ElementT> before;
  bool beforeVanished = false;
};

// Where the profile element before meets the current one, and the angle the
// travel turns by there (-π..π, positive to the left).
struct Corner {
  Point at;
  double turn = 0;
};

// Ends that chaining joins lie closer than this; such neighbours form a
// corner as ends that meet exactly do.
inline constexpr double kChainedGap = 0.01;

// Close gaps: the input profile copied into the draft, each element whose
// start lies within kChainedGap of the end of the line or arc before it
// (but not on it) made to meet that one: at the crossing of their carriers
// where that lies within kChainedGap of both ends, else by moving the line
// of the two (the later one's start first) or, between arcs, the later arc.
void CloseGaps(DraftT& draft);

// Shift: the input element moved by the draft's shift, its sweep in `sweep`
// (0 for a line). None for a line of no length or an arc of no sweep, which
// the contour leaves out; an element of another type is taken as it is.
std::optional<ElementT> Shifted(const DraftT& draft, const ElementT& source, double& sweep);

// Offset: a line moved square to its travel by the allowance, an arc's
// radius less the allowance. False for an arc whose radius changes sign:
// its offset vanished.
bool Offset(ElementT& e, double allowance);

// Trimmed arc: removes the new arc at the end of the contour when trimming
// moved it across half a turn (its input swept `sourceSweep`); true when it
// stays.
bool CheckTrimmedArc(TFormaTurn::ElementList& contour, double sourceSweep);

// Join to the previous: the last contour element and the one before it
// joined at the crossing of their carriers; a new arc that this moves across
// half a turn (its input swept `sweep`) is removed again. False when the
// carriers do not cross: the transformation stops.
bool JoinToPrevious(DraftT& draft, double sweep);

// Drop turned lines: appends the element and joins it to the one before;
// where that turns the one before round, it goes and the new element joins
// the one before it. False when the list is full or a join stops.
bool AppendJoined(DraftT& draft, const ElementT& e, double sweep);
// The last lines turned round, with no neighbour after them to join again,
// go.
void DropTurnedLastLines(DraftT& draft);

// Round an outside corner: the corner where the profile element before
// ends exactly where this one starts, with an allowance to go round it.
std::optional<Corner> CornerBefore(const DraftT& draft, const ElementT& shifted);
// Whether the allowance lies outside a corner that turns the travel by
// `turn`: there the offsets of the two elements part.
bool OutsideCorner(const DraftT& draft, double turn);
// Before the offset element `moved`: the arc of the allowance round the
// corner, from the end of the offset before (when no join has moved it off
// the allowance's circle) or from the offset of a vanished arc.
bool RoundCorner(DraftT& draft, const Corner& corner, const ElementT& moved);
// A hollow arc in input slot `slot` whose offset vanished: the arc round its
// start corner, if that stands out, and the element after it join. False
// where that cannot hold the allowance: at either end of the profile, next
// to another such arc, for one of more than half a turn, without corners.
bool PassVanishedArc(DraftT& draft, std::int32_t slot, const ElementT& shifted, const std::optional<Corner>& corner,
                     double sweep);

// A length and a direction given for a lead: neither missing, the length
// not 0.
bool Given(double length, double angle);

// Approach and departure lines: a line of the approach's length ending at
// the contour's start, put in front, and one of the departure's length
// leaving its end. False when the list is full.
bool AddApproachAndDeparture(DraftT& draft);

// The two builds of the contour, in the order they are tried: the offsets
// joined at their crossings, and the allowance going round every outside
// corner on an arc about it.
enum class Build { Joined, Rounded };
// How a build came out: it stopped, it passes nearer to the profile than
// the allowance, it keeps the allowance but loops (its offsets cross past
// a sharp outside corner), or it keeps the allowance.
enum class Outcome { Stopped, TooNear, Loops, Kept };
// What the transformation makes of its builds: the build whose elements
// the contour list takes, and whether the transformation is refused and
// with which build's reason.
struct Choice {
  // The winner; where none will do, a joined build that stopped, whose
  // elements up to its stop stay; none: the list stays empty.
  std::optional<Build> elements;
  bool refused = false;
  Build reason = Build::Joined;
  bool operator==(const Choice&) const = default;
};
// The choice, given how the joined build came out, how the rounded one did
// (none: not tried, which it is only where the joined one is not kept) and
// whether the joined one found a recess narrower than twice the allowance.
// A joined contour that keeps the allowance wins; else a rounded one that
// keeps it, looping or not where the joined one does not keep it at all;
// else a joined one that only loops. A refusal gives the reason of the
// last build tried, but a rounded build that stops in a recess the joined
// one found too narrow stops because of it: the joined build's reason.
Choice Winner(Outcome joined, std::optional<Outcome> rounded, bool joinedFoundNarrowRecess);

// The profile element of slot `slot` through the steps; false when the
// transformation stops.
bool AddProfileElement(DraftT& draft, std::int32_t slot);
// The whole contour, from an empty list; false when the transformation
// stops (the elements written so far stay).
bool BuildContour(DraftT& draft);

}  // namespace turn_contour
