#pragma once
#include "ui/controls.h"
#include "ui/form.h"

// The DXF drawing window.
class TFormaDxf : public ui::Form {
public:
  TFormaDxf() : ui::Form("TFormaDxf") {}

  // Interface language selector: items de, en, ru (LanguageIndex).
  ui::ComboBox ComboBoxLanguage;

  void HandleFormCommand(int code) override;
};
