#include "sketch/sketch_form.h"

#include "core/form_commands.h"
#include "core/forms.h"
#include "core/settings_form.h"

void TFormaSketch::HandleFormCommand(int code) {
  if (code == CmdRefresh) return;
  if (code == CmdLanguageChanged) ComboBoxLanguage.ItemIndex = FormaSettings->GetLanguage();
  Repaint();
}

void TFormaSketch::LanguageChanged(const ui::LanguageChange& change) {
  if (change.Step != ui::LanguageStep::Dialogs) return;
  const std::string& folder = change.OrProject(change.Folders.Sketch);
  OpenDialog.StartIn(folder);
  SaveDialog.StartIn(folder);
}
