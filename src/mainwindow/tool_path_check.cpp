// The tool-path check toggle of the main window and where a path fault is
// pointed at.
#include <cmath>

#include "core/daten_form.h"
#include "core/forms.h"
#include "mainwindow/main_form.h"
#include "ncoutput/stringgrid_form.h"

void TForma::ActionRadiusExecute() {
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

void TForma::MovePointerToWorld(double X, double Y, double Z) {
  double sx = 0, sy = 0;
  WorldToScreen(X, Y, Z, sx, sy);
  // A point outside the picture leaves the pointer where the user has it.
  if (!(sx >= 0 && sy >= 0 && sx < BitmapWidth && sy < BitmapHeight)) return;
  if (TFormaDaten* daten = FormaDaten.ifCreated())
    daten->SetCursorToFormPoint(*this, static_cast<int>(std::lround(sx)), static_cast<int>(std::lround(sy)));
}
