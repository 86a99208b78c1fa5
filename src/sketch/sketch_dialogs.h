#pragma once
// The questions and messages of the sketch's commands: texts in the
// interface language, the application's title as caption.
#include <string>

#include "core/forms.h"
#include "core/settings_form.h"
#include "ui/platform.h"

namespace sketch {

using MessageInfoT = TFormaSettings::MessageInfoT;

// A message of the settings window; empty before it exists.
inline std::string Message(std::string MessageInfoT::*member) {
  const TFormaSettings* settings = FormaSettings.ifCreated();
  return settings ? settings->Messages.*member : std::string();
}

// A question with Yes and No; true for Yes.
inline bool AskYes(const std::string& question) {
  return ui::messageBox(question, Application.Title, ui::Buttons::YesNo, ui::MessageKind::Question) == ui::idYes;
}

inline void Tell(const std::string& text) { ui::showMessage(text, Application.Title); }

}  // namespace sketch
