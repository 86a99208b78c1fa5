#include "ncoutput/stringgrid_form.h"

#include "core/form_commands.h"
#include "core/forms.h"
#include "core/settings_form.h"
#include "machining/program_form.h"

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

}  // namespace

void TFormaStringGrid::HandleFormCommand(int code) { FormResize(); }

void TFormaStringGrid::FormResize() { Repaint(); }

void TFormaStringGrid::SetupProcessGrid() {
  TFormaProgram* program = FormaProgram.ifCreated();
  std::vector<std::string> scratch;
  SetupColumns(program ? program->ProjectType : 0, program ? program->ProjectSettingsList : scratch);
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
  // The interpreter runs and the action is enabled again even when building
  // the text fails: a half-built text still gets its error in the caption.
  try {
    WorkLines = ProcessListText();
  } catch (const std::exception&) {
  }
  ProcessList = WorkLines;
  std::string error;
  try {
    program->RunProcessTable(ProcessList, error);
  } catch (const std::exception& e) {
    if (error.empty()) error = e.what();
  }
  SetCaption(error);
  LastRunSucceeded = error.empty();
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
