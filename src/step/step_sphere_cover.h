#pragma once
// A face on a sphere covered on the sphere's parameters, u the turn about
// its axis and v the height angle from its equator: which part of the
// sphere the face's loops bound, whatever they are (holes in any
// direction, loops going round the axis, loops through a pole or along the
// seam), and facets over exactly that part. Qt-free.
//
// The cover is made in steps, each a function of values: the loops'
// segments in the parameters, those of the seam the face walks both ways,
// where each cell's middle meridian crosses the boundary and which of its
// stretches lie on the face, which segments touch each cell, where a grid
// corner lies off the face beyond a chord, and the triangles of a cell the
// boundary cuts.
#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "step/step_curves.h"

namespace step_sphere {

using step_curves::P3;
// The sphere's point at turn u and height v.
using SpherePoint = std::function<P3(double, double)>;

// A boundary point: its parameters and where it lies. At a pole, where the
// turn means nothing, the point stands twice, with the turns of the points
// before and after it.
struct RimPoint {
  double u = 0, v = 0;
  P3 p;
  int edge = 0;  // the edge it was sampled on: the curve's bend shows only along one edge
};

// A straight piece of a loop in the parameters, from one boundary point A
// to the next B.
struct Segment {
  double au = 0, av = 0, bu = 0, bv = 0;
  P3 pa, pb;
  int loop = 0;
  int edge = -1;  // the edge both ends were sampled on; -1 between two edges
  // Along the seam and walked back again by the same face: the face lies
  // on both sides.
  bool seamTwice = false;
  // How far the boundary's curve may bulge past the chord onto the face's
  // side (parameters).
  double bulge = 0;
  // Its points are taken on the sphere at their parameters: the curve is
  // straight there or bends away from the face, so the chord in the
  // parameters stays on the face. Else on the chord in space.
  bool onSphere = false;
};

// A point of segment S at T along it: on the sphere or on the chord in
// space, as the segment says.
P3 Along(const Segment& s, double t, const SpherePoint& at);

// What the cover needs of a loop once its segments are made.
struct Loop {
  int turns = 0;          // whole turns the loop makes about the axis
  bool northLeft = true;  // the north pole lies on its left
  double uMin = 0, uMax = 0, vMin = 0, vMax = 0;
};

// The loop's points with the turn made continuous along it: each moved by
// whole turns to lie within half a turn of the point before.
std::vector<RimPoint> Continuous(std::vector<RimPoint> points);
// The whole turns a continuous loop makes about the axis.
int TurnsOf(const std::vector<RimPoint>& points);
// The segments of a continuous loop numbered Index that makes Turns whole
// turns, from each point to the next and from the last back to the first
// (a turn on for a loop that goes round); a point repeated makes none.
std::vector<Segment> SegmentsOf(const std::vector<RimPoint>& points, int turns, int index);
// Whether the north pole lies on the left of a loop of these segments: for
// a loop that goes round, when it goes the way the turn grows; for one that
// does not, when it encloses its inside clockwise, or nothing at all (the
// seam there and back).
bool NorthLeft(const std::vector<Segment>& loop, int turns);
// The loop's segments with their bulge and whether they lie on the sphere:
// where the loop turns right between two segments of one edge, its curve
// bends like a circle's arc of the same turn past their chords onto the
// face's side.
std::vector<Segment> WithBulges(std::vector<Segment> loop);
// Of each segment, whether it runs along the seam beside a segment walked
// the other way (of any loop): the face lies on both sides of it.
std::vector<char> SeamWalkedTwice(const std::vector<Segment>& segments);

// The face's parameter box: a whole turn when it holds a pole or no loop
// of its own encloses it; the whole sphere for no loop.
struct Box {
  double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
};
Box FaceBox(const std::vector<Loop>& loops);

// Where a meridian crosses the boundary, and how many loops the points
// just below lie on the wrong side of.
struct Crossing {
  double v = 0;
  int wrongBelow = 0;
};
// The boundary along one meridian: its crossings from the top down, and
// how many loops the north pole lies on the wrong side of.
struct Meridian {
  std::vector<Crossing> crossings;
  int wrongAtTop = 0;
  // Whether its point at height V lies on the face: on the right side of
  // every loop.
  bool OnFace(double v) const;
};
// The meridians at the turns Middles (ascending, at least one), crossed by
// the segments each whole turn round that reaches them. A segment along a
// meridian crosses none.
std::vector<Meridian> MeridianCrossings(const std::vector<Segment>& segments, const std::vector<Loop>& loops,
                                        const std::vector<double>& middles);

// A segment in a cell: its index and the whole turns that move it there.
struct Touch {
  std::size_t segment = 0;
  int turns = 0;
};
// The segments whose box meets each cell of the grid of lines Us by Vs
// (cell i, j at i·(Vs.size() − 1) + j), at a side or corner too, each
// moved by whole turns wherever that brings it onto the grid; none of the
// seam walked twice.
std::vector<std::vector<Touch>> CellSegments(const std::vector<Segment>& segments, const std::vector<double>& us,
                                             const std::vector<double>& vs);

// The grid corner at (U, V), P its point on the sphere: where it lies
// between a segment's chord and the curve bulging past it, off the face,
// it moves onto the nearest such chord. Near holds the touches of the
// cells about the corner (null for none).
P3 CornerOnFace(double u, double v, P3 p, const std::vector<Segment>& segments,
                const std::array<const std::vector<Touch>*, 4>& near);

// A cell of the grid, from turn ua to ub and height va to vb.
struct Cell {
  double ua = 0, ub = 0, va = 0, vb = 0;
};
enum class CellKind { off, whole, cut };
// Whether the cell lies off the face, on it whole (no boundary touches it
// and its middle lies on the face) or is cut by the boundary. Middle: the
// boundary along its middle meridian.
CellKind KindOf(const Cell& cell, const std::vector<Touch>& touching, const Meridian& middle);

// The part of a touching segment inside a cell: from T0 to T1 along it,
// from height vlo to vhi, moved by Shift.
struct Piece {
  std::size_t segment = 0;
  double shift = 0, t0 = 0, t1 = 0, vlo = 0, vhi = 0;
};
// The parts of the touching segments inside the cell, and the heights
// where the boundary starts, ends or turns within it with the cell's bottom
// and top (ascending; heights closer than a billionth of the cell's height
// taken once).
struct CellPieces {
  std::vector<Piece> pieces;
  std::vector<double> heights;
};
CellPieces PiecesIn(const Cell& cell, const std::vector<Touch>& touching, const std::vector<Segment>& segments);

// A point of a cell's side at a height.
struct Mark {
  double v = 0;
  P3 p;
};
// The cell's side at turn X from Low (its corner at va) to High (at vb):
// the corners and where the touching segments meet it, by height.
std::vector<Mark> SideMarks(double x, const Cell& cell, P3 low, P3 high, const std::vector<Touch>& touching,
                            const std::vector<Segment>& segments, const SpherePoint& at);
// The side's point at height H: on the straight line between the marks
// about it, so that it lies on the side of the whole cell next door too.
P3 OnSide(const std::vector<Mark>& marks, double h);

// Where a piece crosses a band of a cell: its turns and points at the
// band's bottom and top.
struct Across {
  double uLow = 0, uHigh = 0;
  P3 low, high;
  // Its turn at the share F of the band's height.
  double At(double f) const { return uLow + f * (uHigh - uLow); }
};
// The share of a band's height at which the pieces crossing it are put in
// order against the cell's middle meridian: the first of a few shares of
// the golden section at which none passes the meridian (the last when each
// does).
double BandShare(const std::vector<Across>& across, const Cell& cell);

// The cut cell's part on the face as triangles, counter-clockwise in the
// parameters: band by band between the heights where the boundary turns,
// the stretches between the pieces crossing the band that lie on the face,
// as the stretch through the middle meridian tells. Corners: the cell's
// corners low left, low right, high right, high left.
std::vector<std::array<P3, 3>> CutCellTriangles(const Cell& cell, const std::vector<Touch>& touching,
                                                const std::vector<Segment>& segments, const std::array<P3, 4>& corners,
                                                const Meridian& middle, const SpherePoint& at);

// A facet of the triangle looking away from Centre, its last corner twice;
// none for a triangle of no area.
std::optional<std::array<P3, 4>> OutwardFacet(P3 a, P3 b, P3 c, P3 centre);

// A face's loops on a sphere, each walked with the face on its left as
// seen in the parameters (u to the right, v up).
class SphereCover {
public:
  explicit SphereCover(std::vector<std::vector<RimPoint>> Rims);

  // The face's parameter box, as FaceBox finds it.
  double U0 = 0, U1 = 0, V0 = 0, V1 = 0;

  // Covers the face over the grid lines Us (ascending, U0..U1) and Vs
  // (V0..V1), At giving the sphere's point: cells that no boundary crosses
  // whole where their middle lies on the face, the others cut along the
  // boundary into triangles. Each facet goes to Emit as four corners
  // looking out of the sphere, counter-clockwise seen from outside (the
  // last one twice for a triangle). Tick is called once a column of cells;
  // false when it answers false.
  bool Cover(const std::vector<double>& Us, const std::vector<double>& Vs, const SpherePoint& At,
             const std::function<void(const std::array<P3, 4>&)>& Emit, const std::function<bool()>& Tick) const;

  // The segments of the face's loops, as the cover steps take them.
  const std::vector<Segment>& Segments() const { return segments_; }

private:
  std::vector<Loop> loops_;
  std::vector<Segment> segments_;
};

}  // namespace step_sphere
