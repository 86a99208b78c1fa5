#include "ncoutput/stringgrid_form.h"

#include <cmath>

#include "core/daten_form.h"
#include "core/form_commands.h"
#include "core/input_form.h"
#include "core/forms.h"
#include "core/settings_form.h"
#include "core/text.h"
#include "machining/program_form.h"
#include "ui/platform.h"

namespace {

// The texts shown in place of the untranslated grid titles.
const struct {
  std::string TFormaStringGrid::*Field;
  const char* Id;
} kGridTitleIds[] = {
    {&TFormaStringGrid::CaptionName, "437786"},   {&TFormaStringGrid::CaptionTool, "637516"},
    {&TFormaStringGrid::CaptionObject, "331596"}, {&TFormaStringGrid::CaptionLabel, "176511"},
    {&TFormaStringGrid::CaptionPosition, "415166"},
};

void Refresh(int modified) {
  if (TFormaProgram* program = FormaProgram.ifCreated()) program->RefreshView(modified);
}

// The delete question; anything but No goes on.
bool AskDelete() {
  const TFormaSettings* settings = FormaSettings.ifCreated();
  const std::string text = settings ? settings->Messages.DeleteQuestion : std::string();
  return ui::messageBox(text, "", ui::Buttons::YesNo, ui::MessageKind::Question) != ui::idNo;
}

}  // namespace

void TFormaStringGrid::InsertRowsClick() {
  if (!TableInFront()) {
    ShowProcessGrid();
    return;
  }
  InsertRow();
  Refresh(1);
}

void TFormaStringGrid::ClearRowsClick() {
  if (ClearRow(AskDelete)) Refresh(1);
}

void TFormaStringGrid::ClearColsClick() { Refresh(ClearColumn(AskDelete) ? 1 : 0); }

void TFormaStringGrid::ActionDeleteRowExecute() {
  const Question ask = AskDelete;
  if (!DeleteSelectedRows(&ask)) return;
  if (StringGridAbort.RowCount > 0) DeleteObjRowsAbort.Enabled = true;
  Refresh(1);
}

void TFormaStringGrid::DeleteObjRowsAllClick() {
  if (!DeleteAllRows(AskDelete)) return;
  DeleteObjRowsAbort.Enabled = true;
  Refresh(1);
}

void TFormaStringGrid::DeleteObjRowsAbortClick() {
  ShowProcessGrid();
  RecycleBinShown = true;
  PAbort.Enabled = true;
  Repaint();
}

void TFormaStringGrid::ProcessCopyClick(bool Cut) {
  CopyRows(Cut);
  ProcessPaste.Enabled = true;
  if (Cut) {
    if (StringGridAbort.RowCount > 0) DeleteObjRowsAbort.Enabled = true;
    Refresh(1);
  }
}

void TFormaStringGrid::ProcessPasteClick() {
  PasteRows();
  Refresh(1);
}

void TFormaStringGrid::RestoreFromRecycleBin(int Top, int Bottom) {
  ProcessTable::RestoreFromRecycleBin(Top, Bottom);
  Refresh(1);
}

void TFormaStringGrid::DeleteFromRecycleBinRows(int Top, int Bottom) {
  DeleteFromRecycleBin(Top, Bottom);
  if (StringGridAbort.RowCount > 0) return;
  DeleteObjRowsAbort.Enabled = false;
  ShowProcessGrid();
}

void TFormaStringGrid::AppendRowBelowLast() {
  if (StringGrid.Row == StringGrid.RowCount - 1) DataTextServices::GridAppendRow(StringGrid);
}

void TFormaStringGrid::Formel_ZClick() {
  if (ColumnCZ2 < 0 || StringGrid.Row < 1) return;
  std::string input = FormelInput;
  // The question carries the menu item's caption in the current language.
  const auto item = Texts.find("Formel_Z");
  const std::string caption =
      item != Texts.end() && !item->second.Caption.empty() ? item->second.Caption : "Рассчитать глубину";
  double depth = 0;
  do {
    if (!FormaInput->InputText(caption, "z...d...a...l", input)) return;
  } while (!DepthFormula(*FormaDaten, input, depth));
  SetCell(ColumnCZ2, StringGrid.Row, DataTextServices::FormatNumber(1, depth));
  StringGrid.Col = ColumnCZ2;
  FormelInput = input;
  Refresh(1);
}

void TFormaStringGrid::RowsIndexClick() {
  const int row = StringGrid.Row;
  if (ColumnN < 0 || row < 1 || RowEmpty(row)) return;
  if (Cell(ColumnN, row).find('|') == std::string::npos) {
    if (const int n = NextSequenceMark()) SetCell(ColumnN, row, "| " + std::to_string(n));
  } else {
    SetCell(ColumnN, row, "");
  }
  Refresh(1);
}

void TFormaStringGrid::SpeedButtonProcessClick() {
  if (StringGrid.Row < 1) return;
  if (RowSelectMode) LeaveRowSelection();
  else EnterRowSelection(StringGrid.Row, StringGrid.Row);
  Refresh(0);
}

void TFormaStringGrid::PutSelectedLabels(std::span<const std::int32_t> Selection) {
  const int row = StringGrid.Row;
  if (ColumnLabel < 0 || StringGrid.Col < 0 || row < 1 || ColumnTool < 0) return;
  if (text::Trim(Cell(ColumnTool, row)).empty()) return;
  std::string labels;
  for (std::size_t i = 1; i < Selection.size() && i <= 254 && Selection[i] != 0; ++i)
    labels += std::to_string(std::abs(static_cast<std::int64_t>(Selection[i]))) + " ";
  if (labels.empty()) return;
  SetCell(ColumnLabel, row, std::string(text::Trim(labels)));
  Refresh(1);
}

