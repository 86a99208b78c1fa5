// Stepwise zoom, the wheel, turning and tilting, and the pole commands of
// the main window's view.
#include <algorithm>
#include <numbers>
#include <string>

#include "core/daten_form.h"
#include "core/forms.h"
#include "core/input_form.h"
#include "core/text.h"
#include "mainwindow/main_form.h"

namespace {
constexpr double kPi = std::numbers::pi;
double ClampAngle(double a) { return std::clamp(a, -kPi, kPi); }
}  // namespace

void MainViewForm::ZoomIn(double factor) {
  ViewScale = std::clamp(ViewScale * factor, ViewScaleMin, ViewScaleMax);
}

void MainViewForm::ZoomOut(double factor) {
  ViewScale = std::clamp(ViewScale / factor, ViewScaleMin, ViewScaleMax);
}

void MainViewForm::AutoZoomStep() {
  if (AutoZoom == 1) ZoomIn(1.125);
  if (AutoZoom == 2) ZoomOut(1.125);
}

void MainViewForm::TurnBy(double pixels) { RotationZ = ClampAngle(RotationZ + pixels / 400); }

void MainViewForm::TiltBy(double pixels) { RotationX = ClampAngle(RotationX + pixels / 100); }

void MainViewForm::SpeedButtonPlusMouseDown() {
  AutoZoom = 1;
  Timer.armOnce();
}

void MainViewForm::SpeedButtonMinusMouseDown() {
  AutoZoom = 2;
  Timer.armOnce();
}

void MainViewForm::TimeDown(int tag) {
  AutoZoom = static_cast<std::uint8_t>(tag == 1 || tag == 2 ? tag : 0);
  Timer.armOnce();
}

void MainViewForm::TimeStop() {
  AutoZoom = 0;
  Timer.stop();
}

void MainViewForm::SpeedButtonNormalClick() {
  if (TurnedView()) {
    RotationX = 0;
    RotationZ = 0;
  } else {
    ActionReferensExecute();
  }
  Repaint();
}

void MainViewForm::SpeedButtonZoomClick() {
  if (Application.BusyFlag != 0)
    SpeedButtonZoom.Checked = false;
  else
    ClearZoomWindow();
  // The zoom window and the tilt button are never down together.
  if (SpeedButtonZoom.Checked) SpeedButtonRotX.Checked = false;
  Repaint();
}

void MainViewForm::SpeedButtonScaleClick() { Repaint(); }

void MainViewForm::FormMouseWheel(int delta) {
  if (!EditFocusFocused || delta == 0) return;
  if (delta < 0)
    ZoomIn(1.25);
  else
    ZoomOut(1.25);
  Repaint();
  if (delta < 0) FormMouseWheelDown();
}

void MainViewForm::FormMouseWheelDown() {
  ScreenToWorld(MouseX, MouseY, MouseWorldX, MouseWorldY);
  DragAnchorX = MouseX;
  DragAnchorY = MouseY;
  Repaint();
}

void MainViewForm::ActionReferensXExecute() {
  Picked.PoleX = Picked.PointX;
  Repaint();
}

void MainViewForm::ActionReferensYExecute() {
  Picked.PoleY = Picked.PointY;
  Repaint();
}

void MainViewForm::ActionReferensXYExecute() {
  Picked.PoleX = Picked.PointX;
  Picked.PoleY = Picked.PointY;
  Picked.PoleZ = Picked.PointZ;
  Repaint();
}

void MainViewForm::ActionReferens0Execute() {
  Picked.PoleX = 0;
  Picked.PoleY = 0;
  Repaint();
}

void MainViewForm::SpeedButtonPolusClick() {
  ActionReferens0.Enabled = true;
  ActionReferens0Execute();
}

void MainViewForm::ActionReferensInputExecute() {
  TFormaInput* input = FormaInput.ifCreated();
  TFormaDaten* daten = FormaDaten.ifCreated();
  if (!input || !daten) return;
  std::string answer = "x0 y0";
  if (!input->InputText(ActionReferensInput.Caption, "ix..iy..x..y", answer)) return;
  answer = text::UpperAscii(answer);
  // Each keyword is read on its own; an absent one (NoValue) changes nothing.
  const double x = daten->GetKeywordValue(answer, "X");
  if (x != NoValue) Picked.PoleX = x;
  const double y = daten->GetKeywordValue(answer, "Y");
  if (y != NoValue) Picked.PoleY = y;
  const double ix = daten->GetKeywordValue(answer, "IX");
  if (ix != NoValue) Picked.PoleX = Picked.PointX + ix;
  const double iy = daten->GetKeywordValue(answer, "IY");
  if (iy != NoValue) Picked.PoleY = Picked.PointY + iy;
  Repaint();
}
