// The program elements' own steps: the modal state copied into a new
// element, the finishing step of every program builder, stepping through the
// program and the stop test of the simulation loops.
#include <cmath>

#include "core/forms.h"
#include "core/geometry_kernel.h"
#include "core/novalue.h"
#include "core/text.h"
#include "machining/program_form.h"

void TFormaProgram::StoreModalStateInElement() {
  GeomT* e = CurrentProgramElement;
  if (!e) return;
  const ToolActivT& t = ActiveTool;
  e->HoleCycle = t.HoleCycle;
  e->Reversed = t.Reversed;
  e->Feed = t.Feed;
  e->SpindleCode = t.SpindleCode;
  e->CoolantCode = t.CoolantCode;
  e->ToolShape = t.ToolShape;
  e->ToolRadius = t.ToolRadius;
  e->ToolValue2 = t.ToolValue2;
  e->ToolValue3 = t.ToolValue3;
  e->SpindleSpeed = t.SpindleSpeed;
  e->ToolNumber = t.ToolNumber;
  e->ProcessName = t.ProcessName;
  e->ToolIndex = t.ToolIndex;
  e->ToolName = t.ToolName;
  e->Compensation = t.Compensation;
  e->Label = 0;
}

namespace {

// A move that goes nowhere: a line with equal ends that marks no hole, or an
// arc whose ends coincide exactly, that is no full circle and that does not
// descend as a helix.
bool IsEmptyMove(const TFormaProgram::GeomT& e) {
  if (e.ElementType == 1) return e.X1 == e.X2 && e.Y1 == e.Y2 && e.Z1 == e.Z2 && e.HoleCycle == 0;
  if (e.ElementType == 2) {
    if (e.HelixDepth != 0) return false;
    // Angles a whole number of turns apart make a full circle, whatever the
    // rounding of their cosines and sines.
    if (kernel::WholeTurnsApart(e.Y2, e.Z1)) return false;
    // Angles that differ by more than a millionth of a turn's remainder give
    // points too far apart for equal cosines and sines: the test is decided
    // without them.
    if (!kernel::SameDirection(e.Y2, e.Z1, 1e-6)) return false;
    return std::cos(e.Y2) == std::cos(e.Z1) && std::sin(e.Y2) == std::sin(e.Z1);
  }
  return false;
}

bool IsLineOrArc(const TFormaProgram::GeomT& e) { return e.ElementType == 1 || e.ElementType == 2; }

}  // namespace

void TFormaProgram::CompactProgramElements() {
  bool anyMove = false;
  ProgramStore.Compact([&anyMove](const GeomT& e) {
    if (IsEmptyMove(e)) return false;
    anyMove = anyMove || IsLineOrArc(e);
    return true;
  });
  if (ProgramElementCount > 0 && !anyMove) ClearProgram();
}

