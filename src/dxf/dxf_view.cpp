// The DXF window's view: the transform between drawing units and pixels,
// the visibility of texts, the hide options, fitting, zooming and the mouse.
#include "dxf/dxf_view.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/daten_form.h"
#include "core/forms.h"
#include "core/geometry_kernel.h"
#include "core/settings_form.h"
#include "dxf/dxf_form.h"

namespace {

// Used for the per-turn segment count, arc sampling and the conversions from radians to degrees.
constexpr double kPi = std::numbers::pi;

// The buttons and modifier keys that count for "exactly the left button".
bool Exactly(ui::ShiftState shift, int flags) { return shift == flags; }

// std::clamp needs low not above high, so ScaleMin must not exceed ScaleMax.
double Clamp(double scale, double low, double high) { return std::clamp(scale, low, high); }

}  // namespace

// A full turn gives 30 segments, or 10 with QuickDraw; a quick half turn gives 5; small sweeps get
// at least 2; a non-finite sweep gives 0.
int DxfArcMostSegments(double Sweep, bool QuickDraw) {
  if (!std::isfinite(Sweep)) return 0;
  const double perTurn = QuickDraw ? 10 : 30;
  return std::max(2, static_cast<int>(std::nearbyint(std::fabs(Sweep) * perTurn / (2 * kPi))));
}

namespace {

// The colour roles of the colour panel, in the order of ComboBoxColor.
constexpr ColorEditor::ColorRoleT kColorRoles[] = {
    {&TFormaSettings::ColorCursor, ui::clRed},
    {&TFormaSettings::ColorBrush, ui::clBlack},
    {&TFormaSettings::ColorDefault, ui::clWhite},
    {&TFormaSettings::ColorDefaultAdditional, ui::clFuchsia},
    {&TFormaSettings::ColorSelect, ui::clYellow},
    {&TFormaSettings::ColorEnabled, ui::clGray},
    {&TFormaSettings::ColorTextNormal, ui::clAqua},
    {&TFormaSettings::ColorTextCursor, ui::clLime},
    {&TFormaSettings::ColorTextMessage, ui::clYellow},
};

}  // namespace

// Each colour role pairs a settings member with its default colour, in the order of
// ComboBoxColor's entries.
TFormaDxf::TFormaDxf() : FloatingColorEditor(kColorRoles) {
  SpeedButtonParent.Checked = true;
  SpeedButtonParent.Visible = false;
  // The hit panel and the hole list show only a result.
  PanelScrollSelect.Visible = false;
  GroupBoxParam.Visible = false;
  SpeedButtonAbort.Enabled = false;
  GroupBoxColor.Width = 240;
  GroupBoxColor.Height = 170;
  // The eight items match the eight actions of OptionActions, index for index, all unchecked at
  // first.
  for (int i = 0; i < 8; ++i) CheckListBoxOption.Add("", false);
  CheckListBoxOption.Visible = false;
  // The zero-point and mirror items are told apart by their tags.
  NullInput.Tag = 0;
  NullInput_X.Tag = 1;
  NullInput_Y.Tag = 2;
  NullLine.Tag = 3;
  GeomSpieg1.Tag = 1;
  GeomSpieg2.Tag = 2;
}

void DxfViewForm::DxfToScreen(double X, double Y, double& SX, double& SY) const {
  // Screen y grows downward, hence the subtraction: with the view centre at (0, 0), Scale 2 and
  // the origin at (400, 300), the point (10, 5) lands at (420, 290).
  SX = (X - ViewCentreX) * Scale + ScreenOriginX;
  SY = ScreenOriginY - (Y - ViewCentreY) * Scale;
}

void DxfViewForm::ScreenToDxf(double SX, double SY, double& X, double& Y) const {
  // This is the inverse of DxfToScreen and divides by Scale, so Scale must not be 0.
  X = (SX - ScreenOriginX) / Scale + ViewCentreX;
  Y = (ScreenOriginY - SY) / Scale + ViewCentreY;
}

