// The construction commands: the command list, the parameter grid's values
// and keys, and the resets of a command and of the snap state.
#include <array>
#include <cmath>
#include <numbers>
#include <string_view>

#include "core/daten_form.h"
#include "core/forms.h"
#include "core/text.h"
#include "sketch/sketch_form.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kGridColumns = 6;

// A numbered command of the command list and what choosing it sets up.
struct SketchCommand {
  std::string_view Number;
  std::int32_t Code;
  // The parameter names, columns 0.. of the header row.
  std::array<const char*, kGridColumns> Parameters;
  // "Параллельно оси X" (Parallel to X axis) and "Параллельно оси Y"
  // (Parallel to Y axis) are offered.
  bool AxisFlags;
  // "Дублировать" (Duplicate) is offered.
  bool Duplicate;
};

constexpr SketchCommand kCommands[] = {
    {"1.1", 101, {"X", "Y"}, false, false},
    {"1.2", 102, {"X1", "Y1", "X2", "Y2", "A", "L"}, true, false},
    {"1.3", 103, {"X", "Y", "R"}, true, false},
    {"1.4", 104, {"X1", "Y1", "X2", "Y2", "X3", "Y3"}, true, false},
    {"1.5", 105, {"X", "Y", "R", "A1", "A2"}, false, false},
    {"1.6", 106, {"X1", "Y1", "X2", "Y2", "R"}, false, false},
    {"2.1", 201, {"X", "Y", "L", "A"}, false, false},
    {"2.2", 202, {}, false, false},
    {"2.3", 203, {}, false, false},
    {"2.4", 204, {"X", "Y", "L", "A"}, false, true},
    {"2.5", 205, {"R"}, false, true},
    {"2.6", 206, {"R"}, false, false},
    {"2.7", 207, {"L"}, false, false},
    {"3.1", 301, {"X", "Y"}, true, true},
    {"3.2", 302, {"X", "Y"}, true, true},
    {"3.3", 303, {"L"}, false, true},
    {"3.4", 304, {"A", "IA"}, false, true},
};

// The letters that move to a column instead of being typed.
constexpr std::string_view kColumnLetters = "AIJLRXY";
// The characters a value cell takes besides digits: backspace, Enter, "*",
// "+", ",", "-" and ".".
constexpr std::u32string_view kValueKeys = U"\b\r*+,-.";

std::string HeaderKey(std::string_view Name) { return text::UpperText(text::Trim(Name)); }

bool IsAngleName(std::string_view Name) { return Name == "A" || Name == "IA" || Name == "A1" || Name == "A2"; }

}  // namespace

void SketchCommandForm::ClearPicks() {
  for (PickElemT& pick : Picks) pick = PickElemT{};
  EditElementIndex = 0;
  EditGrip = 0;
  EditGripPoint = {0, 0};
  CrossPoints = {NoValue, NoValue, NoValue, NoValue};
  ReferencesGeneration = Elements.Generation;
}

void SketchCommandForm::ClearCommand() {
  CommandCode = 0;
  for (auto& column : StringGrid.Cells)
    for (std::size_t row = 0; row < column.size() && row < 2; ++row) column[row].clear();
}

void SketchCommandForm::ClearConstructionBox() {
  const GeometryT lastArc = Box.LastArc;
  Box = BoxElemT{};
  Box.LastArc = lastArc;
}

bool SketchCommandForm::ClearParameterValues() {
  bool held = false;
  for (auto& column : StringGrid.Cells) {
    if (column.size() < 2) continue;
    held = held || !text::Trim(column[1]).empty();
    column[1].clear();
  }
  StringGrid.Col = 0;
  StringGrid.Row = 1;
  return held;
}

void SketchCommandForm::ClearParallelFlags() {
  PParall_X.Checked = false;
  PParall_Y.Checked = false;
}

void SketchCommandForm::CancelCommandStep() {
  if (CommandCode == 0) return;
  if (ClearParameterValues()) return;
  ClearConstructionBox();
  ClearParallelFlags();
  ResetSnapState();
  ClearCommand();
  ClearPicks();
  ComboBoxIndex.ItemIndex = -1;
  PCopy.Checked = false;
  PCopy.Enabled = false;
  PParall_X.Enabled = false;
  PParall_Y.Enabled = false;
  SpeedButtonAbort.Enabled = false;
}

