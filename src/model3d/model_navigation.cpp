// The model window's view control: mouse, wheel and keys pan, zoom and turn
// the picture; the window events keep the caption and the keyboard focus;
// the rotation and X-compression bars; the scenes of the menu "Сцена"
// ("View").
#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/daten_form.h"
#include "core/forms.h"
#include "core/manager_form.h"
#include "core/settings_form.h"
#include "core/tolerances.h"
#include "model3d/model_form.h"
#include "ui/platform.h"

namespace {

// The factor applied per wheel notch, and per middle-drag move event.
constexpr double kWheelZoom = 1.125;
// The key factors are not inverses: one + then one − leaves Zoom at 1.25 × 0.75 = 0.9375 of its
// value.
constexpr double kKeyZoomIn = 1.25, kKeyZoomOut = 0.75;
constexpr double kArrowPan = 50;
// One mouse move turns a rotation bar by at most this much.
constexpr double kBarLimit = 360;
// Ctrl+wheel changes the text size in steps of 2, kept within 10..30.
constexpr int kFontSizeStep = 2, kFontSizeMin = 10, kFontSizeMax = 30;
constexpr int kScaleXMin = 50, kScaleXMax = 200;
// A normal component beyond this counts as lying along that axis in PScenePlanClick.
constexpr double kAxisNormal = tolerance::kAxisCosine;
constexpr double kPi = std::numbers::pi;

// Together with kModifiers, tests that no mouse button and no modifier key is held.
constexpr ui::ShiftState kButtons = ui::ssLeft | ui::ssRight | ui::ssMiddle;
constexpr ui::ShiftState kModifiers = ui::ssShift | ui::ssAlt | ui::ssCtrl;

}  // namespace

void ModelViewForm::ClampZoom() {
  if (Zoom > ZoomMax) Zoom = ZoomMax;
  if (Zoom < ZoomMin) Zoom = ZoomMin;
}

void ModelViewForm::TurnBar(ui::ScrollBar& Bar, double Delta) {
  // The rounded, clamped delta is subtracted and the result clamped to the bar's range. For
  // example, Position 10 and Delta −25.4 give 35, while Delta 25.4 gives −15, which is raised to
  // Min when Min is above it.
  const double moved = Bar.Position - std::nearbyint(std::clamp(Delta, -kBarLimit, kBarLimit));
  Bar.Position = static_cast<int>(std::clamp(moved, double(Bar.Min), double(Bar.Max)));
}

// ---- Mouse, wheel and keys ----

void ModelNavigationForm::FormMouseDown(ui::ShiftState Shift, int X, int Y) {
  // Every press records the pick position, but only a plain left press also resets the Down and
  // Last positions.
  PickX = X;
  PickY = Y;
  if (Shift == ui::ssLeft) {
    DownX = LastX = X;
    DownY = LastY = Y;
    // Hiding the bar cancels a running load.
    PanelProgress.Visible = false;
  }
  Repaint();
}

