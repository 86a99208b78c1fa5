// The sketch view's navigation: fit, zoom, pan and the pole.
#include <algorithm>
#include <cmath>

#include "core/daten_form.h"
#include "core/forms.h"
#include "core/geometry_kernel.h"
#include "core/input_form.h"
#include "core/text.h"
#include "sketch/sketch_form.h"

namespace {

// The box of an empty fit, and a ratio that loses to any real one.
constexpr double kFitUnbounded = 65535;
// The zoom steps of the buttons, and of the wheel and the middle drag.
constexpr double kButtonZoom = 1.25;
constexpr double kWheelZoom = 1.125;
// A move shorter than this in x and in y is no move.
constexpr int kMoveThreshold = 5;
// The three mouse buttons as bits of a shift state; masking with these and comparing for equality
// lets a handler act only when exactly the buttons and keys it expects are held.
constexpr int kButtons = ui::ssLeft | ui::ssRight | ui::ssMiddle;
// Adding the modifier keys means that a left press with Shift, Alt or Ctrl down no longer equals
// ui::ssLeft alone, so the handlers below ignore it.
constexpr int kButtonsAndKeys = kButtons | ui::ssShift | ui::ssAlt | ui::ssCtrl;

}  // namespace

// Fits the view to a box covering a window typed into Edit and every element of Elements and
// WorkElements. The bounds start inverted at ±65535, so the first point widened sets all four.
void SketchViewForm::ActionReferensExecute() {
  double minX = kFitUnbounded, minY = kFitUnbounded, maxX = -kFitUnbounded, maxY = -kFitUnbounded;
  auto widen = [&](double x, double y) {
    minX = std::min(minX, x);
    minY = std::min(minY, y);
    maxX = std::max(maxX, x);
    maxY = std::max(maxY, y);
  };
  FitWindow = {};
  if (TFormaDaten* daten = FormaDaten.ifCreated()) {
    daten->GetKeywordValue(Edit.Text, "");
    const double a = daten->Values[1], b = daten->Values[2], c = daten->Values[3], d = daten->Values[4];
    // A typed window counts only when its first and fourth values are set and both sides exceed
    // one unit. For example, "0,0,100,50" gives the window {0,0,100,50}, while "0,0,0.5,50" is
    // dropped.
    if (a != NoValue && d != NoValue && std::fabs(a - c) > 1 && std::fabs(b - d) > 1) {
      FitWindow = {a, b, c, d};
      widen(a, b);
      widen(c, d);
    }
  }
  auto widenBy = [&](const SlotList<ElementT>& list) {
    for (std::int32_t i = 1; i <= list.Count; ++i) {
      const ElementT* e = list.at(i);
      if (!e) continue;
      const auto& g = e->Geometry;
      // A line widens the box by both end points. An arc with a nonzero radius is sampled at seven
      // angles evenly over its fitted sweep, with the radius taken by magnitude, so the box
      // follows the arc's extent rather than its whole circle.
      if (e->ElementType == kLineType) {
        widen(g[0], g[1]);
        widen(g[2], g[3]);
      } else if (e->ElementType == kArcType && g[2] != 0) {
        const double sweep = kernel::FittedArcSweep(g[2], g[3], g[4]);
        for (int k = 0; k <= 6; ++k) {
          const double angle = g[3] + k * sweep / 6;
          widen(g[0] + std::fabs(g[2]) * std::cos(angle), g[1] + std::fabs(g[2]) * std::sin(angle));
        }
      }
    }
  };
  widenBy(Elements);
  widenBy(WorkElements);

  // The origin lands at the back buffer's horizontal middle and at the vertical middle of
  // PanelLeft.
  OffsetX = BackBuffer.Width / 2.0;
  OffsetY = PanelLeft.Top + PanelLeft.Height / 2.0;
  Scale = 1;
  OriginX = OriginY = 0;
  // With no window and no elements the bounds stay inverted, so min < max fails and the view keeps
  // scale 1 at origin 0. Otherwise the scale is half the tighter ratio, so the box fills half the
  // picture. For example, an 800×600 buffer and a 200×100 box give rx 4 and ry 6, so Scale is 2. A
  // box with no width gets 65535 for rx, which loses to ry.
  if (kernel::Distance({minX, minY}, {maxX, maxY}) != 0 && (minX < maxX || minY < maxY)) {
    OriginX = (minX + maxX) / 2;
    OriginY = (minY + maxY) / 2;
    const double rx = minX < maxX ? BackBuffer.Width / (maxX - minX) : kFitUnbounded;
    const double ry = minY < maxY ? BackBuffer.Height / (maxY - minY) : kFitUnbounded;
    Scale = 0.5 * std::min(rx, ry);
  }
  SnapPoint = {0, 0};
}

