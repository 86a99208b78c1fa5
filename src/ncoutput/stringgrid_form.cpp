#include "ncoutput/stringgrid_form.h"

#include "core/form_commands.h"
#include "core/forms.h"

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

void TFormaStringGrid::ActionAutoExecute() { ++ActionAutoRuns; }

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
