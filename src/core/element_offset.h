#pragma once
// A line or arc moved square to its travel towards the side a tool stands
// on: the path of a tool's centre, or a turning contour's allowance. The
// leads, the nose check, the turning transformation and the tool-centre
// check move their elements with these.
#include <cstdint>

#include "core/geometry_kernel.h"

namespace kernel {

// The side of its direction of travel a tool stands on: left under G41,
// right under G42.
enum class Side : std::uint8_t { Left, Right };
// The side of a compensation as the programs number it: 2 (G42) right,
// 1 (G41) left. The one reading of that number for every offset, lead and
// refusal. A move without compensation (0, G40) stands on no side: nothing
// offsets one, and a refusal says "on the contour" for it; taken here it is
// left, as the leads take a piece whose elements name no side.
inline Side CompensationSide(int compensation) { return compensation == 2 ? Side::Right : Side::Left; }

// The unit normal of the unit direction d that points to side.
inline Point Normal(Point d, Side side) { return side == Side::Left ? Point{-d.y, d.x} : Point{d.y, -d.x}; }

// Whether a tool on side of an arc stands inside its circle, on its
// centre's side: left of a counter-clockwise arc, right of a clockwise one.
// False for any other type.
bool ToolInsideArc(const ElementGeometry& e, Side side);

// The element moved by distance towards side (away from it for a negative
// distance): a line square to its direction of travel (a line of no length
// as if it ran along +X), an arc about its centre. An arc moved across its
// centre comes out with the sign of its radius turned, so that the caller
// sees it turned inside out. Any other type stays as it is.
ElementGeometry Offset(const ElementGeometry& e, Side side, double distance);

}  // namespace kernel
