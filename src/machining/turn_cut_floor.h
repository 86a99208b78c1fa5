#pragma once
// The part as a row's cuts leave it, seen from outside the shaft, and how
// deep a round nose set at the tip of a move reaches into it. At every
// place along the axis the part lies below the lowest feed move there, its
// floor, each move cut from where the tool stands as it begins. The floor is
// built once for a row and then asked about one nose position after
// another, in steps that run in this order, each a function of values:
//
//   where the tool stands   StartsAsCut
//   chords of the cuts      CutChords (arcs read as the path check reads them)
//   floor at x              FloorOf: stretch by stretch, the lowest chord
//   near stretches          the stretches within the nose's reach along the axis
//   candidate places        DeepestPlace: one place a stretch, where the nose
//                           reaches deepest below it
//   depth                   CutFloor::Reach over the candidate places
//   along a move            ReachAlong: the nose at the move's tip, step by
//                           step
//
// The floor keeps the highest point of runs of its stretches, so that a nose
// of any radius passes over the stretches it stays well above; and a move
// passes over the runs of steps along which the nose, swept, stays out of
// the floor: the cost follows the places where the nose comes near the
// floor, not the nose's radius. The nose check
// (turn_nose_check.h) judges uncompensated moves with it.
#include <cstddef>
#include <optional>
#include <vector>

#include "core/segments.h"
#include "machining/turn_form.h"

namespace turn_check {

using kernel::Point;
using kernel::Segment;

// A chord that moves less than this along the axis runs across it: a wall,
// whose foot is the floor along the little it moves.
inline constexpr double kAcrossAxis = 1e-7;
// A chord covers this much past its ends, at its end's height: neighbours
// that meet, to within rounding, leave no place between them without a
// floor.
inline constexpr double kCover = 1e-12;

// Where the tool stands as each move begins: where the move before it
// ended, the first move at its own start. A move too short for a control
// to make is left out of the program, and the control goes on to the next
// move's end from where it stands, so a move's own start may lie a little
// beside the tool; a floor built from the moves' own starts would have a
// gap there, and take a higher cut for the part in it.
std::vector<Point> StartsAsCut(const std::vector<TFormaTurn::ElementT>& moves);

// One chord of a cut, and whether it is a wall.
struct CutChord {
  Segment chord;
  bool wall = false;
};

// Chords of the cuts: every feed move (a rapid cuts nothing) from where the
// tool stands as it begins, a line as one chord, an arc as the chords the
// path check reads it as; a chord that moves no more than kAcrossAxis along
// the axis is a wall.
std::vector<CutChord> CutChords(const std::vector<TFormaTurn::ElementT>& moves, const std::vector<Point>& starts);

// The floor one chord makes at x, within kCover of its extent: a wall's
// foot, else the chord's height at x held within its ends.
double ChordFloor(const CutChord& c, double x);

// A stretch of the floor along the axis, from..to, where one chord is the
// lowest.
struct FloorStretch {
  double from = 0, to = 0;
  std::size_t chord = 0;
};

// Floor at x: the stretches of the lowest chord, in order along the axis,
// neighbours of one chord joined; none where no chord passes. Two chords
// that cross part their stretches at the crossing, the ridge of the floor.
std::vector<FloorStretch> FloorOf(const std::vector<CutChord>& chords);

// A nose of radius r whose centre sweeps from one place to another along a
// straight line (a nose standing still where both are one).
struct SweptNose {
  Point from, to;
  double r = 0;
};
inline SweptNose NoseAt(Point centre, double r) { return {centre, centre, r}; }

// The height of the lower edge of what the nose sweeps, at x along the axis
// within its reach: the lower edge of the nose at whichever end lies on
// that side, between them the line the nose's edge runs along.
double NoseBottom(const SweptNose& nose, double x);

// Candidate places: the place of a stretch (its part within the nose's
// reach along the axis) where the nose reaches deepest below the chord.
// Along the edge of a nose at one end, where it runs parallel to the chord,
// or, where that lies off the stretch, the stretch's end nearer to it;
// along the straight edge between, at either end of it. (The floor less the
// nose's edge is concave along each, so its greatest value lies at one of
// these.)
double DeepestPlace(const CutChord& c, const FloorStretch& s, const SweptNose& nose);

// Where a nose reaches into the floor deepest: the place and the depth.
struct NoseReach {
  Point deepest;
  double depth = 0;
};

// The floor of a row's cuts, built once.
class CutFloor {
public:
  CutFloor(const std::vector<TFormaTurn::ElementT>& moves, const std::vector<Point>& starts);

  const std::vector<CutChord>& Chords() const { return chords_; }
  const std::vector<FloorStretch>& Stretches() const { return stretches_; }
  // The floor at x; none where no chord passes.
  std::optional<double> At(double x) const;
  // The depth: where what the nose sweeps reaches deepest below the floor,
  // where it reaches deeper than `deeperThan`; none where it nowhere does.
  std::optional<NoseReach> Reach(const SweptNose& nose, double deeperThan) const;

private:
  // Near stretches: the stretches first..end of tree node `node` (node 1
  // all of them, node k's halves 2k and 2k + 1), passed over where they lie
  // beside the nose's reach or, by their highest point, too far below it
  // to be reached deeper than `best`.
  void Reach(std::size_t node, std::size_t first, std::size_t end, const SweptNose& nose, NoseReach& best) const;

  std::vector<CutChord> chords_;
  std::vector<FloorStretch> stretches_;
  // The highest point of the stretches of each tree node.
  std::vector<double> highest_;
};

// Along a move: the first place along an uncompensated move where a nose of
// radius `nose`, its centre `offset` from the tip, reaches more than the
// turning touch into the floor, and where it reaches deepest there; the tip
// taken in steps of a quarter of the nose from `start` (a line's start: where
// the tool stands) to the move's end, both included, at most kMostSamples.
// None where it nowhere does. A run of steps is passed over whole where
// the nose swept along it stays within the touch.
inline constexpr int kMostSamples = 100000;
std::optional<NoseReach> ReachAlong(const CutFloor& floor, const TFormaTurn::ElementT& move, Point start, Point offset,
                                    double nose);

}  // namespace turn_check
