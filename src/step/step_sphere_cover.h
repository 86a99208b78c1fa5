#pragma once
// A face on a sphere covered on the sphere's parameters, u the turn about
// its axis and v the height angle from its equator: which part of the
// sphere the face's loops bound, whatever they are (holes in any
// direction, loops going round the axis, loops through a pole or along the
// seam), and facets over exactly that part. Qt-free.
#include <array>
#include <functional>
#include <vector>

#include "step/step_curves.h"

namespace step_sphere {

using step_curves::P3;

// A boundary point: its parameters and where it lies. At a pole, where the
// turn means nothing, the point stands twice, with the turns of the points
// before and after it.
struct RimPoint {
  double u = 0, v = 0;
  P3 p;
  int edge = 0;  // the edge it was sampled on: the curve's bend shows only along one edge
};

// A face's loops on a sphere, each walked with the face on its left as
// seen in the parameters (u to the right, v up).
class SphereCover {
public:
  explicit SphereCover(std::vector<std::vector<RimPoint>> Loops);

  // The face's parameter box: a whole turn when it holds a pole or no loop
  // of its own encloses it.
  double U0 = 0, U1 = 0, V0 = 0, V1 = 0;

  // Covers the face over the grid lines Us (ascending, U0..U1) and Vs
  // (V0..V1), At giving the sphere's point: cells that no boundary crosses
  // whole where their middle lies on the face, the others cut along the
  // boundary into triangles. Each facet goes to Emit as four corners
  // looking out of the sphere, counter-clockwise seen from outside (the
  // last one twice for a triangle). Tick is called once a column of cells;
  // false when it answers false.
  bool Cover(const std::vector<double>& Us, const std::vector<double>& Vs, const std::function<P3(double, double)>& At,
             const std::function<void(const std::array<P3, 4>&)>& Emit, const std::function<bool()>& Tick) const;

  // For tests: how many cells were cut along the boundary by the last
  // Cover.
  mutable int CutCells = 0;

private:
  struct Loop {
    std::vector<RimPoint> points;
    int turns = 0;          // whole turns the loop makes about the axis
    bool northLeft = true;  // the north pole lies on its left
    double uMin = 0, uMax = 0, vMin = 0, vMax = 0;
  };
  struct Segment {
    double au = 0, av = 0, bu = 0, bv = 0;
    P3 pa, pb;
    int loop = 0;
    // Along the seam and walked back again by the same face: the face
    // lies on both sides.
    bool seamTwice = false;
    // How far the boundary's curve may bulge past the chord onto the
    // face's side (parameters).
    double bulge = 0;
    // Its points are taken on the sphere at their parameters: the curve is
    // straight there or bends away from the face, so the chord in the
    // parameters stays on the face. Else on the chord in space.
    bool onSphere = false;
  };
  std::vector<Loop> loops_;
  std::vector<Segment> segments_;
  // A point of segment S at T along it.
  P3 Along(const Segment& S, double T, const std::function<P3(double, double)>& At) const;
};

}  // namespace step_sphere
