#pragma once
// Answering the text input dialog from a test's modal script.
#include <optional>
#include <string>

#include "core/input_form.h"
#include "ui/testing/test_platform.h"

// Types the text and presses OK, or presses Cancel when there is none.
inline void AnswerInput(TFormaInput& input, const std::optional<std::string>& text) {
  if (text) {
    input.Edit.Text = *text;
    input.ButtonOkClick();
  } else {
    input.ButtonCancelClick();
  }
}

// The next question of the input dialog, answered with a text or cancelled;
// what it asked is kept.
struct InputQuestion {
  InputQuestion(ui::testing::TestPlatform& platform, TFormaInput& input) : platform_(platform), input_(input) {}
  std::string Caption, Hint, Text;
  void Answer(std::optional<std::string> text) {
    platform_.expectModal([this, text](ui::Form&) {
      Caption = input_.Caption;
      Hint = input_.PanelInfo.Caption;
      Text = input_.Edit.Text;
      AnswerInput(input_, text);
    });
  }

private:
  ui::testing::TestPlatform& platform_;
  TFormaInput& input_;
};
