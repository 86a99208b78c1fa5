#include "contours/geom_form.h"

// The approach and departure words are not carried out yet: each ends its
// line without making elements.

LineStep TFormaGeom::HandleFL(CompileState&) { return LineStep::Done; }
LineStep TFormaGeom::HandleFR(CompileState&) { return LineStep::Done; }
LineStep TFormaGeom::HandleFRL(CompileState&) { return LineStep::Done; }
