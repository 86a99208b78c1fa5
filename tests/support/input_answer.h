#pragma once
// Answering the text input dialog from a test's modal script.
#include <optional>
#include <string>

#include "core/input_form.h"

// Types the text and presses OK, or presses Cancel when there is none.
inline void AnswerInput(TFormaInput& input, const std::optional<std::string>& text) {
  if (text) {
    input.Edit.Text = *text;
    input.ButtonOkClick();
  } else {
    input.ButtonCancelClick();
  }
}
