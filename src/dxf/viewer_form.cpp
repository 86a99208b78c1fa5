#include "dxf/viewer_form.h"

#include "core/form_commands.h"

void TFormaViewer::HandleFormCommand(int code) { Repaint(); }
