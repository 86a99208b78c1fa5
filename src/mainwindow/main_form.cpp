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
