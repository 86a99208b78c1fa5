#include "dxf/viewer_form.h"

#include "core/form_commands.h"
#include "core/forms.h"

void TFormaViewer::HandleFormCommand(int code) { Repaint(); }
