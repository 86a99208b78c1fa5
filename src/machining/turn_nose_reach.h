#pragma once
// The contour a roughing follows, cut back to where a round nose can follow
// it. The levels are written without compensation: the control moves the
// tool's imaginary tip along them, and the nose lies beside that point, its
// centre the nose radius towards the side the row starts from along the
// axis and the nose radius towards the tool's side across it (outward for
// an outer contour). Every point of the nose therefore lies in the quarter
// plane from the tip towards those two sides. Where the contour runs back
// towards the start, or falls towards the material (a groove's or collar's
// back wall, an undercut, a taper falling away from the start), that
// quarter reaches over the contour into the allowance and the part, for a
// nose of any radius. The cut-back contour is the edge of the quarter
// planes that stay clear: the contour where nothing before it, towards the
// start, rises above it; straight bridges along the axis and across it over
// the stretches that are not. What it leaves (the groove, the undercut) is
// for the finishing and groove cycles, which follow the profile with the
// nose compensated.
//
// The cut-back is made in steps, each a function of values, in the order
// they run: the contour in the roughing's frame, cut into pieces along
// which both coordinates run one way; the shadow, what stands before each
// place along the axis; the stretches of each piece that stay clear, found
// where being hidden can change (the pieces' ends, the heights of what
// stands before, the crossings with pieces that rise before it); the new
// contour, the clear stretches joined by bridges; and what each bridge
// leaves under it. TFormaTurn::KeepContourInNoseReach reads its contour
// list, runs the steps and writes the list back. Qt-free.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "core/box_index.h"
#include "core/geometry_kernel.h"
#include "machining/turn_form.h"

