#include "dxf/dxf_form.h"

#include "core/form_commands.h"
#include "core/forms.h"
#include "core/settings_form.h"

void TFormaDxf::HandleFormCommand(int code) {
  if (code == CmdLanguageChanged) ComboBoxLanguage.ItemIndex = FormaSettings->GetLanguage();
  if (!Visible()) return;
  if (code == CmdOpenDxf) {
    OpenDxfFile(Application.HintText);
    Show();
  }
  Repaint();
}

void TFormaDxf::LanguageChanged(const ui::LanguageChange& change) {
  if (change.Step == ui::LanguageStep::Dialogs) OpenDialog.StartIn(change.OrProject(change.Folders.Dxf));
}
