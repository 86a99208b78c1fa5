#include "contours/geom_form.h"

// Corner rounding and chamfers are not carried out yet: RDM and CFM are taken
// out of their line (so that no other word is found in them), and corners
// stay sharp.

LineStep TFormaGeom::ModalCornerWords(CompileState& s) {
  double v = NoValue;
  if (s.Has(" RDM")) s.Take(" RDM", v);
  if (s.Has(" CFM")) s.Take(" CFM", v);
  return LineStep::Continue;
}

LineStep TFormaGeom::CornerDecision(CompileState&) { return LineStep::Continue; }

bool TFormaGeom::RoundCornerAtTangentStart(CompileState&, bool) { return true; }