void ModelNavigationForm::FormMouseMove(ui::ShiftState Shift, int X, int Y) {
  // A negative PickX means no position has been recorded yet, so this move only takes the current
  // one.
  if (PickX < 0) {
    PickX = X;
    PickY = Y;
  }
  const bool ctrlLeft = Shift == (ui::ssCtrl | ui::ssLeft), altLeft = Shift == (ui::ssAlt | ui::ssLeft);
  const bool left = Shift == ui::ssLeft;
  // Without a valid model box, Ctrl- and Alt-drags only follow the pointer.
  if (!ModelBoxValid() && (ctrlLeft || altLeft)) {
    PickX = X;
    PickY = Y;
    return;
  }
  if (Shift == ui::ssMiddle) {
    // Zoom changes by the horizontal move since the last event: rightwards multiplies it and
    // leftwards divides it.
    if (X > DownX) Zoom *= kWheelZoom;
    if (X < DownX) Zoom /= kWheelZoom;
    ClampZoom();
    // While Space is held (LastKey from FormKeyDown), each middle-drag move also makes the picked
    // point the pole.
    if (LastKey == ui::VK_SPACE && PickedPoint.X != NoValue) PScenePolClick();
    DownX = X;
    DownY = Y;
    Repaint();
    return;
  }
  const bool loaded = GroupBoxPlan.Enabled;
  // Turning needs GroupBoxPlan enabled. Ctrl-drag, or a left drag with the AB button down, turns A
  // by vertical moves and B by horizontal ones. Alt-drag, or the C button, turns C by horizontal
  // moves.
  const bool turnXY = loaded && (ctrlLeft || (left && SpeedButtonGrafRotAB.Checked));
  const bool turnZ = loaded && (altLeft || (left && SpeedButtonGrafRotC.Checked));
  if (turnXY || turnZ) {
    // Moving down or to the right turns by one degree a pixel.
    const double dx = PickX - X, dy = PickY - Y;
    if (turnXY) {
      TurnBar(ScrollBarRotA, dy);
      TurnBar(ScrollBarRotB, dx);
    } else {
      TurnBar(ScrollBarRotC, dx);
    }
    PickX = X;
    PickY = Y;
    // The new bar positions go out as text through EditChange, the same path ScrollBarRotAScroll
    // takes.
    Edit.Text = RotationBarText();
    EditChange();
    return;
  }
  if (left) {
    // A plain left drag pans by the pixel distance since the last recorded position.
    PanX += X - PickX;
    PanY += Y - PickY;
    PickX = X;
    PickY = Y;
    Repaint();
    return;
  }
  if (Shift == ui::ssCtrl) return;
  // LastX is 0 after FormActivate, so the first hover move after activation only records the
  // position.
  if (LastX == 0) {
    LastX = X;
    LastY = Y;
    return;
  }
  LastX = X;
  LastY = Y;
  const bool selecting = SelectPlan.Checked || SelectRot.Checked || SelectLine.Checked || SelectBlock.Checked;
  // A bare hover, with a selection mode on and the focus edit focused, requests a pick at the
  // pointer for the next paint.
  if (selecting && EditFocus.Focused && (Shift & (kButtons | kModifiers)) == 0) {
    PickRequest = 1;
    PickX = X;
    PickY = Y;
    Repaint();
  }
}

void ModelNavigationForm::FormMouseUp(int X, int Y) {
  DownX = LastX = X;
  DownY = LastY = Y;
  // Releasing the mouse clears both rotation buttons, so each one acts for a single drag.
  SpeedButtonGrafRotAB.Checked = false;
  SpeedButtonGrafRotC.Checked = false;
  Repaint();
}

void ModelNavigationForm::FormMouseWheel(ui::ShiftState Shift, int Delta) {
  // Ctrl+wheel resizes the text even without focus, and wheel up makes it smaller. A plain wheel
  // zooms only with focus, and wheel down multiplies Zoom.
  if (Shift & ui::ssCtrl) {
    if (Delta > 0) TextFontSize -= kFontSizeStep;
    if (Delta < 0) TextFontSize += kFontSizeStep;
    TextFontSize = std::clamp(TextFontSize, kFontSizeMin, kFontSizeMax);
    Repaint();
    return;
  }
  if (!EditFocus.Focused) return;
  if (Delta < 0) Zoom *= kWheelZoom;
  if (Delta > 0) Zoom /= kWheelZoom;
  ClampZoom();
  Repaint();
}

void ModelNavigationForm::FormKeyDown(int& Key, ui::ShiftState Shift) {
  // Key state is recorded before the focus check, so Space during a middle drag and Ctrl on a
  // double-click work even without focus.
  LastKey = Key;
  LastShift = Shift;
  if (!EditFocus.Focused) return;
  if (Key == ui::VK_ESCAPE) {
    // Setting Key to 0 marks the key as consumed. Escape steps back while the menu shows, and
    // otherwise leaves full screen.
    Key = 0;
    if (MenuShown)
      StepBack();
    else
      LeaveFullScreen();
  } else if ((Shift & kModifiers) == 0) {
    bool taken = true;
    switch (Key) {
      case ui::VK_LEFT: PanX -= kArrowPan; break;
      case ui::VK_RIGHT: PanX += kArrowPan; break;
      case ui::VK_UP: PanY -= kArrowPan; break;
      case ui::VK_DOWN: PanY += kArrowPan; break;
      case ui::VK_ADD: Zoom *= kKeyZoomIn; break;
      case ui::VK_SUBTRACT: Zoom *= kKeyZoomOut; break;
      default: taken = false;
    }
    if (taken) {
      ClampZoom();
      Key = 0;
    }
  }
  Repaint();
}

