// What every paint of the main window does before it draws: the commands'
// enabled and visible states from the project state, the contour panel's
// place, the pointer, the first fit, and the left panel's process buttons.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/forms.h"
#include "core/geometry_kernel.h"
#include "core/settings_form.h"
#include "mainwindow/main_form.h"
#include "core/memo_form.h"
#include "ncoutput/stringgrid_form.h"

namespace {

// Two points closer than this are one: a closed element, a zero-length
// reference, an axis-parallel side.
constexpr double kSamePoint = 0.001;

// Start and end of an element of type 1 or 2; any other type is a point at
// its first two values.
void EndsOf(double type, const std::array<double, 5>& g, double& sx, double& sy, double& ex, double& ey) {
  if (type == kLineType || type == kArcType) {
    GeometryKernel::ElementEndPoints(type, g[0], g[1], g[2], g[3], g[4], sx, sy, ex, ey);
    return;
  }
  sx = ex = g[0];
  sy = ey = g[1];
}

void Enable(bool on, std::initializer_list<ui::Action*> actions) {
  for (ui::Action* a : actions) a->Enabled = on;
}

}  // namespace

bool TForma::FormPaint() {
  TFormaGeom* geom = FormaGeom.ifCreated();
  if (!BitmapsCreated || BitmapWidth <= 0 || BitmapHeight <= 0 || !FormaDaten.ifCreated() ||
      !FormaSettings.ifCreated() || ViewScale == 0)
    return false;

  PanelParam.Visible = false;
  const TFormaMemo* memo = FormaMemo.ifCreated();
  if (geom && !geom->PreviewText.empty() && !(memo && memo->Visible()) && !GroupBoxSlot.Visible &&
      !GroupBoxTurn.Visible && !GroupBoxThread.Visible)
    geom->PreviewText.clear();

  if (geom && Selection[1] != 0) geom->Hide();
  Panel254.Visible = geom && !geom->PreviewText.empty();

  // The simulation's picture stays on show while its buffer is kept.
  if (SimulationWidth != 0) return false;

  // ---- The commands' states ----
  const bool project = ProjectType == 2 || ProjectType == 3;
  const bool buffer = Buffer.Count > 0;
  const bool contours = geom && geom->ElementCount > 0;
  const bool contourSelected = Selection[1] != 0;
  std::int32_t externalElements = 0;
  bool externalShown = false;
  for (const std::int32_t kind : {kModelPick, kSketchPick, kDxfPick}) {
    if (const ExternalGeometry* source = ExternalSource(kind)) {
      externalElements += source->Count();
      externalShown = externalShown || source->Shown();
    }
  }
  const ExternalGeometry* dxf = ExternalSource(kDxfPick);
  const bool dxfElements = dxf && (dxf->Count() > 0 || dxf->TextCount() > 0);

  SpeedButtonForm.Enabled = BlankValid;
  if (project && BlankValid) ButtonMillStart.Enabled = true;
  ActionNew.Enabled = true;
  ActionManager.Visible = true;
  FilesFolder.Visible = true;
  EnableSaveCommands();
  Enable(buffer, {&ActionBuferClear, &ActionBuferPointEdit});
  SpeedButtonScale.Enabled = ProgramElementCount > 0 || OffsetBuffer.Count > 0 || buffer || EquidistantCount > 0 ||
                             contours || dxfElements;
  Enable(contours, {&ActionIsoCreate, &SpeedButtonEnabledKontur, &PKonturAppart, &PKonturVisibleAll,
                    &ActionKonturGroupSelect, &ActionKonturVisible});
  SpeedButtonEnabledGeom.Enabled = externalShown;
  SpeedButtonPolus.Enabled = Picked.PoleX != 0 || Picked.PoleY != 0;
  const bool contourPicked = Picked.Kind == kContourPick && Picked.Contour != 0;
  Enable(contourPicked, {&ActionClearBlock, &ActionKonturEdit, &ActionKonturSelect, &ActionKonturSketch});
  if ((Picked.Kind == kModelPick || Picked.Kind == kSketchPick) && Picked.Contour != 0)
    ActionKonturSelect.Enabled = true;
  ActionClearBlockUndo.Enabled = geom && !geom->ListBox.Items.empty();
  ActionGeomView.Enabled = contourSelected || buffer;
  if (ProjectType == 3) Enable(contourSelected, {&ActionKonturEquidistTest, &ActionKonturRadiusTest});

  bool measuring = EquidistantCount > 0 || ProgramElementCount > 0;
  if (contours) measuring = !SpeedButtonEnabledKontur.Checked;
  if (!SpeedButtonEnabledGeom.Checked && dxf && dxf->Shown()) measuring = true;
  Enable(measuring, {&ActionDiametr, &ActionReferensXY, &ActionReferensX, &ActionReferensY, &ActionReferensInput,
                     &ActionReferens0, &PMess});

  Enable(true, {&ActionBuferArc, &ActionBuferBlock, &ActionBuferCircle, &ActionBuferCircleCenter, &ActionBuferCursor,
                &ActionBuferElement, &ActionBuferEnabled, &ActionBuferPoint, &ActionBuferPointX, &ActionBuferPointY,
                &ActionBuferScan, &ActionBuferTrim, &PKonturCreateEditor, &PKonturCreateElement});
  Enable(buffer, {&ActionBuferRadiusMov, &ActionKonturDirect, &PKonturApprox, &SpeedButtonTyp0, &SpeedButtonTyp1,
                  &SpeedButtonTyp2, &SpeedButtonTyp3});

  // A single closed element is no contour to save, unless it is a hole point.
  bool savable = buffer;
  if (Buffer.Count == 1) {
    const BufferElementT* only = Buffer.at(1);
    if (only && only->Compensation != 3) {
      double sx = 0, sy = 0, ex = 0, ey = 0;
      EndsOf(only->ElementType, only->Geometry, sx, sy, ex, ey);
      savable = std::hypot(ex - sx, ey - sy) >= kSamePoint;
    }
  }
  ActionKonturSave.Enabled = savable;
  SpeedButtonHint.Enabled = project && Buffer.Count > 2;
  SpeedButtonBufferClear.Enabled = buffer || OffsetBuffer.Count > 0 || contourSelected;

  const bool externalPick = IsExternalKind(Picked.Kind);
  Enable(ProjectType == 3 && externalPick && Picked.ElementType == kArcType,
         {&ActionGroupHoleDelete, &ActionGroupHolePath});
  // Without a project, chaining asks which kind to start rather than doing
  // nothing.
  Enable(externalPick, {&ActionGroupBlockEdge, &ActionGroupBlock});
  Enable(externalElements > 0, {&ActionGroupEnabled, &ActionGroupEnabledAbort});
  PDxf.Enabled = !SpeedButtonEnabledGeom.Checked && externalShown;
  // A path check of an NC program read for display would offset a path that
  // no process made.
  if (NcProgramKind != 0) ActionRadius.Enabled = false;

  for (ui::Action* a : {&ActionGroupBlock, &ActionGeomView, &ActionGroupBlockEdge, &ActionGroupHole,
                        &ActionGroupHoleDelete, &ActionGroupHolePath, &ActionGroupEnabled, &ActionGroupEnabledAbort,
                        &ActionGroupList, &ActionKonturGroupSelect})
    if (!a->Visible) a->Enabled = false;

  if (PanelGeom.Visible) {
    PanelGeom.Left = PanelSelect.Left;
    PanelGeom.Top = PanelSelect.Top + PanelSelect.Height + 10;
  }

  ViewReady = 1;
  ViewCursor = IsViewToolDown() ? ViewCursorT::Hand : ViewCursorT::Default;

  // Take the DXF and model windows' requests whatever else asks for the fit,
  // both of them, so that neither fits again at the next paint. An empty
  // view keeps its first transform and is fitted at every paint.
  const bool dxfAsked = DxfGeometry && DxfGeometry->TakeFitRequest();
  const bool modelAsked = ModelGeometry && ModelGeometry->TakeFitRequest();
  if ((ViewScale == 1 && ViewOriginX == 0 && ViewOriginY == 0) || dxfAsked || modelAsked) {
    ActionReferensExecute();
    SnapToNearestElement();
  }
  EnableProcessButtons();
  return true;
}