bool DxfViewForm::IsDxfElementVisible() const {
  // The element tested is CurrentElement, so callers such as ActionReferensExecute set it before
  // each call.
  const GeomT* e = CurrentElement;
  if (Loading || ElementCount == 0 || !e || e->Enabled == 0) return false;
  // With the Solid option on, any element whose LineType is not 0 is hidden.
  if (ActionEnabledSolid.Checked && e->LineType != 0) return false;
  const auto& g = e->Geometry;
  // An ellipse is no circle, whatever its ends.
  if (ActionSearchCircle.Checked &&
      !(e->ElementType == 2 && g[2] != 0 && (e->EllipseRatio == 0 || e->EllipseRatio == 1) && std::fabs(std::cos(g[3]) - std::cos(g[4])) <= 0.001 &&
        std::fabs(std::sin(g[3]) - std::sin(g[4])) <= 0.001))
    return false;
  // Elements with Additional set to 1 go with the dimension option.
  if (ActionEnabledDimension.Checked && e->Additional == 1) return false;
  if (ActionEnabledHiden.Checked && e->LineType == 2) return false;
  // The Hiden and Visuel options exclude each other's line types, so together they hide every
  // element.
  if (ActionEnabledVisuel.Checked && e->LineType != 2) return false;
  // Only line and arc types are ever visible.
  if (e->ElementType != 1 && e->ElementType != 2) return false;
  if (e->ElementType == 1) return !ActionEnabledLine.Checked;
  const double r = std::fabs(g[2]);
  // An arc is open when its ends differ by more than 0.001 in x or y: radius 10 with angles 0 and
  // pi has ends 10 and -10 apart.
  const bool open = std::fabs(r * std::cos(g[3]) - r * std::cos(g[4])) > 0.001 ||
                    std::fabs(r * std::sin(g[3]) - r * std::sin(g[4])) > 0.001;
  if (ActionEnabledArc.Checked && open) return false;
  // The strict comparison means an arc whose ends differ by exactly 0.001 counts neither as open
  // nor as closed and survives both options.
  const bool closed = std::fabs(r * std::cos(g[3]) - r * std::cos(g[4])) < 0.001 &&
                      std::fabs(r * std::sin(g[3]) - r * std::sin(g[4])) < 0.001;
  return !(ActionEnabledCircle.Checked && closed);
}

bool DxfViewForm::IsDxfTextVisible() const {
  const GeomTextT* t = CurrentText;
  // The Visuel option hides every text as well.
  if (Loading || TextCount == 0 || !t || t->Enabled == 0) return false;
  if (ActionEnabledVisuel.Checked) return false;
  if (t->Additional == 1 && ActionEnabledDimension.Checked) return false;
  return !ActionEnabledText.Checked;
}

kernel::Point DxfViewForm::DrawingAreaCentre() const {
  // x is the middle of the window and y the middle of PanelLeft.
  return {ClientWidth / 2.0, PanelLeft.Top + PanelLeft.Height / 2.0};
}

// ---- Hide options ----

namespace {
// The actions of the check list's items, in its order.
template <class Form>
std::array<ui::Action*, 8> OptionActions(Form& f) {
  // The order matches the items of CheckListBoxOption, which are set up in the TFormaDxf
  // constructor.
  return {&f.ActionEnabledDimension, &f.ActionEnabledHiden, &f.ActionEnabledVisuel, &f.ActionEnabledSolid,
          &f.ActionEnabledLine,      &f.ActionEnabledArc,   &f.ActionEnabledCircle, &f.ActionEnabledText};
}
}  // namespace

void DxfViewForm::CheckListBoxOptionClickCheck() {
  const auto actions = OptionActions(*this);
  // Only as many values are copied as both lists hold.
  for (std::size_t i = 0; i < actions.size() && i < CheckListBoxOption.Checked.size(); ++i)
    actions[i]->Checked = CheckListBoxOption.Checked[i];
  Repaint();
}

void DxfViewForm::ActionEnabledOptionExecute() {
  const auto actions = OptionActions(*this);
  // The list is resized first so that it always holds one check per action.
  CheckListBoxOption.Checked.resize(actions.size());
  for (std::size_t i = 0; i < actions.size(); ++i) CheckListBoxOption.Checked[i] = actions[i]->Checked;
  Repaint();
}

