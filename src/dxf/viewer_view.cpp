// The capture window's view: the transform, the enabled states and texts a
// paint shows, the layout on resize, and the navigation by mouse, wheel and
// zoom buttons.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/forms.h"
#include "core/geometry_kernel.h"
#include "core/settings_form.h"
#include "dxf/viewer_form.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kButtonZoom = 1.125;  // zoom buttons and middle-button drag
// One wheel event zooms by this factor whatever the size of its delta: a scale of 2 becomes 2.5 on
// a turn toward the user and 1.6 on a turn away.
constexpr double kWheelZoom = 1.25;
// The smallest zoom rectangle, in drawing units, and the second corner's
// offset when a rectangle starts.
constexpr double kSmallestRectangle = 0.001;

// Compares the whole shift set, not one bit: Ctrl held together with the left button is not
// exactly Ctrl.
bool Exactly(ui::ShiftState shift, int flags) { return shift == flags; }

std::string Number(double v) {
  // Takes the decimal count from the data form when that form exists, and 4 decimals otherwise.
  const int decimals = FormaDaten.ifCreated() ? FormaDaten->DisplayDecimals : 4;
  return DataTextServices::FormatNumber(decimals, v);
}

}  // namespace

// Maps control names to member handlers and is built once, on the first call. Several controls
// share one handler: the menu action and the tool button of the same command, or the three colour
// scroll bars.
const ui::HandlerTable<TFormaViewer>& TFormaViewer::Handlers() {
  static const ui::HandlerTable<TFormaViewer> table = {
      {"SpeedButtonNormal", &TFormaViewer::SpeedButtonNormalClick},
      {"ActionReferens", &TFormaViewer::SpeedButtonNormalClick},
      {"SpeedButtonClose", &TFormaViewer::SpeedButtonCloseClick},
      {"SpeedButtonSaveClose", &TFormaViewer::SpeedButtonSaveCloseClick},
      {"SpeedButtonZoom", &TFormaViewer::SpeedButtonZoomClick},
      {"SpeedButtonAbort", &TFormaViewer::SpeedButtonAbortClick},
      {"SpeedButtonCenter", &TFormaViewer::SpeedButtonCenterClick},
      {"SpeedButtonScan", &TFormaViewer::SpeedButtonScanClick},
      {"SpeedButtonCursor", &TFormaViewer::SpeedButtonCursorClick},
      {"SpeedButtonScale", &TFormaViewer::RepaintClick},
      {"SpeedButtonViewPoint", &TFormaViewer::RepaintClick},
      {"SpeedButtonViewEditor", &TFormaViewer::SpeedButtonViewEditorClick},
      {"ActionDiametr", &TFormaViewer::RepaintClick},
      {"ActionCreateGeomPoint", &TFormaViewer::ActionCreateGeomPointExecute},
      {"ActionCreateGeomCursor", &TFormaViewer::ActionCreateGeomCursorExecute},
      {"ActionCreateGeomCircleCenter", &TFormaViewer::ActionCreateGeomCircleCenterExecute},
      {"ActionCreateGeomArc", &TFormaViewer::ActionCreateGeomArcExecute},
      {"ActionCreateGeomElement", &TFormaViewer::ActionCreateGeomElementExecute},
      {"ActionCreateGeomCircle", &TFormaViewer::ActionCreateGeomCircleExecute},
      {"ActionCreateGeomPointX", &TFormaViewer::ActionCreateGeomPointXExecute},
      {"ActionCreateGeomPointY", &TFormaViewer::ActionCreateGeomPointYExecute},
      {"ActionCreateGeomBlock", &TFormaViewer::ActionCreateGeomBlockExecute},
      {"ActionCreateGeomBlockDirect", &TFormaViewer::ActionCreateGeomBlockDirectExecute},
      {"ActionCreateGeomEditor", &TFormaViewer::ActionCreateGeomEditorExecute},
      {"SpeedButtonCreateGeomEditor", &TFormaViewer::ActionCreateGeomEditorExecute},
      {"ActionEnabledElement", &TFormaViewer::ActionEnabledElementExecute},
      {"ActionEnabledAll", &TFormaViewer::ActionEnabledAllExecute},
      {"ActionBuferRadius", &TFormaViewer::ActionBuferRadiusExecute},
      {"SpeedButtonBuferRadius", &TFormaViewer::ActionBuferRadiusExecute},
      {"ActionReferensX", &TFormaViewer::ActionReferensXExecute},
      {"ActionReferensY", &TFormaViewer::ActionReferensYExecute},
      {"ActionReferensXY", &TFormaViewer::ActionReferensXYExecute},
      {"ActionReferensInput", &TFormaViewer::ActionReferensInputExecute},
      {"ActionReferens0", &TFormaViewer::ActionReferens0Execute},
      {"SpeedButtonPolus", &TFormaViewer::ActionReferens0Execute},
      {"SpeedButtonSave", &TFormaViewer::SpeedButtonSaveClick},
      {"ComboBoxTyp", &TFormaViewer::ComboBoxTypSelect},
      {"SpeedButtonColor", &TFormaViewer::SpeedButtonColorClick},
      {"SpeedButtonColorClose", &TFormaViewer::SpeedButtonColorCloseClick},
      {"SpeedButtonColorReset", &TFormaViewer::SpeedButtonColorResetClick},
      {"ComboBoxColor", &TFormaViewer::ComboBoxColorSelect},
      {"ScrollBarColorR", &TFormaViewer::ScrollBarColorRScroll},
      {"ScrollBarColorG", &TFormaViewer::ScrollBarColorRScroll},
      {"ScrollBarColorB", &TFormaViewer::ScrollBarColorRScroll},
      {"ScrollBarGeomElem", &TFormaViewer::ScrollBarGeomElemScroll},
  };
  return table;
}