void ModelNavigationForm::FormKeyPress(int& Key) {
  // Return and Escape are swallowed while the focus edit has focus.
  if (EditFocus.Focused && (Key == ui::VK_RETURN || Key == ui::VK_ESCAPE)) Key = 0;
}

void ModelNavigationForm::FormKeyUp() {
  // Any key release clears both fields, whichever key it was.
  LastKey = 0;
  LastShift = 0;
}

void ModelNavigationForm::FormDblClick() {
  Application.BusyFlag = 0;
  // A Ctrl double-click makes the picked point the pole.
  if (LastShift == ui::ssCtrl) PScenePolClick();
  Repaint();
}

// ---- Window events ----

void ModelNavigationForm::FormActivate() {
  // Zeroing LastX makes the next hover move in FormMouseMove only record its position.
  DownX = DownY = LastX = LastY = 0;
  if (Caption.empty()) SetCaption(Application.Title);
}

void ModelNavigationForm::FormClick() {
  if (EditFocus.Visible) FocusEditFocus = true;
  // The caption shows the title, followed by the file name when one is open.
  SetCaption(OpenDialog.FileName.empty() ? Application.Title : Application.Title + " | " + OpenDialog.FileName);
  Repaint();
}

void ModelNavigationForm::FormMouseActivate() { SetCaption(OpenDialog.FileName); }

void ModelViewForm::SpeedButtonColorClick() {
  ColorEditor::SpeedButtonColorClick();
  ColorBoxToFront = true;
}

void ModelNavigationForm::FormClose() {
  // Each window is hidden only if it has already been created.
  if (TFormaManager* manager = FormaManager.ifCreated()) manager->Hide();
  if (TFormaSettings* settings = FormaSettings.ifCreated()) settings->Hide();
}

void ModelNavigationForm::FormCloseQuery(bool& CanClose) {
  // While a load runs, the window refuses to close now, hides the bar, which cancels the load, and
  // sets CloseAfterLoad.
  if (PanelProgress.Visible) {
    // The load ends at its next check; the window closes after it.
    PanelProgress.Visible = false;
    CloseAfterLoad = true;
    CanClose = false;
  } else if (Info.Visible && SpeedButtonTransRefer.Enabled) {
    const TFormaSettings& settings = *FormaSettings;
    if (ui::messageBox(settings.Messages.ProjectChangedQuit, Application.Title, ui::Buttons::YesNo,
                       ui::MessageKind::Question) == ui::idNo)
      CanClose = false;
  }
  Application.BusyFlag = 0;
}

// ---- Scroll bars ----

void ModelViewForm::ScrollBarRotAScroll() {
  // Acts only when all three rotation bars are enabled.
  if (!ScrollBarRotA.Enabled || !ScrollBarRotB.Enabled || !ScrollBarRotC.Enabled) return;
  Edit.Text = RotationBarText();
  EditChange();
}

void ModelNavigationForm::ScrollBarScaleXEnter() {
  const int scale = FormaSettings->ScaleX;
  // The bar takes the setting on entry only when it lies within 50..200.
  if (scale != ScrollBarScaleX.Position && scale >= kScaleXMin && scale <= kScaleXMax)
    ScrollBarScaleX.Position = scale;
}

void ModelNavigationForm::ScrollBarScaleXScroll() {
  FormaSettings->ScaleX = ScrollBarScaleX.Position;
  Repaint();
}

void ModelNavigationForm::ScrollBarTestScroll() { Repaint(); }
void ModelNavigationForm::ScrollBarSectorScroll() { Repaint(); }
void ModelNavigationForm::ScrollBarTextScroll() { Repaint(); }

void ModelNavigationForm::ScrollBarScaleXExit() {
  // Leaving hides the bar, and FormClick then restores the caption and the focus request.
  ScrollBarScaleX.Visible = false;
  FormClick();
}

// ---- Scenes ----

void ModelNavigationForm::PScenePolClick() {
  // Without a given picked point the pole stays where it is. Otherwise the pole and its normal are
  // taken from the pick.
  if (PickedPoint.X == NoValue) return;
  PoleNormal = PickedNormal;
  Pole = PickedPoint;
  Repaint();
}

