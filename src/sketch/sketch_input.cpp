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
    // A move or rotation ends with its picks; other commands keep going.
    if (CommandCode < 301 || CommandCode > 304) {
      Repaint();
      return;
    }
  }
  CancelCommandStep();
  Repaint();
}

void TFormaSketch::StepBack() {}
