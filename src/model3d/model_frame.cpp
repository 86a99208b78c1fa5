/*
 * Holds the per-frame helpers of the model view: the colour and width of each face or mesh facet,
 * whether a face's type is shown, the scale that fits the model box to the client area, and the
 * height just above the top face. It also queues the display lists for deletion and groups loop
 * vertices and mesh facets by face, so that one face's elements are found by binary search. The
 * picked and fixed plane state (normal and three points) that the colour methods compare against
 * comes from the frame's base.
 */
#include <algorithm>
#include <cmath>

#include "core/forms.h"
#include "core/geometry_kernel.h"
#include "core/settings_form.h"
#include "core/tolerances.h"
#include "model3d/model_form.h"
#include "ui/platform.h"

namespace {

using PointT = ModelArrays::PointT;

// A normal component this close to ±1 makes the normal an axis direction.
constexpr double kAxisNormal = tolerance::kAxisCosine;
// Serves as the tolerance for both lengths and normal components.
constexpr double kModelLength = tolerance::kModelLength;

kernel::Point3 P3(const PointT& p) { return {p.X, p.Y, p.Z}; }

// Compares component by component, each within kModelLength, so two normals count as equal only
// when all three components agree.
bool SameNormal(const PointT& a, const PointT& b) {
  return std::fabs(a.X - b.X) < kModelLength && std::fabs(a.Y - b.Y) < kModelLength &&
         std::fabs(a.Z - b.Z) < kModelLength;
}

// Whether p lies within kModelLength of the plane through the three points.
bool OnPlane(const std::array<PointT, 3>& plane, const PointT& p) {
  const double d = kernel::PointPlaneDistance(P3(plane[0]), P3(plane[1]), P3(plane[2]), P3(p));
  return std::fabs(d) < kModelLength;
}

}  // namespace

void ModelFrameForm::DeleteDisplayLists() {
  PickRequest = 0;
  HandOverDisplayLists();
}

// Pumps events only on every FramePumpInterval-th call. A false return means the pump cleared
// Application.BusyFlag and the caller should stop. Every call that goes on clears the picked edge
// and loop state.
bool ModelFrameForm::PumpFrameMessages() {
  if (++FramePumpCounter >= FramePumpInterval) {
    FramePumpCounter = 0;
    ui::pumpEvents();
    if (Application.BusyFlag == 0) return false;
  }
  PickedCircleEdge = 0;
  PickedOrientedEdge = 0;
  PickedLineEdge = 0;
  PickedLoop = 0;
  return true;
}

// A box whose minimum exceeds its maximum on any axis (one never grown by a point) counts as no
// model, even when faces or facets are counted.
bool ModelFrameForm::FrameHasModel() const {
  if (FaceCount == 0 && MeshFacetCount == 0) return false;
  return ModelBox.MinX <= ModelBox.MaxX && ModelBox.MinY <= ModelBox.MaxY && ModelBox.MinZ <= ModelBox.MaxZ;
}

// A box side of 1 or less takes the factor 1. Example: client 800×600, box 400×100, Zoom 1: sx =
// 2, sy = 6, s = 2 × 1 × 0.5 = 1, then clamped to [ZoomMin, ZoomMax].
double ModelFrameForm::FrameScale(int ClientWidth, int ClientHeight) const {
  const double width = ModelBox.MaxX - ModelBox.MinX, height = ModelBox.MaxY - ModelBox.MinY;
  const double sx = width > 1 ? ClientWidth / width : 1;
  const double sy = height > 1 ? ClientHeight / height : 1;
  double s = std::min(sx, sy) * Zoom * 0.5;
  if (s < ZoomMin) s = ZoomMin;
  if (s > ZoomMax) s = ZoomMax;
  return s;
}

// A term at or above NoValue marks an unset angle, and it becomes 0.
void ModelFrameForm::ClearUnsetViewAngles() {
  for (AnglesT* angles : {&FixedViewAngles, &ViewAngles})
    for (double* term : {&angles->A, &angles->B, &angles->C})
      if (*term >= NoValue) *term = 0;
}

void ModelFrameForm::ComputeTopFaceZ() {
  if (FaceCount == 0) return;
  double top = -NoValue;
  for (std::int32_t i = 1; i <= FaceCount; ++i) {
    const FaceT& face = Faces[static_cast<std::size_t>(i)];
    // A cylinder along Z or a B-spline face without a normal is no face
    // that a contour lies on.
    if (face.Planar == 1 && face.Normal.Z >= kAxisNormal && face.Normal.Z < NoValue && face.Origin.Z > top)
      top = face.Origin.Z;
  }
  // Sits 1 above the highest origin of a planar upward face, or 0 when no face qualifies.
  TopFaceZ = top == -NoValue ? 0 : top + 1;
}