void TFormaSketch::FormResize(int Width, int Height) {
  if (!Enabled) return;
  GroupBoxScan.Left = 5;
  GroupBoxScan.Top = Height - GroupBoxScan.Height - 5;
  GroupBoxColor.Left = (Width - GroupBoxColor.Width) / 2;
  GroupBoxColor.Top = (Height - GroupBoxColor.Height) / 2;
  // The grid's columns share the panel width evenly, less two pixels each; a grid with no columns
  // is left alone rather than divided by zero.
  if (StringGrid.ColCount > 0) StringGrid.DefaultColWidth = PanelGrid.Width / StringGrid.ColCount - 2;
  // A negative size from the window system becomes an empty buffer.
  BackBuffer = {std::max(0, Width), std::max(0, Height)};
  OffsetX = BackBuffer.Width / 2.0;
  OffsetY = BackBuffer.Height / 2.0;
  Scale = 1;
  ActionReferensExecute();
  Repaint();
}

// The edit may hold a typed fit window, so each change fits the view again.
void SketchViewForm::EditChange() {
  ActionReferensExecute();
  Repaint();
}

void TFormaSketch::FormClick() {
  Painting = false;
  StringGrid.Col = 0;
  StringGrid.Row = 1;
  EditFocusRequest = true;
  Repaint();
}

void SketchViewForm::SpeedButtonWindowClick() {
  DragStartX = DragStartY = DragEndX = DragEndY = 0;
  Repaint();
}

// Direction 1 zooms in and 2 zooms out. The one-shot timer is re-armed by each tick, so holding
// the button keeps zooming until the release stops the timer.
void SketchViewForm::ZoomButtonMouseDown(int Direction) {
  ZoomDirection = static_cast<std::uint8_t>(Direction);
  Timer.armOnce();
}

void SketchViewForm::ZoomButtonMouseUp() {
  Timer.stop();
  ZoomDirection = 0;
}

// Each tick multiplies or divides the scale by 1.25 within MinScale and MaxScale; two ticks in
// from 1 give 1.5625. Direction 0 returns without re-arming, which ends the chain.
void SketchViewForm::TimerTimer() {
  if (ZoomDirection == 1)
    Scale = std::min(Scale * kButtonZoom, MaxScale);
  else if (ZoomDirection == 2)
    Scale = std::max(Scale / kButtonZoom, MinScale);
  else
    return;
  Repaint();
  Timer.armOnce();
}

void TFormaSketch::FormMouseWheel(int WheelDelta) {
  if (Tracing) return;
  if (!EditFocusFocused || WheelDelta == 0) return;
  // Wheel turns are taken only while the edit has focus. A negative delta zooms in by 1.125 and a
  // positive one zooms out, clamped to the scale limits.
  Scale = std::clamp(WheelDelta < 0 ? Scale * kWheelZoom : Scale / kWheelZoom, MinScale, MaxScale);
  MouseMoved = true;
  Repaint();
}

