// The mouse over the main window's view: zoom window, magnifier, middle
// button, turning and tilting, panning and the radius drag; and the lines
// the user pointed at by resting the mouse on them or clicking them.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

#include "core/daten_form.h"
#include "core/forms.h"
#include "core/geometry_kernel.h"
#include "core/tolerances.h"
#include "mainwindow/main_form.h"
#include "ui/keys.h"

namespace {
constexpr double kHalfTurn = 3.14159265358979323846 / 2;

// Ends closer than this make no line: the points the search offers (the
// origin, grid nodes, the blank's corners) are lines of length 0.
constexpr double kNoLength = 0.001;

// The picked element as a line's start and end; none for an arc, a point
// or no pick.
std::optional<std::array<double, 4>> PickedLine(const MainViewForm::MessenT& pick) {
  if (pick.ElementType != kLineType) return std::nullopt;
  const auto& g = pick.Geometry;
  if (std::hypot(g[2] - g[0], g[3] - g[1]) < kNoLength) return std::nullopt;
  return std::array<double, 4>{g[0], g[1], g[2], g[3]};
}

bool Near(int a, int b) { return std::abs(a - b) <= MainViewForm::kRestPixels; }
}  // namespace

void MainViewForm::MagnifyAtPoint(double x, double y) {
  SavedView.ViewOriginX = ViewOriginX;
  SavedView.ViewOriginY = ViewOriginY;
  SavedView.ViewScale = ViewScale;
  SavedView.ViewAnchorX = ViewAnchorX;
  SavedView.ViewAnchorY = ViewAnchorY;
  ViewAnchorX = Width / 2.0;
  ViewAnchorY = PanelRight.Top + PanelRight.Height / 2.0;
  const double r = BitmapHeight * 0.05 / ViewScale;
  ViewOriginX = x;
  ViewOriginY = y;
  ViewScale = r > 0 ? std::min(BitmapWidth, BitmapHeight) / (2 * r) : 65535;
  // A picture without height has nothing to magnify; keep a usable scale.
  if (!(ViewScale > 0)) ViewScale = SavedView.ViewScale;
}

void MainViewForm::EndMagnifier() {
  ViewOriginX = SavedView.ViewOriginX;
  ViewOriginY = SavedView.ViewOriginY;
  ViewScale = SavedView.ViewScale;
  ViewAnchorX = SavedView.ViewAnchorX;
  ViewAnchorY = SavedView.ViewAnchorY;
  Magnified = false;
}

void MainViewForm::UpdateRadiusDrag(double mouseX, double mouseY) {
  const kernel::Point s{RadiusDrag.StartX, RadiusDrag.StartY}, e{RadiusDrag.EndX, RadiusDrag.EndY},
      m{mouseX, mouseY};
  const kernel::Point mid1{(s.x + e.x) / 2, (s.y + e.y) / 2}, mid2{(e.x + m.x) / 2, (e.y + m.y) / 2};
  const auto crossing = kernel::IntersectOffsetLines(mid1, kernel::DirectionAngle(s, e) + kHalfTurn, mid2,
                                                     kernel::DirectionAngle(e, m) + kHalfTurn, 0);
  // Without a crossing (mouse in line with the element) the last arc stays.
  if (!crossing) return;
  const kernel::Point c = crossing->centre;
  double r = kernel::Distance(c, s);
  const double side = (e.x - s.x) * (m.y - s.y) - (e.y - s.y) * (m.x - s.x);
  if (side > 0) r = -r;
  DragCentreX = c.x;
  DragCentreY = c.y;
  DragRadius = std::fabs(r) > tolerance::kStraightDragRadius ? 0 : r;
  DragStartAngle = kernel::DirectionAngle(c, s);
  DragEndAngle = kernel::DirectionAngle(c, e);
}