void DxfViewForm::SpeedButtonElementClick() {
  CheckListBoxOption.Visible = SpeedButtonElement.Checked;
  Repaint();
}

void DxfViewForm::SpeedButtonCursorClick() { Repaint(); }

const ui::HandlerTable<DxfViewForm>& DxfViewForm::ViewHandlers() {
  static const ui::HandlerTable<DxfViewForm> table = {
      {"CheckListBoxOption", &DxfViewForm::CheckListBoxOptionClickCheck},
      {"ActionEnabledDimension", &DxfViewForm::ActionEnabledOptionExecute},
      {"ActionEnabledHiden", &DxfViewForm::ActionEnabledOptionExecute},
      {"ActionEnabledVisuel", &DxfViewForm::ActionEnabledOptionExecute},
      {"ActionEnabledSolid", &DxfViewForm::ActionEnabledOptionExecute},
      {"ActionEnabledLine", &DxfViewForm::ActionEnabledOptionExecute},
      {"ActionEnabledArc", &DxfViewForm::ActionEnabledOptionExecute},
      {"ActionEnabledCircle", &DxfViewForm::ActionEnabledOptionExecute},
      {"ActionEnabledText", &DxfViewForm::ActionEnabledOptionExecute},
      {"ActionDiametr", &DxfViewForm::ActionDiametrExecute},
      {"ActionReferens", &DxfViewForm::ActionReferensExecute},
      {"SpeedButtonOptim", &DxfViewForm::ActionReferensExecute},
      {"SpeedButtonWindow", &DxfViewForm::SpeedButtonWindowClick},
      {"SpeedButtonScale", &DxfViewForm::SpeedButtonScaleClick},
      {"SpeedButtonElement", &DxfViewForm::SpeedButtonElementClick},
      {"SpeedButtonCursor", &DxfViewForm::SpeedButtonCursorClick},
      {"PModus", &DxfViewForm::PModusClick},
  };
  return table;
}

void DxfViewForm::ActionDiametrExecute() { Repaint(); }

// ---- Fit ----

void DxfViewForm::ActionReferensExecute() {
  // The fit resets the view, gathers the bounds of what is visible and then sets the scale and
  // centre from them.
  EndPointOnElementMode();
  Picked.SnapX = 0;
  Picked.SnapY = 0;
  ScreenOriginX = ScreenOriginY = ViewCentreX = ViewCentreY = 0;
  Scale = 1;
  Extents = {};
  // The bounds start inverted, so when nothing is visible min stays above max and the early return
  // below catches it.
  double minX = 65535, minY = 65535, maxX = -65535, maxY = -65535;
  auto add = [&](double x, double y) {
    minX = std::min(minX, x);
    minY = std::min(minY, y);
    maxX = std::max(maxX, x);
    maxY = std::max(maxY, y);
  };
  // IsDxfElementVisible reads CurrentElement, so it is saved here and restored after the loop.
  GeomT* const element = CurrentElement;
  for (std::int32_t i = 1; i <= ElementCount; ++i) {
    CurrentElement = Elements.at(i);
    // Ellipses, and elements with a nonzero EllipseAngle, add nothing to the bounds.
    if (!CurrentElement || CurrentElement->EllipseRatio != 0 || CurrentElement->EllipseAngle != 0 ||
        !IsDxfElementVisible())
      continue;
    const auto& g = CurrentElement->Geometry;
    if (CurrentElement->ElementType == 1) {
      add(g[0], g[1]);
      add(g[2], g[3]);
    } else if (g[2] != 0) {
      const double r = std::fabs(g[2]);
      // An arc is sampled at seven points along its fitted sweep: a sweep of pi/2 starting at 0 is
      // sampled every 15 degrees.
      const double sweep = kernel::FittedArcSweep(g[2], g[3], g[4]);
      for (int k = 0; k <= 6; ++k) {
        const double a = g[3] + k * sweep / 6;
        add(g[0] + r * std::cos(a), g[1] + r * std::sin(a));
      }
    }
  }
  CurrentElement = element;
  GeomTextT* const text = CurrentText;
  for (std::int32_t i = 1; i <= TextCount; ++i) {
    CurrentText = Texts.at(i);
    if (!CurrentText || CurrentText->Text.empty() || !IsDxfTextVisible()) continue;
    // A text adds only its anchor point to the bounds.
    add(CurrentText->X, CurrentText->Y);
  }
  CurrentText = text;
  const kernel::Point centre = DrawingAreaCentre();
  ScreenOriginX = centre.x;
  ScreenOriginY = centre.y;
  Scale = 1;
  ViewCentreX = ViewCentreY = 0;
  // With nothing visible, or just one point, the view stays at scale 1 around the origin and
  // Extents stays empty.
  if (kernel::Distance({minX, minY}, {maxX, maxY}) == 0 || (minX >= maxX && minY >= maxY)) return;
  ViewCentreX = (minX + maxX) / 2;
  ViewCentreY = (minY + maxY) / 2;
  // A flat extent, such as a single horizontal line, gets 65535 on its empty axis, so the other
  // axis decides.
  const double sx = maxX > minX ? BitmapWidth / (maxX - minX) : 65535;
  const double sy = maxY > minY ? BitmapHeight / (maxY - minY) : 65535;
  // The 0.75 leaves a margin: an 800 by 600 bitmap with 200 by 100 bounds gives sx 4 and sy 6, so
  // Scale 3.
  Scale = 0.75 * std::min(sx, sy);
  // FormMouseMove zooms with the middle button only while the cursor lies within these Extents.
  Extents = {minX, minY, maxX, maxY};
}

