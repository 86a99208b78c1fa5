#pragma once
#include "ui/controls.h"
#include "ui/form.h"

// The settings window: never shown; holds colours, folders, the language and
// the message texts that every window reads.
class TFormaSettings : public ui::Form {
public:
  TFormaSettings();

  // The language: three radio items of a hidden menu; their hints are the
  // language names that Settings.ini stores and the translation table uses.
  ui::Action Language_Russian;
  ui::Action Language_German;
  ui::Action Language_English;
  // The language switch; enabled by the layout, disabled after every switch.
  ui::Action ActionLanguage;

  // LanguageIndex of the checked item: 1 English, else 0 German, else 2
  // Russian (tested in this order); -1 when none is checked.
  int GetLanguage() const;
};
