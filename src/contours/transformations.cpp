#include "contours/geom_form.h"

// The whole-contour transformations are not carried out yet: each word ends
// its line without changing the contour, and the project's transformation
// lines change nothing.

LineStep TFormaGeom::HandleFA(CompileState&) { return LineStep::Done; }
LineStep TFormaGeom::HandleFS(CompileState&) { return LineStep::Done; }
LineStep TFormaGeom::HandleFMX(CompileState&) { return LineStep::Done; }
LineStep TFormaGeom::HandleFMY(CompileState&) { return LineStep::Done; }
LineStep TFormaGeom::HandleFN(CompileState&) { return LineStep::Done; }
LineStep TFormaGeom::HandleFT(CompileState&) { return LineStep::Done; }

LineStep TFormaGeom::TransformationLine(CompileState&) { return LineStep::Done; }