void TFormaProgram::FinalizeProgram() {
  ActionKonturEquidistTest.Enabled = false;
  ActionKonturEquidistTest.Tag = 0;
  ActionRadius.Enabled = false;
  ActionRadius.Tag = 0;
  Application.BusyFlag = 0;
  ComboBoxTool.Enabled = false;
  ComboBoxTool.Items.clear();
  ComboBoxTool.ItemIndex = -1;
  ComboBoxTool.Text.clear();

  CompactProgramElements();

  if (ProjectType == 3) {
    for (std::int32_t i = 1; i <= ProgramElementCount && !ActionRadius.Enabled; ++i) {
      const GeomT* e = ProgramElement(i);
      if (e && IsLineOrArc(*e) && (e->Compensation == 1 || e->Compensation == 2)) ActionRadius.Enabled = true;
    }
  }

  ButtonMillStart.Enabled = false;
  ScrollBarTool.Enabled = false;
  SpeedButtonEnabledProcess.Enabled = false;
  ScrollBarTool.Min = -1;
  ScrollBarTool.Position = -1;
  ScrollBarTool.Max = 0;
  if (ProgramElementCount == 0) return;
  ScrollBarTool.Enabled = true;
  SpeedButtonEnabledProcess.Enabled = true;
  ScrollBarTool.Max = ProgramElementCount + 1;

  // Item k of the tool filter names the tool of ToolIndex k: the first
  // element of each index gives the name, up to the first index missing.
  constexpr std::int32_t lastIndex = 255;
  std::vector<const GeomT*> firstOfIndex(lastIndex + 1, nullptr);
  for (std::int32_t i = 1; i <= ProgramElementCount; ++i) {
    const GeomT* e = ProgramElement(i);
    if (e && e->ToolIndex >= 1 && e->ToolIndex <= lastIndex && !firstOfIndex[static_cast<std::size_t>(e->ToolIndex)])
      firstOfIndex[static_cast<std::size_t>(e->ToolIndex)] = e;
  }
  for (std::int32_t k = 1; k <= lastIndex && firstOfIndex[static_cast<std::size_t>(k)]; ++k)
    ComboBoxTool.Items.emplace_back(text::Trim(firstOfIndex[static_cast<std::size_t>(k)]->ToolName.view()));
  if (!ComboBoxTool.Items.empty()) {
    ComboBoxTool.Items.insert(ComboBoxTool.Items.begin(), std::string());
    ComboBoxTool.Enabled = true;
  }
}

bool TFormaProgram::MatchesToolFilter() const {
  if (ComboBoxTool.ItemIndex <= 0) return true;
  return CurrentProgramElement && CurrentProgramElement->ToolIndex == ComboBoxTool.ItemIndex;
}

void TFormaProgram::GotoProgramElement(int Index) {
  ClearStatusBar();
  ClearPickedElement();
  ActiveTool.LastX = NoValue;
  bool stopped = false;
  if (ProgramElementCount == 0 || Index > ProgramElementCount) {
    stopped = true;
  } else if (Index >= 0) {
    GeomT* e = ProgramElement(Index == 0 ? 1 : Index);
    if (e) CurrentProgramElement = e;
    if (!e || !MatchesToolFilter()) {
      stopped = true;
    } else {
      ShowStatusBar();
      ActiveTool.Feed = e->Feed;
      const double r = std::fabs(e->X2);
      if (Index == 0) {
        // The tool stands at the start of the first move.
        if (e->ElementType == 2) {
          ActiveTool.LastX = e->X1 + r * std::cos(e->Y2);
          ActiveTool.LastY = e->Y1 + r * std::sin(e->Y2);
          ActiveTool.LastZ = e->Z2;
        } else {
          ActiveTool.LastX = e->X1;
          ActiveTool.LastY = e->Y1;
          ActiveTool.LastZ = e->Z1;
        }
      } else if (e->ElementType == 2) {
        ActiveTool.LastX = e->X1 + r * std::cos(e->Z1);
        ActiveTool.LastY = e->Y1 + r * std::sin(e->Z1);
        ActiveTool.LastZ = e->Z2;
      } else {
        ActiveTool.LastX = e->X2;
        ActiveTool.LastY = e->Y2;
        ActiveTool.LastZ = e->Z2;
      }
    }
  }
  if (!stopped && CurrentProgramElement) {
    const GeomT& e = *CurrentProgramElement;
    ActiveTool.Feed = e.Feed;
    ActiveTool.ToolShape = e.ToolShape;
    ActiveTool.ToolRadius = e.ToolRadius;
    ActiveTool.ToolValue2 = e.ToolValue2;
    ActiveTool.ToolValue3 = e.ToolValue3;
    ActiveTool.Compensation = e.Compensation;
  }
  DrawScene();
}

bool TFormaProgram::SimulationStopRequested() const {
  if (Application.BusyFlag == 0 || ButtonStart.Enabled || !PanelOption.Visible) return true;
  if (ProjectType != 3) return false;
  return ViewDiffersFromSaved();
}