// ---- Zoom ----

void DxfViewForm::SpeedButtonWindowPlusMouseDown() {
  // ZoomDirection 1 zooms in, 2 zooms out and 0 stops; the timer fires once and TimerTimer arms it
  // again for as long as the button is held.
  ZoomDirection = 1;
  Timer.armOnce();
}

void DxfViewForm::SpeedButtonWindowMinusMouseDown() {
  ZoomDirection = 2;
  Timer.armOnce();
}

void DxfViewForm::TimeStop() {
  ZoomDirection = 0;
  Timer.stop();
}

void DxfViewForm::TimerTimer() {
  if (ZoomDirection == 0) return;
  // Each tick changes the scale by a factor of 1.25 and stops at ScaleMax or ScaleMin.
  if (ZoomDirection == 1) Scale = std::min(Scale * 1.25, ScaleMax);
  if (ZoomDirection == 2) Scale = std::max(Scale / 1.25, ScaleMin);
  Timer.armOnce();
  Repaint();
}

void DxfViewForm::FormMouseWheel(int Delta) {
  // The wheel zooms only while EditFocus has the focus; a negative Delta doubles the scale.
  if (!EditFocus.Focused || Delta == 0) return;
  Scale = Clamp(Delta < 0 ? Scale * 2 : Scale / 2, ScaleMin, ScaleMax);
  Repaint();
}

void DxfViewForm::FormMouseWheelDown() {
  TimeStop();
  // The press point is taken from the last mouse position, since the wheel gives none.
  MouseDownX = MouseX;
  MouseDownY = MouseY;
  ScreenToDxf(MouseX, MouseY, CursorX, CursorY);
  SnapToNearestDxfElement();
  // The wheel holds no button: the drag's press takes nothing from it.
  HandleDxfDrag(0, 1, MouseY, MouseX);
  Repaint();
}

// ---- Keys ----