bool ModelFrameForm::IsFaceShown(std::int32_t i) const {
  // Index 0, a negative index or one past FaceCount counts as shown, so elements without a valid
  // face are always drawn.
  if (i == 0 || i > FaceCount || i < 0) return true;
  const FaceT& face = Faces[static_cast<std::size_t>(i)];
  if (face.Visible == 0) return false;
  if (face.Planar == 1 && !CheckBoxFacePlan.Checked) return false;
  if (face.Cylindrical == 1 && !CheckBoxFaceCylindr.Checked) return false;
  if (face.Conical == 1 && !CheckBoxFaceConical.Checked) return false;
  if (face.Toroidal == 1 && !CheckBoxFaceToroidal.Checked) return false;
  if (face.Spherical == 1 && !CheckBoxFaceSpherical.Checked) return false;
  if ((face.BSpline == 1 || face.Extrusion == 1) && !CheckBoxFaceSpline.Checked) return false;
  return true;
}

// Tilted means every component is off ±1, and it counts only while Effect is checked.
bool ModelFrameForm::IsTiltedNormal(const PointT& Normal) const {
  return Effect.Checked && std::fabs(Normal.X) < kAxisNormal && std::fabs(Normal.Y) < kAxisNormal &&
         std::fabs(Normal.Z) < kAxisNormal;
}

// Tests run in order of precedence. The face selected in ListBoxFace is red, width 3. Block
// selection, a non-face index, or line selection on another face gets the plain look. The fixed
// plane face gets the additional colour, width 3, then a tilted face the additional colour. The
// picked face is red, width 3. Under identity selection, a face with the picked radius and cone
// angle, or a coplanar planar face with the same normal, turns red at its current width.
ModelFrameForm::FaceLookT ModelFrameForm::FaceLook(std::int32_t i) const {
  const TFormaSettings& settings = *FormaSettings;
  FaceLookT look{settings.ColorModel, 1};
  const bool isFace = i >= 1 && i <= FaceCount;
  if (isFace && Faces[static_cast<std::size_t>(i)].FaceNumber == ListBoxFace.Tag) return {ui::clRed, 3};
  if (SelectBlock.Checked || !isFace || (SelectLine.Checked && i != FixedPlaneFace)) return look;
  if (i == FixedPlaneFace) return {settings.ColorModelAdditional, 3};
  const FaceT& face = Faces[static_cast<std::size_t>(i)];
  if (IsTiltedNormal(face.Normal)) return {settings.ColorModelAdditional, 1};
  if (i == PickedFace) look = {ui::clRed, 3};
  if (SelectIdent.Checked && PickedFace >= 1 && PickedFace <= FaceCount) {
    if (PickedRadius != 0 && std::fabs(face.Radius - PickedRadius) < kModelLength &&
        std::fabs(face.ConeAngle - PickedConeAngle) < kModelLength) {
      look.Color = ui::clRed;
      return look;
    }
    if (face.Planar == 1 && SameNormal(face.Normal, PickedNormal) && OnPlane(PickedPlanePoints, face.PlanePoints[0]))
      look.Color = ui::clRed;
  }
  return look;
}

// Unlike FaceLook, i is not range-checked, and each later test overrides the earlier ones: a facet
// coplanar with the fixed plane ends in the additional colour even when it is picked.
ui::Color ModelFrameForm::MeshFacetColor(std::int32_t i) const {
  const TFormaSettings& settings = *FormaSettings;
  const MeshFacetT& facet = MeshFacets[static_cast<std::size_t>(i)];
  ui::Color color = settings.ColorModel;
  if (i == PickedFace) color = ui::clRed;
  if (i == FixedPlaneFace) color = settings.ColorModelAdditional;
  if (IsTiltedNormal(facet.Normal)) color = settings.ColorModelAdditional;
  if (PickedFace != 0 && SameNormal(facet.Normal, PickedNormal) && OnPlane(PickedPlanePoints, facet.Vertices[0]))
    color = ui::clRed;
  if (FixedPlaneFace != 0 && SameNormal(facet.Normal, FixedPlaneNormal) &&
      OnPlane(FixedPlanePoints, facet.Vertices[0]))
    color = settings.ColorModelAdditional;
  return color;
}

