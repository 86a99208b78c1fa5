// The small services that the edge handlers and the curved-face builders
// share: segment counts of arcs, the axis stretch of a face, and one mesh
// facet from four corners.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/forms.h"
#include "core/geometry_kernel.h"
#include "core/tolerances.h"
#include "model3d/model_form.h"
#include "step/step_form.h"

namespace {

using Point = ModelArrays::PointT;

kernel::Point3 P3(Point p) { return {p.X, p.Y, p.Z}; }

// The axis line reaches this far to either side of the surface's origin.
constexpr double kAxisReach = 100'000.0;

}  // namespace

void StepFacetsForm::ArcSegmentCount(double Angle) {
  const double count = std::nearbyint(std::fabs(Angle * 60.0 / std::numbers::pi));
  // An angle that is no number gives the least count; the cap only keeps
  // the conversion defined.
  WorkingState.SegmentCount = !(count >= 6.0) ? 6 : static_cast<std::int32_t>(std::fmin(count, 2'000'000'000.0));
}

bool StepFacetsForm::FindAxisEnds(double OX, double OY, double OZ, double AX, double AY, double AZ, double A,
                              double B, double& End1X, double& End1Y, double& End1Z, double& End2X,
                              double& End2Y, double& End2Z) {
  const TFormaModel& model = *FormaModel;
  const kernel::Point3 L1{OX - kAxisReach * AX, OY - kAxisReach * AY, OZ - kAxisReach * AZ};
  const kernel::Point3 L2{OX + kAxisReach * AX, OY + kAxisReach * AY, OZ + kAxisReach * AZ};
  const double C = WorkingState.SurfaceAngles[2];
  double best1 = -NoValue, best2 = -NoValue;
  bool found1 = false, found2 = false;
  const std::int32_t first = std::max(WorkingState.FaceFirstVertex, 1);
  const std::int32_t last = std::min(WorkingState.FaceLastVertex, model.LoopVertexCount);
  for (std::int32_t i = first; i <= last; ++i) {
    const auto& v = model.LoopVertices[i];
    kernel::Point3 p1, p2, p3;
    PlacementPlanePoints(A, B, C, v.X, v.Y, v.Z, p1.x, p1.y, p1.z, p2.x, p2.y, p2.z, p3.x, p3.y, p3.z);
    const auto x = kernel::IntersectLinePlane(p1, p2, p3, L1, L2);
    if (!x) continue;
    // Measured from P1, which lies 100 units off the point in its plane,
    // not from the crossing: the ends follow that measure, ties included.
    const double d1 = kernel::Length(L2 - p1);
    if (d1 > best1) {
      End1X = x->x, End1Y = x->y, End1Z = x->z;
      best1 = d1;
      found1 = true;
    }
    const double d2 = kernel::Length(L1 - p1);
    if (d2 > best2) {
      End2X = x->x, End2Y = x->y, End2Z = x->z;
      best2 = d2;
      found2 = true;
    }
  }
  return found1 && found2 &&
         kernel::Length(kernel::Point3{End1X, End1Y, End1Z} - kernel::Point3{End2X, End2Y, End2Z}) >=
             tolerance::kModelLength;
}

bool StepFacetsForm::AddFacetFromCorners() {
  auto& q = WorkingState.FacetCorners;
  // A corner the builder could not compute makes no facet; a missing fourth
  // corner (NoValue) is no such corner.
  const auto finite = [](double v) { return std::isfinite(v) && std::fabs(v) < tolerance::kLargestCoordinate; };
  for (const Point& corner : q)
    if (!finite(corner.X) || !finite(corner.Y) || !finite(corner.Z)) {
      ++FormaModel->LoadReport.ValuesSkipped;
      return false;
    }
  const auto side = [](Point a, Point b) { return kernel::Length(P3(a) - P3(b)); };
  const double shortest =
      std::fmin(std::fmin(side(q[0], q[1]), side(q[1], q[2])), std::fmin(side(q[2], q[3]), side(q[3], q[0])));
  if (shortest < tolerance::kModelLength) {
    std::array<Point, 3> kept{};
    int count = 0;
    for (const Point& corner : q) {
      if (corner.X == NoValue || count == 3) continue;
      if (count > 0 && side(corner, kept[count - 1]) < tolerance::kModelLength) continue;
      kept[count++] = corner;
    }
    if (count < 3) return false;
    q[0] = kept[0], q[1] = kept[1], q[2] = kept[2];
    q[3].X = NoValue;
  }
  const auto n = kernel::NormalOfThreePoints(P3(q[0]), P3(q[1]), P3(q[2]));
  if (!n) return false;
  TFormaModel& model = *FormaModel;
  if (!model.AppendMeshFacet()) {
    NoteStoreFull("MeshFacets");
    return false;
  }
  auto& facet = model.MeshFacets[model.MeshFacetCount];
  facet.Normal = {n->x, n->y, n->z};
  facet.Face = WorkingState.CurrentFaceId;
  facet.OrientedEdge = WorkingState.CurrentEdgeId;
  facet.Loop = WorkingState.CurrentLoopId;
  facet.Vertices[0] = q[0], facet.Vertices[1] = q[1], facet.Vertices[2] = q[2];
  if (q[3].X != NoValue && q[3].Y != NoValue && q[3].Z != NoValue) {
    facet.Quad = 1;
    facet.Vertices[3] = q[3];
  }
  return true;
}
