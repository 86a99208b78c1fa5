#include "core/info_form.h"

#include "core/forms.h"
#include "ui/keys.h"
#include "ui/platform.h"

TFormaInfo::TFormaInfo() : ui::Form("TFormaInfo") {
  Caption = "Zarno";
  VersionTitle.Caption = "Zarno";
  Texts["SpeedButtonExit"].Caption = "Отменить";
}

void TFormaInfo::FormCreate() {
  struct Query {
    const char* Key;
    std::string* Target;
  } queries[] = {
      {"StringFileInfo\\041904E3\\ProductVersion", &VersionTitle.Caption},
      {"StringFileInfo\\041904E3\\LegalCopyright", &StaticTextRights.Caption},
      {"StringFileInfo\\041904E3\\ProductName", &Caption},
      {"StringFileInfo\\040704E4\\ProductVersion", &VersionTitle.Caption},
      {"StringFileInfo\\040704E4\\LegalCopyright", &StaticTextRights.Caption},
      {"StringFileInfo\\040704E4\\ProductName", &Caption},
  };
  for (const Query& q : queries)
    if (auto value = ui::platform().versionValue(q.Key)) *q.Target = *value;
  SetCaption(Caption);
  Repaint();
}

void TFormaInfo::FormShow() { SetCaption(Application.Title); }

void TFormaInfo::LanguageChanged(const ui::LanguageChange& Change) {
  if (Change.Step != ui::LanguageStep::Texts) return;
  const char* table = Change.Language == "Russian"  ? "041904E3"
                      : Change.Language == "German" ? "040704E4"
                      : Change.Language == "English" ? "040904E4"
                                                     : nullptr;
  if (!table) return;
  if (auto notice = ui::platform().versionValue(std::string("StringFileInfo\\") + table + "\\LegalCopyright")) {
    StaticTextRights.Caption = *notice;
    Repaint();
  }
}

void TFormaInfo::SpeedButtonExitClick() {
  ModalResult = ui::mrCancel;
  Hide();
}

void TFormaInfo::FormKeyDown(int& Key) {
  if (Key != ui::VK_ESCAPE) return;
  Key = 0;
  SpeedButtonExitClick();
}
