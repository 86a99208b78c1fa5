#include "contours/geom_form.h"

// Engraving is not carried out yet: the word ends its line without making
// elements.

LineStep TFormaGeom::HandleENGRAVING(CompileState&) { return LineStep::Done; }