void MainViewForm::FormMouseDown(int Shift, int X, int Y) {
  // A plain left click points at the line picked under it, once the button
  // comes up where it went down (a drag pans the view).
  RestTimer.stop();
  ClickLine = Shift == ui::ssLeft ? PickedLine(Picked) : std::nullopt;
  ClickX = X;
  ClickY = Y;
  EditFocusFocused = true;
  TimeStop();
  if (SpeedButtonZoom.Checked) {
    ScreenToWorld(X, Y, ZoomWindow[0], ZoomWindow[1]);
    ZoomWindow[2] = ZoomWindow[0] + 0.001;
    ZoomWindow[3] = ZoomWindow[1] + 0.001;
  }
  if (SpeedButtonScale.Checked && !IsViewToolDown() && Shift == ui::ssLeft) {
    MouseWorldX = Picked.PointX;
    MouseWorldY = Picked.PointY;
    MagnifyAtPoint(Picked.PointX, Picked.PointY);
    Magnified = true;
    Repaint();
    return;
  }
  if (Shift != ui::ssMiddle) {
    MouseX = X;
    MouseY = Y;
    DragAnchorX = X;
    DragAnchorY = Y;
    MouseMoved = false;
  } else {
    ViewAnchorX = Width / 2.0;
    ViewAnchorY = PanelRight.Top + PanelRight.Height / 2.0;
    ViewScale = 1;
    ViewOriginX = Picked.PointX;
    ViewOriginY = Picked.PointY;
    if (TFormaDaten* daten = FormaDaten.ifCreated())
      daten->SetCursorToFormPoint(*this, static_cast<int>(std::nearbyint(ViewAnchorX)),
                                  static_cast<int>(std::nearbyint(ViewAnchorY)));
  }
  Repaint();
}

void MainViewForm::FormMouseMove(int Shift, int X, int Y) {
  // The simulation's height readout under the mouse joins with the simulation.
  ButtonHeld = Shift != 0;
  // The mouse rests only while nothing is held and the pick follows it.
  if (Shift != 0 || RadiusDrag.Kind != 0) RestTimer.stop();
  if (DragAnchorX == 0) {
    MouseX = X;
    MouseY = Y;
    DragAnchorX = X;
    DragAnchorY = Y;
    return;
  }
  if (Shift == ui::ssMiddle) SpeedButtonZoom.Checked = false;
  if (Shift != ui::ssCtrl) {
    MouseX = X;
    MouseY = Y;
    MouseMoved = true;
    // A turned view has no inverse: the picked point stands for the mouse.
    if (TurnedView()) {
      MouseWorldX = Picked.PointX;
      MouseWorldY = Picked.PointY;
    } else {
      ScreenToWorld(X, Y, MouseWorldX, MouseWorldY);
    }
  }
  if (RadiusDrag.Kind != 0) {
    const std::uint64_t generation =
        RadiusDrag.Kind == kBufferPick ? Main().Buffer.Generation : EquidistantGeneration;
    if (RadiusDrag.Element.Generation != generation) {
      // The store changed under the drag: the element it refers to is gone.
      ResetRadiusDrag();
    } else {
      UpdateRadiusDrag(MouseWorldX, MouseWorldY);
      const int decimals = FormaDaten.ifCreated() ? FormaDaten.ifCreated()->DisplayDecimals : 4;
      Main().EditGeomBuf.Text = "r" + DataTextServices::FormatNumber(decimals, DragRadius);
      Repaint();
      return;
    }
  }
  const bool left = (Shift & ui::ssLeft) != 0;
  if (left && ((Shift & (ui::ssAlt | ui::ssCtrl | ui::ssShift)) != 0 || SpeedButtonRotX.Checked ||
               SpeedButtonRotZ.Checked)) {
    if (SpeedButtonRotZ.Checked || (Shift & (ui::ssAlt | ui::ssShift)) != 0) TurnBy(DragAnchorX - X);
    if (SpeedButtonRotX.Checked || (Shift & (ui::ssCtrl | ui::ssShift)) != 0) TiltBy(DragAnchorY - Y);
    DragAnchorX = X;
    DragAnchorY = Y;
    Repaint();
    return;
  }
  if (Shift == ui::ssMiddle) {
    if (X > DragAnchorX) ViewScale *= 1.125;
    if (X < DragAnchorX) ViewScale /= 1.125;
    ViewScale = std::max(std::min(ViewScale, ViewScaleMax), ViewScaleMin);
    ViewAnchorX = Width / 2.0;
    ViewAnchorY = Height / 2.0;
    DragAnchorX = X;
    DragAnchorY = Y;
    Repaint();
    return;
  }
  if (Shift == ui::ssLeft) {
    const bool cornersDiffer = ZoomWindow[0] != ZoomWindow[2] || ZoomWindow[1] != ZoomWindow[3];
    if (cornersDiffer || SpeedButtonZoom.Checked) {
      // Corner 2 follows only while both corners stay apart.
      if (MouseWorldX != ZoomWindow[0] && MouseWorldY != ZoomWindow[1]) {
        ZoomWindow[2] = MouseWorldX;
        ZoomWindow[3] = MouseWorldY;
      }
      Repaint();
      return;
    }
    ViewAnchorX += X - DragAnchorX;
    ViewAnchorY += Y - DragAnchorY;
    DragAnchorX = X;
    DragAnchorY = Y;
    Repaint();
    return;
  }
  if (Shift == ui::ssCtrl) return;
  if (Shift == 0) {
    SnapToNearestElement();
    FollowRest(X, Y);
  }
  Repaint();
}