// A broadcast refresh (code 0) brings the colours that changed; the window
// then also starts its start timer, as a window without a main menu does.
void TFormaViewer::HandleFormCommand(int code) {
  if (code == 0) {
    // The colour is taken only when the settings form exists; otherwise the current background
    // stays.
    if (const TFormaSettings* settings = FormaSettings.ifCreated()) BackgroundColor = settings->ColorBrush;
    // The one-shot timer fires TimerApplStartTimer, which stops it. Whatever the code, the view is
    // repainted afterwards.
    TimerApplStart.armOnce();
  }
  Repaint();
}

// The handler only stops the timer, so the one-shot start does nothing more here.
void TFormaViewer::TimerApplStartTimer() { TimerApplStart.stop(); }

void TFormaViewer::FormShow() {
  if (const TFormaSettings* settings = FormaSettings.ifCreated()) BackgroundColor = settings->ColorBrush;
}

// ---- Colour editor ----

void TFormaViewer::ColorPanelChanged() { Repaint(); }

void TFormaViewer::SpeedButtonColorResetClick() { ResetChosenColor(); }

// ---- Element scroll bar ----

void TFormaViewer::ScrollBarGeomElemEnter() {
  // Counts the contour elements being built or, with the editor view checked, the compiled
  // elements of the geom form, which is 0 when that form does not exist.
  std::int32_t count = ContourElementCount;
  if (SpeedButtonViewEditor.Checked) {
    const TFormaGeom* geom = FormaGeom.ifCreated();
    count = geom ? geom->ElementCount : 0;
  }
  // Max is one more than the count: 5 elements give Max 6. The position goes back to 0 only when
  // the count changed, so re-entering the bar with the same count keeps the chosen element.
  if (ScrollBarGeomElem.Max != count + 1) {
    ScrollBarGeomElem.Max = count + 1;
    ScrollBarGeomElem.Position = 0;
  }
}

void TFormaViewer::ScrollBarGeomElemScroll() { Repaint(); }

void TFormaViewer::CaptureToScreen(double X, double Y, double& SX, double& SY) const {
  // The view centre lands on the screen origin and y is flipped because screen y grows downward.
  // With centre (10,5), scale 2 and origin (400,300), the point (12,6) maps to (404,298).
  SX = (X - ViewCentreX) * Scale + ScreenOriginX;
  SY = ScreenOriginY - (Y - ViewCentreY) * Scale;
}

