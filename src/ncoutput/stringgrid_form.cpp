#include "ncoutput/stringgrid_form.h"

#include "core/form_commands.h"
#include "core/forms.h"

void TFormaStringGrid::HandleFormCommand(int code) { FormResize(); }

void TFormaStringGrid::FormResize() { Repaint(); }

void TFormaStringGrid::ActionAutoExecute() { ++ActionAutoRuns; }