void DxfViewForm::FormKeyDown(int& Key, ui::ShiftState) {
  if (Key == ui::VK_CONTROL) {
    // Ctrl switches the point-on-element mode and nothing else.
    SwitchPointOnElementMode();
    return;
  }
  // With the magnifier button off, or in an area mode, keys pan and zoom the view; otherwise any
  // key but Ctrl ends the magnifier below.
  if (!SpeedButtonScale.Checked || IsDxfAreaMode()) {
    if (EditFocus.Focused) {
      bool acted = true;
      switch (Key) {
        // Each arrow key moves the picture 50 pixels.
        case ui::VK_RIGHT: ScreenOriginX += 50; break;
        case ui::VK_LEFT: ScreenOriginX -= 50; break;
        case ui::VK_DOWN: ScreenOriginY += 50; break;
        case ui::VK_UP: ScreenOriginY -= 50; break;
        case ui::VK_ADD: Scale *= 1.25; break;
        // Not the inverse of plus: minus then plus does not come back.
        case ui::VK_SUBTRACT: Scale *= 0.75; break;
        default: acted = false;
      }
      if (acted) {
        // Arrow keys leave Scale alone, so this clamp matters only after plus and minus.
        Scale = Clamp(Scale, ScaleMin, ScaleMax);
        Repaint();
        return;
      }
    }
    if (Key == ui::VK_ESCAPE) {
      // Escape cancels the main window's operation while the menu shows, and otherwise leaves full
      // screen.
      if (MenuShown)
        Main().CancelDxfOperation();
      else
        LeaveDxfFullScreen();
    }
    return;
  }
  // Magnified is reset together with the button.
  SpeedButtonScale.Checked = false;
  Magnified = 0;
  Repaint();
}

// ---- Mouse ----

void DxfViewForm::FormMouseDown(ui::ShiftState Shift, int X, int Y) {
  if (EditFocus.Visible) EditFocus.Focused = true;
  // A left click with the magnifier on zooms in at the snap; FormMouseUp brings back the view kept
  // in SavedView.
  if (SpeedButtonScale.Checked && Exactly(Shift, ui::ssLeft) && !IsDxfAreaMode()) {
    CursorX = Picked.SnapX;
    CursorY = Picked.SnapY;
    MagnifyDxfAtSnap();
    Magnified = 1;
  } else if (Exactly(Shift, ui::ssMiddle)) {
    // A middle click centres the view on the snap at scale 1 and moves the system cursor to that
    // centre once FormaDaten exists.
    const kernel::Point centre = DrawingAreaCentre();
    ScreenOriginX = centre.x;
    ScreenOriginY = centre.y;
    Scale = 1;
    ViewCentreX = Picked.SnapX;
    ViewCentreY = Picked.SnapY;
    if (TFormaDaten* daten = FormaDaten.ifCreated())
      daten->SetCursorToFormPoint(*this, static_cast<int>(std::nearbyint(ScreenOriginX)),
                                  static_cast<int>(std::nearbyint(ScreenOriginY)));
  } else if (Exactly(Shift, ui::ssLeft)) {
    // A left click starts a drag, recording the press point for HandleDxfDrag's phase 1.
    TimeStop();
    MouseDownX = MouseX = X;
    MouseDownY = MouseY = Y;
    HandleDxfDrag(Shift, 1, Y, X);
    ScreenToDxf(X, Y, CursorX, CursorY);
    // Hiding the progress bar stops a running read.
    ProgressBar.Visible = false;
  }
  Repaint();
}

void DxfViewForm::MagnifyDxfAtSnap() {
  // SavedView is what FormMouseUp restores once the magnifier's press ends.
  SavedView = {ViewCentreX, ViewCentreY, Scale, ScreenOriginX, ScreenOriginY};
  const kernel::Point centre = DrawingAreaCentre();
  ScreenOriginX = centre.x;
  ScreenOriginY = centre.y;
  // m is 5% of the bitmap's height in drawing units; with a height of 600, a width of 800 and
  // Scale 2, m is 15 and the new scale 600 / 30 = 20.
  const double m = BitmapHeight * 0.05 / Scale;
  ViewCentreX = Picked.SnapX;
  ViewCentreY = Picked.SnapY;
  // An empty picture gives no zoom rather than a scale of 0.
  if (m > 0) Scale = std::min(BitmapWidth, BitmapHeight) / (2 * m);
}

