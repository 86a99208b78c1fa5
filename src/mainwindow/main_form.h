#pragma once
#include <string>

#include "machining/program_form.h"
#include "ui/controls.h"
#include "ui/form.h"

// The main window: the 2D view, contour construction, the project and its
// processes.
class TForma : public ui::Form, public TFormaProgram {
public:
  TForma() : ui::Form("TForma") {}

  // The open project's file; the caption shows it and Save writes to it.
  std::string ProjectFileName;
  // Unsaved changes in the process table or the project settings.
  bool ProjectModified = false;
  // Interface language selector: items de, en, ru (LanguageIndex).
  ui::ComboBox ComboBoxLanguage;

  void HandleFormCommand(int code) override;
};
