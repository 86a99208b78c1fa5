#pragma once
#include "ui/controls.h"
#include "ui/form.h"

// The 3D model window.
class TFormaModel : public ui::Form {
public:
  TFormaModel() : ui::Form("TFormaModel") {}

  // Interface language selector: items de, en, ru (LanguageIndex).
  ui::ComboBox ComboBoxLanguage;
  ui::FileDialog OpenDialog;

  void HandleFormCommand(int code) override;
};