namespace nose_reach {

using ElementT = TFormaTurn::ElementT;
using kernel::Point;

// Points and values this near are one; a point is only hidden by one that
// stands more than this beyond it, along the axis and across it.
inline constexpr double kSame = 1e-9;
// Below the lowest point of any contour.
inline constexpr double kNothing = -std::numeric_limits<double>::infinity();

// The contour in the frame of the roughing: u along the axis away from the
// start, v across it towards the tool's side. The quarter plane of the nose
// at a point is u' <= u, v' >= v. The frame is its own inverse: Of maps the
// turning plane to the frame and back.
struct Frame {
  double du = 1, dv = 1;
  Point Of(Point p) const { return {du * p.x, dv * p.y}; }
};

// A contour element as the pieces see it: its points by a parameter t of
// 0..1 from its start to its end, in the turning plane.
struct Source {
  ElementT element;
  double sweep = 0;  // an arc's signed sweep; 0 for a line
  Point At(double t) const;
};

// A stretch t0..t1 of a source over which u and v each run one way only: a
// line, or an arc within a quarter turn. Its ends a, b and carrier in the
// frame.
struct Piece {
  std::size_t source = 0;
  double t0 = 0, t1 = 0;
  Point a, b;
  double umin = 0, umax = 0, vmin = 0, vmax = 0;
  // u and v both grow (or one stays) along its travel: the only stretches
  // the nose can follow.
  bool forward = false;
  // How v goes with u: +1 grows, -1 falls, 0 u stays.
  int vWithU = 0;
  bool arc = false;
  Point centre;       // an arc's, in the frame
  double radius = 0;  // an arc's
  // Which side of its centre an arc piece lies on, across the axis (+1
  // above, -1 below) and along it (+1 beyond, -1 before).
  int above = 0, beyond = 0;
};

// Step 1: the contour in the frame. None where the roughing refuses the
// contour as it stands, which needs no cutting back then: ends at one place
// along the axis or across it enclose no material, and a contour that falls
// to the axis at its end closes the part itself. One that rises from the
// axis at its start (a face turned with the rest) is roughed, and its nose
// kept clear like any other.
struct Contour {
  Frame frame;
  std::vector<Source> sources;
  std::vector<Piece> pieces;
  // The compensation of its first line or arc, which every element of the
  // new contour carries.
  std::uint8_t compensation = 0;
};
std::optional<Contour> ContourOf(const std::vector<ElementT>& elements);
// The pieces of source `index`: cut at the angles where an arc turns along
// or across the axis.
std::vector<Piece> PiecesOf(const Source& source, std::size_t index, const Frame& frame);
// Whether the contour only ever runs away from the start and towards the
// tool's side: it hides nothing of itself and stays as it is.
bool RunsForward(const std::vector<Piece>& pieces);

// A piece's point at the share s (0..1) of its stretch, in the frame.
Point PointAt(const Contour& contour, const Piece& piece, double s);
// The share s of a point on the piece (held to 0..1).
double ShareOf(const Contour& contour, const Piece& piece, Point q);
// In closed form: the piece's point at u (its start for a piece that stays
// at one u), and at v (its start for one that stays at one v), for u or v
// within its extent.
Point PointAtU(const Piece& piece, double u);
Point PointAtV(const Piece& piece, double v);

// Step 2: the shadow, what stands before each place along the axis: the
// pieces by their greatest u with the highest v of those up to each, and
// the pieces by their boxes. It refers to the pieces it was made of.
class Shadow {
public:
  explicit Shadow(const std::vector<Piece>& pieces);
  // The highest v of piece k's points that lie before u (u' < u); kNothing
  // where none does. In closed form: the piece's height at u where it rises
  // along u, else its highest point.
  double HighestBefore(std::size_t k, double u) const;
  // What stands before u: the highest v of the pieces whose highest point
  // before u stays the same a little further on, and the pieces whose
  // height there still rises with u.
  struct Before {
    double highest = kNothing;
    std::vector<std::size_t> rising;
  };
  Before StandingBefore(double u) const;
  // Whether the point q of the frame is hidden: something of the contour
  // stands more than kSame before it along the axis and above it across it.
  bool Hidden(Point q) const;
  // The u where pieces begin and end, ascending: where what stands before
  // a place jumps or bends.
  const std::vector<double>& Events() const { return events_; }
  // The pieces whose extent meets the box u0..u1 by v0..v1 (edges
  // included), ascending.
  std::vector<std::size_t> Meeting(double u0, double v0, double u1, double v1) const;

private:
  const std::vector<Piece>* pieces_;
  std::vector<std::size_t> byEnd_;
  std::vector<double> highestUpTo_;
  kernel::BoxIndex index_;
  std::vector<double> events_;
};

// Step 3: the stretches that stay clear. A stretch of the new contour is
// the part ta..tb of a source, or a single point of it (a corner standing
// clear on its own), its ends in the frame.
struct Stretch {
  std::size_t source = 0;
  double ta = 0, tb = 0;
  Point from, to;
  bool point = false;
};
// The shares of a forward piece where being hidden may change, ascending:
// its ends, where what stands before it jumps or bends, where its height
// passes the highest that stands before it, and where it crosses a piece
// rising before it. Between two of them a piece is hidden throughout or
// not at all.
std::vector<double> Breaks(const Contour& contour, const Shadow& shadow, std::size_t piece);
// The stretches of a forward piece that stay clear.
std::vector<Stretch> ClearOn(const Contour& contour, const Shadow& shadow, std::size_t piece);
// Every clear stretch of the contour, with the corners where the contour
// turns back (the top of a collar that leans over towards the start) that
// stand clear on their own, in order from the start to the end.
std::vector<Stretch> ClearStretches(const Contour& contour, const Shadow& shadow);

// Step 4: the new contour. Over what is hidden between two clear stretches,
// from a to b in the frame, the nose goes along the axis at the height
// reached, then across it up to b; straight where b lies along one of them.
// The corners of the bridge, a first.
std::vector<Point> BridgeOver(Point a, Point b);
// A bridge of the new contour: its corners in the frame, and the stretch of
// the contour it passes over, from `from` to `to`, each a place along the
// contour as a source's index plus the t on it.
struct Bridge {
  std::vector<Point> corners;
  double from = 0, to = 0;
};
// The bridge after each clear stretch: to the next one, and past the last
// the height kept out to where the contour ends along the axis (a single
// corner where it has no length).
std::vector<Bridge> Bridges(const Contour& contour, const std::vector<Stretch>& stretches);
// The new contour in the turning plane: the clear stretches with the
// bridges after them. Every element carries the contour's compensation and
// no feed.
std::vector<ElementT> Bridged(const Contour& contour, const std::vector<Stretch>& stretches,
                              const std::vector<Bridge>& bridges);

// Step 5: what a bridge leaves. Along the axis, from where the bridge and
// the stretch it passes over begin to where they end, the start's end
// first; under the surface at the bridge's highest point; as deep as the
// stock under its lines along the axis and beyond its lines across it
// reaches (the allowance the contour stands off the profile not counted);
// towards the axis from the surface where the tool's side is outward, else
// away from it. No step.
TurnLeftover LeftUnder(const Contour& contour, const Shadow& shadow, const Bridge& bridge);
// The stock under a line along the axis at height h from u0 to u1: the
// most, across the axis, between it and the highest point of the contour
// below it. Each piece runs one way along its stretch, so between two
// places where pieces begin or end the highest point is lowest at one of
// them: closed form, no sampling.
double DepthAlong(const Contour& contour, const Shadow& shadow, double h, double u0, double u1);
// The stock beyond a line across the axis at u from v0 to v1 (an undercut
// under an overhang): the most, along the axis, between it and the nearest
// point of the contour beyond it.
double DepthAcross(const Contour& contour, const Shadow& shadow, double u, double v0, double v1);

}  // namespace nose_reach
