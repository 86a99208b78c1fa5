// Placing the whole model: every position of the arrays is moved, every
// direction turned; the reference copy records the placement after loading;
// the box is that of the shown model.
#include <algorithm>
#include <cmath>
#include <tuple>
#include <unordered_map>

#include "core/forms.h"
#include "core/geometry_kernel.h"
#include "core/settings_form.h"
#include "core/tolerances.h"
#include "model3d/model_form.h"
#include "ui/platform.h"

namespace {

using PointT = ModelArrays::PointT;

// A value the model may hold (a NoValue mark among them).
bool Storable(double v) { return std::isfinite(v) && std::fabs(v) < tolerance::kLargestCoordinate; }

// A direction has no component beyond this; a larger one (NoValue) is no
// direction and stays as it is.
constexpr double kLargestDirectionComponent = 1.001;

// An axis along X: the turning profile's axis.
bool AxisAlongX(const PointT& axis) { return std::fabs(axis.X) >= tolerance::kAxisCosine && std::fabs(axis.Y) <= 0.001; }

// A turn about X by A, then about Y by B, then about Z by C, with the sines
// and cosines taken once.
class Rotation {
public:
  Rotation(double A, double B, double C)
      : ca_(std::cos(A)), sa_(std::sin(A)), cb_(std::cos(B)), sb_(std::sin(B)), cc_(std::cos(C)), sc_(std::sin(C)) {}

  void Turn(double& x, double& y, double& z) const {
    const double y1 = y * ca_ - z * sa_;
    const double z1 = y * sa_ + z * ca_;
    const double x2 = x * cb_ + z1 * sb_;
    const double z2 = -x * sb_ + z1 * cb_;
    x = x2 * cc_ - y1 * sc_;
    y = x2 * sc_ + y1 * cc_;
    z = z2;
  }

private:
  double ca_, sa_, cb_, sb_, cc_, sc_;
};

bool Marked(double v) { return std::fabs(v) == NoValue; }

// A coordinate that a move brought exactly onto the mark of a missing one
// steps to the next double toward 0 (a change of 1e-11 mm), so that it is
// not taken for missing afterwards.
double Unmarked(double v) { return Marked(v) ? std::nextafter(v, 0.0) : v; }

// One transformation: shift, then rotation about the origin.
class Transform {
public:
  Transform(double A, double B, double C, double DX, double DY, double DZ)
      : rotation_(A, B, C), dx_(DX), dy_(DY), dz_(DZ), turns_(A != 0 || B != 0 || C != 0) {}

  // A point with a coordinate of magnitude NoValue is not given: it stays.
  void Position(PointT& p) const { Position(p.X, p.Y, p.Z); }
  void Position(double& x, double& y, double& z) const {
    if (std::fabs(x) == NoValue || std::fabs(y) == NoValue || std::fabs(z) == NoValue) return;
    x += dx_;
    y += dy_;
    z += dz_;
    if (turns_) rotation_.Turn(x, y, z);
    x = Unmarked(x), y = Unmarked(y), z = Unmarked(z);
  }
  void Direction(PointT& v) const {
    if (!turns_) return;
    if (std::fabs(v.X) > kLargestDirectionComponent || std::fabs(v.Y) > kLargestDirectionComponent ||
        std::fabs(v.Z) > kLargestDirectionComponent)
      return;
    rotation_.Turn(v.X, v.Y, v.Z);
  }

private:
  Rotation rotation_;
  double dx_, dy_, dz_;
  bool turns_;
};

// Adds d to each coordinate that is not NoValue.
void ShiftGiven(PointT& p, const PointT& d) {
  if (!Marked(p.X)) p.X = Unmarked(p.X + d.X);
  if (!Marked(p.Y)) p.Y = Unmarked(p.Y + d.Y);
  if (!Marked(p.Z)) p.Z = Unmarked(p.Z + d.Z);
}

// Adds d to a point that has all its coordinates; a point with a NoValue
// among them stays as it is.
void ShiftPoint(double& x, double& y, double& z, const PointT& d) {
  if (Marked(x) || Marked(y) || Marked(z)) return;
  x = Unmarked(x + d.X);
  y = Unmarked(y + d.Y);
  z = Unmarked(z + d.Z);
}

void Shift(PointT& p, const PointT& d) { ShiftPoint(p.X, p.Y, p.Z, d); }

template <class Items>
auto& At(Items& items, std::int32_t i) {
  return items[static_cast<std::size_t>(i)];
}

// The fields of the reference copy, named alike on an element and on its
// twin, so that one assignment copies them either way.
auto CopiedFields(ModelArrays::LoopVertexT& v) { return std::tie(v.X, v.Y, v.Z); }
auto CopiedFields(ModelArrays::LoopVertexTT& t) { return std::tie(t.X, t.Y, t.Z); }
auto CopiedFields(ModelArrays::CircleEdgeT& e) {
  return std::tie(e.Sweep, e.StartAngle, e.Axis, e.Center, e.Start, e.End, e.Middle);
}
auto CopiedFields(ModelArrays::CircleEdgeTT& t) {
  return std::tie(t.Sweep, t.StartAngle, t.Axis, t.Center, t.Start, t.End, t.Middle);
}
auto CopiedFields(ModelArrays::LineEdgeT& e) { return std::tie(e.Start, e.End, e.Middle); }
auto CopiedFields(ModelArrays::LineEdgeTT& t) { return std::tie(t.Start, t.End, t.Middle); }
auto CopiedFields(ModelArrays::MeshFacetT& f) { return std::tie(f.Normal, f.Vertices); }
auto CopiedFields(ModelArrays::MeshFacetTT& t) { return std::tie(t.Normal, t.Vertices); }
auto CopiedFields(ModelArrays::FaceT& f) {
  auto& v = f.SurfaceValues;
  return std::tie(f.ControlPoints, f.ControlPointHigh, f.Normal, f.Origin, v[5], v[6], v[7], v[8], v[9], v[10],
                  f.PlanePoints);
}
auto CopiedFields(ModelArrays::FaceTT& t) {
  auto& v = t.SurfaceValues;
  return std::tie(t.ControlPoints, t.ControlPointHigh, t.Normal, t.Origin, v[0], v[1], v[2], v[3], v[4], v[5],
                  t.PlanePoints);
}

// Elements 1..count of From into To, field by field.
template <class From, class To>
void CopyEach(From& from, To& to, std::int32_t count) {
  for (std::int32_t i = 1; i <= count; ++i) CopiedFields(At(to, i)) = CopiedFields(At(from, i));
}

}  // namespace

