#include "core/daten_form.h"

#include <algorithm>
#include <vector>

#include "core/form_commands.h"
#include "core/forms.h"

void TFormaDaten::FormCreate() { LocateToolFile(); }

void TFormaDaten::BroadcastToForms(int Msg, int Code) {
  if (Msg != FormCommand) return;
  const std::vector<ui::Form*> snapshot = Application.Forms.forms();
  for (ui::Form* form : snapshot) {
    // A form destroyed by an earlier receiver is skipped.
    const auto& now = Application.Forms.forms();
    if (std::find(now.begin(), now.end(), form) == now.end()) continue;
    form->HandleFormCommand(Code);
  }
}
