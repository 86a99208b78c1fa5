#include "mainwindow/main_form.h"

#include "core/form_commands.h"
#include "core/forms.h"
#include "core/settings_form.h"

void TForma::HandleFormCommand(int code) {
  SetCaption(ProjectFileName.empty() ? Application.Title : Application.Title + " | " + ProjectFileName);
  switch (code) {
    case CmdProjectModified: ProjectModified = true; break;
    case CmdLanguageChanged: ComboBoxLanguage.ItemIndex = FormaSettings->GetLanguage(); break;
    default: break;
  }
  Repaint();
}
