/*
 * Converts a UI colour to OpenGL's 0..1 components, finds the rotations that carry the local Z
 * axis onto a direction, and gives the signed sweep of an overlay arc. The functions share no
 * state; only the arc sweep calls the geometry kernel.
 */
#include "model3d/view_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/geometry_kernel.h"

namespace model_view {

namespace {
// Factor from radians to degrees for the Turn angles.
constexpr double kDegrees = 180 / std::numbers::pi;
}

GlColour ColourOf(ui::Color Color) {
  const ui::Rgb rgb = ui::ToRgb(Color);
  return {rgb.r / 255.0, rgb.g / 255.0, rgb.b / 255.0};
}

std::vector<Turn> OrientationTurns(const ModelArrays::PointT& d) {
  if (d.Z == 1) return {};
  if (d.Z == -1) return {{180, 1, 0, 0}};
  if (std::fabs(d.X) == 1) return {{90, 0, d.X, 0}};
  if (std::fabs(d.Y) == 1) return {{90, -d.Y, 0, 0}};
  if (d.Z == 0) {
    // In the XY plane: first a turn about Z by the direction's angle from X, e.g. 45 degrees for
    // (1, 1, 0).
    std::vector<Turn> turns{{std::atan(d.Y / d.X) * kDegrees, 0, 0, 1}};
    if (d.X > 0) turns.push_back({90, 0, 1, 0});
    if (d.X < 0) turns.push_back({90, 0, -1, 0});
    return turns;
  }
  if (d.Y == 0) {
    std::vector<Turn> turns{{std::atan(d.X / d.Z) * kDegrees, 0, 1, 0}};
    if (d.Z < 0) turns.push_back({180, 0, 1, 0});
    return turns;
  }
  if (d.X == 0) {
    std::vector<Turn> turns;
    if (d.Z < 0) turns.push_back({180, 1, 0, 0});
    turns.push_back({std::atan(d.X / d.Z) * kDegrees, 0, 1, 0});
    turns.push_back({std::atan(d.Y / d.Z) * kDegrees, -1, 0, 0});
    return turns;
  }
  const double length = std::sqrt(d.X * d.X + d.Y * d.Y + d.Z * d.Z);
  const double sign = d.Z < 0 ? -1 : 1;
  // The clamp keeps acos defined when rounding pushes Z / length just past ±1.
  const double angle = std::acos(std::clamp(d.Z / length, -1.0, 1.0)) * kDegrees;
  return {{sign * angle, sign * -d.Y, sign * d.X, 0}};
}

double OverlayArcSweep(double R, double Start, double End) {
  // A negative R makes both results negative.
  const double direction = R < 0 ? -1 : 1;
  if (kernel::WholeTurnsApart(Start, End)) return direction * 2 * std::numbers::pi;
  return direction * std::fabs(kernel::ArcSweepAngle(R, Start, End));
}

}  // namespace model_view
