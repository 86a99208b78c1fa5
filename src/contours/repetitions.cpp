#include "contours/geom_form.h"

// The repetition words are not carried out yet: each ends its line without
// making elements.

LineStep TFormaGeom::HandleREPL(CompileState&) { return LineStep::Done; }
LineStep TFormaGeom::HandleREPA(CompileState&) { return LineStep::Done; }
LineStep TFormaGeom::HandleFREPL(CompileState&) { return LineStep::Done; }
LineStep TFormaGeom::HandleFREPA(CompileState&) { return LineStep::Done; }
LineStep TFormaGeom::HandleFREP(CompileState&) { return LineStep::Done; }