void TFormaViewer::ScreenToCapture(double SX, double SY, double& X, double& Y) const {
  // Exact inverse of CaptureToScreen, dividing by Scale, so Scale must be nonzero: (404,298) maps
  // back to (12,6).
  X = (SX - ScreenOriginX) / Scale + ViewCentreX;
  Y = (ScreenOriginY - SY) / Scale + ViewCentreY;
}

bool TFormaViewer::FormPaint() {
  // Nothing is changed when the bitmap is empty or the scale is zero, and the window then shows no
  // new picture.
  if (BitmapWidth <= 0 || BitmapHeight <= 0 || Scale == 0) return false;
  const bool sources = SourceCount > 0;
  // Every listed command needs loaded source elements.
  for (ui::Action* a : {&ActionCreateGeomBlock, &ActionCreateGeomCircle, &ActionCreateGeomElement,
                        &ActionCreateGeomPoint, &ActionDiametr, &ActionBuferRadius, &ActionEnabledAll,
                        &ActionEnabledElement, &ActionReferensX, &ActionReferensY, &ActionReferensXY,
                        &ActionReferensInput, &ActionReferens0, &EnabledElement0, &PGeom, &SpeedButtonCenter,
                        &SpeedButtonColor, &SpeedButtonCursor, &SpeedButtonScale, &SpeedButtonScan})
    a->Enabled = sources;
  const TFormaGeom* geom = FormaGeom.ifCreated();
  // True only when the geom form exists and holds compiled elements.
  const bool compiled = geom && geom->ElementCount > 0;
  SpeedButtonViewPoint.Enabled = SpacePointCount > 0;
  PReferens.Enabled = compiled || sources;
  // The pole button is enabled only once the pole has left the origin.
  SpeedButtonPolus.Enabled = PoleX != 0 || PoleY != 0;
  // Only a picked element of type 2, the type whose third geometry value the label shows as a
  // radius, allows an arc.
  ActionCreateGeomArc.Enabled = PickedType == 2;
  const bool building = ContourElementCount > 0;
  ActionCreateGeomBlockDirect.Enabled = building;
  SpeedButtonSave.Enabled = building;
  SpeedButtonAbort.Enabled = building;
  // The option panel is shown only while a contour is being built and the save button is visible.
  PanelOption.Visible = building && SpeedButtonSave.Visible;
  SpeedButtonSaveClose.Enabled = compiled;
  // The editor action and its tool button share one enabled state.
  ActionCreateGeomEditor.Enabled = SpeedButtonCreateGeomEditor.Enabled = compiled && SpeedButtonSave.Visible;
  SpeedButtonViewEditor.Enabled = compiled && SpeedButtonSave.Visible;
  HandCursor = SpeedButtonZoom.Checked;
  // A view still at scale 1 and centred on the origin runs ActionReferensExecute and snaps the
  // cursor before the texts are made.
  if (Scale == 1 && ViewCentreX == 0 && ViewCentreY == 0) {
    ActionReferensExecute();
    SnapCursor();
  }
  // The texts are built last, so they use the snapped cursor.
  StatusPanels = CaptureStatusTexts();
  // Scale is read again after the calls above.
  return Scale != 0;
}

void TFormaViewer::FormResize() {
  // Below 800 by 480 the client area grows to that minimum and the window moves to (200,120).
  if (ClientWidth < 800 || ClientHeight < 480) {
    ClientWidth = std::max(ClientWidth, 800);
    ClientHeight = std::max(ClientHeight, 480);
    Left = 800 / 4;
    Top = 480 / 4;
  }
  // Every resize puts the origin in the middle of the bitmap and the scale back to 1, so zoom and
  // pan are lost.
  ScreenOriginX = BitmapWidth / 2.0;
  ScreenOriginY = BitmapHeight / 2.0;
  Scale = 1;
  // The colour group box is centred in the bitmap.
  GroupBoxColor.Left = (BitmapWidth - GroupBoxColor.Width) / 2;
  GroupBoxColor.Top = (BitmapHeight - GroupBoxColor.Height) / 2;
  PanelOption.Left = PanelTop.Left;
  // With PanelTop.Top set to minus its height, this places the option panel 5 pixels into the
  // drawing area.
  PanelOption.Top = PanelTop.Top + PanelTop.Height + 5;
  PanelScrollBar.Left = PanelTop.Left + 10;
  PanelScrollBar.Top = PanelTop.Top + PanelTop.Height + 10;
  // The window calls PanelBottomResize right after this, which replaces this width with a third of
  // the panel.
  SaveCloseButtonWidth = (PanelBottom.Width - PanelScrollBar.Width) / 2;
  ActionReferensExecute();
  Repaint();
}