void SketchCommandForm::ResetSnapState() {
  SnapElementIndex = 0;
  SnapContour = 0;
  SnapElementGeometry = GeometryT{};
  SnapGrip = 0;
  SnapPoint = {0, 0};
  BasePoint = {0, 0};
  // A move or rotation whose base point went asks for it again.
  BasePointSet = false;
  for (std::string& panel : StatusBar) panel.clear();
}

bool SketchCommandForm::DropStaleReferences() {
  if (ReferencesGeneration == Elements.Generation) return false;
  ReferencesGeneration = Elements.Generation;
  bool held = EditElementIndex != 0;
  for (std::size_t k = 1; k < Picks.size(); ++k) held = held || Picks[k].ElementType != 0 || Picks[k].Element;
  if (!held) return false;
  ClearPicks();
  return true;
}

// ---- The command list ---------------------------------------------------

namespace {

// The first column whose trimmed, upper-cased header is Key; -1 when none.
int ColumnOf(const ui::StringGrid& Grid, const std::string& Key) {
  if (Key.empty()) return -1;
  for (int c = 0; c < kGridColumns && c < Grid.ColCount; ++c) {
    const auto& column = Grid.Cells[static_cast<std::size_t>(c)];
    if (!column.empty() && text::UpperText(text::Trim(column[0])) == Key) return c;
  }
  return -1;
}

std::string* ValueCell(ui::StringGrid& Grid, int Column) {
  if (Column < 0 || !Grid.ValidCell(Column, 1)) return nullptr;
  return &Grid.Cells[static_cast<std::size_t>(Column)][1];
}

}  // namespace

void SketchCommandForm::ComboBoxIndexChange() {
  if (NewContourCount > 0) ClearNewContourElements();
  // The language switch puts the translated captions into the list: a
  // command is known by the number its caption begins with.
  const auto texts = Texts.find("ComboBoxIndex");
  const std::vector<std::string>& items =
      texts != Texts.end() && !texts->second.Items.empty() ? texts->second.Items : ComboBoxIndex.Items;
  const int index = ComboBoxIndex.ItemIndex;
  const std::string_view caption =
      index >= 0 && index < static_cast<int>(items.size()) ? text::Trim(items[static_cast<std::size_t>(index)]) : "";
  if (caption.empty()) return;

  ClearConstructionBox();
  ClearParallelFlags();
  ResetSnapState();
  ClearCommand();
  ClearPicks();
  PCopy.Checked = false;
  PCopy.Enabled = false;
  PParall_X.Enabled = false;
  PParall_Y.Enabled = false;
  GroupBoxScan.Visible = false;

  for (const SketchCommand& command : kCommands) {
    if (!caption.starts_with(command.Number)) continue;
    if (command.Code == 201 && ElementCount == 0) return;
    CommandCode = command.Code;
    for (int c = 0; c < kGridColumns && c < StringGrid.ColCount; ++c)
      if (const char* name = command.Parameters[static_cast<std::size_t>(c)])
        StringGrid.Cells[static_cast<std::size_t>(c)][0] = name;
    PParall_X.Enabled = command.AxisFlags;
    PParall_Y.Enabled = command.AxisFlags;
    PCopy.Enabled = command.Duplicate;
    if (command.Code == 202 || command.Code == 203) CrossPoints = {NoValue, NoValue, NoValue, NoValue};
    if (command.Code == 302 || command.Code == 304) BasePointSet = false;
    break;
  }

  for (auto& column : StringGrid.Cells)
    if (!column.empty()) column[0] = text::UpperText(column[0]);
  StringGrid.Col = 0;
  StringGrid.Row = 1;
  // Keys reach the window's shortcuts until the grid is entered.
  EditFocusRequest = true;
  Main().EnableControls();
}

void SketchCommandForm::ComboBoxIndexKeyPress(char32_t& Key) { Key = 0; }

// ---- Values of the grid --------------------------------------------------

