#pragma once
#include "ui/controls.h"
#include "ui/form.h"

// The first-run language dialog: asks for the interface language when the
// program starts without Settings.ini. Its Tag is 1 once the user confirmed.
class TFormaStart : public ui::Form {
public:
  TFormaStart();

  // Items "German", "English", "Russian": the item index is the LanguageIndex.
  // The user may type into the box, which leaves no item selected (-1).
  ui::ComboBox ComboBoxStart;

  // "Ok": confirms and ends the modal run.
  void ButtonStartClick();
  // The dialog is being closed; without "Ok" the start is abandoned.
  void FormClose();
};

// Keyboard layout id → LanguageIndex for the first-run preselection: German
// unless the layout is English or Russian.
int LanguageForLayout(unsigned layoutId);

// The first-run language choice, before the message loop starts: preselects
// the language from the keyboard layout, runs the dialog modally and switches
// every window to the chosen language. False when the dialog was closed
// without "Ok": the program then ends at once.
bool RunFirstRunLanguageChoice();
