#pragma once
#include <string>

#include "machining/program_form.h"
#include "ui/controls.h"
#include "ui/form.h"

// The main window: the 2D view, contour construction, the project and its
// processes.
class TForma : public ui::Form, public TFormaProgram {
public:
  TForma();

  // The open project's file; the caption shows it and Save writes to it.
  std::string ProjectFileName;
  // Unsaved changes in the process table or the project settings.
  bool ProjectModified = false;
  // Interface language selector: items de, en, ru (LanguageIndex).
  ui::ComboBox ComboBoxLanguage;
  // The project type items under File, New; their captions hold the hints
  // "Mill" and "Turn" that Settings.ini stores. The item clicked last has
  // tag 1 and is checked.
  ui::Action ProcessTypMill;
  ui::Action ProcessTypTurn;
  // Thread kind (external, internal) and turning cycle of the turning
  // dialogs; the language switch replaces their items and keeps the choice.
  ui::ComboBox ComboBoxThreadTyp1;
  ui::ComboBox ComboBoxTurn;
  // Projects are opened and saved in PathProject, NC programs opened in
  // PathProgram.
  ui::FileDialog OpenDialog;
  ui::FileDialog SaveDialog;
  ui::FileDialog OpenDialogISO;

  // A click on a project type item also records the type in the settings, so
  // that a later language switch keeps it and Settings.ini saves it.
  void ProcessTypMillClick();
  void ProcessTypTurnClick();

  void HandleFormCommand(int code) override;
  void LanguageChanged(const ui::LanguageChange& change) override;
};
