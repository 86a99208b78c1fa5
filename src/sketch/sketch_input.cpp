// Construction input: the cancel button and Escape.
#include "sketch/sketch_form.h"

void TFormaSketch::SpeedButtonAbortClick() {
  if (NewContourCount > 0) {
    ClearNewContourElements();
    Repaint();
    return;
  }
  bool picked = false;
  for (std::size_t k = 1; k < Picks.size(); ++k) picked = picked || Picks[k].ElementType != 0;
  if (CommandCode > 0 && picked) {
    ClearPicks();
    ClearConstructionBox();
    // Other commands keep their values; a move or rotation also goes one
    // level back.
    if (CommandCode < 301 || CommandCode > 304) {
      Repaint();
      return;
    }
  }
  CancelCommandStep();
  Repaint();
}

void TFormaSketch::StepBack() {}