void TFormaViewer::PanelBottomResize() {
  // Both closing buttons get a third of the bottom panel each.
  CloseButtonWidth = SaveCloseButtonWidth = PanelBottom.Width / 3;
  // The 20 pixels are the margins of 10 on each side that the window gives the scroll bar's panel.
  ScrollBarWidth = PanelScrollBar.Width - 20;
}

// Only the first four texts are ever filled, and the window shows only those four.
std::array<std::string, 8> TFormaViewer::CaptureStatusTexts() const {
  std::array<std::string, 8> texts;
  const int p = ScrollBarGeomElem.Position;
  // Positions 1 to the element count show that element's end points. Position 0, a position beyond
  // the count or a null element falls through to the cursor texts.
  if (ScrollBarGeomElem.Visible && p >= 1 && p <= ContourElementCount) {
    if (const SourceElementT* e = ContourElements.at(p)) {
      double sx = 0, sy = 0, ex = 0, ey = 0;
      const auto& g = e->Geometry;
      // Writes the start and end points from the element type and its first five geometry values.
      GeometryKernel::ElementEndPoints(e->ElementType, g[0], g[1], g[2], g[3], g[4], sx, sy, ex, ey);
      texts[0] = "x1=" + Number(sx);
      texts[1] = "y1=" + Number(sy);
      texts[2] = "x2=" + Number(ex);
      texts[3] = "y2=" + Number(ey);
      return texts;
    }
  }
  // Distance and direction from the pole to the snapped point.
  double length = std::hypot(SnapX - PoleX, SnapY - PoleY);
  double angle = kernel::DirectionAngle({PoleX, PoleY}, {SnapX, SnapY});
  // Closer than 1e-7, both become 0, so coincident points show no angle.
  if (length < 1e-7) length = angle = 0;
  // An angle within 1e-7 of a full turn shows as 0 degrees, not 360.
  if (std::fabs(angle - 2 * kPi) < 1e-7) angle = 0;
  const bool circles = CircleRadius1 != 0 || CircleRadius2 != 0;
  // While a circle radius is set, the raw cursor coordinates are shown instead of the offset from
  // the pole.
  const double dx = circles ? CursorX : SnapX - PoleX, dy = circles ? CursorY : SnapY - PoleY;
  texts[0] = "x" + Number(dx);
  // Diameter mode doubles y: 12.5 shows as "d25" with the chosen decimals.
  texts[1] = ActionDiametr.Checked ? "d" + Number(2 * dy) : "y" + Number(dy);
  texts[2] = "l" + Number(length);
  texts[3] = "a" + Number(angle * 180 / kPi);
  return texts;
}

// Lines drawn beside the cursor; none while the cursor button is off or the magnifier is held.
std::vector<std::string> TFormaViewer::CaptureLabelLines() const {
  std::vector<std::string> lines;
  if (!SpeedButtonCursor.Checked || MagnifierHeld) return lines;
  // The contour number is shown only when it is positive.
  if (PickedContour > 0) lines.push_back("n=" + std::to_string(PickedContour));
  const bool absolute = SpeedButtonCenter.Checked;
  // Absolute mode shows the snapped point. The relative mode uses the unsnapped cursor less the
  // pole.
  const double x = absolute ? SnapX : CursorX - PoleX, y = absolute ? SnapY : CursorY - PoleY;
  lines.push_back("x=" + Number(x));
  lines.push_back(ActionDiametr.Checked ? "d=" + Number(2 * y) : "y=" + Number(y));
  // A radius of 5 gives "r=5 / 10", the radius and its double, each with the display decimals.
  if (!absolute && PickedType == 2 && CircleRadius1 == 0)
    lines.push_back("r=" + Number(PickedGeometry[2]) + " / " + Number(2 * PickedGeometry[2]));
  return lines;
}

