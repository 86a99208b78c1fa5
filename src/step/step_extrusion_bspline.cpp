// Extrusion and B-spline faces from their boundary points: a flat B-spline
// face becomes one polygon; the others are split by a plane into two rails
// of points, each ordered along the face, and the rails are stitched into
// quadrilaterals.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/forms.h"
#include "core/geometry_kernel.h"
#include "core/tolerances.h"
#include "model3d/model_form.h"
#include "step/step_form.h"
#include "step/step_points.h"

namespace {

using namespace step_points;

// A flat face's points lie closer than this to its plane; a direction that
// differs from the first by more than this in one coordinate turns.
constexpr double kFlatness = 0.1;
// The general B-spline rails are sampled in steps of this length and keep
// about this many points.
constexpr double kSampleStep = 0.01;
constexpr double kRailPoints = 60.0;

const std::string& SameSenseOf(const TFormaStep::Advanced_FaceT* face) {
  static const std::string kNoSense;
  return face ? face->SameSense : kNoSense;
}

// The face's B-spline record, when it holds control points.
TFormaStep::B_Spline_Curve_With_KnotsT* ControlledSpline(TFormaStep::Advanced_FaceT* face) {
  if (!face || !face->BSplineSurface) return nullptr;
  TFormaStep::B_Spline_Curve_With_KnotsT* spline = face->BSplineSurface;
  return spline->ControlPointHigh >= 0 && !spline->ControlPoints.empty() ? spline : nullptr;
}

// The face is written without the control points its builder has used.
void EmptyControlPoints(TFormaStep::B_Spline_Curve_With_KnotsT& spline) {
  spline.ControlPoints.clear();
  spline.ControlPointHigh = -1;
}

// The signed distance from the plane, over all the face's boundary points,
// with the largest magnitude (the first of equals); 0 when the plane is
// none.
double LargestSignedDistance(const TFormaModel& model, std::int32_t first, std::int32_t last, const Plane3& plane) {
  double best = 0;
  for (std::int32_t i = first; i <= last; ++i) {
    const double d = plane.Distance(P3(model.LoopVertices[i]));
    if (d == NoValue) return 0;
    if (std::fabs(d) > std::fabs(best)) best = d;
  }
  return best;
}

// Corners into FacetCorners and the facet made; a rejected one is missing.
void Quad(TFormaStep& step, Point3 a, Point3 b, Point3 c, Point3 d) {
  step.WorkingState.FacetCorners = {ToPoint(a), ToPoint(b), ToPoint(c), ToPoint(d)};
  step.AddFacetFromCorners();
}

// The rail of a side's points: its first point, the points every 0.01 along
// each segment kept at least a sixtieth of the side's length apart, and its
// last point.
std::vector<Point3> Resample(const std::vector<Point3>& side) {
  double length = 0;
  for (std::size_t k = 0; k + 1 < side.size(); ++k) length += Dist(side[k], side[k + 1]);
  const double spacing = length / kRailPoints;
  PointList rail;
  rail.Points.push_back(side.front());
  for (std::size_t k = 0; k + 1 < side.size(); ++k) {
    const double l = Dist(side[k], side[k + 1]);
    if (l < tolerance::kModelLength) continue;
    const Point3 u = Direction(side[k], side[k + 1]);
    for (long step = 0;; ++step) {
      const double t = std::fmin(step * kSampleStep, l);
      rail.AddSpaced(Add(side[k], Scale(u, t)), spacing);
      if (t >= l) break;
    }
  }
  rail.Points.push_back(side.back());
  return std::move(rail.Points);
}

}  // namespace

bool TFormaStep::TessellateExtrusion() {
  Advanced_FaceT* face = AdvancedFaces.Current;
  const Surface_of_Linear_ExtrusionT* extrusion = face ? face->ExtrusionSurface : nullptr;
  if (!extrusion || !extrusion->ExtrusionVector || !extrusion->ExtrusionVector->Direction) return false;
  TFormaModel& model = *FormaModel;
  WorkingStateT& w = WorkingState;
  if (model.LineEdgeCount < 1 || model.LineEdges[model.LineEdgeCount].Face != w.CurrentFaceId) return false;
  const Point3 s = P3(model.LineEdges[model.LineEdgeCount].Start), e = P3(model.LineEdges[model.LineEdgeCount].End);

  Point3 end1, end2;
  const Point axis = w.SurfaceAxis, origin = w.SurfaceOrigin;
  if (!FindAxisEnds(origin.X, origin.Y, origin.Z, axis.X, axis.Y, axis.Z, w.SurfaceAngles[0], w.SurfaceAngles[1],
                    end1.x, end1.y, end1.z, end2.x, end2.y, end2.z))
    return false;
  const Plane3 middle = PlaneAt(w.SurfaceAngles, Mid(end1, end2));

  const std::int32_t first = std::max(w.FaceFirstVertex, 1), last = std::min(w.FaceLastVertex, model.LoopVertexCount);
  PointList u, v;
  for (std::int32_t i = first; i <= last; ++i) {
    const Point3 p = P3(model.LoopVertices[i]);
    const double d = middle.Distance(p);
    if (d == NoValue) continue;
    if (d > 0) u.AddDistinct(p);
    if (d < 0) v.AddDistinct(p);
  }
  if (u.empty() || v.empty()) return false;
  const auto fromGenerator = [&](Point3 p) { return kernel::PointLineDistance3D(s, e, p); };
  ExchangeSort(u.Points, fromGenerator);
  ExchangeSort(v.Points, fromGenerator);

  const double sign = LargestSignedDistance(model, first, last, Plane3{u.Points.front(), u.Points.back(), v.Points.back()});
  if (sign == 0) return false;
  const int orientation = sign > 0 ? 1 : -1;

  // The last quadrilateral reaches both rails' ends, whatever their lengths.
  const std::size_t m = std::min(u.size(), v.size()) - 1;
  for (std::size_t k = 0; k < m; ++k) {
    const Point3 u2 = k + 1 == m ? u.Points.back() : u[k + 1], v2 = k + 1 == m ? v.Points.back() : v[k + 1];
    if (orientation == -1)
      Quad(*this, u[k], v[k], v2, u2);
    else
      Quad(*this, u2, v2, v[k], u[k]);
  }
  return true;
}

