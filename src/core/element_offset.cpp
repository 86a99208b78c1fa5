#include "core/element_offset.h"

#include <cmath>
#include <numbers>

namespace kernel {

bool ToolInsideArc(const ElementGeometry& e, Side side) {
  return e.Type == kArcType && (e.V3 > 0) == (side == Side::Left);
}

ElementGeometry Offset(const ElementGeometry& e, Side side, double distance) {
  const double left = side == Side::Left ? distance : -distance;
  ElementGeometry moved = e;
  if (e.Type == kLineType) {
    // The normal as the direction's angle turned a right angle: the turning
    // contours and tool-centre paths made so far have the last bits of this
    // form, which a unit normal from the coordinates would change.
    const double normal = DirectionAngle({e.V1, e.V2}, {e.V3, e.V4}) + std::numbers::pi / 2;
    const double dx = left * std::cos(normal), dy = left * std::sin(normal);
    moved.V1 += dx, moved.V2 += dy;
    moved.V3 += dx, moved.V4 += dy;
  } else if (e.Type == kArcType) {
    // A counter-clockwise arc has its centre on its left: moving it left
    // takes its radius in.
    moved.V3 -= left;
  }
  return moved;
}

}  // namespace kernel
