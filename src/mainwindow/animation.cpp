// The turning animation: the 2D view's tool symbol travels along every move
// of the program, a frame every few positions by the speed bar. Like the
// milling simulation it pumps the window's events at every position and
// checks right after each pump whether it must end, before it touches an
// element again: a handler may rebuild the program or close the panel.
#include <algorithm>
#include <cmath>

#include "core/geometry_kernel.h"
#include "core/novalue.h"
#include "mainwindow/main_form.h"
#include "ui/keys.h"
#include "ui/platform.h"

bool MainSimulationForm::IsOutsideBlank(double Y, double X) const {
  if (!BlankValid) return false;
  return X < BlankMin.X || X > BlankMax.X || Y < BlankMin.Y || Y > BlankMax.Y;
}

bool MainSimulationForm::IsOffDrawingArea(double X, double Y) const {
  double sx = 0, sy = 0;
  WorldToScreen(X, Y, 0, sx, sy);
  return sy < PanelLeft.Top || sx < PanelLeft.Width || sx > ClientWidth - PanelRight.Width ||
         sy > PanelLeft.Top + PanelLeft.Height;
}

void MainSimulationForm::AnimateProgram() {
  if (ProjectType != 2) return;
  TForma& main = Main();
  const std::uint64_t program = ProgramGeneration;
  const auto pumpAndStop = [&] {
    ui::pumpEvents();
    return SimulationStopRequested() || ProgramGeneration != program;
  };
  // Waits while the button stays down until Space is pressed; false when
  // the run must end.
  const auto waitWhileDown = [&](const ui::Action& button) {
    while (button.Checked) {
      if (pumpAndStop()) return false;
      if (PressedKey == ui::VK_SPACE) {
        PressedKey = ui::VK_NONE;
        break;
      }
    }
    return true;
  };

  Application.BusyFlag = 1;
  paceDue_ = 0;
  ClearStatusBar();
  ResetModalState();
  PanelCursor.Caption.clear();
  ProgressBarPosition = 0;
  ProgressBarMax = ProgramElementCount;
  ProgressBar.Visible = true;

  [&] {
    for (std::int32_t i = 1; i <= ProgramElementCount; ++i) {
      ProgressBarPosition = i;
      const GeomT* e = ProgramElement(i);
      if (!e) continue;
      if (SpeedButtonStopTool.Checked && i > 1) {
        const GeomT* before = ProgramElement(i - 1);
        if (before && before->ToolNumber != e->ToolNumber) {
          if (!waitWhileDown(SpeedButtonStopTool)) return;
          e = ProgramElement(i);
          if (!e) continue;
        }
      }
      if (!main.IsProgramElementVisible(e)) continue;
      CurrentProgramElement = ProgramElement(i);
      ShowStatusBar();
      const bool line = e->ElementType == kLineType, arc = e->ElementType == kArcType;
      if (!line && !arc) continue;
      // Everything the walk needs, taken before the first pump.
      const GeomT move = *e;
      e = nullptr;
      ActiveTool.LastZ = 0;
      ActiveTool.Feed = move.Feed;
      ActiveTool.ToolShape = move.ToolShape;
      ActiveTool.ToolRadius = move.ToolRadius;
      ActiveTool.ToolValue2 = move.ToolValue2;
      ActiveTool.ToolValue3 = move.ToolValue3;
      ActiveTool.Compensation = move.Compensation;
      // A speed below the bar's range would never advance.
      const double speed = std::max(ScrollBarRapid.Position, 1);
      const double s = move.Feed == NoValue ? speed / 2 : speed / 10;

      // One position of the walk: drawn when the frame counter comes round,
      // always at the first and the last.
      const auto position = [&](double x, double y, bool forced) {
        if (IsOutsideBlank(y, x) || IsOffDrawingArea(x, y)) return;
        ActiveTool.LastX = x;
        ActiveTool.LastY = y;
        if (forced) ScrollBarRapid.Tag = ScrollBarRapid.Max;
        if (++ScrollBarRapid.Tag >= ScrollBarRapid.Position) {
          ScrollBarRapid.Tag = 1;
          DrawScene();
        }
      };
      if (!WalkElement(move, s, pumpAndStop,
                       [&](double x, double y, bool first, bool last) { position(x, y, first || last); }))
        return;
      if (pumpAndStop()) return;
      GeometryKernel::ElementLastPoint(move.ElementType, move.X1, move.Y1, move.X2, move.Y2, move.Z1, ActiveTool.LastX,
                                       ActiveTool.LastY);
      DrawScene();
      if (!waitWhileDown(SpeedButtonStop)) return;
    }
  }();

  // The end, also of a stopped run.
  Application.BusyFlag = 0;
  ClearStatusBar();
  ResetModalState();
  ButtonStart.Enabled = true;
  ButtonNext.Enabled = false;
  ClearStatusBar();
  ProgressBar.Visible = false;
  SavedView = {0, 0, ViewOriginX, ViewOriginY, ViewScale, ViewAnchorX, ViewAnchorY};
}
