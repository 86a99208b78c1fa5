#pragma once
#include <string>

#include "ui/controls.h"
#include "ui/form.h"

// The project settings window: the project settings lines as free text, the
// switch for the project's contour transformation and the settings document.
class TFormaProjectSettings : public ui::Form {
public:
  TFormaProjectSettings() : ui::Form("TFormaProjectSettings") {}

  // The settings text, one setting a line.
  ui::Memo MemoParam;
  // The memo's font size, kept within 10..30.
  int MemoFontSize = 10;
  static constexpr int MinFontSize = 10, MaxFontSize = 30;
  // Down (Checked): the transformation lines of the project settings apply
  // to every contour when the contours are compiled.
  ui::Action SpeedButtonActiv;
  // "Все параметры" (All parameters): the document that explains every setting.
  ui::Action SpeedButtonParam;
  // Takes the Del key, so that it deletes nothing in the window.
  ui::Action ActionDelete;

  // Every change of the memo: its text becomes the settings lines ("..."
  // when it is empty) and the project is marked modified.
  void MemoParamChange();
  void SpeedButtonActivClick();
  void SpeedButtonParamClick();
  void ActionDeleteExecute() {}
  // Esc hides the window; Key becomes 0 when the window took it.
  void FormKeyDown(int& Key);
  // Ctrl with the wheel over the memo: forward (Delta > 0) smaller, back
  // larger, by 2.
  void MemoMouseWheel(int Delta);
  // The settings document's path.
  static std::string SettingsDocument();
};
