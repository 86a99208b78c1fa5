#include "contours/editor_form.h"

#include "core/form_commands.h"
#include "core/forms.h"

void TFormaEditor::HandleFormCommand(int code) {
  if (code == CmdRefresh) Repaint();
}
