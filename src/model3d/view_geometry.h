#pragma once
// The arithmetic of the 3D view that needs no context: colours as OpenGL
// takes them, the turns that put a local Z axis onto a direction, and the
// sweep of a contour arc laid over the model.
#include <vector>

#include "model3d/model_store.h"
#include "ui/colors.h"

namespace model_view {

// Each byte of 0x00BBGGRR over 255; values outside 0..0xFFFFFF are black.
struct GlColour {
  double R = 0, G = 0, B = 0;
  friend bool operator==(const GlColour&, const GlColour&) = default;
};
GlColour ColourOf(ui::Color Color);

// A rotation by Degrees about the axis (X, Y, Z).
struct Turn {
  double Degrees = 0, X = 0, Y = 0, Z = 0;
  friend bool operator==(const Turn&, const Turn&) = default;
};
// The rotations, outermost first, that turn the local Z axis onto Direction,
// case by case: the axis directions and the directions in a coordinate plane
// have turns of their own, every other direction one turn about Z × d.
std::vector<Turn> OrientationTurns(const ModelArrays::PointT& Direction);

// The signed sweep of a contour arc of radius R from Start to End: a whole
// turn when the stored angles lie a whole number of turns apart, else the
// arc's sweep in R's direction.
double OverlayArcSweep(double R, double Start, double End);

}  // namespace model_view