void ModelViewForm::RotatePointXYZ(double A, double B, double C, double X, double Y, double Z, double& X1, double& Y1,
                                 double& Z1) {
  Rotation(A, B, C).Turn(X, Y, Z);
  X1 = X, Y1 = Y, Z1 = Z;
}

bool ModelTransformForm::RotateModel(double A, double B, double C, double DX, double DY, double DZ) {
  double arguments[] = {A, B, C, DX, DY, DZ};
  bool any = false;
  for (double& v : arguments) {
    if (v == NoValue) v = 0;
    // A value the model may not hold moves nothing.
    if (!std::isfinite(v) || std::fabs(v) >= tolerance::kLargestCoordinate) return false;
    any = any || v != 0;
  }
  if (!any) return true;
  const Transform t(arguments[0], arguments[1], arguments[2], arguments[3], arguments[4], arguments[5]);

  // Every position the transformation moves, in the order it moves them;
  // directions are turned only and keep their length.
  auto eachPosition = [this](auto&& position) {
    if (TrackPoints.Tracking == 1) {
      position(TrackPoints.TrackPoint1.X, TrackPoints.TrackPoint1.Y, TrackPoints.TrackPoint1.Z);
      position(TrackPoints.TrackPoint2.X, TrackPoints.TrackPoint2.Y, TrackPoints.TrackPoint2.Z);
    }
    auto point = [&position](PointT& p) { position(p.X, p.Y, p.Z); };
    for (std::int32_t i = 1; i <= LoopVertexCount; ++i) {
      LoopVertexT& v = At(LoopVertices, i);
      position(v.X, v.Y, v.Z);
    }
    for (std::int32_t i = 1; i <= LineEdgeCount; ++i) {
      LineEdgeT& e = At(LineEdges, i);
      for (PointT* p : {&e.Start, &e.End, &e.Middle}) point(*p);
    }
    for (std::int32_t i = 1; i <= CircleEdgeCount; ++i) {
      CircleEdgeT& e = At(CircleEdges, i);
      for (PointT* p : {&e.Center, &e.Start, &e.End, &e.Middle}) point(*p);
    }
    for (std::int32_t i = 1; i <= MeshFacetCount; ++i)
      for (PointT& p : At(MeshFacets, i).Vertices) point(p);
    for (std::int32_t i = 1; i <= FaceTriangleCount; ++i) {
      FaceTriangleT& polygon = At(FaceTriangles, i);
      for (std::int32_t k = 0; k <= polygon.PointHigh && k < static_cast<std::int32_t>(polygon.Points.size()); ++k)
        point(polygon.Points[static_cast<std::size_t>(k)]);
    }
    for (std::int32_t i = 1; i <= FaceCount; ++i) {
      FaceT& face = At(Faces, i);
      point(face.Origin);
      position(face.SurfaceValues[5], face.SurfaceValues[6], face.SurfaceValues[7]);
      position(face.SurfaceValues[8], face.SurfaceValues[9], face.SurfaceValues[10]);
      for (PointT& p : face.PlanePoints) point(p);
    }
  };

  // A transformation that would carry one position beyond what the model
  // may hold is refused whole: nothing moves, and the operator is told.
  bool fits = true;
  eachPosition([&t, &fits](double x, double y, double z) {
    if (!fits) return;
    t.Position(x, y, z);
    fits = Storable(x) && Storable(y) && Storable(z);
  });
  if (!fits) {
    ui::showMessage(FormaSettings->Messages.ModelTransformRefused, Application.Title);
    return false;
  }

  SpeedButtonTransRefer.Enabled = true;
  KeepMeshFacetReference();
  eachPosition([&t](double& x, double& y, double& z) { t.Position(x, y, z); });
  for (std::int32_t i = 1; i <= CircleEdgeCount; ++i) {
    CircleEdgeT& e = At(CircleEdges, i);
    t.Direction(e.Axis);
    e.StartAngle = GeometryKernel::DirectionAngle(e.Center.X, e.Center.Y, e.Start.X, e.Start.Y);
  }
  for (std::int32_t i = 1; i <= MeshFacetCount; ++i) t.Direction(At(MeshFacets, i).Normal);
  for (std::int32_t i = 1; i <= FaceTriangleCount; ++i) t.Direction(At(FaceTriangles, i).Normal);
  for (std::int32_t i = 1; i <= FaceCount; ++i) t.Direction(At(Faces, i).Normal);

  PBlockSelectModelRot.Enabled = false;
  for (std::int32_t i = 1; i <= CircleEdgeCount; ++i) {
    if (AxisAlongX(At(CircleEdges, i).Axis)) {
      PBlockSelectModelRot.Enabled = true;
      break;
    }
  }
  return true;
}

