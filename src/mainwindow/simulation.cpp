// The milling simulation: a height per pixel of the view, lowered by a tool
// disc stamped along every move of the program, and its depth and edge
// pictures. Every position and every wait pumps the window's events, and
// the run checks right after each pump whether it must end, before it
// touches an element or a cell: a handler may rebuild the program, free the
// buffer or change the view meanwhile.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>
#include <thread>

#include "core/forms.h"
#include "core/geometry_kernel.h"
#include "core/novalue.h"
#include "core/settings_form.h"
#include "mainwindow/main_form.h"
#include "ui/keys.h"
#include "ui/platform.h"

namespace {

using Picture = SimulationCanvas::Picture;

constexpr ui::Color kEdgeRed = ui::clRed;
// sin 4°: a step of r·sin 4° along a path.
constexpr double kStepPerRadius = 0.0697564737;
// The pace of a run at the slowest speed, in mm of tool travel a second; a
// move also takes a quarter second there, so that four holes last seconds.
constexpr double kSlowestPace = 10;
constexpr double kSlowestDwell = 0.25;

// A screen coordinate rounded half to even to a whole pixel; values far off
// the picture (or not a number) stay far off without overflowing an int.
int ToPixel(double v) {
  constexpr double far = 1e9;
  if (!(v > -far)) return static_cast<int>(-far);
  if (v > far) return static_cast<int>(far);
  return static_cast<int>(std::nearbyint(v));
}

}  // namespace

std::int64_t MainSimulationForm::ArcWalkSteps(const GeomT& Arc, double Step, double& Sweep) {
  const double radius = Arc.X2;
  const double delta =
      std::fabs(radius) <= Step / 2 ? std::numbers::pi : std::fabs(2 * std::asin((Step / 2) / radius));
  Sweep = kernel::WholeTurnsApart(Arc.Y2, Arc.Z1) ? (radius < 0 ? -2 : 2) * std::numbers::pi
                                     : kernel::ArcSweepAngle(radius, Arc.Y2, Arc.Z1);
  const double steps = std::fabs(std::nearbyint(Sweep / delta));
  // Not a number (an arc without a sweep) or beyond a count: one step.
  if (!(steps >= 1) || steps > 1e18) return 1;
  return static_cast<std::int64_t>(steps);
}

bool MainSimulationForm::WalkElement(const GeomT& Move, double Step, const std::function<bool()>& PumpAndStop,
                                     const std::function<void(double X, double Y, bool First, bool Last)>& Visit) {
  if (Move.ElementType == kLineType) {
    const double a = GeometryKernel::DirectionAngle(Move.X1, Move.Y1, Move.X2, Move.Y2);
    const double length = GeometryKernel::Distance(Move.X1, Move.Y1, Move.X2, Move.Y2);
    const double ca = std::cos(a), sa = std::sin(a);
    double t = -Step;
    do {
      const double before = std::max(t, 0.0);
      t = std::min(t + Step, length);
      if (PaceRun(PumpAndStop, t - before) || PumpAndStop()) return false;
      Visit(Move.X1 + t * ca, Move.Y1 + t * sa, t == 0, t == length);
    } while (t != length);
  } else if (Move.ElementType == kArcType && Move.X2 != 0) {
    const double radius = std::fabs(Move.X2);
    double w = 0;
    const std::int64_t n = ArcWalkSteps(Move, Step, w);
    for (std::int64_t k = 0; k <= n; ++k) {
      const double angle = Move.Y2 + static_cast<double>(k) * w / static_cast<double>(n);
      if ((k > 0 && PaceRun(PumpAndStop, std::fabs(radius * w) / static_cast<double>(n))) || PumpAndStop())
        return false;
      Visit(Move.X1 + radius * std::cos(angle), Move.Y1 + radius * std::sin(angle), k == 0, k == n);
    }
  }
  return true;
}

void MainSimulationForm::SimulationCellWorld(int x, int y, double& WorldX, double& WorldY) const {
  WorldX = (x - simulationView_.ViewAnchorX) / simulationView_.ViewScale + simulationView_.ViewOriginX;
  WorldY = (simulationView_.ViewAnchorY - y) / simulationView_.ViewScale + simulationView_.ViewOriginY;
}

