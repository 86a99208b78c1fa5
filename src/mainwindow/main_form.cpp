#include "mainwindow/main_form.h"

#include "core/form_commands.h"
#include "core/forms.h"
#include "core/settings_form.h"

TForma::TForma() : ui::Form("TForma") {
  ProcessTypMill.Caption = "Mill";
  ProcessTypTurn.Caption = "Turn";
}

static void ChooseProjectType(ui::Action& chosen, ui::Action& other) {
  chosen.Tag = 1;
  chosen.Checked = true;
  other.Tag = 0;
  other.Checked = false;
  FormaSettings->ProjectTypeName = chosen.Caption;
}

void TForma::ProcessTypMillClick() { ChooseProjectType(ProcessTypMill, ProcessTypTurn); }

void TForma::ProcessTypTurnClick() { ChooseProjectType(ProcessTypTurn, ProcessTypMill); }

void TForma::HandleFormCommand(int code) {
  SetCaption(ProjectFileName.empty() ? Application.Title : Application.Title + " | " + ProjectFileName);
  switch (code) {
    case CmdProjectModified: ProjectModified = true; break;
    case CmdLanguageChanged: ComboBoxLanguage.ItemIndex = FormaSettings->GetLanguage(); break;
    default: break;
  }
  Repaint();
}

void TForma::LanguageChanged(const ui::LanguageChange& change) {
  switch (change.Step) {
    case ui::LanguageStep::Settings:
      // The settings hold the project type; the items only show it.
      ProcessTypMill.Checked = ProcessTypMill.Caption == change.ProjectTypeName;
      ProcessTypTurn.Checked = ProcessTypTurn.Caption == change.ProjectTypeName;
      break;
    case ui::LanguageStep::Dialogs:
      // The caption keeps the project's name: it comes from the project, not
      // the dialog.
      OpenDialog.StartIn(change.Folders.Project);
      SaveDialog.StartIn(change.Folders.Project);
      OpenDialogISO.StartIn(change.Folders.Programs);
      break;
    default: break;
  }
}
