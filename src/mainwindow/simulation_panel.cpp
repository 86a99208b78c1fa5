// The simulation panel and the option box. Every handler here may run in
// the middle of a simulation or an animation (their loops pump the window's
// events), so while a run is on they touch only tags, PressedKey, button
// states and the busy flag; the run sees those at its next poll and ends or
// goes on by itself.
#include <algorithm>
#include <string>

#include "contours/geom_form.h"
#include "core/forms.h"
#include "core/settings_form.h"
#include "mainwindow/main_form.h"
#include "ncoutput/stringgrid_form.h"
#include "ui/keys.h"

namespace {

// The process table when it can interpret the process list now.
TFormaStringGrid* RunnableProcessTable() {
  TFormaStringGrid* grid = FormaStringGrid.ifCreated();
  return grid && grid->ActionAuto.Enabled ? grid : nullptr;
}

std::string ToolListText(const ui::ComboBox& box) {
  std::string text;
  for (const std::string& tool : box.Items) text += tool + "\n";
  return text;
}

// Interprets the process list again; the tool chosen in the filter stays
// chosen when the run lists the same tools as the last repaint saw.
void RunKeepingTool(TFormaStringGrid& grid, MainSimulationForm& form) {
  const int index = form.ComboBoxTool.ItemIndex;
  grid.ActionAutoExecute();
  if (ToolListText(form.ComboBoxTool) == form.LastToolListText) form.ComboBoxTool.ItemIndex = index;
}

}  // namespace

void MainSimulationForm::ButtonMillStartClick() {
  if (!BlankValid) return;
  if (RotationX != 0 || RotationZ != 0) {
    RotationX = 0;
    RotationZ = 0;
    Repaint();
    return;
  }
  // A program read from a file is simulated as it was read; the project's
  // own is interpreted afresh.
  if (!ReadProgramShown()) {
    TFormaStringGrid* grid = RunnableProcessTable();
    if (!grid) return;
    RunKeepingTool(*grid, *this);
  }

  SavedView = {0, 0, ViewOriginX, ViewOriginY, ViewScale, ViewAnchorX, ViewAnchorY};
  ActionRadius.Tag = 0;
  GroupBoxOption.Visible = false;
  ButtonStart.Enabled = false;
  ButtonNext.Enabled = false;
  ButtonRapid.Enabled = false;
  SpeedButtonStop.Checked = false;
  SpeedButtonStopTool.Checked = false;
  PanelCursor.Caption.clear();
  PanelOption.Visible = true;

  ui::ScrollBar& colour = Main().ScrollBarColor;
  ButtonStart.Enabled = true;
  Button3D.Enabled = false;
  if (ProjectType == 3) {
    if (ReadProgramShown())
      CentreReadProgram();
    else
      BuildToolCentrePath();
    DrawFrozen = true;
    ButtonRapid.Enabled = true;
    ButtonRapid2.Enabled = true;
    colour.Enabled = true;
    PanelColorOpt.Width = 120;
    PanelCursor.Width = 120;
    Button3DWidth = ButtonRapidWidth = ButtonRapid2Width = 80;
  } else {
    ButtonRapid2.Enabled = false;
    colour.Enabled = false;
    PanelColorOpt.Width = PanelCursor.Width = 1;
    Button3DWidth = ButtonRapidWidth = ButtonRapid2Width = 1;
  }
  KeepSimulationBlank();
  Repaint();
}

void MainSimulationForm::ButtonStartClickFrom(const ui::Action& Sender) {
  if (Application.BusyFlag != 0) Application.BusyFlag = 0;
  // Clicked inside a run's pump (the window may deliver a click queued
  // before the button was disabled): the run below is still on the stack
  // and ends at its next poll; a second one must not start over it.
  if (runInProgress_) return;
  TFormaStringGrid* grid = RunnableProcessTable();
  const TFormaGeom* geom = FormaGeom.ifCreated();
  const bool read = ReadProgramShown();
  if ((!grid && !read) || (geom && geom->Busy == 1)) return;
  ButtonRapid.Tag = ProjectType == 3 && &Sender == &ButtonRapid ? 1 : 0;
  if (read) {
    if (ProjectType == 3) CentreReadProgram();
  } else {
    RunKeepingTool(*grid, *this);
    if (ProjectType == 3) BuildToolCentrePath();
  }
  ButtonStart.Enabled = false;
  ButtonNext.Enabled = SpeedButtonStop.Checked || SpeedButtonStopTool.Checked;
  ButtonRapid.Enabled = false;
  PressedKey = ui::VK_NONE;
  runInProgress_ = true;
  KeepSimulationBlank();
  SimulateMilling();
  AnimateProgram();
  runInProgress_ = false;
}

void MainSimulationForm::ButtonRapidClick() {
  if (PanelCursor.Tag == 1)
    PanelCursor.Tag = 0;
  else
    ButtonStartClickFrom(ButtonRapid);
}

void MainSimulationForm::ButtonNextClick() { PressedKey = ui::VK_SPACE; }

void MainSimulationForm::SpeedButtonStopClick() {
  PressedKey = ui::VK_NONE;
  ButtonRapid2.Enabled = !SpeedButtonStop.Checked;
  ButtonNext.Enabled = SpeedButtonStop.Checked || SpeedButtonStopTool.Checked;
}

void MainSimulationForm::SpeedButtonStopToolClick() {
  PressedKey = ui::VK_NONE;
  ButtonNext.Enabled = SpeedButtonStop.Checked || SpeedButtonStopTool.Checked;
}