void DxfViewForm::FormMouseMove(ui::ShiftState Shift, int X, int Y) {
  PointerMoveOnly = false;
  // A negative MouseX marks the pointer as unplaced: it is reset to 0 and this move is dropped.
  if (MouseX < 0) {
    MouseX = MouseY = 0;
    return;
  }
  // A pending fit swallows exactly one move.
  if (FitPending == 1) {
    FitPending = 0;
    return;
  }
  // Holding any button or key draws quickly.
  QuickDraw = Shift != 0 ? 1 : 0;
  if (Exactly(Shift, ui::ssMiddle)) {
    // A middle drag zooms by horizontal motion, 1.25 per event, and only while the cursor lies
    // within the drawing's Extents.
    if (CursorX >= Extents.MinX && CursorX <= Extents.MaxX && CursorY >= Extents.MinY && CursorY <= Extents.MaxY) {
      if (X > MouseDownX) Scale *= 1.25;
      if (X < MouseDownX) Scale /= 1.25;
      Scale = Clamp(Scale, ScaleMin, ScaleMax);
      MouseDownX = X;
      MouseDownY = Y;
      Repaint();
    }
    return;
  }
  if (Exactly(Shift, ui::ssCtrl)) return;
  // The first move after a reset only records the position.
  if (MouseX == 0) {
    MouseX = X;
    MouseY = Y;
    return;
  }
  MouseX = X;
  MouseY = Y;
  ScreenToDxf(X, Y, CursorX, CursorY);
  SnapToNearestDxfElement();
  // Without a drag the drawing stays as it was: only the marks follow.
  PointerMoveOnly = !HandleDxfDrag(Shift, 2, Y, X);
  Repaint();
}

void DxfViewForm::FormMouseUp(ui::ShiftState Shift, int X, int Y) {
  // The release ends a drag or area in phase 3; with the magnifier on and no area mode, it
  // restores the saved view instead.
  if (!SpeedButtonScale.Checked || IsDxfAreaMode()) {
    QuickDraw = 0;
    TimeStop();
    MouseDownX = MouseX = X;
    MouseDownY = MouseY = Y;
    HandleDxfDrag(Shift, 3, Y, X);
  } else {
    ViewCentreX = SavedView.ViewCentreX;
    ViewCentreY = SavedView.ViewCentreY;
    Scale = SavedView.Scale;
    ScreenOriginX = SavedView.ScreenOriginX;
    ScreenOriginY = SavedView.ScreenOriginY;
    Magnified = 0;
  }
  Repaint();
}

bool DxfViewForm::IsDxfAreaMode() const {
  return ActionEnabledFalse.Checked || ActionEnabledTrue.Checked || ActionEnabledView.Checked ||
         SpeedButtonWindow.Checked;
}

bool DxfViewForm::HandleDxfDrag(ui::ShiftState Shift, int Phase, int Y, int X) {
  // Phase 1 is the press, 2 the move and 3 the release.
  if (Exactly(Shift, ui::ssLeft) && Phase == 1) {
    // Outside area mode the corner is in pixels, for panning; in area mode both corners start at
    // the cursor in drawing units.
    AreaCorner1 = {static_cast<double>(X), static_cast<double>(Y)};
    DragScreenOrigin = {ScreenOriginX, ScreenOriginY};
    if (IsDxfAreaMode()) AreaCorner1 = AreaCorner2 = {CursorX, CursorY};
    return true;
  }
  if (Exactly(Shift, ui::ssLeft) && Phase == 2) {
    AreaCorner2 = {static_cast<double>(X), static_cast<double>(Y)};
    if (!IsDxfAreaMode()) {
      // Panning keeps the drawing under the pointer: the origin moves by the mouse's offset from
      // the press.
      ScreenOriginX = X + DragScreenOrigin.x - AreaCorner1.x;
      ScreenOriginY = Y + DragScreenOrigin.y - AreaCorner1.y;
    } else {
      AreaCorner2 = {CursorX, CursorY};
    }
    return true;
  }
  // Shift must be 0 on release, so an area ends only once every button and key is up.
  if (Shift == 0 && Phase == 3 && IsDxfAreaMode()) {
    if (SpeedButtonWindow.Checked)
      ZoomDxfToArea();
    else if (ActionEnabledFalse.Checked)
      Main().ApplyDxfArea(0, false);
    else if (ActionEnabledTrue.Checked)
      Main().ApplyDxfArea(1, true);
    else if (ActionEnabledView.Checked)
      Main().ApplyDxfArea(1, false);
    ClearDxfAreaFrame();
    // Each area mode ends after one area.
    ActionEnabledFalse.Checked = ActionEnabledTrue.Checked = ActionEnabledView.Checked = false;
    SpeedButtonWindow.Checked = false;
    return true;
  }
  return false;
}

