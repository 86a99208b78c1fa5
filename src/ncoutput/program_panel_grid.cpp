// The program panel's handlers that read the process table and the other
// windows: the generator input, the regeneration, the tool designation table
// and saving.
#include <algorithm>

#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/forms.h"
#include "core/settings_form.h"
#include "core/text.h"
#include "core/textfile.h"
#include "machining/program_form.h"
#include "ncoutput/program_file.h"
#include "ncoutput/stringgrid_form.h"
#include "ui/platform.h"

std::vector<std::string> TFormaStringGrid::ToolListCells() const {
  std::vector<std::string> cells;
  if (ColumnTool < 0) return cells;
  int top = 1, bottom = StringGrid.RowCount - 1;
  if (RowSelectMode) {
    top = std::max(top, std::min(SelectionTop, SelectionBottom));
    bottom = std::min(bottom, std::max(SelectionTop, SelectionBottom));
  }
  for (int r = top; r <= bottom; ++r) cells.push_back(Cell(ColumnTool, r));
  return cells;
}

nc::GeneratorInput TFormaStringGrid::ProgramInput() const {
  nc::GeneratorInput in;
  in.Options = PanelOptions();
  in.Control = CheckedPostProcessor();
  in.ProcessList = ProcessList;
  if (const TFormaProgram* program = FormaProgram.ifCreated()) {
    in.ProjectType = program->ProjectType;
    in.BlankMin = {program->BlankMin.X, program->BlankMin.Y, program->BlankMin.Z};
    in.BlankMax = {program->BlankMax.X, program->BlankMax.Y, program->BlankMax.Z};
    in.SpindleLimit = program->SpindleLimit;
    in.ReferenceX = program->ReferenceX;
    in.ReferenceY = program->ReferenceY;
    in.Refer = program->SpeedButtonRefer.Checked;
    in.ProjectSettingsList = program->ProjectSettingsList;
    in.Leads = program->Leads;
  }
  if (const TFormaGeom* geom = FormaGeom.ifCreated()) in.Contours = geom;
  if (const TFormaDaten* daten = FormaDaten.ifCreated()) in.Cycles = daten->Cycles;
  in.HasToolColumn = ColumnTool >= 0;
  in.ToolCells = ToolListCells();
  in.DesignationsFilled = DesignationsFilled();
  if (in.DesignationsFilled) in.Designations = DesignationRows();
  in.Today = nc::LocalDate();
  if (const TFormaSettings* settings = FormaSettings.ifCreated()) {
    if (!settings->Messages.LabelClash.empty()) in.LabelClashText = settings->Messages.LabelClash;
    if (!settings->Messages.RowNotMachined.empty()) in.RowNotMachinedText = settings->Messages.RowNotMachined;
    if (!settings->Messages.TurnRoughingLeaves.empty()) in.RoughingLeavesText = settings->Messages.TurnRoughingLeaves;
    if (!settings->Messages.TurnMeetsLeftStock.empty()) in.MeetsLeftStockText = settings->Messages.TurnMeetsLeftStock;
  }
  return in;
}

void TFormaStringGrid::GenerateProgram() {
  // A refusal's text in the caption must not block the next regeneration, so
  // the run's outcome is read from its flag, not from the caption.
  const std::string runError = LastRunSucceeded ? std::string() : Caption;
  MemoCnc.Lines.clear();
  ButtonModivActiv.Enabled = false;
  const TFormaProgram* program = FormaProgram.ifCreated();
  const int type = program ? program->ProjectType : 0;
  if (type == 2 || type == 3) ButtonModivActiv.Enabled = true;
  const TFormaSettings* settings = FormaSettings.ifCreated();
  const std::string notGenerated = settings ? settings->Messages.ProgramNotGenerated : std::string();
  nc::PanelProgramT shown =
      nc::RegenerateProgram(LastRunSucceeded, runError, ProgramInput(), Generators, notGenerated);
  if (!shown.DefaultExtension.empty()) SaveDialogProgram.DefaultExt = shown.DefaultExtension;
  // The post-processor taken in place of the operator's stays said above
  // its program, as long as a recalculation keeps what the program left out.
  if (LastRunSucceeded && !PostProcessorTaken.empty())
    shown.Caption = shown.Refusals =
        PostProcessorTaken + (shown.Refusals.empty() ? std::string() : " | " + shown.Refusals);
  if (shown.Caption != Caption) SetCaption(shown.Caption);
  // A TNC program shows the program name it will be saved under, not the
  // placeholder 0.
  PanelNamedLine.clear();
  const std::string name(text::Trim(EditProgramName.Text));
  if (!name.empty() && !shown.Text.empty() && shown.Text.front() == nc::kUnnamedTncProgramLine)
    shown.Text.front() = PanelNamedLine = "0 BEGIN PGM " + name + " MM";
  ShowProgram(std::move(shown));
  WorkLines.clear();
  Repaint();
}

void TFormaStringGrid::PostProcessorClick(nc::PostProcessor Control) {
  CheckPostProcessor(Control);
  PostProcessorTaken.clear();
  GenerateProgram();
}

void TFormaStringGrid::ProgramOptionClick() {
  if (!CheckBoxAllBusy) GenerateProgram();
}

void TFormaStringGrid::CheckBoxPlanClick() {
  ActionAutoExecute();
  GenerateProgram();
  if (TFormaProgram* program = FormaProgram.ifCreated()) program->RefreshView(0);
}

void TFormaStringGrid::CheckBoxAllClick() {
  SetAllFormatOptions();
  GenerateProgram();
}