void TFormaSketch::FormMouseDown(int Button, ui::ShiftState Shift, int X, int Y) {
  if (Tracing) return;
  const int held = Shift & kButtonsAndKeys;
  // A middle press alone re-centres the view on the world point last under the cursor. A left
  // press alone starts a pan or a window drag.
  if (Button == mbMiddle && held == ui::ssMiddle) {
    OriginX = CursorPoint.x;
    OriginY = CursorPoint.y;
  } else if (Button == mbLeft && held == ui::ssLeft) {
    NavigateView(NavigatePress, Shift, X, Y);
  }
}

void TFormaSketch::FormMouseMove(ui::ShiftState Shift, int X, int Y) {
  if (Tracing) return;
  const int held = Shift & kButtonsAndKeys;
  // A middle drag zooms one wheel step per move event: in when the cursor goes right of the last
  // position, out when it goes left. MouseDownPixel then takes the new position so the next event
  // compares against it.
  if (held == ui::ssMiddle) {
    if (X > MouseDownPixel.x)
      Scale *= kWheelZoom;
    else if (X < MouseDownPixel.x)
      Scale /= kWheelZoom;
    Scale = std::clamp(Scale, MinScale, MaxScale);
    OffsetX = BackBuffer.Width / 2.0;
    OffsetY = BackBuffer.Height / 2.0;
    MouseDownPixel = {X, Y};
    Repaint();
    return;
  }
  if (held == ui::ssCtrl) return;
  // An x of zero marks no position since the mouse entered, so the first move only records it; a
  // real move at x = 0 is treated the same way.
  if (MousePixel.x == 0) {
    MousePixel = {X, Y};
    return;
  }
  // Jitter is ignored: from (100,100), a move to (103,104) changes nothing, while a move to
  // (106,100) counts.
  if (std::abs(X - MousePixel.x) < kMoveThreshold && std::abs(Y - MousePixel.y) < kMoveThreshold) return;
  MousePixel = {X, Y};
  NavigateView(NavigateMove, Shift, X, Y);
  MouseMoved = true;
  SketchScreenToWorld(X, Y, CursorPoint.x, CursorPoint.y);
  // While placing scan text, the snap comes first so the text follows the snapped cursor point.
  if (GroupBoxScan.Visible && SpeedButtonTextPos.Checked && !EditScan.Text.empty()) {
    SnapToElements();
    TextPosition = CursorPoint;
  }
  SnapToElements();
  Repaint();
}

void TFormaSketch::FormMouseEnter() { MousePixel = {0, 0}; }

// Press saves the pixel and the offsets that panning starts from. In window mode, the drag corners
// are world points taken from CursorPoint instead of pixels. Only a release that zooms to the
// window returns true.
bool SketchViewForm::NavigateView(NavigateEvent Event, ui::ShiftState Shift, int X, int Y) {
  const int held = Shift & kButtonsAndKeys;
  switch (Event) {
  case NavigatePress:
    if (held != ui::ssLeft) return false;
    Timer.stop();
    MouseDownPixel = MousePixel = {X, Y};
    MouseMoved = false;
    DragStartX = X;
    DragStartY = Y;
    DragOffsetX = OffsetX;
    DragOffsetY = OffsetY;
    if (SpeedButtonWindow.Checked) {
      DragStartX = DragEndX = CursorPoint.x;
      DragStartY = DragEndY = CursorPoint.y;
    }
    Repaint();
    return false;
  case NavigateMove:
    if (held != ui::ssLeft) return false;
    if (SpeedButtonWindow.Checked) {
      DragEndX = CursorPoint.x;
      DragEndY = CursorPoint.y;
    } else {
      DragEndX = X;
      DragEndY = Y;
      // Pan: a press at X = 100 with OffsetX 400, then a move to 130, gives OffsetX 430.
      OffsetX = DragOffsetX + X - DragStartX;
      OffsetY = DragOffsetY + Y - DragStartY;
    }
    return false;
  case NavigateRelease:
    // The window zoom runs only once every button and key is up.
    if (held != 0 || !SpeedButtonWindow.Checked) return false;
    ZoomToWindow();
    DragStartX = DragStartY = DragEndX = DragEndY = 0;
    SpeedButtonWindow.Checked = false;
    Repaint();
    return true;
  }
  return false;
}