void DxfViewForm::ZoomDxfToArea() {
  const kernel::Point c1 = AreaCorner1, c2 = AreaCorner2;
  const double dx = std::fabs(c1.x - c2.x), dy = std::fabs(c1.y - c2.y);
  // An area thinner than 0.001 drawing units in either direction is ignored.
  if (dx <= 0.001 || dy <= 0.001) return;
  ScreenOriginX = BitmapWidth / 2.0;
  ScreenOriginY = BitmapHeight / 2.0;
  ViewCentreX = (c1.x + c2.x) / 2;
  ViewCentreY = (c1.y + c2.y) / 2;
  // An area of 100 by 50 in an 800 by 600 bitmap gives min(8, 12) = 8.
  Scale = Clamp(std::min(BitmapWidth / dx, BitmapHeight / dy), ScaleMin, ScaleMax);
}

void DxfViewForm::ClearDxfAreaFrame() {
  AreaCorner1 = AreaCorner2 = {0, 0};
  DragScreenOrigin = {0, 0};
}

void DxfViewForm::SpeedButtonWindowClick() {
  ClearDxfAreaFrame();
  Repaint();
}

void DxfViewForm::SpeedButtonScaleClick() { Repaint(); }

void DxfViewForm::PModusClick() {
  if (PModus.Checked)
    EnterDxfFullScreen();
  else
    LeaveDxfFullScreen();
}

void DxfViewForm::EnterDxfFullScreen() {
  // With WindowEnabled false, FormResize and FormPaint do nothing until the layout is set and the
  // flag is true again.
  WindowEnabled = false;
  MenuShown = false;
  PanelSelect.Visible = false;
  ProgressBar.Visible = false;
  ToolBarWindow.Visible = false;
  WindowEnabled = true;
  // The view is refitted to the new layout.
  ActionReferensExecute();
  Repaint();
}

void DxfViewForm::LeaveDxfFullScreen() {
  WindowEnabled = false;
  MenuShown = true;
  // PModus is unchecked here because Escape can also leave full screen.
  PModus.Checked = false;
  ToolBarWindow.Visible = true;
  PanelSelect.Visible = true;
  WindowEnabled = true;
  ActionReferensExecute();
  Repaint();
}

void TFormaDxf::FormResize() {
  if (!WindowEnabled) return;
  // The status bar gets four panels of a quarter of the width each.
  for (int& w : StatusPanelWidths) w = ClientWidth / 4;
  GroupBoxColor.Left = (ClientWidth - GroupBoxColor.Width) / 2;
  GroupBoxColor.Top = (ClientHeight - GroupBoxColor.Height) / 2;
  // The bitmap is the client area minus the status bar, and never negative.
  BitmapWidth = std::max(0, ClientWidth);
  BitmapHeight = std::max(0, ClientHeight - StatusBarHeight);
  // The hole list stands at the right edge, the hit panel at the bottom left.
  GroupBoxParam.Width = 120;
  GroupBoxParam.Left = std::max(0, BitmapWidth - GroupBoxParam.Width);
  GroupBoxParam.Top = 0;
  GroupBoxParam.Height = BitmapHeight;
  PanelScrollSelect.Width = 320;
  PanelScrollSelect.Height = 32;
  PanelScrollSelect.Left = 0;
  PanelScrollSelect.Top = std::max(0, BitmapHeight - PanelScrollSelect.Height);
  // A resize resets the view to scale 1 around the bitmap's centre, undoing any fit.
  ScreenOriginX = BitmapWidth / 2.0;
  ScreenOriginY = BitmapHeight / 2.0;
  Scale = 1;
  Repaint();
}

// ---- Before a paint ----