void TFormaStringGrid::ActionParameterGeomExecute() {
  const int row = StringGrid.Row;
  if (ColumnLabel < 0 || StringGrid.Col < 0 || row < 1) return;
  FormaDaten->GetKeywordValue(Cell(ColumnLabel, row), "");
  std::vector<std::int32_t> numbers;
  for (std::size_t i = 1; i <= 254; ++i) {
    const double v = FormaDaten->Values[i];
    if (v == NoValue) break;
    numbers.push_back(static_cast<std::int32_t>(std::nearbyint(std::abs(v))));
  }
  Hide();
  if (TFormaProgram* program = FormaProgram.ifCreated()) program->EditContourSelection(numbers);
}

void TFormaStringGrid::SpeedButtonRadiusClick() {
  TFormaProgram* program = FormaProgram.ifCreated();
  // A run in progress would leave the old program: offsetting it a second
  // time would move the path by the radius again.
  if (!program || !ActionAuto.Enabled) return;
  ActionAutoExecute();
  program->BuildToolCentrePath();
  Refresh(0);
}

void TFormaStringGrid::SpeedButtonSaveClick() {
  if (TFormaProgram* program = FormaProgram.ifCreated()) program->FilesSaveClick();
}

void TFormaStringGrid::HandleFormCommand(int code) { FormResize(); }

void TFormaStringGrid::SetupProcessGrid() {
  TFormaProgram* program = FormaProgram.ifCreated();
  const int type = program ? program->ProjectType : 0;
  PanelInfo.Visible = false;
  PanelInfo.Caption.clear();
  std::vector<std::string> scratch;
  SetupColumns(type, program ? program->ProjectSettingsList : scratch);
  for (ui::Action* a : {&ActionParameterTool, &ActionParameterGeom, &DeleteObjRowsAbort, &SpeedButtonEnabledCycle,
                        &SpeedButtonG33, &ProcessPaste, &PProgram, &SpeedButtonProcess, &Fanuc, &Siemens_840_C,
                        &Siemens_840_D, &Tnc410, &Tnc426, &Tnc530})
    a->Enabled = false;
  for (ui::CheckBox* c : {&CheckBoxDepart, &CheckBoxPlan}) c->Enabled = false;
  for (ui::ComboBox* c : {&ComboBoxDepart, &ComboBoxLen, &ComboBoxRapid}) c->Enabled = false;
  for (ui::Action* a : {&SpeedButtonEnabledCycle, &SpeedButtonEnabledGeom, &SpeedButtonEnabledTool}) a->Checked = false;
  TempMusterInput.clear();
  if (type == 2) {
    SpeedButtonG33.Enabled = true;
  } else if (type == 3) {
    for (ui::CheckBox* c : {&CheckBoxDepart, &CheckBoxPlan}) c->Enabled = true;
    for (ui::ComboBox* c : {&ComboBoxDepart, &ComboBoxLen, &ComboBoxRapid}) c->Enabled = true;
    SpeedButtonEnabledCycle.Enabled = true;
  } else {
    Repaint();
    return;
  }
  ShowProcessGrid();
  FormResize();
}

void TFormaStringGrid::ActionAutoExecute() {
  ++ActionAutoRuns;
  TFormaProgram* program = FormaProgram.ifCreated();
  if (!program || program->ProjectType == 0 || !ActionAuto.Enabled) return;
  if (ColumnN < 0 || ColumnLabel < 0 || ColumnName < 0) return;
  if (TFormaSettings* settings = FormaSettings.ifCreated()) {
    if (OpenDialogProcesses.InitialDir != settings->PathProcesses) OpenDialogProcesses.InitialDir = settings->PathProcesses;
    if (SaveDialogProcesses.InitialDir != settings->PathProcesses) SaveDialogProcesses.InitialDir = settings->PathProcesses;
    if (SaveDialogProgram.InitialDir != settings->PathProgram) SaveDialogProgram.InitialDir = settings->PathProgram;
  }
  Renumber();
  WorkLines.clear();
  ActionAuto.Enabled = false;
  try {
    WorkLines = ProcessListText();
  } catch (...) {
    // Building the text fails only when the program is at fault: the failure
    // goes on to the window, which reports it. The table stays usable and
    // claims no run.
    WorkLines.clear();
    ActionAuto.Enabled = true;
    LastRunSucceeded = false;
    throw;
  }
  ProcessList = WorkLines;
  program->HoleReturnToRetract = CheckBoxPlan.Checked;
  std::string error;
  try {
    program->RunProcessTable(ProcessList, error);
  } catch (const std::exception& e) {
    if (error.empty()) error = e.what();
  }
  // The program panel's program stays what it was, and so does what it
  // left out: a machinist must not lose sight of a row it does not cut.
  SetCaption(error.empty() && PanelCnc.Visible ? ShownRefusals : error);
  LastRunSucceeded = error.empty();
  // The program panel opens after every run that the table lets it, not
  // only once another cell is clicked.
  if (TableInFront() && PProgram.Enabled != Caption.empty()) {
    PProgram.Enabled = Caption.empty();
    Repaint();
  }
  WorkLines.clear();
  ActionAuto.Enabled = true;
}

void TFormaStringGrid::LanguageChanged(const ui::LanguageChange& change) {
  switch (change.Step) {
    case ui::LanguageStep::Texts:
      for (const auto& t : kGridTitleIds) this->*t.Field = change.Lookup(t.Id);
      break;
    case ui::LanguageStep::Dialogs:
      OpenDialogProcesses.StartIn(change.Folders.Processes);
      SaveDialogProcesses.StartIn(change.Folders.Processes);
      OpenDialogTool.StartIn(change.Folders.Program);
      SaveDialogProgram.StartIn(change.Folders.Programs);
      break;
    default: break;
  }
}