bool TFormaStep::TessellateBSplineFaceFlat() {
  B_Spline_Curve_With_KnotsT* spline = ControlledSpline(AdvancedFaces.Current);
  if (!spline) return false;
  TFormaModel& model = *FormaModel;
  WorkingStateT& w = WorkingState;
  const std::int32_t first = std::max(w.FaceFirstVertex, 1), last = std::min(w.FaceLastVertex, model.LoopVertexCount);
  PointList points;
  for (std::int32_t i = first; i <= last; ++i) points.AddDistinct(P3(model.LoopVertices[i]));
  if (points.size() < 3) return false;

  const Point3 p0 = points[0], p1 = points[1], d0 = Direction(p0, p1);
  Point3 p2 = points.Points.back();
  for (std::size_t j = 2; j < points.size(); ++j) {
    // A point on P1 has no direction from it.
    if (Dist(points[j], p1) < tolerance::kModelLength) continue;
    const Point3 d = Direction(p1, points[j]);
    if (std::fabs(d.x - d0.x) > kFlatness || std::fabs(d.y - d0.y) > kFlatness || std::fabs(d.z - d0.z) > kFlatness) {
      p2 = points[j];
      break;
    }
  }
  const Plane3 plane{p0, p1, p2};
  for (const Point3& p : points.Points)
    if (!(std::fabs(plane.Distance(p)) < kFlatness)) return false;
  const auto n = kernel::NormalOfThreePoints(p0, p1, p2);
  if (!n) return false;

  w.SurfaceOrigin = ToPoint(p0);
  w.SurfaceAxis = ToPoint(*n);
  if (!model.AppendFaceTriangle()) {
    NoteStoreFull("FaceTriangles");
    return false;
  }
  auto& polygon = model.FaceTriangles[model.FaceTriangleCount];
  polygon.Normal = ToPoint(*n);
  polygon.FaceIndex = model.FaceCount + 1;
  polygon.Points.clear();
  for (const Point3& p : points.Points) polygon.Points.push_back(ToPoint(p));
  polygon.PointHigh = static_cast<std::int32_t>(points.size()) - 1;
  EmptyControlPoints(*spline);
  return true;
}

bool TFormaStep::TessellateBSplineFace() {
  Advanced_FaceT* face = AdvancedFaces.Current;
  B_Spline_Curve_With_KnotsT* spline = ControlledSpline(face);
  if (!spline) return false;
  TFormaModel& model = *FormaModel;
  WorkingStateT& w = WorkingState;
  const std::int32_t first = std::max(w.FaceFirstVertex, 1), last = std::min(w.FaceLastVertex, model.LoopVertexCount);

  // The first straight edge of some length in the boundary.
  std::int32_t straight = 0;
  for (std::int32_t i = first; i < last && straight == 0; ++i)
    if (model.LoopVertices[i].PointKind == 1 && model.LoopVertices[i + 1].PointKind == 1 &&
        Dist(P3(model.LoopVertices[i]), P3(model.LoopVertices[i + 1])) >= tolerance::kModelLength)
      straight = i;
  if (straight == 0) return false;
  const Point3 s1 = P3(model.LoopVertices[straight]), s2 = P3(model.LoopVertices[straight + 1]);
  const Point3 d = Direction(s1, s2);
  std::array<double, 3> angles{};
  DirectionToAngles(d.x, d.y, d.z, angles[0], angles[1], angles[2]);
  const Plane3 cut = PlaneAt(angles, Mid(s1, s2));

  PointList a, b;
  for (std::int32_t i = first; i <= last; ++i) {
    const Point3 p = P3(model.LoopVertices[i]);
    const double s = cut.Distance(p);
    if (s == NoValue) continue;
    if (s < 0) a.AddDistinct(p);
    if (s > 0) b.AddDistinct(p);
  }
  if (a.empty() || b.empty()) return false;
  ExchangeSort(a.Points, [&](Point3 p) { return Dist(p, s1); });
  ExchangeSort(b.Points, [&](Point3 p) { return Dist(p, s2); });
  const std::vector<Point3> c = Resample(a.Points), r = Resample(b.Points);

  int orientation =
      LargestSignedDistance(model, first, last, Plane3{c.front(), c.back(), r.back()}) > 0 ? -1 : 1;
  if (SameSenseOf(face) == "F") orientation = -orientation;

  // Beyond the shorter rail's end, the longer rail's points are joined to
  // that end: the corner repeated makes the facet a triangle.
  const std::size_t longest = std::max(c.size(), r.size());
  for (std::size_t k = 0; k + 1 < longest; ++k) {
    const Point3 c0 = c[std::min(k, c.size() - 1)], c1 = c[std::min(k + 1, c.size() - 1)];
    const Point3 d0 = r[std::min(k, r.size() - 1)], d1 = r[std::min(k + 1, r.size() - 1)];
    if (orientation == 1)
      Quad(*this, c0, d0, d1, c1);
    else
      Quad(*this, c1, d1, d0, c0);
  }
  EmptyControlPoints(*spline);
  return true;
}