bool TFormaDxf::FormPaint() {
  // Nothing is set up while a read runs (the progress bar shows) or while Scale is 0, and false
  // tells the caller so.
  if (!WindowEnabled || !FormaDaten.ifCreated() || Scale == 0 || ProgressBar.Visible) return false;
  // The pole button is enabled once the pole lies off the origin.
  SpeedButtonPolus.Enabled = Picked.PoleX != 0 || Picked.PoleY != 0;
  if (ElementCount == 0) {
    // Without elements the snap follows the pole.
    Picked.SnapX = Picked.PoleX;
    Picked.SnapY = Picked.PoleY;
  }
  // t is true when no text is picked; the scale and zero-point items by measure need an element
  // pick.
  const bool e = ElementCount > 0, t = Picked.Text.empty();
  MasRad.Enabled = MasDiam.Enabled = e && t && Picked.Kind == 2;
  MasLen.Enabled = e && t && Picked.Kind == 1;
  // MasPoint needs distinct pole and snap, since their distance is its divisor.
  MasPoint.Enabled = e && t && (Picked.PoleX != Picked.SnapX || Picked.PoleY != Picked.SnapY);
  NullCenter.Enabled = e && t;
  PGeomCreate.Enabled = e;
  // The text searches need at least one text and a picked text.
  const bool textSearch = TextCount > 0 && !t;
  for (ui::Action* a : {&ActionSearchBlock, &ActionSearchEdit, &ActionSearchGroup, &ActionSearchText})
    a->Enabled = textSearch;
  SpeedButtonLayer.Enabled = !ComboBoxLayer.Text.empty();
  for (ui::Action* a : {&PGeom, &PMas, &PNull, &PEnabled, &SearchElement, &SearchText}) a->Enabled = true;
  ActionManager.Visible = true;
  // The embedded window keeps "Сравнить файлы" (Compare files) hidden.
  PTest.Visible = !StayOnTop;
  // The hand cursor shows while any area mode is on.
  HandCursor = IsDxfAreaMode();
  SetCaption(Application.Title + CaptionPath);
  return true;
}

// ---- Texts of the cursor and the status bar ----

std::vector<std::string> DxfViewForm::DxfCursorInfoLines() const {
  // Four decimals are used until FormaDaten exists.
  const int decimals = FormaDaten.ifCreated() ? FormaDaten->DisplayDecimals : 4;
  auto num = [decimals](double v) { return DataTextServices::FormatNumber(decimals, v); };
  std::vector<std::string> lines;
  lines.push_back("x" + num(Picked.SnapX));
  // With ActionDiametr checked, the y line shows twice the snap's y under "d".
  lines.push_back(ActionDiametr.Checked ? "d" + num(2 * Picked.SnapY) : "y" + num(Picked.SnapY));
  const auto& g = Picked.Geometry;
  if (Picked.Kind == 1) {
    const kernel::Polar polar = kernel::SegmentLengthAndAngle({g[0], g[1]}, {g[2], g[3]});
    lines.push_back("l" + num(polar.length));
    lines.push_back("a" + num(polar.angle * 180 / kPi));
  } else if (Picked.Kind == 2) {
    // An arc with equal angles is shown as a circle by its diameter; any other as an arc by its
    // radius.
    if (std::fabs(g[3] - g[4]) < 1e-7)
      lines.push_back("d" + num(2 * g[2]));
    else
      lines.push_back("r" + num(g[2]));
    lines.push_back("a1=" + num(g[3] * 180 / kPi));
    lines.push_back("a2=" + num(g[4] * 180 / kPi));
  }
  return lines;
}

std::array<std::string, 4> DxfViewForm::DxfStatusTexts() const {
  const int decimals = FormaDaten.ifCreated() ? FormaDaten->DisplayDecimals : 4;
  auto num = [decimals](double v) { return DataTextServices::FormatNumber(decimals, v); };
  const kernel::Point pole{Picked.PoleX, Picked.PoleY}, snap{Picked.SnapX, Picked.SnapY};
  double length = std::hypot(snap.x - pole.x, snap.y - pole.y);
  // The status bar measures the snap from the pole.
  double angle = kernel::DirectionAngle(pole, snap);
  // A length below 1e-7 has no direction, so both length and angle show 0.
  if (length < 1e-7) length = angle = 0;
  // A full turn shows as 0 degrees.
  if (std::fabs(angle - 2 * kPi) < 1e-7) angle = 0;
  return {"x" + num(snap.x - pole.x), "y" + num(snap.y - pole.y), "l" + num(length), "a" + num(angle * 180 / kPi)};
}
