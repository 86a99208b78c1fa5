// The view's transforms between world and bitmap pixels, and the fits that
// place the world on the bitmap.
#include <algorithm>
#include <cmath>

#include "contours/geom_form.h"
#include "core/forms.h"
#include "core/geometry_kernel.h"
#include "core/tolerances.h"
#include "mainwindow/main_form.h"

void MainViewForm::WorldToScreen(double x, double y, double z, double& sx, double& sy) const {
  ScreenMap()(x, y, z, sx, sy);
}

MainViewForm::ScreenMapT MainViewForm::ScreenMap() const {
  return {std::cos(RotationZ), std::sin(RotationZ), std::cos(RotationX), std::sin(RotationX), ViewOriginX,
          ViewOriginY,         ViewOriginZ,         ViewScale,          ViewAnchorX,         ViewAnchorY};
}

void MainViewForm::WorldToScreenFlat(double x, double y, double& sx, double& sy) const {
  sx = (x - ViewOriginX) * ViewScale + ViewAnchorX;
  sy = ViewAnchorY - (y - ViewOriginY) * ViewScale;
}

void MainViewForm::ScreenToWorld(double sx, double sy, double& x, double& y) const {
  x = (sx - ViewAnchorX) / ViewScale + ViewOriginX;
  y = (ViewAnchorY - sy) / ViewScale + ViewOriginY;
}

void MainViewForm::ExtendBoxByPoint(ViewBoxT& box, double x, double y) {
  box.MinX = std::min(box.MinX, x);
  box.MaxX = std::max(box.MaxX, x);
  box.MinY = std::min(box.MinY, y);
  box.MaxY = std::max(box.MaxY, y);
}

void MainViewForm::ExtendBoundingBox(ViewBoxT& box, double kind, double v1, double v2, double v3, double v4, double v5) {
  if (kind == kLineType) {
    ExtendBoxByPoint(box, v1, v2);
    ExtendBoxByPoint(box, v3, v4);
    return;
  }
  if (kind != kArcType) return;
  // An arc adds seven points along it.
  const double r = v3;
  const double sweep = kernel::ShownArcSweep(r, v4, v5);
  for (int k = 0; k <= 6; ++k) {
    const double t = v4 + k * sweep / 6;
    ExtendBoxByPoint(box, v1 + std::fabs(r) * std::cos(t), v2 + std::fabs(r) * std::sin(t));
  }
}

