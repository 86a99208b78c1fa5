#include "contours/geom_form.h"

// The 3D repetition (FREPZ) is not carried out yet: it ends its line without
// making elements.

LineStep TFormaGeom::HandleFREPZ(CompileState&) { return LineStep::Done; }
