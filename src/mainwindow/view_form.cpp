// The view's timer, its resets, the pick's and the pole's resets, and the
// request to paint.
#include "mainwindow/view_form.h"

#include <cmath>

#include "core/daten_form.h"
#include "core/forms.h"

MainViewForm::MainViewForm() : Timer(100, [this] { TimerTimer(); }), RestTimer(300, [this] { RestTimerTimer(); }) {}

void MainViewForm::TimerTimer() {
  // One auto-zoom step per tick until the zoom buttons stop the timer.
  AutoZoomStep();
  Timer.armOnce();
  Repaint();
}

void MainViewForm::DrawScene() {
  if (PaintView)
    PaintView();
  else
    Repaint();
}

void MainViewForm::MovePointerToWorld(double X, double Y, double Z) {
  double sx = 0, sy = 0;
  WorldToScreen(X, Y, Z, sx, sy);
  // A point outside the picture leaves the pointer where the user has it.
  if (!(sx >= 0 && sy >= 0 && sx < BitmapWidth && sy < BitmapHeight)) return;
  if (TFormaDaten* daten = FormaDaten.ifCreated())
    daten->SetCursorToFormPoint(*this, static_cast<int>(std::lround(sx)), static_cast<int>(std::lround(sy)));
}

void MainViewForm::ActionDiametrExecute() { Repaint(); }

void MainViewForm::SpeedButtonFormClick() { Repaint(); }

void MainViewForm::SpeedButtonEnabledProcessClick() { Repaint(); }

void MainViewForm::SpeedButtonEnabledKonturClick() { Repaint(); }

void MainViewForm::SpeedButtonEnabledGeomClick() { Repaint(); }

void MainViewForm::SpeedButtonCenterClick() {
  if (SpeedButtonCenter.Checked) SpeedButtonScan.Checked = false;
  SnapToNearestElement();
  Repaint();
}

void MainViewForm::SpeedButtonScanClick() {
  if (SpeedButtonScan.Checked) SpeedButtonCenter.Checked = false;
}

void MainViewForm::SpeedButtonRotXClick() {
  if (SpeedButtonRotX.Checked) SpeedButtonZoom.Checked = false;
}

// ---- Resets of small state ----

void MainViewForm::ResetRadiusDrag() { RadiusDrag = {}; }

void MainViewForm::HideGrid() { Grid.Shown = false; }

void MainViewForm::ResetGrid() {
  Grid.Spacing = 5;
  Grid.X1 = -100;
  Grid.X2 = 100;
  Grid.Y1 = -100;
  Grid.Y2 = 100;
}

void MainViewForm::ClearMarkerPoints() {
  MarkerPoints.clear();
  MarkerPointCount = -1;
}

void MainViewForm::ResetViewTransform() {
  RotationX = 0;
  RotationZ = 0;
  ViewOriginX = 0;
  ViewOriginY = 0;
  ViewOriginZ = 0;
  ViewScale = 1;
  ViewScaleMin = 0.01;
  ViewScaleMax = 10000;
  ViewAnchorX = 0;
  ViewAnchorY = 0;
}

void MainViewForm::ResetMouseTracking() {
  DragAnchorX = 0;
  DragAnchorY = 0;
  MouseMoved = false;
}

void MainViewForm::ClearZoomWindow() { ZoomWindow = {}; }

void MainViewForm::ClearCircleAid() {
  CirclePreviewRadius[0] = 0;
  KeptElement = {};
}

void MainViewForm::ClearPoleAndGearModule() {
  Picked.PoleX = 0;
  Picked.PoleY = 0;
  Picked.PoleZ = 0;
  GearPair.Module = 0;
}

void MainViewForm::ClearPickedElement() {
  const double poleX = Picked.PoleX, poleY = Picked.PoleY, poleZ = Picked.PoleZ;
  Picked = {};
  Picked.PoleX = poleX;
  Picked.PoleY = poleY;
  Picked.PoleZ = poleZ;
}

const ui::HandlerTable<MainViewForm>& MainViewForm::ViewHandlers() {
  static const ui::HandlerTable<MainViewForm> handlers = {
      {"ActionDiametr", &MainViewForm::ActionDiametrExecute},
      {"SpeedButtonForm", &MainViewForm::SpeedButtonFormClick},
      {"SpeedButtonEnabledProcess", &MainViewForm::SpeedButtonEnabledProcessClick},
      {"SpeedButtonEnabledKontur", &MainViewForm::SpeedButtonEnabledKonturClick},
      {"SpeedButtonEnabledGeom", &MainViewForm::SpeedButtonEnabledGeomClick},
      {"SpeedButtonCenter", &MainViewForm::SpeedButtonCenterClick},
      {"SpeedButtonCursor", &MainViewForm::SpeedButtonCenterClick},
      {"SpeedButtonScan", &MainViewForm::SpeedButtonScanClick},
      {"SpeedButtonRotX", &MainViewForm::SpeedButtonRotXClick},
      {"ActionReferens", &MainViewForm::ActionReferensExecute},
      {"SpeedButtonNormal", &MainViewForm::SpeedButtonNormalClick},
      {"SpeedButtonZoom", &MainViewForm::SpeedButtonZoomClick},
      {"SpeedButtonScale", &MainViewForm::SpeedButtonScaleClick},
      {"SpeedButtonPolus", &MainViewForm::SpeedButtonPolusClick},
      {"ActionReferensX", &MainViewForm::ActionReferensXExecute},
      {"ActionReferensY", &MainViewForm::ActionReferensYExecute},
      {"ActionReferensXY", &MainViewForm::ActionReferensXYExecute},
      {"ActionReferens0", &MainViewForm::ActionReferens0Execute},
      {"ActionReferensInput", &MainViewForm::ActionReferensInputExecute},
  };
  return handlers;
}
