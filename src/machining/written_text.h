#pragma once
// A compensated contour as a control reads it back from the ISO programs,
// for the checks that judge a row on the numbers a machine runs rather than
// on the drawn ones: the tool-centre check and the lead rules. The programs
// write every coordinate to three decimals, leave out a coordinate that
// changes by no more than their smallest step (the control keeps the one it
// stands at), and write an arc's centre from the arc's own start (I, J); the
// control starts each move where the move before ended as written. Two
// written elements meet at a turn; one under tolerance::kSlightKink a
// control takes for no corner and carries on from where the tool stood.
// Nothing here knows of a program or a path: each function answers from
// values, and the caller walks its own elements, each from where the one
// before ended as written.
#include <numbers>

#include "core/geometry_kernel.h"
#include "core/point.h"
#include "core/tolerances.h"

namespace written {

using kernel::Point;

// The decimals the programs write a coordinate with.
inline constexpr int kDecimals = 3;

// A number as the writers' formatter writes it with Decimals, read back:
// the value its text stands for (the exact binary value rounded to the
// nearest decimal, a magnitude below 1e-6 as 0): 0.0055 is written 0.005,
// its double lying just below the half, though 1000 times it rounds to 6.
double Number(double v, int decimals = kDecimals);
inline Point At(Point p) { return {Number(p.x), Number(p.y)}; }

// Whether the programs leave a coordinate of the line or arc Move out:
// from its start to its end it changes by no more than
// tolerance::kIsoCoordinateChange.
bool LeavesOut(const ElementGeometry& move);
// Where Move ends as written, the control standing at From (where the move
// before ended as written; Move's own start as written where none was):
// each coordinate written, or, where Move leaves it out, From's.
Point End(const ElementGeometry& move, Point from);
// Move as the control reads it standing at From: a line from From to its
// written end; an arc about From moved by the written offset of its centre
// from its programmed start (I, J), from From to its written end at the
// radius From lies at. Any other type as it is.
ElementGeometry Element(const ElementGeometry& move, Point from);

// The turn of the travel from the end of A onto the start of B, in
// (-π, π], positive to the left: between written elements, the corner a
// control meets.
double Turn(const ElementGeometry& a, const ElementGeometry& b);
// A turn a control takes for no corner: it carries on from where the tool
// stood at the end of the move before, neither joining the offsets at an
// inside kink nor turning about an outside one.
inline bool Slight(double turn) { return std::fabs(turn) < tolerance::kSlightKink; }
// Whether the programmed A and B, written one after the other, may meet at
// a slight kink: their turn lies within kSlightKink and the doubt the
// written numbers leave in their directions (more for a shorter line or a
// smaller arc). Where it does not, the written turn is no slight kink, and
// neither need be written out to know it.
bool MaybeSlight(const ElementGeometry& a, const ElementGeometry& b);

// An arc's radius written to three decimals may lie this far from the
// drawn one at either end.
inline constexpr double kRadiusDoubt = 0.002;
// How much wider than a tool of radius R an arc the tool stands inside must
// be where the written numbers turn the contour away from the tool by Turn
// just before it and the control, taking the turn for no corner, steps onto
// the circle the tool's centre runs on. The step is R·Turn; the control
// takes it only while it is within kStepOntoArc of that circle's radius
// (rs274 stops at the switching off after the arc otherwise: "Arc move in
// concave corner cannot be reached by the tool without gouging"), and the
// circle's written width may lie half the radius's doubt off. To three
// decimals, up; no less than kRadiusDoubt.
inline constexpr double kStepOntoArc = 1.0 / 40;
double StepDoubt(double turn, double r);

// How much nearer the part than its radius a control's path, as it follows
// the written numbers, may bring the tool: within the tolerance a centre
// path is joined to, with room for the rounding of the control's own
// numbers. A move that comes no nearer than this is no fault.
inline constexpr double kMargin = 0.006;
// How far a point written to three decimals may stand from the drawn one:
// half the last decimal in each coordinate.
inline constexpr double kRounding = 0.0005 * std::numbers::sqrt2;
// The margin for a path worked out from the drawn numbers: the control runs
// it from the written ones, up to kRounding off.
inline constexpr double kDrawnMargin = kMargin - kRounding;

}  // namespace written
