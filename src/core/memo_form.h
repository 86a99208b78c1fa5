#pragma once
// The memo window: a small stay-on-top text window. The main window edits a
// contour template in it (geometry-edit mode) and stores the text as a new
// contour; other windows show a text in it (the gear pair's parameters, a
// machining dialog's text, a sketch's ISO program).
#include <cstdint>

#include "ui/controls.h"
#include "ui/form.h"

class TFormaMemo : public ui::Form {
public:
  TFormaMemo() : ui::Form("TFormaMemo") {}

  // The least size, which the first showing takes, at the desktop's centre.
  static constexpr int MinWidth = 360, MinHeight = 240;
  static constexpr int MinFontSize = 10, MaxFontSize = 30;

  // 1 while the text is a contour text that the main window stores on Save;
  // the main window sets it when it writes a template, the gear dialog
  // clears it.
  std::uint8_t GeometryEditMode = 0;
  // The text, filling the window.
  ui::Memo Memo;
  int MemoFontSize = 10;
  // The button strip at the bottom; users that only show a text hide it
  // before showing the window. Every closing shows it again.
  ui::Panel Panel;
  // "Сохранить" (Save) and "Закрыть" (Close), each half the strip wide.
  ui::Action ButtonSave, ButtonClose;
  int ButtonSaveWidth = 0, ButtonCloseWidth = 0;
  // Set by the receiver of the save command when it could not take the
  // text (no free contour): the window then stays open with its text.
  bool KeepOpen = false;
  // The memo takes the focus at the window's next refresh.
  bool MemoFocusRequest = false;

  // Showing: nothing typed yet, Save disabled, the memo has the focus.
  void FormShow();
  // Closing or hiding: the buttons are there for the next user.
  void FormHide();
  // A click into the memo and the window losing the focus: in geometry-edit
  // mode the main window re-checks the text; Save is enabled exactly when
  // something was typed.
  void MemoClick();
  void FormDeactivate();
  // In geometry-edit mode the main window stores the text; the window then
  // closes unless the store was refused.
  void ButtonSaveClick();
  void ButtonCloseClick();
  // Closes the window.
  void Close();
  // Esc closes; Key becomes 0 when the window took it.
  void FormKeyDown(int& Key);
  // The two buttons share the strip's width.
  void PanelResize();
  // Ctrl with the wheel over the memo: forward (Delta > 0) smaller, back
  // larger, by 2.
  void MemoMouseWheel(int Delta);

  static const ui::HandlerTable<TFormaMemo>& Handlers();

private:
  // Tells the main window of the text in geometry-edit mode, and enables
  // Save by the modified flag.
  void ReportChange();
};
