// The tool path's stores: program elements, hole cycle records and the
// equidistant list, with their allocators, clears and small resets.
#include "machining/program_form.h"

#include "core/novalue.h"
#include "machining/contour_index.h"

namespace {

// Appends a default record at index count + 1 (slot 0 stays empty); false,
// changing nothing, when the store already holds limit records. Records
// freed by a clear are used again: every interpreter run frees and makes
// them by the ten thousand.
template <class T>
bool Append(std::vector<std::unique_ptr<T>>& list, std::int32_t& count, T*& current, std::int32_t limit,
            std::vector<std::unique_ptr<T>>& spare) {
  if (count >= limit) return false;
  std::unique_ptr<T> record;
  if (spare.empty()) {
    record = std::make_unique<T>();
  } else {
    // The records lie far apart in memory and have long left the cache: the
    // next ones are fetched some ahead.
    constexpr std::size_t ahead = 8;
    if (spare.size() > ahead) __builtin_prefetch(spare[spare.size() - 1 - ahead].get(), 1);
    record = std::move(spare.back());
    spare.pop_back();
    *record = T{};
  }
  list.resize(static_cast<std::size_t>(count) + 1);
  current = record.get();
  list.push_back(std::move(record));
  ++count;
  return true;
}

template <class T>
void Clear(std::vector<std::unique_ptr<T>>& list, std::int32_t& count, T*& current, std::uint64_t& generation,
           std::vector<std::unique_ptr<T>>& spare) {
  for (auto& record : list)
    if (record) spare.push_back(std::move(record));
  list.clear();
  count = 0;
  current = nullptr;
  ++generation;
}

template <class T>
T* At(const std::vector<std::unique_ptr<T>>& list, std::int32_t count, std::int32_t i) {
  if (i < 1 || i > count || static_cast<std::size_t>(i) >= list.size()) return nullptr;
  return list[static_cast<std::size_t>(i)].get();
}

}  // namespace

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
  return Append(ProgramElements, ProgramElementCount, CurrentProgramElement, MaxProgramElements, spareProgramElements_);
}

// The list refuses only above 1,000 records: the 1,001st still fits.
bool TFormaProgram::AddHoleCycleRecord() {
  return Append(HoleCycles, HoleCycleCount, CurrentHoleCycle, MaxHoleCycles, spareHoleCycles_);
}

bool TFormaProgram::AddEquidistantElement() {
  return Append(Equidistant, EquidistantCount, CurrentEquidistantElement, MaxEquidistantElements, spareEquidistant_);
}

TFormaProgram::GeomT* TFormaProgram::ProgramElement(std::int32_t i) const {
  return At(ProgramElements, ProgramElementCount, i);
}

TFormaProgram::HoleCycleT* TFormaProgram::HoleCycleRecord(std::int32_t i) const {
  return At(HoleCycles, HoleCycleCount, i);
}

TFormaProgram::EquidistantElementT* TFormaProgram::EquidistantElement(std::int32_t i) const {
  return At(Equidistant, EquidistantCount, i);
}

void TFormaProgram::ClearProgram() {
  Clear(HoleCycles, HoleCycleCount, CurrentHoleCycle, HoleCycleGeneration, spareHoleCycles_);
  Clear(ProgramElements, ProgramElementCount, CurrentProgramElement, ProgramGeneration, spareProgramElements_);
  // The active tool's link is an index into the list just emptied.
  ActiveTool.HoleCycle = 0;
  ClearPoleAndGearModule();
  // A program read for display is gone with the elements, and with it the
  // reason to keep the path check disabled.
  NcProgramKind = 0;
  ResetBlank();
}

bool TFormaProgram::ClearEquidistantElements() {
  const bool any = EquidistantCount > 0;
  Clear(Equidistant, EquidistantCount, CurrentEquidistantElement, EquidistantGeneration, spareEquidistant_);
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