void TForma::EnableProcessButtons() {
  const TFormaGeom* geom = FormaGeom.ifCreated();
  BufferElementT none;
  const BufferElementT* last = Buffer.Count > 0 ? Buffer.at(Buffer.Count) : nullptr;
  double type = last ? last->ElementType : 0;
  std::array<double, 5> g = last ? last->Geometry : none.Geometry;
  std::int32_t k = Buffer.Count;
  if (Selection[1] > 0 && geom) {
    for (std::int32_t i = 1; i <= geom->ElementCount; ++i) {
      const TFormaGeom::GeomT* e = geom->Elements[static_cast<std::size_t>(i)].get();
      if (!e || e->Contour != Selection[1]) continue;
      ++k;
      type = e->ElementType;
      g = e->Geometry;
    }
  }
  double sx = 0, sy = 0, ex = 0, ey = 0;
  EndsOf(type, g, sx, sy, ex, ey);
  const double a = std::fabs(sx - ex), b = std::fabs(sy - ey);
  const bool some = k != 0 && std::hypot(ex - sx, ey - sy) >= kSamePoint;
  const bool mill = some && ProjectType == 3, turn = some && ProjectType == 2;
  SpeedButtonKonturDrill.Enabled = mill && Selection[2] != 0;
  SpeedButtonKonturInsel.Enabled = mill && (Buffer.Count > 0 || Selection[1] != 0);
  SpeedButtonBufPlan.Enabled = turn && a > kSamePoint && b > kSamePoint;
  SpeedButtonBufTurn.Enabled = turn && k > 1;
  SpeedButtonBufThread.Enabled = turn && std::hypot(ex - sx, ey - sy) > kSamePoint;
  Enable(turn && sy < kSamePoint && ey < kSamePoint, {&SpeedButtonBufDrill, &SpeedButtonBufTapp});
  SpeedButtonBufSlot.Enabled = turn && (a < kSamePoint || b < kSamePoint);
  SpeedButtonBufPart.Enabled = turn && a < kSamePoint;
}