void MainSimulationForm::ButtonAbortClick() {
  PressedKey = ui::VK_SPACE;
  // A pause is released first only while a run is on ("Старт", "Start", disabled) and
  // may wait in it; after a run one press closes the panel, whatever pause
  // buttons are down.
  if (!ButtonStart.Enabled && (PanelCursor.Tag != 0 || ButtonNext.Enabled || SpeedButtonStopTool.Checked)) {
    PanelCursor.Tag = 0;
    ButtonNext.Enabled = false;
    SpeedButtonStopTool.Checked = false;
    return;
  }
  if (!ButtonStart.Enabled) {
    // A run is on: it ends at its next poll.
    if (ProjectType == 3) ButtonRapid.Enabled = true;
    ButtonStart.Enabled = true;
    return;
  }
  RotationX = SavedView.RotationX;
  RotationZ = SavedView.RotationZ;
  ViewOriginX = SavedView.ViewOriginX;
  ViewOriginY = SavedView.ViewOriginY;
  ViewScale = SavedView.ViewScale;
  ViewAnchorX = SavedView.ViewAnchorX;
  ViewAnchorY = SavedView.ViewAnchorY;
  Application.BusyFlag = 0;
  FreeSimulationBuffer();
  DrawFrozen = false;
  PanelOption.Visible = false;
  GroupBoxOption.Visible = true;
  // The plain path again: the program read from a file as it reads, or the
  // project's own.
  if (ReadProgramShown()) {
    const std::string path = NcSourceFile.Path;
    ReadProgramInProject(path, false);
  } else if (TFormaStringGrid* grid = FormaStringGrid.ifCreated()) {
    grid->ActionAutoExecute();
  }
  Repaint();
}

void MainSimulationForm::KeepSimulationBlank() {
  simulationBlankMin_ = BlankMin;
  simulationBlankMax_ = BlankMax;
  simulationBlankValid_ = BlankValid;
}

bool MainSimulationForm::SimulationBlankOutdated() const {
  if (!PanelOption.Visible || (!DrawFrozen && SimulationWidth == 0)) return false;
  const auto same = [](const BlankPointT& a, const BlankPointT& b) { return a.X == b.X && a.Y == b.Y && a.Z == b.Z; };
  return simulationBlankValid_ != BlankValid || !same(simulationBlankMin_, BlankMin) ||
         !same(simulationBlankMax_, BlankMax);
}

void MainSimulationForm::ButtonOptionCloseClick() {
  if (Application.BusyFlag != 0) {
    Application.BusyFlag = 0;
    FreeSimulationBuffer();
    return;
  }
  GroupBoxOption.Visible = false;
  RefreshView(0);
}

void MainSimulationForm::PEffectClick() {
  GroupBoxOption.Visible = !GroupBoxOption.Visible;
  if (GroupBoxOption.Visible) ScrollBarTool.Position = 0;
}

void MainSimulationForm::ScrollBarToolScroll() {
  if (ScrollBarTool.Enabled && ScrollBarTool.Focused) GotoProgramElement(ScrollBarTool.Position);
}

void MainSimulationForm::ComboBoxToolSelect() {
  if (!ComboBoxTool.Enabled) return;
  Application.BusyFlag = 0;
  const int k = ComboBoxTool.ItemIndex;
  std::int32_t first = 0, last = 0;
  for (std::int32_t i = 1; i <= ProgramElementCount; ++i) {
    const GeomT* e = ProgramElement(i);
    if (!e || e->ToolIndex != k) continue;
    first = i;
    last = i;
    // The run of this tool ends where the next element has another tool.
    while (last < ProgramElementCount) {
      const GeomT* next = ProgramElement(last + 1);
      if (next && next->ToolIndex != k) break;
      ++last;
    }
    break;
  }
  if (first == 0) last = ProgramElementCount + 1;
  if (first >= last) first = 0;
  ScrollBarTool.Min = 0;
  ScrollBarTool.Position = 0;
  ScrollBarTool.Max = 0;
  ScrollBarTool.Max = last;
  ScrollBarTool.Min = first;
  ScrollBarTool.Position = first;
  Repaint();
}

void MainSimulationForm::ComboBoxToolKeyDown(int Key) {
  if (Key == ui::VK_ESCAPE) ComboBoxTool.ItemIndex = -1;
}

void MainSimulationForm::Button3DClick() {
  const SimulationWindowT& w = SimulationWindow;
  if (w.Left == 0 || w.Top == 0 || w.Right == 0 || w.Bottom == 0 || !SimulationPaint || SimulationWidth == 0) return;
  const TFormaSettings* settings = FormaSettings.ifCreated();
  using Picture = SimulationCanvas::Picture;
  SimulationPaint->FillRect(Picture::Simulation, w.Left, w.Top, w.Right, w.Bottom,
                            settings ? settings->ColorSimulationArea : ui::clWhite);
  // The neighbours right and below exist in the buffer's extra column and
  // row; the window never reaches past the buffer.
  const int right = std::min(w.Right, SimulationWidth), bottom = std::min(w.Bottom, SimulationHeight);
  for (int x = w.Left; x < right; ++x)
    for (int y = w.Top; y < bottom; ++y) {
      const double h = SimulationCell(x, y).Height;
      if (h != SimulationCell(x + 1, y).Height || h != SimulationCell(x, y + 1).Height)
        SimulationPaint->SetPixel(Picture::Simulation, x, y, ui::clRed);
    }
  SimulationPaint->Show(Picture::Simulation, w.Left, w.Top, w.Right, w.Bottom);
}
