#pragma once
#include "ui/controls.h"
#include "ui/form.h"

// The 3D model window.
class TFormaModel : public ui::Form {
public:
  TFormaModel() : ui::Form("TFormaModel") {}

  // Interface language selector: items de, en, ru (LanguageIndex).
  ui::ComboBox ComboBoxLanguage;
  // Models, and the files of the transformation slots, are opened and saved
  // in PathModel, else PathProject.
  ui::FileDialog OpenDialog;
  ui::FileDialog OpenDialogTrans;
  ui::FileDialog SaveDialogTrans;

  void HandleFormCommand(int code) override;
  void LanguageChanged(const ui::LanguageChange& change) override;
};
