#pragma once
#include <functional>
#include <string>

#include "ui/form.h"

// The modal one-line input dialog: a question line, one edit field, Ok and
// Cancel. Every window asks its single values through InputText.
class TFormaInput : public ui::Form {
public:
  TFormaInput();

  // The question line.
  struct {
    std::string Caption;
  } PanelInfo;
  // The edit: its text and the caret or selection, counted in characters;
  // Width follows the window's width (the edit fills it).
  struct {
    std::string Text;
    int SelStart = 0;
    int SelLength = 0;
    int Width = 290;
  } Edit;
  // The bottom strip with the two buttons, kept equally wide.
  struct {
    int Width = 290;
    int BorderWidth = 0;
  } Panel0;
  struct {
    int Width = 0;
  } ButtonOk, ButtonCancel;

  // The window's width, within its constraints.
  int Width = 300;
  static constexpr int MinWidth = 300;
  static constexpr int MaxWidth = 1000;

  // The width in pixels of a text in the edit's font. The window supplies
  // it; without one, a text takes no room and the dialog keeps its smallest
  // width.
  std::function<int(const std::string&)> TextWidth;

  // Asks for a text. True when the user confirmed: Text then holds the edited
  // text with every run of blanks cut to one blank. False when the user
  // cancelled: Text is unchanged.
  bool InputText(std::string Caption, std::string Hint, std::string& Text);

  // Places the caret before the first ")" when a "(" precedes it, so the user
  // types inside the brackets; otherwise selects the whole text.
  void FormShow();
  // Enter confirms and Esc cancels; both keys are swallowed (Key becomes 0).
  void FormKeyDown(int& Key);
  void ButtonOkClick();
  void ButtonCancelClick();
  // Keeps both buttons equally wide.
  void Panel0Resize();
  // Sets the window's width within its constraints; the edit and the button
  // strip follow it.
  void SetWidth(int NewWidth);
};

// Every run of blanks cut to one blank; the ends are not trimmed otherwise.
std::string CollapseBlanks(const std::string& text);
