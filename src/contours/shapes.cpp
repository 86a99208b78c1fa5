#include "contours/geom_form.h"

// The pockets end their line without making elements, and the turning words
// leave the element of their line as it is, until the shapes are built.

LineStep TFormaGeom::HandleCIRCULAR(CompileState&) { return LineStep::Done; }
LineStep TFormaGeom::HandleRECTANGULAR(CompileState&) { return LineStep::Done; }
LineStep TFormaGeom::HandleDRILLING(CompileState&) { return LineStep::Continue; }
LineStep TFormaGeom::HandleTAPPING(CompileState&) { return LineStep::Continue; }
LineStep TFormaGeom::HandleTHREAD(CompileState&) { return LineStep::Continue; }
LineStep TFormaGeom::HandleSLOT(CompileState&) { return LineStep::Continue; }
