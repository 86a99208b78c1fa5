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

void TForma::ZoomIn(double factor) {
  ViewScale = std::clamp(ViewScale * factor, ViewScaleMin, ViewScaleMax);
}

void TForma::ZoomOut(double factor) {
  ViewScale = std::clamp(ViewScale / factor, ViewScaleMin, ViewScaleMax);
}

void TForma::AutoZoomStep() {
  if (AutoZoom == 1) ZoomIn(1.125);
  if (AutoZoom == 2) ZoomOut(1.125);
}

void TForma::TurnBy(double pixels) { RotationZ = ClampAngle(RotationZ + pixels / 400); }

void TForma::TiltBy(double pixels) { RotationX = ClampAngle(RotationX + pixels / 100); }

void TForma::SpeedButtonPlusMouseDown() {
  AutoZoom = 1;
  Timer.armOnce();
}

void TForma::SpeedButtonMinusMouseDown() {
  AutoZoom = 2;
  Timer.armOnce();
}

void TForma::TimeDown(int tag) {
  AutoZoom = static_cast<std::uint8_t>(tag == 1 || tag == 2 ? tag : 0);
  Timer.armOnce();
}

void TForma::TimeStop() {
  AutoZoom = 0;
  Timer.stop();
}

void TForma::SpeedButtonNormalClick() {
  if (TurnedView()) {
    RotationX = 0;
    RotationZ = 0;
  } else if (ActionReferensExecute) {
    ActionReferensExecute();
  }
  Repaint();
}

void TForma::SpeedButtonZoomClick() {
  if (Application.BusyFlag != 0)
    SpeedButtonZoom.Checked = false;
  else
    ClearZoomWindow();
  Repaint();
}

void TForma::SpeedButtonScaleClick() { Repaint(); }

void TForma::FormMouseWheel(int delta) {
  if (!EditFocusFocused || delta == 0) return;
  if (delta < 0)
    ZoomIn(1.25);
  else
    ZoomOut(1.25);
  Repaint();
  if (delta < 0) FormMouseWheelDown();
}

void TForma::FormMouseWheelDown() {
  ScreenToWorld(MouseX, MouseY, MouseWorldX, MouseWorldY);
  DragAnchorX = MouseX;
  DragAnchorY = MouseY;
  Repaint();
}

void TForma::ActionReferensXExecute() {
  Picked.PoleX = Picked.PointX;
  Repaint();
}

void TForma::ActionReferensYExecute() {
  Picked.PoleY = Picked.PointY;
  Repaint();
}

void TForma::ActionReferensXYExecute() {
  Picked.PoleX = Picked.PointX;
  Picked.PoleY = Picked.PointY;
  Picked.PoleZ = Picked.PointZ;
  Repaint();
}

void TForma::ActionReferens0Execute() {
  Picked.PoleX = 0;
  Picked.PoleY = 0;
  Repaint();
}

void TForma::SpeedButtonPolusClick() {
  ActionReferens0.Enabled = true;
  ActionReferens0Execute();
}

void TForma::ActionReferensInputExecute() {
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
