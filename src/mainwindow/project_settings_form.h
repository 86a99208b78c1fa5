#pragma once
#include "ui/controls.h"
#include "ui/form.h"

// The project settings window.
class TFormaProjectSettings : public ui::Form {
public:
  TFormaProjectSettings() : ui::Form("TFormaProjectSettings") {}

  // Down (Checked): the transformation lines of the project settings apply
  // to every contour when the contours are compiled.
  ui::Action SpeedButtonActiv;
};