double SketchCommandForm::GetParameterValue(const std::string& Name) {
  const std::string key = HeaderKey(Name);
  const std::string* cell = ValueCell(StringGrid, ColumnOf(StringGrid, key));
  TFormaDaten* daten = FormaDaten.ifCreated();
  if (!cell || !daten) return NoValue;
  double value = daten->GetKeywordValue(text::UpperText(text::Trim(*cell)), "");
  if (value == NoValue) return NoValue;
  if (ActionDiametr.Checked && key.starts_with("Y")) value /= 2;
  if (IsAngleName(key)) value = value * kPi / 180;
  // Two numbers a b give the angle of a slope a in b, diameter-wise; a
  // second number 0 gives none, as a cell that does not parse.
  const double a = daten->Values[1], b = daten->Values[2];
  if (b != NoValue) value = b == 0 ? NoValue : std::atan(a / b / 2);
  daten->Values[1] = value;
  return value;
}

bool SketchCommandForm::IsParameterGiven(const std::string& Name) {
  const std::string* cell = ValueCell(StringGrid, ColumnOf(StringGrid, HeaderKey(Name)));
  TFormaDaten* daten = FormaDaten.ifCreated();
  if (!cell || !daten) return false;
  if (daten->GetKeywordValue(text::UpperText(text::Trim(*cell)), "") == NoValue) return false;
  return daten->Values[2] != 0;
}

bool SketchCommandForm::IsParameterStarred(const std::string& Name) const {
  const std::string key = HeaderKey(Name);
  if (key.empty()) return false;
  for (int c = 0; c < kGridColumns && c < StringGrid.ColCount; ++c) {
    const auto& column = StringGrid.Cells[static_cast<std::size_t>(c)];
    if (column.size() > 1 && text::UpperText(text::Trim(column[0])) == key && text::Trim(column[1]) == "*")
      return true;
  }
  return false;
}

void SketchCommandForm::WriteParameterValue(const std::string& Name, double Value) {
  const std::string key = HeaderKey(Name);
  std::string* cell = ValueCell(StringGrid, ColumnOf(StringGrid, key));
  if (!cell) return;
  double shown = Value;
  if (key.starts_with("A")) shown = Value * 180 / kPi;
  else if (key.starts_with("Y") && ActionDiametr.Checked) shown = Value * 2;
  *cell = DataTextServices::FormatNumber(9, shown);
}

bool SketchCommandForm::IsNotTransformCommand() const { return CommandCode < 301 || CommandCode > 304; }

// ---- Keys of the grid ----------------------------------------------------

void SketchCommandForm::StringGridKeyPress(char32_t& Key) {
  const char32_t upper = Key >= U'a' && Key <= U'z' ? Key - U'a' + U'A' : Key;
  if (upper < 0x80 && kColumnLetters.find(static_cast<char>(upper)) != std::string_view::npos) {
    const char letter[] = {static_cast<char>(upper), 0};
    int next = 0;
    for (int c = StringGrid.Col + 1; c < StringGrid.ColCount; ++c)
      if (text::UpperText(StringGrid.Cells[static_cast<std::size_t>(c)][0]).find(letter) != std::string::npos) {
        next = c;
        break;
      }
    StringGrid.Col = next;
    StringGrid.Row = 1;
  }
  const bool digit = Key >= U'0' && Key <= U'9';
  if (!digit && kValueKeys.find(Key) == std::u32string_view::npos) Key = 0;
}

void SketchCommandForm::StringGridEnter() { Repaint(); }

void SketchCommandForm::StringGridKeyUp() { Repaint(); }

void SketchCommandForm::ActionDiametrExecute() { Repaint(); }

void SketchCommandForm::PParall_XClick() {
  if (PParall_X.Checked) PParall_Y.Checked = false;
  Repaint();
}

void SketchCommandForm::PParall_YClick() {
  if (PParall_Y.Checked) PParall_X.Checked = false;
  Repaint();
}

const ui::HandlerTable<SketchCommandForm>& SketchCommandForm::CommandHandlers() {
  static const ui::HandlerTable<SketchCommandForm> table = {
      {"ActionDiametr", &SketchCommandForm::ActionDiametrExecute},
      {"ComboBoxIndex", &SketchCommandForm::ComboBoxIndexChange},
      {"PParall_X", &SketchCommandForm::PParall_XClick},
      {"PParall_Y", &SketchCommandForm::PParall_YClick},
  };
  return table;
}