// ---- Navigation ----

void TFormaViewer::ClampScale() { Scale = std::clamp(Scale, ScaleMin, ScaleMax); }

void TFormaViewer::FormMouseMove(ui::ShiftState Shift, int X, int Y) {
  // The first move after the flag is cleared only records the position as both current and
  // previous, so no drag step is taken from a stale point.
  if (!MouseMovedSinceReset) {
    MouseMovedSinceReset = true;
    MouseX = PreviousMouseX = X;
    MouseY = PreviousMouseY = Y;
    return;
  }
  // A middle drag zooms, so a pending rectangle zoom is switched off.
  const bool middle = (Shift & ui::ssMiddle) != 0;
  if (middle) SpeedButtonZoom.Checked = false;
  // While Ctrl alone is held, the cursor stays where it was.
  if (!Exactly(Shift, ui::ssCtrl)) {
    MouseX = X;
    MouseY = Y;
    ScreenToCapture(X, Y, CursorX, CursorY);
  }
  if (middle) {
    // Only the direction of each event counts: each move to the right multiplies the scale by
    // 1.125 and each move to the left divides it, however far the mouse went.
    if (X > PreviousMouseX) Scale *= kButtonZoom;
    if (X < PreviousMouseX) Scale /= kButtonZoom;
    ClampScale();
    ScreenOriginX = BitmapWidth / 2.0;
    ScreenOriginY = BitmapHeight / 2.0;
    PreviousMouseX = X;
    PreviousMouseY = Y;
    Repaint();
    return;
  }
  // A rectangle is in progress when its corners differ or the zoom button is checked.
  const bool rectangle = ZoomX1 != ZoomX2 || ZoomY1 != ZoomY2 || SpeedButtonZoom.Checked;
  // A left drag, with or without Ctrl, moves only the rectangle's second corner and never pans.
  if ((Shift & ~ui::ssCtrl) == ui::ssLeft && rectangle) {
    // The corner follows only a rectangle with width and height, and only while the cursor differs
    // from the first corner on both axes.
    if (ZoomX1 != ZoomX2 && ZoomY1 != ZoomY2 && ZoomX1 != CursorX && ZoomY1 != CursorY) {
      ZoomX2 = CursorX;
      ZoomY2 = CursorY;
      Repaint();
    }
    return;
  }
  // The left button alone pans by the pixel movement since the last event.
  if (Exactly(Shift, ui::ssLeft)) {
    ScreenOriginX += X - PreviousMouseX;
    ScreenOriginY += Y - PreviousMouseY;
    PreviousMouseX = X;
    PreviousMouseY = Y;
    Repaint();
    return;
  }
  // With no button or key held, the cursor snaps on every move.
  if (Shift == 0) {
    SnapCursor();
    Repaint();
    return;
  }
  // Any other combination repaints, except Ctrl alone.
  if (!Exactly(Shift, ui::ssCtrl)) Repaint();
}