void ModelNavigationForm::PScenePlanClick() {
  // 1.
  PointT n;
  // A PickedNormal equal to a default PointT counts as no normal, and the axis of the picked
  // circle is used instead. With neither, nothing changes.
  if (!(PickedNormal == PointT{}))
    n = PickedNormal;
  else if (PickedCircleEdge > 0 && PickedCircleEdge <= CircleEdgeCount)
    n = CircleEdges[static_cast<std::size_t>(PickedCircleEdge)].Axis;
  else
    return;
  // 2.
  double a = 0, b = 0, c = 0;
  // A normal near an axis gets fixed angles. Otherwise a and b come from atan. For example, n =
  // (0, 0.6, 0.8) gives a = atan(0.75), about 36.87°, and b = 0.
  if (n.Z > kAxisNormal) {
  } else if (n.Z < -kAxisNormal) {
    a = kPi;
  } else if (n.Y > kAxisNormal) {
    a = kPi / 2;
  } else if (n.Y < -kAxisNormal) {
    a = -kPi / 2;
  } else if (n.X > kAxisNormal) {
    b = -kPi / 2;
  } else if (n.X < -kAxisNormal) {
    b = kPi / 2;
  } else if (std::fabs(n.Z) >= 0.001) {
    a = std::atan(n.Y / n.Z) + (n.Z < 0 ? kPi : 0);
    b = -std::atan(n.X / n.Z);
  } else {
    a = kPi / 2;
    c = std::atan(n.X / n.Y) + (n.Y < 0 ? kPi : 0);
  }
  // 3. Asked again for the same plane, the view turns to its other side.
  const int decimals = FormaDaten->TextDecimals;
  auto text = [&] {
    const double deg = 180 / kPi;
    return "a" + TFormaDaten::FormatNumber(decimals, a * deg) + "    b" +
           TFormaDaten::FormatNumber(decimals, b * deg) + "  c" + TFormaDaten::FormatNumber(decimals, c * deg);
  };
  std::string angles = text();
  // The angles are compared as formatted text. A second click on a plane whose normal points along
  // +Z finds "a0…" already in Edit and turns a to 180°.
  if (Edit.Text == angles) {
    a += kPi;
    angles = text();
  }
  // 4.
  Edit.Text = angles;
  // The view angles are reset before EditChange applies the new text.
  ResetViewAngles();
  EditChange();
}

// Stores what PSceneRefClick restores: the pole, bar positions, pan, zoom and view angles.
void ModelNavigationForm::PSceneSaveClick() {
  SavedScene.PoleNormal = PoleNormal;
  SavedScene.Pole = Pole;
  SavedScene.ScrollBarRotA = ScrollBarRotA.Position;
  SavedScene.ScrollBarRotB = ScrollBarRotB.Position;
  SavedScene.ScrollBarRotC = ScrollBarRotC.Position;
  SavedScene.PanX = PanX;
  SavedScene.PanY = PanY;
  SavedScene.Zoom = Zoom;
  SavedScene.ViewAngles = ViewAngles;
}

void ModelNavigationForm::PSceneRefClick() {
  const auto position = [](const ui::ScrollBar& bar, double saved) {
    // Saved bar positions are rounded and clamped to each bar's current range. Zoom is restored as
    // saved, without ClampZoom.
    return static_cast<int>(std::clamp(std::nearbyint(saved), double(bar.Min), double(bar.Max)));
  };
  ScrollBarRotA.Position = position(ScrollBarRotA, SavedScene.ScrollBarRotA);
  ScrollBarRotB.Position = position(ScrollBarRotB, SavedScene.ScrollBarRotB);
  ScrollBarRotC.Position = position(ScrollBarRotC, SavedScene.ScrollBarRotC);
  PanX = SavedScene.PanX;
  PanY = SavedScene.PanY;
  Zoom = SavedScene.Zoom;
  PoleNormal = SavedScene.PoleNormal;
  Pole = SavedScene.Pole;
  ViewAngles = SavedScene.ViewAngles;
  Repaint();
}

void ModelNavigationForm::PSceneScaleClick() {
  ScrollBarScaleX.Visible = !ScrollBarScaleX.Visible;
  // The focus request is made only when the bar becomes visible.
  if (ScrollBarScaleX.Visible) FocusScaleX = true;
  Repaint();
}
