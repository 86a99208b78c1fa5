#pragma once
#include "ui/form.h"
#include "machining/program_form.h"

// The main window: the 2D view, contour construction, the project and its processes.
class TForma : public ui::Form, public TFormaProgram {
public:
  TForma() : ui::Form("TForma") {}
};