void TFormaViewer::FormMouseDown(ui::ShiftState Shift, int X, int Y) {
  // The window reads this after the handler, focuses the hidden edit, and clears it.
  EditFocusRequest = true;
  // A press ends any held zoom-button repeat.
  ZoomMode = 0;
  Timer.stop();
  // The second corner starts 0.001 off the first, so both axes differ and the move handler begins
  // following the cursor.
  if (SpeedButtonZoom.Checked) {
    ScreenToCapture(X, Y, ZoomX1, ZoomY1);
    ZoomX2 = ZoomX1 + kSmallestRectangle;
    ZoomY2 = ZoomY1 + kSmallestRectangle;
  }
  // The magnifier saves the whole view and centres on the snapped point until the release.
  if (SpeedButtonScale.Checked && Exactly(Shift, ui::ssLeft) && !SpeedButtonZoom.Checked) {
    CursorX = SnapX;
    CursorY = SnapY;
    SavedView = {ViewCentreX, ViewCentreY, Scale, ScreenOriginX, ScreenOriginY};
    ScreenOriginX = BitmapWidth / 2.0;
    ScreenOriginY = DrawAreaMiddleY();
    // With a magnifier radius of 50 and a saved scale of 2, m is 25; an 800 by 600 bitmap then
    // gives a scale of min(16, 12) = 12.
    const double m = MagnifierRadius() / SavedView.Scale;
    ViewCentreX = CursorX;
    ViewCentreY = CursorY;
    Scale = std::min(BitmapWidth / (2 * m), BitmapHeight / (2 * m));
    MagnifierHeld = true;
    Repaint();
    return;
  }
  // Any press other than the middle button alone marks the start of a drag.
  if (!Exactly(Shift, ui::ssMiddle)) {
    MouseX = PreviousMouseX = X;
    MouseY = PreviousMouseY = Y;
  } else {
    // The middle button alone recentres on the snapped point at scale 1 and moves the pointer to
    // the new origin.
    ScreenOriginX = BitmapWidth / 2.0;
    ScreenOriginY = DrawAreaMiddleY();
    Scale = 1;
    ViewCentreX = SnapX;
    ViewCentreY = SnapY;
    if (View) View->moveCursorTo(static_cast<int>(ScreenOriginX), static_cast<int>(ScreenOriginY));
  }
  Repaint();
}

void TFormaViewer::FormMouseUp(ui::ShiftState Button, ui::ShiftState Shift, int X, int Y) {
  // A release checks the magnifier first, then a middle release, then a finished rectangle, and
  // otherwise resets the drag.
  if (MagnifierHeld) {
    ViewCentreX = SavedView.ViewCentreX;
    ViewCentreY = SavedView.ViewCentreY;
    Scale = SavedView.Scale;
    ScreenOriginX = SavedView.ScreenOriginX;
    ScreenOriginY = SavedView.ScreenOriginY;
    MagnifierHeld = false;
  } else if (Button == ui::ssMiddle && Shift == 0) {
    // The pointer is put back at the last position the move handler recorded.
    if (View) View->moveCursorTo(PreviousMouseX, PreviousMouseY);
  } else if (SpeedButtonZoom.Checked && ZoomX1 != ZoomX2 && ZoomY1 != ZoomY2) {
    // After the zoom the corners and the button are cleared, so the next press starts fresh.
    ZoomToRectangle(ZoomX1, ZoomY1, ZoomX2, ZoomY2);
    SpeedButtonZoom.Checked = false;
    ZoomX1 = ZoomY1 = ZoomX2 = ZoomY2 = 0;
  } else {
    MouseX = PreviousMouseX = X;
    MouseY = PreviousMouseY = Y;
    ZoomMode = 0;
    Timer.stop();
  }
  Repaint();
}

void TFormaViewer::ZoomToRectangle(double X1, double Y1, double X2, double Y2) {
  // A press alone leaves a rectangle of 0.001, give or take the rounding of
  // its corner: that is no rectangle to zoom to.
  const double w = std::fabs(X2 - X1), h = std::fabs(Y2 - Y1);
  // A tiny relative margin is added to 0.001. The negated tests also reject NaN.
  const double least = kSmallestRectangle * (1 + 1e-6);
  if (!(w > least) || !(h > least)) return;
  ScreenOriginX = BitmapWidth / 2.0;
  ScreenOriginY = BitmapHeight / 2.0;
  ViewCentreX = (X1 + X2) / 2;
  ViewCentreY = (Y1 + Y2) / 2;
  // The smaller ratio fits both sides: an 800 by 600 bitmap and a 40 by 20 rectangle give min(20,
  // 30) = 20. This scale is not clamped.
  Scale = std::min(BitmapWidth / w, BitmapHeight / h);
}

void TFormaViewer::FormMouseWheel(int Delta) {
  // The wheel works only while the hidden focus edit has the focus, as the window reports before
  // the call.
  if (!EditFocusFocused || Delta == 0) return;
  if (Delta < 0)
    Scale *= kWheelZoom;
  else
    Scale /= kWheelZoom;
  ClampScale();
  // After a zoom-in, the cursor is worked out again from the last mouse position under the new
  // scale.
  if (Delta < 0) ScreenToCapture(MouseX, MouseY, CursorX, CursorY);
  Repaint();
}

