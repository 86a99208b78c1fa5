#pragma once
// The one check of every turning path, whichever cycle made it: no cut
// enters the finished part or the allowance left on it, no rapid crosses the
// part, and no rapid crosses blank material that no earlier cut of the same
// path has taken away. The part is the profile closed down to the axis
// (closed up past the blank for a bore); a cut takes away the stock on its
// outer side, which is how every cycle removes it, level by level.
//
// The check is a value built once from the input profile and the blank
// (PartOf) and functions over it, one for each question it answers: is a
// point in the part, does a move enter it, does a rapid cross uncut stock,
// does the path start in stock. CheckPath asks them of every move in turn.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/box_index.h"
#include "core/geometry_kernel.h"
#include "core/segments.h"
#include "core/tolerances.h"
#include "machining/turn_form.h"

namespace turn_check {

using kernel::Point;
// A chord of the profile or of a move: the check reads arcs as chords that
// stay within kTurningChordSagitta of them.
using kernel::Segment;

// Farther than any point of a part.
inline constexpr double kFar = 1e12;
// The most chords an arc is read as.
inline constexpr int kMostChords = 100000;

// How many chords a line or arc is read as: one for a line; an arc in as
// many as keep each within kTurningChordSagitta of it, at most kMostChords,
// one for an arc no larger than the sagitta.
int ChordCount(const TFormaTurn::ElementT& e);
// Calls to(p) with the end of each chord of a line or arc in turn, from its
// start on, in its own coordinates; nothing for another type.
template <class To>
void ForEachChordEnd(const TFormaTurn::ElementT& e, To&& to);
// The height of a chord at x along the axis, x held within its ends; a
// chord across the axis (no extent along it) stands at its lower end.
inline double HeightAt(const Segment& s, double x) {
  if (s.b.x == s.a.x) return std::min(s.a.y, s.b.y);
  return s.a.y + (s.b.y - s.a.y) * (std::clamp(x, s.left, s.right) - s.a.x) / (s.b.x - s.a.x);
}

// A whole number v (rounded already) held within lo..hi before it becomes
// an int: a value far off, or not a number, gives the nearer end (lo for
// not a number).
inline int HeldWithin(double v, int lo, int hi) {
  if (!(v > lo)) return lo;
  if (!(v < hi)) return hi;
  return static_cast<int>(v);
}

// The part, the allowance around it and the blank, in coordinates where the
// part lies below its profile (a bore is mirrored at the axis).
struct PartT {
  // False for a profile without a line or an arc: nothing to check against.
  bool valid = false;
  bool bore = false;
  double mirror = 1;
  // The profile as chords, and its two ends closed down to the floor.
  std::vector<Segment> profile;
  std::vector<Segment> closures;
  // The profile's chords by their boxes, and by their extents along the axis
  // alone for the questions about one position on it.
  kernel::BoxIndex index;
  kernel::BoxIndex columns;
  // The part's floor: the axis, or past the blank for a bore.
  double floor = 0;
  // The blank along the axis and across it; a solid blank has no inner face.
  bool blank = false;
  double zLo = 0, zHi = 0, blankLow = -kFar, blankHigh = kFar;
};

// The blank's stock left above the part, in columns along the axis: a cut
// lowers the top of every column it passes.
struct StockT {
  int columns = 0;
  double width = 1;
  // Per column: where the stock starts above the part, and its top.
  std::vector<double> low, high;
};

// The part of the input profile moved by (dx, dy), on the side the
// compensation typ gives (left of the travel for 1, right for 2) unless
// the profile runs to the axis; `bore`, when 0 or 1, says on which side it
// lies instead.
PartT PartOf(const TFormaTurn::ElementList& input, double dx, double dy, double typ, const TurnBlank& blank,
             int bore = -1);

// In the part: whether q (in the part's coordinates) lies below an odd
// number of profile chords and above the floor.
bool InPart(const PartT& part, Point q);
// Whether the segment passes within `distance` of the profile.
bool NearProfile(const PartT& part, const Segment& m, double distance);
// Whether q, in the coordinates of the input, lies in the part farther than
// `margin` from the profile.
bool InPartBeyond(const PartT& part, Point q, double margin);
// Entering the part: whether the chord runs through the part deeper than
// the touch.
bool EntersPart(const PartT& part, const Segment& m);
// Whether a compensated chord along the part puts the tool (side 1 left,
// 2 right of the travel) on the part's side of it anywhere along it, or,
// in its middle, along an allowance towards the profile.
bool ToolOnPartSide(const PartT& part, const Segment& m, int side, double allowance);

// The stock of the blank above the part, none cut yet.
StockT StockOf(const PartT& part);
// A cut takes away the stock above it in every column it passes.
void Clear(const PartT& part, StockT& stock, const Segment& m);
// Crossing uncut stock: whether a rapid chord passes stock that no cut has
// taken away.
bool CrossesStock(const PartT& part, const StockT& stock, const Segment& m);
// Starting in stock: whether the tool, coming from outside the blank, must
// pass stock to reach q.
bool StartsInStock(const PartT& part, const StockT& stock, Point q);

// Whether the blank leaves material to cut round the part: None,
// BlankSmaller or NoMaterial.
TurnFault CheckBlank(const PartT& part);
// The first move of the path at fault and its fault; allowance is what a
// cut must stay away from the profile. With a nose radius, a compensated
// move the nose's centre cannot follow (see turn_nose_check.h) cuts into
// the part too.
TurnVerdict CheckPath(const PartT& part, const TFormaTurn::ElementList& path, double allowance, double nose = 0);

template <class To>
void ForEachChordEnd(const TFormaTurn::ElementT& e, To&& to) {
  const auto& g = e.Geometry;
  if (e.ElementType == kLineType) {
    to(Point{g[2], g[3]});
    return;
  }
  if (e.ElementType != kArcType) return;
  const double r = std::fabs(g[2]), sweep = turn::Sweep(e);
  const int n = ChordCount(e);
  for (int k = 1; k <= n; ++k) {
    const double a = g[3] + sweep * k / n;
    to(Point{g[0] + r * std::cos(a), g[1] + r * std::sin(a)});
  }
}

}  // namespace turn_check
