#include "core/daten_form.h"
#include "core/form_commands.h"
#include "core/forms.h"
#include "core/settings_form.h"
#include "core/textfile.h"
#include "mainwindow/main_form.h"

void TFormaSettings::ActionLanguageExecute() {
  if (!ActionLanguage.Enabled) return;

  for (const ui::Action* item : {&Language_Russian, &Language_German, &Language_English}) {
    if (!item->Checked) continue;
    ActionLanguage.Caption = item->Caption;
    break;
  }
  Language.Caption = ActionLanguage.Caption;

  const std::string home = FormaDaten->GetProgramFolder();
  OpenDialog.InitialDir = home;
  if (PathProject.empty()) PathProject = home + "Project/";
  if (PathProgram.empty()) PathProgram = home + "Program/";
  if (PathProcesses.empty()) PathProcesses = home + "Processes/";

  if (TForma* main = Forma.ifCreated()) {
    main->ProcessTypMill.Checked = main->ProcessTypMill.Caption == ProjectTypeName;
    main->ProcessTypTurn.Checked = main->ProcessTypTurn.Caption == ProjectTypeName;
  }

  textfile::SetCurrentCodePage(textfile::CodePageForLanguage(GetLanguage()));

  ActionLanguage.Enabled = false;
  ActionScreenExecute();
  FormaDaten->BroadcastToForms(FormCommand, CmdLanguageChanged);
}
