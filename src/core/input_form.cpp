/*
 * Runs the one-line input dialog without touching any widget. InputText sizes the window to the
 * starting text, fills the question line and the edit, and places the caret. It then runs the form
 * through ui::runModal and, on Ok, returns the edited text with its blanks collapsed. The key and
 * button handlers set ModalResult and hide the form, while SetWidth keeps the edit and the button
 * strip as wide as the window's limits allow.
 */
#include "core/input_form.h"

#include <algorithm>

#include "core/text.h"
#include "ui/keys.h"
#include "ui/platform.h"

namespace {

void RemoveFirstAmpersand(std::string& s) {
  // Only the first ampersand goes, so "A&&B" becomes "A&B".
  if (auto p = s.find('&'); p != std::string::npos) s.erase(p, 1);
}

}  // namespace

TFormaInput::TFormaInput() : ui::Form("TFormaInput") {
  Texts["Edit"].Hint = "Ошибка в тексте !";
  Texts["ButtonOk"].Caption = "Ввод";
  Texts["ButtonCancel"].Caption = "Отменить";
  Panel0Resize();
}

bool TFormaInput::InputText(std::string Caption, std::string Hint, std::string& Text) {
  RemoveFirstAmpersand(Caption);
  RemoveFirstAmpersand(Hint);

  // The frame around the edit is taken twice, so the text has room on both
  // sides.
  if (!Text.empty())
    SetWidth(2 * (Width - Edit.Width) + (TextWidth ? TextWidth(Text + "  ") : 0));
  else
    SetWidth(MinWidth);

  Caption = std::string(text::Trim(Caption));
  Hint = std::string(text::Trim(Hint));
  PanelInfo.Caption.clear();
  SetCaption(Caption);
  Edit.Text = Text;
  if (!Hint.empty()) PanelInfo.Caption = "   " + Hint + "   ?";

  FormShow();
  Repaint();
  if (ui::runModal(*this) != ui::mrOk) return false;
  Text = CollapseBlanks(Edit.Text);
  return true;
}

void TFormaInput::FormShow() {
  const std::string& t = Edit.Text;
  const std::size_t close = t.find(')');
  const std::size_t open = t.find('(');
  // With no "(" open is npos, larger than any close, so "x)" selects everything; "f(x)" puts the
  // caret at 3, just before ")".
  if (close != std::string::npos && open < close) {
    Edit.SelStart = static_cast<int>(text::CharIndex(t, close));
    Edit.SelLength = 0;
  } else {
    Edit.SelStart = 0;
    Edit.SelLength = static_cast<int>(text::CharCount(t));
  }
}

void TFormaInput::FormKeyDown(int& Key) {
  if (Key == ui::VK_RETURN) {
    Key = 0;
    ButtonOkClick();
  } else if (Key == ui::VK_ESCAPE) {
    Key = 0;
    ButtonCancelClick();
  }
}

void TFormaInput::ButtonOkClick() {
  ModalResult = ui::mrOk;
  Hide();
}

void TFormaInput::ButtonCancelClick() {
  ModalResult = ui::mrCancel;
  Hide();
}

void TFormaInput::Panel0Resize() {
  // With Panel0 290 wide and no border, each button is 290 / 2 - 0 - 5 = 140 wide.
  ButtonOk.Width = Panel0.Width / 2 - Panel0.BorderWidth - 5;
  ButtonCancel.Width = ButtonOk.Width;
}

void TFormaInput::SetWidth(int NewWidth) {
  NewWidth = std::clamp(NewWidth, MinWidth, MaxWidth);
  const int change = NewWidth - Width;
  Width = NewWidth;
  Edit.Width += change;
  Panel0.Width += change;
  Panel0Resize();
}

std::string CollapseBlanks(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != ' ' || out.empty() || out.back() != ' ') out += c;
  return out;
}
