#include "contours/geom_form.h"

// The equidistant (FE) and the radial passes (FREPE) are not carried out
// yet: each ends its line without making elements.

LineStep TFormaGeom::HandleFE(CompileState&) { return LineStep::Done; }
LineStep TFormaGeom::HandleFREPE(CompileState&) { return LineStep::Done; }