void MainSimulationForm::FreeSimulationBuffer() {
  SimulationCells.clear();
  SimulationCells.shrink_to_fit();
  SimulationWidth = 0;
  SimulationHeight = 0;
  SimulationWindow = {};
}

bool MainSimulationForm::ViewDiffersFromSaved() const {
  const SavedViewT& s = SavedView;
  return RotationX != s.RotationX || RotationZ != s.RotationZ || ViewOriginX != s.ViewOriginX ||
         ViewOriginY != s.ViewOriginY || ViewScale != s.ViewScale || ViewAnchorX != s.ViewAnchorX ||
         ViewAnchorY != s.ViewAnchorY;
}

bool MainSimulationForm::SimulationEnded() const {
  return SimulationStopRequested() || ProgramGeneration != simulationProgram_ || SimulationWidth == 0;
}

bool MainSimulationForm::PumpAndStop() {
  ui::pumpEvents();
  return SimulationEnded();
}

bool MainSimulationForm::PaceRun(const std::function<bool()>& Pump, double Travel, double Dwell) {
  if (!SimulationClock || ScrollBarRapid.Position >= ScrollBarRapid.Max) return false;
  // Each step of the bar doubles the pace.
  const double doubling = std::ldexp(1.0, std::clamp(ScrollBarRapid.Position, 1, 30) - 1);
  const double now = SimulationClock();
  paceDue_ = std::max(paceDue_, now - 0.05) + Travel / (kSlowestPace * doubling) + Dwell / doubling;
  while (SimulationClock() < paceDue_) {
    if (Pump()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

ui::Color MainSimulationForm::DepthColour(double Height) const {
  static constexpr ui::Color schemes[] = {0xFFFFFF, 0xFFFF00, 0xFF00FF, 0xFF0000, 0x00FFFF, 0x00FF00, 0x0000FF};
  const TFormaSettings* settings = FormaSettings.ifCreated();
  const double top = BlankMax.Z, bottom = BlankMin.Z;
  if (Height >= top) return settings ? settings->ColorSimulationArea : ui::clWhite;
  if (Height <= bottom) return settings ? settings->ColorBrush : ui::clBlack;
  const int scheme = std::clamp(Main().ScrollBarColor.Position, 0, 6);
  // Just above the bottom the formula gives -1, which is no colour part.
  const int v = std::clamp(ToPixel(254 - (top - Height) * 255 / (top - bottom)), 0, 254);
  ui::Color colour = 0;
  for (int shift : {0, 8, 16})
    if (((schemes[scheme] >> shift) & 0xFF) == 0xFF) colour |= v << shift;
  return colour;
}

void MainSimulationForm::PaintSimulationArea() {
  if (!SimulationPaint) return;
  const TFormaSettings* settings = FormaSettings.ifCreated();
  const SimulationWindowT& w = SimulationWindow;
  SimulationPaint->Fill(Picture::Draw, settings ? settings->ColorBrush : ui::clBlack);
  SimulationPaint->FillRect(Picture::Draw, w.Left, w.Top, w.Right, w.Bottom,
                            settings ? settings->ColorSimulationArea : ui::clWhite);
  SimulationPaint->Show(Picture::Draw, w.Left, w.Top, w.Right, w.Bottom);
}

void MainSimulationForm::StampToolDisc(double Feed, double Radius, double Z, double Y, double X) {
  StampDisc(ScreenMap(), Feed, Radius, Z, Y, X);
}

void MainSimulationForm::StampDisc(const ScreenMapT& map, double Feed, double Radius, double Z, double Y, double X) {
  if (SimulationWidth == 0 || !(Z < BlankMax.Z)) return;
  Z = std::max(Z, BlankMin.Z);
  double sx, sy;
  map(X - Radius, Y - Radius, 0, sx, sy);
  const int xl = ToPixel(sx), yb = ToPixel(sy);
  map(X + Radius, Y + Radius, 0, sx, sy);
  const int xr = ToPixel(sx), yt = ToPixel(sy);
  const double rho = (static_cast<double>(xr) - xl) / 2;
  const double cx = xl + rho, cy = yt + rho;
  const ui::Color colour = DepthColour(Z);
  bool changed = false;
  const int x0 = std::max(xl, 0), x1 = std::min(xr, SimulationWidth);
  const int y0 = std::max(yt, 0), y1 = std::min(yb, SimulationHeight);
  for (int x = x0; x <= x1; ++x) {
    const double dx = x - cx;
    SimulationCellT* column = &SimulationCell(x, 0);
    for (int y = y0; y <= y1; ++y) {
      const double dy = y - cy;
      if (dx * dx + dy * dy > rho * rho || !(column[y].Height > Z)) continue;
      column[y].Height = Z;
      changed = true;
      if (SimulationPaint) SimulationPaint->SetPixel(Picture::Draw, x, y, colour);
    }
  }
  if (!changed) return;
  const bool rapid = Feed == NoValue;
  if (rapid && !simulationCollision_) {
    simulationCollision_ = true;
    PanelCursor.Tag = 1;
  }
  if (ButtonRapid2.Tag == 1) return;
  if (simulationCounter_ == 0 && SimulationPaint) {
    const TFormaSettings* settings = FormaSettings.ifCreated();
    SimulationPaint->CopyDrawToSimulation();
    SimulationPaint->DrawDisc(xl, yt, xr, yb,
                              settings ? (rapid ? settings->ColorToolMax : settings->ColorContCreate) : ui::clBlack);
    SimulationPaint->Show(Picture::Simulation, 0, 0, SimulationWidth, SimulationHeight);
  }
  if (++simulationCounter_ > ScrollBarRapid.Position) simulationCounter_ = 0;
}

void MainSimulationForm::UpdateSimulationEdges(std::uint8_t Mode) {
  const SimulationWindowT& w = SimulationWindow;
  if (w.Left == 0 || w.Top == 0 || w.Right == 0 || w.Bottom == 0 || SimulationWidth == 0) return;
  // The window lies inside the buffer; the neighbours right and below exist.
  const int right = std::min(w.Right, SimulationWidth), bottom = std::min(w.Bottom, SimulationHeight);
  if (Mode == 1) {
    const double floor = BlankMin.Z;
    for (int x = w.Left; x < right; ++x)
      for (int y = w.Top; y < bottom; ++y) {
        SimulationCellT& cell = SimulationCell(x, y);
        const bool border = x == w.Left || x + 1 == w.Right || y == w.Top || y + 1 == w.Bottom;
        if ((cell.Height > floor && border) || cell.Height != SimulationCell(x + 1, y).Height ||
            cell.Height != SimulationCell(x, y + 1).Height)
          cell.Edge = 1;
      }
    return;
  }
  if (Mode != 2 || !SimulationPaint) return;
  const TFormaSettings* settings = FormaSettings.ifCreated();
  SimulationPaint->Fill(Picture::Simulation, settings ? settings->ColorBrush : ui::clBlack);
  for (int x = w.Left; x < right; ++x)
    for (int y = w.Top; y < bottom; ++y)
      if (SimulationCell(x, y).Edge == 1) SimulationPaint->SetPixel(Picture::Simulation, x, y, kEdgeRed);
  SimulationPaint->DrawFrame(w.Left, w.Top, w.Right, w.Bottom, settings ? settings->ColorContCreate : ui::clBlack);
  SimulationPaint->Show(Picture::Simulation, w.Left, w.Top, w.Right, w.Bottom);
}

void MainSimulationForm::RepaintSimulation() {
  const SimulationWindowT& w = SimulationWindow;
  if (w.Left == 0 || w.Top == 0 || w.Right == 0 || w.Bottom == 0 || SimulationWidth == 0 || !SimulationPaint)
    return;
  for (int x = w.Left; x < std::min(w.Right, SimulationWidth + 1); ++x)
    for (int y = w.Top; y < std::min(w.Bottom, SimulationHeight + 1); ++y)
      SimulationPaint->SetPixel(Picture::Draw, x, y, DepthColour(SimulationCell(x, y).Height));
  SimulationPaint->Show(Picture::Draw, 0, 0, SimulationWidth, SimulationHeight);
}

void MainSimulationForm::SimulateMilling() {
  if (ProjectType != 3) return;
  TForma& main = Main();
  simulationCollision_ = false;
  paceDue_ = 0;
  const std::function<bool()> pump = [this] { return PumpAndStop(); };
  Application.BusyFlag = 1;
  PanelCursor.Tag = 0;
  ClearStatusBar();
  PanelCursor.Caption.clear();
  Button3D.Enabled = false;
  ProgressBar.Visible = true;
  PanelCursorFontColor = ui::clBlack;

  [&] {
    // The buffer: one cell a pixel of the view's picture.
    if (BitmapWidth <= 0 || BitmapHeight <= 0) {
      FreeSimulationBuffer();
      return;
    }
    SimulationWidth = BitmapWidth;
    SimulationHeight = BitmapHeight;
    SimulationCells.assign(static_cast<std::size_t>(SimulationWidth + 1) * static_cast<std::size_t>(SimulationHeight + 1),
                           SimulationCellT{});
    SimulationWindow = {0, 0, SimulationWidth, SimulationHeight};
    simulationView_ = {RotationX, RotationZ, ViewOriginX, ViewOriginY, ViewScale, ViewAnchorX, ViewAnchorY};
    simulationProgram_ = ProgramGeneration;
    const ScreenMapT map = ScreenMap();
    if (BlankValid) {
      double lx, ly, ux, uy;
      map(BlankMin.X, BlankMin.Y, 0, lx, ly);
      map(BlankMax.X, BlankMax.Y, 0, ux, uy);
      SimulationWindowT& w = SimulationWindow;
      w.Left = std::min(std::max(ToPixel(lx), PanelLeft.Left + PanelLeft.Width + 5), SimulationWidth - 1);
      w.Top = std::min(std::max(ToPixel(uy), PanelLeft.Top + 5), SimulationHeight - 1);
      w.Right = std::min(std::min(ToPixel(ux), PanelRight.Left - 5), SimulationWidth - 1);
      w.Bottom = std::min(std::min(ToPixel(ly), PanelRight.Top + PanelRight.Height - 5), SimulationHeight - 1);
    }
    const double top = BlankMax.Z;
    for (SimulationCellT& cell : SimulationCells) cell.Height = BlankMin.Z;
    for (int x = std::max(SimulationWindow.Left, 0); x < SimulationWindow.Right; ++x)
      for (int y = std::max(SimulationWindow.Top, 0); y < SimulationWindow.Bottom; ++y) SimulationCell(x, y) = {top, 0};
    PaintSimulationArea();
    ProgressBarPosition = 0;
    ProgressBarMax = ProgramElementCount;
    ProgressBar.Visible = true;

    for (std::int32_t i = 1; i <= ProgramElementCount; ++i) {
      ProgressBarPosition = i;
      const GeomT* e = ProgramElement(i);
      if (!e || e->ToolShape < 0.1 || e->ToolShape == 3) continue;
      // Tool stop: wait for Space before a new tool.
      if (SpeedButtonStopTool.Checked && i > 1) {
        const GeomT* before = ProgramElement(i - 1);
        if (before && before->ToolNumber != e->ToolNumber) {
          while (SpeedButtonStopTool.Checked) {
            if (PumpAndStop()) return;
            if (PressedKey == ui::VK_SPACE) {
              PressedKey = ui::VK_NONE;
              break;
            }
          }
          e = ProgramElement(i);
          if (!e) continue;
        }
      }
      if (!main.IsProgramElementVisible(e)) continue;
      CurrentProgramElement = ProgramElement(i);
      ShowStatusBar();
      if (i > ProgramElementCount - 2) ButtonRapid2.Tag = 0;
      // Everything the walk needs, taken before the first pump.
      const GeomT move = *e;
      e = nullptr;
      const double r = std::fabs(CompensationRadius(move));
      const double top = BlankMax.Z;
      double sx = 0, sy = 0, ex = 0, ey = 0;
      GeometryKernel::ElementStartPoint(move.ElementType, move.X1, move.Y1, move.X2, move.Y2, move.Z1, sx, sy);
      GeometryKernel::ElementEndPoint(move.ElementType, move.X1, move.Y1, move.X2, move.Y2, move.Z1, ex, ey);

      // A hole: at the safety plane over its end, at its bottom at both ends.
      const HoleCycleT* hole = move.HoleCycle > 0 ? HoleCycleRecord(move.HoleCycle) : nullptr;
      if (hole && r > 0 && hole->BottomZ < top && hole->PlungeStep > 0) {
        const double disc = r < hole->CircleDiameter / 2 ? hole->CircleDiameter / 2 : r;
        const HoleCycleT record = *hole;
        if (PaceRun(pump, std::fabs(record.SurfaceZ + record.SafetyDistance - record.BottomZ))) return;
        simulationCounter_ = 0;
        StampDisc(map, record.Feed, disc, record.SurfaceZ + record.SafetyDistance, ey, ex);
        simulationCounter_ = 0;
        StampDisc(map, 0, disc, record.BottomZ, sy, sx);
        if (sx != ex || sy != ey) {
          simulationCounter_ = 0;
          StampDisc(map, 0, disc, record.BottomZ, ey, ex);
        }
      }

      if (!(move.Z2 < top)) continue;
      const double feed = move.Feed, z = move.Z2;
      const bool line = move.ElementType == kLineType, arc = move.ElementType == kArcType;
      if (r != 0 && (line || arc)) {
        const double s = r * kStepPerRadius;
        simulationCounter_ = -1;
        // The last stamp of a move is always drawn.
        const bool walked = WalkElement(move, s, pump, [&](double x, double y, bool, bool last) {
          if (last) simulationCounter_ = 0;
          StampDisc(map, feed, r, z, y, x);
        });
        if (!walked) return;
      }
      // A cutting rapid move pauses the run once.
      while (PanelCursor.Tag == 1) {
        if (PumpAndStop()) return;
        PanelCursor.Caption = "Fmax";
        PanelCursorFontColor = ui::clRed;
      }
      if (PumpAndStop()) return;
      double lx = 0, ly = 0;
      GeometryKernel::ElementLastPoint(move.ElementType, move.X1, move.Y1, move.X2, move.Y2, move.Z1, lx, ly);
      StampDisc(map, feed, r, z, ly, lx);
      if (PaceRun(pump, 0, kSlowestDwell)) return;
      // Block stop: Space steps on, releasing the button runs on.
      while (SpeedButtonStop.Checked) {
        if (PumpAndStop()) return;
        if (PressedKey == ui::VK_SPACE) {
          PressedKey = ui::VK_NONE;
          break;
        }
      }
    }

    // The run ends with the path: the final picture comes at once, and
    // Start, the pause buttons and Close answer as before the run.
    PressedKey = ui::VK_NONE;
    // The final picture: every pixel of the blank in its depth colour.
    if (SimulationPaint) {
      const SimulationWindowT& w = SimulationWindow;
      for (int x = std::max(w.Left, 0); x < w.Right; ++x)
        for (int y = std::max(w.Top, 0); y < w.Bottom; ++y)
          SimulationPaint->SetPixel(Picture::Draw, x, y, DepthColour(SimulationCell(x, y).Height));
      SimulationPaint->CopyDrawToSimulation();
      SimulationPaint->Show(Picture::Simulation, 0, 0, SimulationWidth, SimulationHeight);
    }
    Button3D.Enabled = true;
  }();

  // The end, also of a stopped run.
  Application.BusyFlag = 0;
  PanelCursor.Tag = 0;
  ClearStatusBar();
  ResetModalState();
  ButtonNext.Enabled = true;
  ButtonStart.Enabled = true;
  Button3D.Enabled = true;
  ClearStatusBar();
  ProgressBar.Visible = false;
  SavedView = {0, 0, ViewOriginX, ViewOriginY, ViewScale, ViewAnchorX, ViewAnchorY};
  UpdateSimulationEdges(1);
  UpdateSimulationEdges(2);
}