MainViewForm::ViewBoxT MainViewForm::ViewExtents() const {
  ViewBoxT box;
  if (GearPairShown()) {
    // Only the pair counts: its line of action and both pitch circles as
    // the preview places them.
    const GearPairT& g = GearPair;
    ExtendBoundingBox(box, kLineType, g.ActionLine[0], g.ActionLine[1], g.ActionLine[2], g.ActionLine[3], 0);
    ExtendBoundingBox(box, kArcType, 0, 0, g.PitchRadius1, 0, 0);
    const GearPreviewT preview = GearPreview();
    if (preview.Meshing) ExtendBoundingBox(box, kArcType, preview.A, 0, g.PitchRadius2, 0, 0);
    return box;
  }
  if (Grid.Shown) {
    ExtendBoundingBox(box, kLineType, Grid.X1, Grid.Y1, Grid.X2, Grid.Y1, 0);
    ExtendBoundingBox(box, kLineType, Grid.X1, Grid.Y2, Grid.X2, Grid.Y2, 0);
  }
  if (!SpeedButtonEnabledKontur.Checked) {
    if (const TFormaGeom* geom = FormaGeom.ifCreated()) {
      for (std::int32_t i = 1; i <= geom->ElementCount && i < static_cast<std::int32_t>(geom->Elements.size()); ++i) {
        const auto& e = geom->Elements[static_cast<std::size_t>(i)];
        if (!e || e->Feed == NoValue) continue;
        const auto& g = e->Geometry;
        ExtendBoundingBox(box, e->ElementType, g[0], g[1], g[2], g[3], g[4]);
      }
    }
  }
  if (!SpeedButtonEnabledProcess.Checked) {
    for (std::int32_t i = 1; i <= ProgramElementCount && i < static_cast<std::int32_t>(ProgramElements.size()); ++i) {
      const auto& e = ProgramElements[static_cast<std::size_t>(i)];
      if (!e || e->Feed == NoValue || !Main().IsProgramElementVisible(e.get())) continue;
      const double kind = e->ElementType == 84 ? kLineType : e->ElementType;
      ExtendBoundingBox(box, kind, e->X1, e->Y1, e->X2, e->Y2, e->Z1);
    }
  }
  auto addStoreElement = [&box](double type, const auto& g) {
    if (type == 83 || type == 84)
      ExtendBoundingBox(box, kLineType, g[0], 0, g[1], 0, 0);
    else
      ExtendBoundingBox(box, type, g[0], g[1], g[2], g[3], g[4]);
  };
  for (std::int32_t i = 1; i <= EquidistantCount && i < static_cast<std::int32_t>(Equidistant.size()); ++i)
    if (const auto& e = Equidistant[static_cast<std::size_t>(i)]) addStoreElement(e->ElementType, e->Geometry);
  const auto& buffer = Main().Buffer;
  for (std::int32_t i = 1; i <= buffer.Count; ++i)
    if (const auto* e = buffer.at(i)) addStoreElement(e->ElementType, e->Geometry);
  // The model, sketch and DXF elements the view shows; of the DXF drawing
  // neither ellipses nor what its window switched off.
  if (!SpeedButtonEnabledGeom.Checked && ViewReady == 1) {
    ExternalGeometry::ElementT e;
    for (const std::int32_t kind : {kModelPick, kSketchPick, kDxfPick}) {
      const ExternalGeometry* source = ExternalSource(kind);
      if (!source || !source->Shown()) continue;
      for (std::int32_t i = 1, count = source->Count(); i <= count; ++i) {
        if (!source->Element(i, e) || (kind == kDxfPick && (e.EllipseRatio != 0 || !e.Enabled))) continue;
        const auto& g = e.Geometry;
        ExtendBoundingBox(box, e.ElementType, g[0], g[1], g[2], g[3], g[4]);
      }
    }
  }
  if ((ProjectType == 2 || ProjectType == 3) && SpeedButtonForm.Enabled && !SpeedButtonForm.Checked && BlankValid) {
    ExtendBoundingBox(box, kLineType, BlankMin.X, BlankMin.Y, BlankMax.X, BlankMax.Y, 0);
    ExtendBoundingBox(box, kLineType, BlankMin.X, BlankMax.Y, BlankMax.X, BlankMin.Y, 0);
  }
  return box;
}

void MainViewForm::FitViewToBox(const ViewBoxT& box) {
  ViewAnchorX = BitmapWidth / 2;
  ViewAnchorY = BitmapHeight / 2.0 + 10;
  ViewScale = 1;
  ViewOriginX = 0;
  ViewOriginY = 0;
  if (kernel::Distance({box.MinX, box.MinY}, {box.MaxX, box.MaxY}) == 0) return;
  if (box.MinX >= box.MaxX && box.MinY >= box.MaxY) return;
  ViewOriginX = (box.MinX + box.MaxX) / 2;
  ViewOriginY = (box.MinY + box.MaxY) / 2;
  const double sx = box.MaxX > box.MinX ? BitmapWidth / (box.MaxX - box.MinX) : 65535;
  const double sy = box.MaxY > box.MinY ? (BitmapHeight - 2.0 * ToolBarWindow.Height) / (box.MaxY - box.MinY) : 65535;
  const double scale = 0.75 * std::min(sx, sy);
  // A bitmap not laid out yet (or smaller than the toolbars) has no room:
  // keep the unit scale rather than a zero or negative one.
  if (scale > 0) ViewScale = scale;
}

void MainViewForm::ActionReferensExecute() {
  FitViewToBox(ViewExtents());
  ClearPickedElement();
  RotationX = 0;
  RotationZ = 0;
}

void MainViewForm::ZoomToRect(double x1, double y1, double x2, double y2) {
  if (std::fabs(x1 - x2) <= tolerance::kThinnestZoomWindow || std::fabs(y1 - y2) <= tolerance::kThinnestZoomWindow)
    return;
  if (BitmapWidth <= 0 || BitmapHeight <= 0) return;
  ViewAnchorX = BitmapWidth / 2.0;
  ViewAnchorY = BitmapHeight / 2.0;
  ViewOriginX = (x1 + x2) / 2;
  ViewOriginY = (y1 + y2) / 2;
  ViewScale = std::min(BitmapWidth / std::fabs(x2 - x1), BitmapHeight / std::fabs(y2 - y1));
}

bool MainViewForm::IsViewToolDown() const {
  return SpeedButtonZoom.Checked || SpeedButtonRotZ.Checked || SpeedButtonRotX.Checked;
}