void TFormaStringGrid::ButtonModivActivClick() {
  std::vector<std::string> cells;
  if (ColumnTool >= 0)
    for (int r = 1; r < StringGrid.RowCount; ++r) cells.push_back(Cell(ColumnTool, r));
  ToggleDesignations(ColumnTool >= 0, cells);
  Repaint();
}

void TFormaStringGrid::ButtonProgramSaveClick() {
  if (MemoCnc.Lines.empty()) return;
  SaveDialogProgram.FileName = EditProgramName.Text;
  SaveDialogProgram.DefaultExt = ComboBoxExt.Text;
  if (SaveDialogProgram.Filter.empty()) SaveDialogProgram.Filter = "*.h|*.h|*.nc|*.nc|*.txt|*.txt|*.*|*.*";
  // The filter shown is the chosen extension's, or all files for a typed one.
  SaveDialogProgram.FilterIndex = nc::FilterIndexOf(SaveDialogProgram.Filter, ComboBoxExt.Text);
  if (!ui::platform().saveFileDialog(SaveDialogProgram)) return;
  const TFormaSettings* settings = FormaSettings.ifCreated();
  const nc::SaveTexts texts = settings ? nc::SaveTextsOf(settings->Messages) : nc::SaveTexts{};
  const auto askReplace = [](const std::string& question) {
    return ui::messageBox(question, "", ui::Buttons::YesNo, ui::MessageKind::Question) == ui::idYes;
  };
  // The name the panel gave is the proposal: the program takes the name of
  // the file it is saved as.
  std::vector<std::string> lines = MemoCnc.Lines;
  if (!PanelNamedLine.empty() && lines.front() == PanelNamedLine) lines.front() = nc::kUnnamedTncProgramLine;
  const nc::SaveResult saved =
      nc::SaveProgramFile(lines, SaveDialogProgram.FileName, textfile::CurrentCodePage(), askReplace, texts);
  if (saved.Outcome == nc::SaveOutcome::Saved) {
    MemoCnc.Lines = std::move(lines);
    PanelNamedLine.clear();
  }
  // A program saved without rows says so where the operator looks after
  // saving, not only at its head: in a box over this window, which may hide
  // the main window, and in the main window's status line.
  std::string told = saved.Message;
  if (saved.Outcome == nc::SaveOutcome::Saved && ShownRowsLeftOut > 0) {
    const std::string head = settings ? settings->Messages.ProgramRowsLeftOut : std::string();
    const std::string rows = (head.empty() ? std::string() : head + " ") + std::to_string(ShownRowsLeftOut);
    if (TFormaProgram* program = FormaProgram.ifCreated()) {
      program->ShowStatusLine(rows);
      program->DrawScene();
    }
    told = told.empty() ? rows : rows + "\n\n" + told;
  }
  if (!told.empty())
    ui::messageBox(told, "", ui::Buttons::Ok,
                   saved.Outcome == nc::SaveOutcome::Failed ? ui::MessageKind::Error : ui::MessageKind::Warning);
  Repaint();
}

void TFormaStringGrid::PProgramClick() {
  if (PAbort.Enabled) {
    ShowProcessGrid();
    return;
  }
  const bool wasShown = PanelCnc.Visible;
  ShowProcessGrid();
  if (wasShown) return;
  const TFormaProgram* program = FormaProgram.ifCreated();
  const int type = program ? program->ProjectType : 0;
  const TFormaSettings* settings = FormaSettings.ifCreated();
  if (type != 2 && type != 3) {
    // A program is written for a project: the operator is told how to get one.
    if (settings) ui::showMessage(settings->Messages.ProgramNeedsProject, Application.Title);
    return;
  }
  std::vector<std::string> cz0;
  if (type == 3 && ColumnCZ0 >= 0)
    for (int r = 1; r < StringGrid.RowCount; ++r) cz0.push_back(Cell(ColumnCZ0, r));
  // The program name comes from the project file, not from the caption.
  PreparePanel(type, nc::ProgramNameOf(ProjectFileNameOf ? ProjectFileNameOf() : std::string()), cz0);
  // The panel shows a program from the start: with no post-processor chosen
  // yet in this run, or one the project type has none of (a TNC after New,
  // Turn), the first the type offers is taken; a choice replaced is said.
  const std::string taken = CheckOfferedPostProcessor();
  PostProcessorTaken = taken.empty() || !settings ? taken : settings->Messages.PostProcessorTaken + " " + taken;
  // A program is made only from a run of the interpreter on the table as it
  // is now; a failed run leaves the text empty and its error in the caption.
  ActionAutoExecute();
  PAbort.Enabled = true;
  GenerateProgram();
  ToolBarShown = false;
  PanelCnc.Visible = true;
  if (Visible()) SetFocus();
  Repaint();
}

void TFormaStringGrid::FanucClick() { PostProcessorClick(nc::PostProcessor::Fanuc); }
void TFormaStringGrid::Siemens_840_CClick() { PostProcessorClick(nc::PostProcessor::Siemens840C); }
void TFormaStringGrid::Siemens_840_DClick() { PostProcessorClick(nc::PostProcessor::Siemens840D); }
void TFormaStringGrid::Tnc410Click() { PostProcessorClick(nc::PostProcessor::Tnc410); }
void TFormaStringGrid::Tnc426Click() { PostProcessorClick(nc::PostProcessor::Tnc426); }
void TFormaStringGrid::Tnc530Click() { PostProcessorClick(nc::PostProcessor::Tnc530); }