void SketchViewForm::ZoomToWindow() {
  // Both sides must exceed 0.001, so a click with no drag does not zoom. For example, an 800×600
  // buffer and a 40×20 window give min(20, 30), so Scale is 20 before the clamp.
  if (std::fabs(DragEndX - DragStartX) <= 0.001 || std::fabs(DragEndY - DragStartY) <= 0.001) return;
  const double minX = std::min(DragStartX, DragEndX), maxX = std::max(DragStartX, DragEndX);
  const double minY = std::min(DragStartY, DragEndY), maxY = std::max(DragStartY, DragEndY);
  OffsetX = BackBuffer.Width / 2.0;
  OffsetY = BackBuffer.Height / 2.0;
  OriginX = (minX + maxX) / 2;
  OriginY = (minY + maxY) / 2;
  Scale = std::clamp(std::min(BackBuffer.Width / (maxX - minX), BackBuffer.Height / (maxY - minY)), MinScale,
                     MaxScale);
}

void SketchViewForm::ActionReferens0Execute() {
  Pole = {0, 0};
  Repaint();
}

void SketchViewForm::ActionReferensXExecute() {
  Pole.x = SnapPoint.x;
  Repaint();
}

void SketchViewForm::ActionReferensYExecute() {
  Pole.y = SnapPoint.y;
  Repaint();
}

void SketchViewForm::ActionReferensInputExecute() {
  std::string answer;
  auto it = Texts.find("ActionReferensInput");
  const std::string caption = it == Texts.end() ? std::string() : it->second.Caption;
  // The answer is upper-cased so that "x" and "X" both match. Each coordinate changes only when it
  // is given.
  if (FormaInput->InputText(caption, "x, y", answer)) {
    answer = text::UpperAscii(answer);
    const double x = FormaDaten->GetKeywordValue(answer, "X");
    if (x != NoValue) Pole.x = x;
    const double y = FormaDaten->GetKeywordValue(answer, "Y");
    if (y != NoValue) Pole.y = y;
  }
  Repaint();
}

void SketchViewForm::ActionPolusExecute() {
  // Toggles the pole: a pole away from the origin goes back to 0,0, and a pole at the origin moves
  // to the snap point.
  if (!(Pole.x == 0 && Pole.y == 0))
    Pole = {0, 0};
  else
    Pole = SnapPoint;
  Repaint();
}

void SketchViewForm::SpeedButtonPolusClick() { ActionReferens0Execute(); }

void TFormaSketch::FormDblClick() {
  if (Tracing) return;
  // A double-click moves the pole only when no command is active.
  if (CommandCode != 0) return;
  Pole = SnapPoint;
  Repaint();
}

const ui::HandlerTable<SketchViewForm>& SketchViewForm::ViewHandlers() {
  // Built once. Maps control names to handlers; SpeedButtonOptim runs the same fit as
  // ActionReferens.
  static const ui::HandlerTable<SketchViewForm> table = {
      {"ActionReferens", &SketchViewForm::ActionReferensExecute},
      {"ActionReferens0", &SketchViewForm::ActionReferens0Execute},
      {"ActionReferensX", &SketchViewForm::ActionReferensXExecute},
      {"ActionReferensY", &SketchViewForm::ActionReferensYExecute},
      {"ActionReferensInput", &SketchViewForm::ActionReferensInputExecute},
      {"ActionPolus", &SketchViewForm::ActionPolusExecute},
      {"SpeedButtonWindow", &SketchViewForm::SpeedButtonWindowClick},
      {"SpeedButtonOptim", &SketchViewForm::ActionReferensExecute},
      {"SpeedButtonPolus", &SketchViewForm::SpeedButtonPolusClick},
  };
  return table;
}