void ModelTransformForm::RefreshAfterTransform() {
  PanelProgress.Visible = false;
  ResetBlank();
  ResetPickAndBox();
  ResetFixedPlane();
  ResetSectionBars();
  DeleteDisplayLists();
  ResetViewAngles();
  ComputeModelBox();
  Repaint();
}

void ModelTransformForm::SaveReferenceCopy() {
  GeometryCopiesT& copies = GeometryCopies;
  CopyEach(LoopVertices, copies.LoopVertices, LoopVertexCount);
  CopyEach(CircleEdges, copies.CircleEdges, CircleEdgeCount);
  CopyEach(Faces, copies.Faces, FaceCount);
  CopyEach(LineEdges, copies.LineEdges, LineEdgeCount);
  // The facets' copy is the facets themselves until one of them moves.
  const std::size_t twins = copies.MeshFacets.size();
  copies.MeshFacets.clear();
  copies.MeshFacets.resize(twins);
  MeshReferenceIsFacets = true;
  for (std::int32_t i = 1; i <= FaceTriangleCount; ++i) {
    const FaceTriangleT& polygon = At(FaceTriangles, i);
    FaceTriangleTT& twin = At(copies.FaceTriangles, i);
    twin.Points.assign(static_cast<std::size_t>(std::max(polygon.PointHigh + 1, 0)), PointT{});
    for (std::size_t k = 0; k < twin.Points.size() && k < polygon.Points.size(); ++k) twin.Points[k] = polygon.Points[k];
    twin.PointHigh = polygon.PointHigh;
    twin.Normal = polygon.Normal;
  }
}

void ModelTransformForm::RestoreReferenceCopy() {
  // The extracted elements belong to the placement being left.
  FreeExtractedElements();
  GeometryCopiesT& copies = GeometryCopies;
  CopyEach(copies.LoopVertices, LoopVertices, LoopVertexCount);
  CopyEach(copies.CircleEdges, CircleEdges, CircleEdgeCount);
  CopyEach(copies.Faces, Faces, FaceCount);
  CopyEach(copies.LineEdges, LineEdges, LineEdgeCount);
  if (!MeshReferenceIsFacets) CopyEach(copies.MeshFacets, MeshFacets, MeshFacetCount);
  for (std::int32_t i = 1; i <= FaceTriangleCount; ++i) {
    FaceTriangleT& polygon = At(FaceTriangles, i);
    const FaceTriangleTT& twin = At(copies.FaceTriangles, i);
    for (std::size_t k = 0; k < twin.Points.size() && k < polygon.Points.size(); ++k) polygon.Points[k] = twin.Points[k];
    polygon.Normal = twin.Normal;
  }
  SpeedButtonTransRefer.Enabled = false;
  ComputeModelBox();
}