void MainViewForm::FormMouseUp(int Shift, int X, int Y) {
  if (ClickLine && Near(X, ClickX) && Near(Y, ClickY)) NotePointedLine(*ClickLine);
  ClickLine.reset();
  if (SpeedButtonScale.Checked && !IsViewToolDown()) {
    EndMagnifier();
  } else if (Shift == ui::ssMiddle) {
    if (TFormaDaten* daten = FormaDaten.ifCreated())
      daten->SetCursorToFormPoint(*this, static_cast<int>(DragAnchorX), static_cast<int>(DragAnchorY));
  } else if (SpeedButtonZoom.Checked && ZoomWindow[0] != ZoomWindow[2] && ZoomWindow[1] != ZoomWindow[3]) {
    ZoomToRect(ZoomWindow[0], ZoomWindow[1], ZoomWindow[2], ZoomWindow[3]);
    SpeedButtonZoom.Checked = false;
    ClearZoomWindow();
  } else if (CirclePreviewRadius[0] == 0 || MouseMoved) {
    if (RadiusDrag.Kind == 0) {
      ButtonHeld = false;
      TimeStop();
      MouseX = X;
      MouseY = Y;
      DragAnchorX = X;
      DragAnchorY = Y;
      SpeedButtonRotZ.Checked = false;
      SpeedButtonRotX.Checked = false;
    } else {
      const bool buffer = RadiusDrag.Kind == kBufferPick;
      auto& bufferStore = Main().Buffer;
      const std::uint64_t generation = buffer ? bufferStore.Generation : EquidistantGeneration;
      const std::int32_t index = RadiusDrag.Element.Index;
      if (RadiusDrag.Element.Generation == generation) {
        double type = DragRadius != 0 ? kArcType : kLineType;
        std::array<double, 5> g = DragRadius != 0
                                      ? std::array<double, 5>{DragCentreX, DragCentreY, DragRadius, DragStartAngle,
                                                              DragEndAngle}
                                      : std::array<double, 5>{RadiusDrag.StartX, RadiusDrag.StartY, RadiusDrag.EndX,
                                                              RadiusDrag.EndY, 0};
        if (buffer) {
          if (auto* e = bufferStore.at(index)) {
            e->ElementType = type;
            e->Geometry = g;
          }
        } else if (index >= 1 && index <= EquidistantCount && index < static_cast<std::int32_t>(Equidistant.size())) {
          if (auto& e = Equidistant[static_cast<std::size_t>(index)]) {
            e->ElementType = type;
            std::copy(g.begin(), g.end(), e->Geometry.begin());
          }
        }
      }
      ResetRadiusDrag();
    }
  } else {
    // A click with a circle preview on: the point is picked for the buffer.
    Picked.PointX = MouseWorldX;
    Picked.PointY = MouseWorldY;
    Main().ActionBuferPointExecute();
  }
  Repaint();
}

void MainViewForm::FormMouseLeave() {
  // Where the mouse left the view is on its way elsewhere, not a rest.
  RestTimer.stop();
}

void MainViewForm::FollowRest(int X, int Y) {
  const std::optional<std::array<double, 4>> line = PickedLine(Picked);
  if (RestTimer.armed() && line == RestLine && Near(X, RestX) && Near(Y, RestY)) return;
  RestTimer.stop();
  RestLine = line;
  RestX = X;
  RestY = Y;
  if (RestLine) RestTimer.armOnce();
}

void MainViewForm::RestTimerTimer() {
  if (RestLine) NotePointedLine(*RestLine);
}

void MainViewForm::NotePointedLine(const std::array<double, 4>& Line) {
  std::erase(PointedLines, Line);
  PointedLines.insert(PointedLines.begin(), Line);
  if (PointedLines.size() > kPointedLines) PointedLines.resize(kPointedLines);
}

void MainViewForm::ForgetPointedLines() {
  RestTimer.stop();
  RestLine.reset();
  ClickLine.reset();
  PointedLines.clear();
}
