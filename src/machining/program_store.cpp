// The tool path's stores: program elements, hole cycle records and the
// equidistant list, with their allocators, clears and small resets.
#include "machining/program_form.h"

#include <algorithm>

#include "core/novalue.h"
#include "machining/contour_index.h"

TFormaProgram::TFormaProgram() : contours_(std::make_unique<ContourIndex>()) {
  ResetBlank();
  ActionRadius.Enabled = false;
  ActionKonturEquidistTest.Enabled = false;
  ScrollBarTool.Min = -1;
  ScrollBarTool.Max = 0;
  ScrollBarTool.Position = -1;
  ScrollBarTool.Enabled = false;
  ComboBoxTool.Enabled = false;
  for (ui::Action* filter : {&SpeedButtonF, &SpeedButtonG40, &SpeedButtonG41, &SpeedButtonG42, &SpeedButtong81,
                             &SpeedButtonMax})
    filter->Checked = true;
  ButtonMillStart.Enabled = false;
  PanelOption.Visible = false;
}

TFormaProgram::~TFormaProgram() = default;

bool TFormaProgram::AddProgramElement() {
  return ProgramStore.Append();
}

bool TFormaProgram::InsertProgramElement(std::int32_t Index, const GeomT& Element) {
  if (Index < 1 || Index > ProgramElementCount + 1) return false;
  GeomT* const current = CurrentProgramElement;
  if (!ProgramStore.Append()) return false;
  *ProgramStore.Current = Element;
  auto& slots = ProgramStore.Slots;
  std::rotate(slots.begin() + Index, slots.begin() + ProgramElementCount, slots.begin() + ProgramElementCount + 1);
  CurrentProgramElement = current;
  // Indexes into the program have changed; the stepping bar reaches the
  // last element still.
  ++ProgramGeneration;
  if (ScrollBarTool.Enabled && ScrollBarTool.Max == ProgramElementCount) ScrollBarTool.Max = ProgramElementCount + 1;
  return true;
}

bool TFormaProgram::InsertProgramElements(const std::vector<std::pair<std::int32_t, GeomT>>& Elements) {
  if (Elements.empty()) return true;
  const std::int32_t count = ProgramElementCount;
  const auto added = static_cast<std::int32_t>(Elements.size());
  std::int32_t previous = 1;
  for (const auto& [index, element] : Elements) {
    if (index < previous || index > count + 1) return false;
    previous = index;
  }
  if (static_cast<std::int64_t>(count) + added > MaxProgramElements) return false;
  GeomT* const current = CurrentProgramElement;
  for (const auto& [index, element] : Elements) {
    if (!ProgramStore.Append()) {
      // No record could be had: the ones made are taken out again.
      while (ProgramElementCount > count) {
        ProgramStore.Remove(ProgramElementCount);
        --ProgramElementCount;
      }
      ProgramStore.Slots.resize(static_cast<std::size_t>(count) + 1);
      CurrentProgramElement = current;
      return false;
    }
    *ProgramStore.Current = element;
  }
  // Merged from the back, each old slot moving up by the number of new
  // elements that go before it.
  auto& slots = ProgramStore.Slots;
  std::vector<std::unique_ptr<GeomT>> made(added);
  for (std::int32_t k = 0; k < added; ++k) made[static_cast<std::size_t>(k)] = std::move(slots[static_cast<std::size_t>(count + 1 + k)]);
  std::int32_t to = count + added, k = added - 1;
  for (std::int32_t from = count + 1; from >= 1; --from) {
    if (from <= count) {
      if (to != from) slots[static_cast<std::size_t>(to)] = std::move(slots[static_cast<std::size_t>(from)]);
      --to;
    }
    while (k >= 0 && Elements[static_cast<std::size_t>(k)].first == from)
      slots[static_cast<std::size_t>(to--)] = std::move(made[static_cast<std::size_t>(k--)]);
  }
  CurrentProgramElement = current;
  ++ProgramGeneration;
  if (ScrollBarTool.Enabled && ScrollBarTool.Max == count + 1) ScrollBarTool.Max = count + added + 1;
  return true;
}

// The list refuses only above 1,000 records: the 1,001st still fits.
bool TFormaProgram::AddHoleCycleRecord() {
  return HoleCycleStore.Append();
}

bool TFormaProgram::AddEquidistantElement() {
  return EquidistantStore.Append();
}

TFormaProgram::GeomT* TFormaProgram::ProgramElement(std::int32_t i) const {
  return ProgramStore.at(i);
}

TFormaProgram::HoleCycleT* TFormaProgram::HoleCycleRecord(std::int32_t i) const {
  return HoleCycleStore.at(i);
}

TFormaProgram::EquidistantElementT* TFormaProgram::EquidistantElement(std::int32_t i) const {
  return EquidistantStore.at(i);
}

void TFormaProgram::ClearProgram() {
  HoleCycleStore.Clear();
  ProgramStore.Clear();
  // The active tool's link is an index into the list just emptied.
  ActiveTool.HoleCycle = 0;
  ClearPoleAndGearModule();
  // A program read for display is gone with the elements, and with it the
  // reason to keep the path check disabled.
  NcProgramKind = 0;
  ResetBlank();
  // The rows a run refused belong to the program just emptied.
  Leads = std::make_shared<leads::ProgramLeadsT>();
}

bool TFormaProgram::ClearEquidistantElements() {
  const bool any = EquidistantCount > 0;
  EquidistantStore.Clear();
  return any;
}

void TFormaProgram::ResetBlank() {
  BlankMin = {NoValue, NoValue, NoValue};
  BlankMax = {-NoValue, -NoValue, -NoValue};
  BlankValid = false;
}

void TFormaProgram::ResetModalState() {
  ToolActivT reset;
  reset.ToolIndex = ActiveTool.ToolIndex;
  reset.ProcessName = std::move(ActiveTool.ProcessName);
  reset.ToolName = std::move(ActiveTool.ToolName);
  ActiveTool = std::move(reset);
}