// Only ranges with a nonzero base and a positive count are queued, each with its owner. All three
// are zeroed so that the next frame builds new lists.
void ModelFrameForm::HandOverDisplayLists() {
  const std::pair<std::int32_t*, std::int32_t*> ranges[] = {
      {&EdgeLists, &EdgeListCount}, {&FaceLists, &FaceListCount}, {&PolygonLists, &PolygonListCount}};
  for (auto [base, count] : ranges) {
    if (*base != 0 && *count > 0) DisplayListsToDelete.push_back({*base, *count, DisplayListOwner});
    *base = 0;
    *count = 0;
  }
}

// Pairs of (face, element index), sorted by face and then index, which FaceElementsT::Of needs for
// its binary search.
ModelFrameForm::FaceElementsT ModelFrameForm::GroupByFace() const {
  FaceElementsT groups;
  groups.LoopVertices.reserve(static_cast<std::size_t>(LoopVertexCount));
  for (std::int32_t i = 1; i <= LoopVertexCount; ++i)
    groups.LoopVertices.emplace_back(LoopVertices[static_cast<std::size_t>(i)].Face, i);
  groups.MeshFacets.reserve(static_cast<std::size_t>(MeshFacetCount));
  for (std::int32_t i = 1; i <= MeshFacetCount; ++i)
    groups.MeshFacets.emplace_back(MeshFacets[static_cast<std::size_t>(i)].Face, i);
  std::sort(groups.LoopVertices.begin(), groups.LoopVertices.end());
  std::sort(groups.MeshFacets.begin(), groups.MeshFacets.end());
  return groups;
}

std::span<const std::pair<std::int32_t, std::int32_t>> ModelFrameForm::FaceElementsT::Of(
    const std::vector<std::pair<std::int32_t, std::int32_t>>& Elements, std::int32_t FaceId) const {
  // Element indices start at 1, so the pair (FaceId, 0) sorts before every element of that face.
  // The span is empty when the face has none.
  const auto first = std::lower_bound(Elements.begin(), Elements.end(), std::pair{FaceId, std::int32_t{0}});
  auto last = first;
  while (last != Elements.end() && last->first == FaceId) ++last;
  return {first, last};
}

// Takes up to three loop vertices, skipping one within kModelLength of the previously taken point.
// Only the last point is checked, so an earlier point may repeat. Unfilled slots stay NoPoint.
void ModelFrameForm::SetPlanePoints(std::int32_t i, std::span<const std::pair<std::int32_t, std::int32_t>> Vertices) {
  auto& points = Faces[static_cast<std::size_t>(i)].PlanePoints;
  points = {NoPoint, NoPoint, NoPoint};
  int found = 0;
  for (const auto& [face, index] : Vertices) {
    const LoopVertexT& v = LoopVertices[static_cast<std::size_t>(index)];
    const PointT p{v.X, v.Y, v.Z};
    if (found > 0 && kernel::Distance3D(P3(points[static_cast<std::size_t>(found - 1)]), P3(p)) < kModelLength)
      continue;
    points[static_cast<std::size_t>(found++)] = p;
    if (found == 3) break;
  }
}

// Only enables, never disables, so across several faces the controls add up. SelectRot also
// follows the cylinder box being enabled by an earlier face.
void ModelFrameForm::EnableFaceControls(const FaceT& Face) {
  CheckBoxAxes.Checked = true;
  CheckBoxAxes.Enabled = true;
  SelectLine.Enabled = true;
  SelectNext.Enabled = true;
  Line.Enabled = true;
  if (Face.Planar == 1) CheckBoxFacePlan.Enabled = true;
  if (Face.Cylindrical == 1) CheckBoxFaceCylindr.Enabled = true;
  if (Face.Conical == 1) CheckBoxFaceConical.Enabled = true;
  if (Face.Toroidal == 1) CheckBoxFaceToroidal.Enabled = true;
  if (Face.Spherical == 1) CheckBoxFaceSpherical.Enabled = true;
  if (Face.BSpline == 1 || Face.Extrusion == 1) CheckBoxFaceSpline.Enabled = true;
  if (CheckBoxFaceCylindr.Enabled || Face.Conical == 1 || Face.Toroidal == 1 || Face.Spherical == 1)
    SelectRot.Enabled = true;
}
