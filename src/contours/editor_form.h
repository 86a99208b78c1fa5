#pragma once
#include "ui/controls.h"
#include "ui/form.h"

// The contour editor: edits one contour's text with a preview.
class TFormaEditor : public ui::Form {
public:
  TFormaEditor() : ui::Form("TFormaEditor") {}

  // What the view shows; the language switch replaces its items and keeps
  // the choice.
  ui::ComboBox ComboBoxView;
  // Contour texts are opened and saved in PathProject.
  ui::FileDialog OpenDialog;
  ui::FileDialog SaveDialog;

  void HandleFormCommand(int code) override;
  void LanguageChanged(const ui::LanguageChange& change) override;
};
