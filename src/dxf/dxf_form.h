#pragma once
#include "ui/controls.h"
#include "ui/form.h"

// The DXF drawing window.
class TFormaDxf : public ui::Form {
public:
  TFormaDxf() : ui::Form("TFormaDxf") {}

  // Interface language selector: items de, en, ru (LanguageIndex).
  ui::ComboBox ComboBoxLanguage;
  // Drawings are opened in PathDxf, else PathProject.
  ui::FileDialog OpenDialog;

  void HandleFormCommand(int code) override;
  void LanguageChanged(const ui::LanguageChange& change) override;
};