void TFormaViewer::SpeedButtonPlusMouseDown() {
  ZoomMode = 1;
  // TimerTimer re-arms the timer on each tick, so the zoom repeats until ZoomButtonUp or a mouse
  // press stops it.
  Timer.armOnce();
}

void TFormaViewer::SpeedButtonMinusMouseDown() {
  ZoomMode = 2;
  Timer.armOnce();
}

void TFormaViewer::ZoomButtonUp() {
  ZoomMode = 0;
  Timer.stop();
}

void TFormaViewer::TimerTimer() {
  // A tick left over after the mode was cleared does nothing.
  if (ZoomMode == 0) return;
  if (ZoomMode == 1) Scale *= kButtonZoom;
  if (ZoomMode == 2) Scale /= kButtonZoom;
  ClampScale();
  Timer.armOnce();
  Repaint();
}

void TFormaViewer::SpeedButtonZoomClick() {
  // While the application is busy the button is unchecked again; otherwise the old corners are
  // cleared for a new rectangle.
  if (Application.BusyFlag)
    SpeedButtonZoom.Checked = false;
  else
    ZoomX1 = ZoomY1 = ZoomX2 = ZoomY2 = 0;
  Repaint();
}

// Escape and the abort button undo one level at a time: a rectangle zoom, then the magnifier
// button, then a reference, then the last contour step.
void TFormaViewer::CancelStep() {
  PreviousMouseX = MouseX;
  PreviousMouseY = MouseY;
  ZoomMode = 0;
  Timer.stop();
  if (ZoomX1 != ZoomX2 || ZoomY1 != ZoomY2 || SpeedButtonZoom.Checked) {
    SpeedButtonZoom.Checked = false;
    ZoomX1 = ZoomY1 = ZoomX2 = ZoomY2 = 0;
  } else if (SpeedButtonScale.Checked) {
    SpeedButtonScale.Checked = false;
  } else if (ReferenceType != 0) {
    ReferenceType = 0;
    ReferenceGeometry = {};
    CircleRadius1 = 0;
  } else {
    ResetPickState();
    TakeBackContourStep();
  }
  Repaint();
}

void TFormaViewer::SpeedButtonAbortClick() { CancelStep(); }

void TFormaViewer::FormKeyDown(int& Key, ui::ShiftState Shift) {
  // The key and shift are kept for other handlers; only Escape acts here.
  LastKey = Key;
  LastShift = Shift;
  if (Key == ui::VK_ESCAPE) CancelStep();
}

void TFormaViewer::FormKeyUp(int, ui::ShiftState Shift) {
  // Releasing any key clears the stored key.
  LastKey = 0;
  LastShift = Shift;
}

void TFormaViewer::SpeedButtonCenterClick() {
  // The centre search and the scan are never both checked.
  if (SpeedButtonCenter.Checked) SpeedButtonScan.Checked = false;
  SnapCursor();
  Repaint();
}

void TFormaViewer::SpeedButtonScanClick() {
  if (SpeedButtonScan.Checked) SpeedButtonCenter.Checked = false;
  Repaint();
}

void TFormaViewer::SpeedButtonCursorClick() {
  SnapCursor();
  Repaint();
}

void TFormaViewer::SpeedButtonViewEditorClick() {
  // Switching views changes which list the bar counts, so the chosen element is reset.
  ScrollBarGeomElem.Position = 0;
  SnapCursor();
  Repaint();
}

void TFormaViewer::RepaintClick() { Repaint(); }

// A step added by hand goes alone; a chained contour or a whole circle goes
// whole.
void TFormaViewer::TakeBackContourStep() {
  // The last element sits at the index equal to the count; null means there is nothing to take
  // back.
  const SourceElementT* last = ContourElements.at(ContourElementCount);
  if (!last) return;
  // Only the last element is removed when its Enabled is 0 and others remain. A single element, or
  // one with Enabled nonzero, clears the whole list.
  if (last->Enabled == 0 && ContourElementCount > 1) {
    ContourElements.Remove(ContourElementCount);
    ContourElements.Compact();
  } else {
    FreeContourElements();
  }
}
