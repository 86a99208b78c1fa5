#pragma once
#include "ui/controls.h"
#include "ui/form.h"

// The sketch editor.
class TFormaSketch : public ui::Form {
public:
  TFormaSketch() : ui::Form("TFormaSketch") {}

  // Interface language selector: items de, en, ru (LanguageIndex).
  ui::ComboBox ComboBoxLanguage;

  void HandleFormCommand(int code) override;
};
