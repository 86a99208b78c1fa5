#pragma once
#include "ui/controls.h"
#include "ui/form.h"

// The sketch editor.
class TFormaSketch : public ui::Form {
public:
  TFormaSketch() : ui::Form("TFormaSketch") {}

  // Interface language selector: items de, en, ru (LanguageIndex).
  ui::ComboBox ComboBoxLanguage;
  // Sketches are opened and saved in PathSketch, else PathProject.
  ui::FileDialog OpenDialog;
  ui::FileDialog SaveDialog;

  void HandleFormCommand(int code) override;
  void LanguageChanged(const ui::LanguageChange& change) override;
};
