#pragma once
#include <string>

#include "ui/form.h"

// The about box: the program's version and legal notice from its version
// information, and the application title as caption.
class TFormaInfo : public ui::Form {
public:
  TFormaInfo();

  struct {
    std::string Caption;
  } VersionTitle;
  struct {
    std::string Caption;
  } StaticTextRights;

  // Reads the version information: the Russian string table first, then the
  // German one, which replaces every value it also holds.
  void FormCreate() override;
  // The caption becomes the application title.
  void FormShow();
  // The legal notice follows the interface language: the version
  // information's notice of that language's string table, where it has one.
  void LanguageChanged(const ui::LanguageChange& Change) override;
  void SpeedButtonExitClick();
  // Esc closes the box.
  void FormKeyDown(int& Key);
};
