#pragma once
// What the curved-face builders share: plain 3D value helpers over the
// kernel's Point3, a plane given by three points, the point lists that take
// a point only when it lies far enough from the last, and the frame of one
// builder's call.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "core/geometry_kernel.h"
#include "core/tolerances.h"
#include "model3d/model_form.h"
#include "model3d/model_store.h"
#include "step/step_form.h"

namespace step_points {

using Point = ModelArrays::PointT;
using kernel::Point3;

inline Point3 Add(Point3 a, Point3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Point3 Scale(Point3 a, double k) { return {a.x * k, a.y * k, a.z * k}; }
inline Point3 Mid(Point3 a, Point3 b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2}; }
inline double Dist(Point3 a, Point3 b) { return kernel::Length(a - b); }
inline Point3 P3(Point p) { return {p.X, p.Y, p.Z}; }
inline Point3 P3(const ModelArrays::LoopVertexT& v) { return {v.X, v.Y, v.Z}; }
inline Point ToPoint(Point3 p) { return {p.x, p.y, p.z}; }
inline bool Finite(Point3 p) {
  const auto ok = [](double v) { return std::isfinite(v) && std::fabs(v) < tolerance::kLargestCoordinate; };
  return ok(p.x) && ok(p.y) && ok(p.z);
}
// (p − q) / |p − q|, or no direction when they coincide.
inline Point3 Direction(Point3 from, Point3 to) {
  const double l = Dist(from, to);
  return l > 0 ? Scale(to - from, 1.0 / l) : Point3{};
}

struct Plane3 {
  Point3 p1, p2, p3;
  // Signed; NoValue when the three points make no plane.
  double Distance(Point3 p) const { return kernel::PointPlaneDistance(p1, p2, p3, p); }
};

// The plane through `at` perpendicular to the direction of the angles.
inline Plane3 PlaneAt(const std::array<double, 3>& angles, Point3 at) {
  Plane3 p;
  TFormaStep::PlacementPlanePoints(angles[0], angles[1], angles[2], at.x, at.y, at.z, p.p1.x, p.p1.y, p.p1.z,
                                   p.p2.x, p.p2.y, p.p2.z, p.p3.x, p.p3.y, p.p3.z);
  return p;
}

// A list of points with the two rules that add to it: a point closer than
// the spacing to the list's last point is skipped; the first is taken.
struct PointList {
  std::vector<Point3> Points;
  void AddSpaced(Point3 p, double spacing) {
    if (Points.empty() || !(Dist(Points.back(), p) < spacing)) Points.push_back(p);
  }
  void AddDistinct(Point3 p) { AddSpaced(p, tolerance::kModelLength); }
  bool empty() const { return Points.empty(); }
  std::size_t size() const { return Points.size(); }
  Point3& operator[](std::size_t i) { return Points[i]; }
  const Point3& operator[](std::size_t i) const { return Points[i]; }
  void clear() { Points.clear(); }
};

// Orders the points by Key ascending, comparing every pair and exchanging
// a pair only when the earlier point's key is strictly larger.
template <class Key>
void ExchangeSort(std::vector<Point3>& points, Key&& key) {
  // The lists are a few points long, sorted by the hundred per face: their
  // keys stay on the stack.
  constexpr std::size_t kOnStack = 16;
  std::array<double, kOnStack> near;
  std::vector<double> far;
  if (points.size() > kOnStack) far.resize(points.size());
  double* keys = points.size() > kOnStack ? far.data() : near.data();
  for (std::size_t i = 0; i < points.size(); ++i) keys[i] = key(points[i]);
  for (std::size_t i = 0; i + 1 < points.size(); ++i)
    for (std::size_t j = i + 1; j < points.size(); ++j)
      if (keys[i] > keys[j]) {
        std::swap(keys[i], keys[j]);
        std::swap(points[i], points[j]);
      }
}

// One builder's call on the reader's current face: the reader, the model,
// the working state, the face's sense and the range of its boundary points.
class FaceBuild {
public:
  FaceBuild(TFormaStep& step, TFormaModel& model, const std::string& sameSense)
      : step_(step), model_(model), w_(step.WorkingState), sameSenseF_(sameSense == "F"),
        sameSenseT_(sameSense == "T") {}

protected:
  // The face's boundary points as the working state gives them now.
  void TakeBoundary() {
    first_ = std::max(w_.FaceFirstVertex, 1);
    last_ = std::min(w_.FaceLastVertex, model_.LoopVertexCount);
  }
  Point3 Vertex(std::int32_t i) const { return P3(model_.LoopVertices[i]); }
  Plane3 PlaneAt(Point3 at) const { return step_points::PlaneAt(w_.SurfaceAngles, at); }

  TFormaStep& step_;
  TFormaModel& model_;
  TFormaStep::WorkingStateT& w_;
  const bool sameSenseF_;
  const bool sameSenseT_;
  std::int32_t first_ = 1, last_ = 0;
};

// Builds the reader's current face with BUILD, whose Run writes the face's
// SurfaceValues.
template <class Build>
bool BuildCurrentFace(TFormaStep& step, TFormaModel& model) {
  TFormaStep::Advanced_FaceT* face = step.AdvancedFaces.Current;
  static const std::string kNoSense;
  Build build(step, model, face ? face->SameSense : kNoSense);
  return build.Run(face ? &face->SurfaceValues : nullptr);
}

}  // namespace step_points
