#include "model3d/model_form.h"

#include "core/form_commands.h"
#include "core/forms.h"
#include "core/settings_form.h"

void TFormaModel::HandleFormCommand(int code) {
  SetCaption(Application.Title);
  if (code == CmdLanguageChanged) ComboBoxLanguage.ItemIndex = FormaSettings->GetLanguage();
  if (!Visible()) return;
  SetCaption(Caption + " | " + OpenDialog.FileName);
  Repaint();
}

void TFormaModel::LanguageChanged(const ui::LanguageChange& change) {
  if (change.Step != ui::LanguageStep::Dialogs) return;
  const std::string& folder = change.OrProject(change.Folders.Model);
  OpenDialog.StartIn(folder);
  OpenDialogTrans.StartIn(folder);
  SaveDialogTrans.StartIn(folder);
}