bool ModelTransformForm::ComputeModelBox() {
  ModelBox = {};
  ModelBoxT& box = ModelBox;
  // The first point counted is the box; the reset values only say that
  // nothing was counted, a model beyond them must not keep them.
  bool counted = false;
  auto extend = [&box, &counted](double x, double y, double z) {
    if (Marked(x) || Marked(y) || Marked(z)) return;
    if (!counted) {
      counted = true;
      box = {x, y, z, x, y, z};
      return;
    }
    if (box.MaxX < x) box.MaxX = x;
    if (box.MaxY < y) box.MaxY = y;
    if (box.MaxZ < z) box.MaxZ = z;
    if (box.MinX > x) box.MinX = x;
    if (box.MinY > y) box.MinY = y;
    if (box.MinZ > z) box.MinZ = z;
  };

  // The visibility of a face id is that of the first face with that id; an
  // id no face has, and every id of a model without faces, is visible.
  std::unordered_map<std::int32_t, bool> faceVisible;
  for (std::int32_t i = 1; i <= FaceCount; ++i) {
    const FaceT& face = At(Faces, i);
    faceVisible.try_emplace(face.FaceId, face.Visible == 1);
  }
  auto visibleFace = [&faceVisible](std::int32_t id) {
    if (faceVisible.empty()) return true;
    const auto it = faceVisible.find(id);
    return it == faceVisible.end() || it->second;
  };

  for (std::int32_t i = 1; i <= MeshFacetCount; ++i) {
    const MeshFacetT& f = At(MeshFacets, i);
    if (f.Visible != 1 || !visibleFace(f.Face)) continue;
    for (int k = 0; k < 3; ++k) extend(f.Vertices[k].X, f.Vertices[k].Y, f.Vertices[k].Z);
  }
  for (std::int32_t i = 1; i <= LoopVertexCount; ++i) {
    const LoopVertexT& v = At(LoopVertices, i);
    if (v.Visible != 1 || !visibleFace(v.Face)) continue;
    extend(v.X, v.Y, v.Z);
  }
  return box.MinX <= box.MaxX && box.MinY <= box.MaxY && box.MinZ <= box.MaxZ;
}

void ModelTransformForm::CenterModel() {
  PBlockSelectModelRot.Enabled = false;
  if (CentreOnLoad == 0) return;
  ModelBoxT& box = ModelBox;
  const PointT d{(box.MaxX - box.MinX) / 2 - box.MaxX, (box.MaxY - box.MinY) / 2 - box.MaxY,
                 (box.MaxZ - box.MinZ) / 2 - box.MaxZ};
  box.MaxX = Unmarked(box.MaxX + d.X), box.MinX = Unmarked(box.MinX + d.X);
  box.MaxY = Unmarked(box.MaxY + d.Y), box.MinY = Unmarked(box.MinY + d.Y);
  box.MaxZ = Unmarked(box.MaxZ + d.Z), box.MinZ = Unmarked(box.MinZ + d.Z);
  if (box.MinX > box.MaxX || box.MinY > box.MaxY || box.MinZ > box.MaxZ) return;
  KeepMeshFacetReference();

  // A point without one of its coordinates keeps its mark, as it does
  // through every transformation.
  for (std::int32_t i = 1; i <= LoopVertexCount; ++i) {
    LoopVertexT& v = At(LoopVertices, i);
    ShiftPoint(v.X, v.Y, v.Z, d);
  }
  for (std::int32_t i = 1; i <= FaceTriangleCount; ++i)
    for (PointT& p : At(FaceTriangles, i).Points) Shift(p, d);
  for (std::int32_t i = 1; i <= CircleEdgeCount; ++i) {
    CircleEdgeT& e = At(CircleEdges, i);
    Shift(e.Center, d);
    ShiftGiven(e.Start, d);
    ShiftGiven(e.End, d);
    ShiftGiven(e.Middle, d);
    if (AxisAlongX(e.Axis)) PBlockSelectModelRot.Enabled = true;
  }
  for (std::int32_t i = 1; i <= FaceCount; ++i) {
    FaceT& face = At(Faces, i);
    Shift(face.Origin, d);
    const double shift[] = {d.X, d.Y, d.Z};
    for (std::size_t k = 5; k <= 10; ++k)
      if (!Marked(face.SurfaceValues[k])) face.SurfaceValues[k] = Unmarked(face.SurfaceValues[k] + shift[(k - 5) % 3]);
  }
  for (std::int32_t i = 1; i <= LineEdgeCount; ++i) {
    LineEdgeT& e = At(LineEdges, i);
    ShiftGiven(e.Start, d);
    ShiftGiven(e.End, d);
    ShiftGiven(e.Middle, d);
  }
  for (std::int32_t i = 1; i <= MeshFacetCount; ++i)
    for (PointT& p : At(MeshFacets, i).Vertices) Shift(p, d);
}

void ModelTransformForm::PlaceLoadedModel() {
  if (!ComputeModelBox()) return;
  CenterModel();
  GroupBoxRot.Enabled = true;
  GroupBoxPlan.Enabled = true;
  GroupBoxView.Enabled = true;
  Edit.Enabled = true;
}
