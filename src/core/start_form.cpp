#include "core/start_form.h"

#include "core/forms.h"
#include "core/settings_form.h"
#include "ui/platform.h"

TFormaStart::TFormaStart() : ui::Form("TFormaStart") {
  Caption = "Zarno";
  ComboBoxStart.Items = {"German", "English", "Russian"};
}

void TFormaStart::ButtonStartClick() {
  Tag = 1;
  ModalResult = ui::mrOk;
  Hide();
}

void TFormaStart::FormClose() {
  if (Tag != 0) {
    Hide();
    return;
  }
  Application.Title = "?";
  Application.Terminate();
  Hide();
}

int LanguageForLayout(unsigned layoutId) {
  if (layoutId == 0x04090409) return 1;
  if (layoutId == 0x04190419) return 2;
  return 0;
}

bool RunFirstRunLanguageChoice() {
  TFormaStart& start = *FormaStart;
  start.ComboBoxStart.ItemIndex = LanguageForLayout(ui::platform().keyboardLayoutId());
  ui::runModal(start);
  // However the dialog went away, without "Ok" the start is abandoned.
  if (start.Tag == 0) start.FormClose();
  if (Application.Terminated) return false;
  // A typed text that names no item checks nothing: the language stays the
  // one checked before.
  TFormaSettings& settings = *FormaSettings;
  settings.CheckLanguage(start.ComboBoxStart.ItemIndex);
  settings.ActionLanguage.Enabled = true;
  settings.ActionLanguageExecute();
  return true;
}
