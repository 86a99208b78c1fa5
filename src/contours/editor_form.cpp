#include "contours/editor_form.h"

#include "core/form_commands.h"
#include "core/forms.h"

void TFormaEditor::HandleFormCommand(int code) {
  if (code == CmdRefresh) Repaint();
}

void TFormaEditor::LanguageChanged(const ui::LanguageChange& change) {
  if (change.Step != ui::LanguageStep::Dialogs) return;
  OpenDialog.StartIn(change.Folders.Project);
  SaveDialog.StartIn(change.Folders.Project);
}
