// The tool-path check toggle of the main window.
#include "core/forms.h"
#include "mainwindow/simulation_form.h"
#include "ncoutput/stringgrid_form.h"

void MainSimulationForm::ActionRadiusExecute() {
  const int shown = ActionRadius.Tag;
  // The check always works on a freshly interpreted program: offsetting an
  // already offset path would move it by the radius a second time. The run
  // ends with FinalizeProgram, which resets the tag.
  if (TFormaStringGrid* grid = FormaStringGrid.ifCreated()) {
    grid->ActionAuto.Enabled = true;
    grid->ActionAutoExecute();
  }
  if (shown == 1) {
    ActionRadius.Tag = 0;
  } else {
    // A fault has been reported by the check itself.
    BuildToolCentrePath();
    ActionRadius.Tag = 1;
  }
  Repaint();
}
