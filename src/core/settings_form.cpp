#include "core/settings_form.h"

TFormaSettings::TFormaSettings() : ui::Form("TFormaSettings") {
  Language_Russian.Checked = true;
  Language_Russian.Caption = "Russian";
  Language_German.Caption = "German";
  Language_English.Caption = "English";
}

int TFormaSettings::GetLanguage() const {
  if (Language_English.Checked) return 1;
  if (Language_German.Checked) return 0;
  if (Language_Russian.Checked) return 2;
  return -1;
}
